// The message box's layout, the same on every window system of the port:
// its margins, the button's size, and the text cut into lines that fit the
// wrap width. The window system's box measures with its own font.
#pragma once

enum
{
    BOX_MARGIN = 16,
    BOX_TEXT_GAP = 14,        // between the text and the button
    BOX_MAX_TEXT_WIDTH = 560, // longer lines wrap
    BOX_MIN_WIDTH = 180,
    BOX_BUTTON_WIDTH = 80,
    BOX_BUTTON_HEIGHT = 26
};

// How many of the `length` bytes of `text` fit `maxWidth` in `font`: all of
// them, or a start broken after a word (inside a word too long for a line),
// at least one character.
typedef int (*BoxFitFunction)(void *font, const char *text, int length, int maxWidth);

// One line of `line` at most `maxWidth` wide: its drawn length in bytes, and
// the start of the next line (null after the last). Paragraphs end at '\n'
// (a "\r\n" too); the spaces where a line breaks are not drawn.
const char *PlatformNextBoxLine(const char *line, BoxFitFunction fit, void *font, int maxWidth,
                                int *length);
