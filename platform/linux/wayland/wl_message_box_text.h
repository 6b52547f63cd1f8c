// The Wayland message box's text: the system's sans-serif font (fontconfig
// picks the file, FreeType draws it), the text cut into lines that fit, and
// those lines drawn into a 32-bit XRGB picture. No window system here: the
// box (wl_message_box.cpp) only hands over its pixels.
//
// The text is taken as UTF-8; a byte that is not part of a valid UTF-8
// sequence stands for its Latin-1 character, as the X11 box draws it.
#pragma once
#include <stdint.h>

struct FT_LibraryRec_;
struct FT_FaceRec_;

struct LinuxBoxFont
{
    FT_LibraryRec_ *library;
    FT_FaceRec_ *face;
    int ascent;     // baseline below a line's top, pixels
    int lineHeight; // from one line's top to the next
};

// A picture to draw into: width x height pixels, `stride` pixels a row.
struct LinuxBoxPixels
{
    uint32_t *pixels;
    int width, height, stride;
};

// Opens the system's sans-serif font at `pixelSize`. 0 when fontconfig
// names no font file or FreeType cannot open it.
int WlOpenBoxFont(LinuxBoxFont *font, int pixelSize);
void WlCloseBoxFont(LinuxBoxFont *font);

// The width in pixels of `length` bytes of `text` on one line.
int WlTextWidth(LinuxBoxFont *font, const char *text, int length);
// One line of `line` at most `maxWidth` wide: its drawn length in bytes, and
// the start of the next line (null after the last). Paragraphs end at '\n'
// (a "\r\n" too); a line breaks after a word where it can, inside a word too
// long for a line.
const char *WlNextTextLine(LinuxBoxFont *font, const char *line, int maxWidth, int *length);
// The widest line and the number of lines of `text` wrapped at maxWidth.
void WlMeasureText(LinuxBoxFont *font, const char *text, int maxWidth, int *width, int *lines);

// Draws `length` bytes of `text` with its line's top-left at (x, top) in
// `ink`, blended over what is there; what falls outside is cut off.
void WlDrawTextLine(LinuxBoxFont *font, LinuxBoxPixels *target, int x, int top, const char *text,
                    int length, uint32_t ink);
