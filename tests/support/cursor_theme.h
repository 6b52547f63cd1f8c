// A cursor theme of the tests' own, in the Xcursor format that cursor
// libraries read (XCURSOR_PATH names the folder, XCURSOR_THEME the theme):
// its arrow ("default" and "left_ptr") is a square of one colour, which no
// other theme and no figure draws, so a capture shows whose arrow is on the
// screen.
#pragma once
#include <string>

// Writes ICONS/THEME/cursors/{default,left_ptr}: one image of size x size
// pixels in `argb` (opaque colours: premultiplied alpha is then the same),
// its hotspot at the top-left corner. False when a file cannot be written.
bool WriteSquareCursorTheme(const std::string &icons, const std::string &theme, unsigned argb,
                            int size);
