// Glyphs come from FreeType one character at a time (no shaping or
// kerning: a box's few Latin lines need neither), rendered as 8-bit
// coverage and blended into the box's pixels.
#include "platform/linux/wayland/wl_message_box_text.h"

#include "platform/linux/shared/message_box_layout.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <string.h>

// ---- The font ---------------------------------------------------------------

// The file and face index fontconfig names for the family; 0 when none.
static int MatchFontFile(const char *family, char *path, int pathSize, int *index)
{
    // Null stands for fontconfig's current configuration in every call here. The path and index
    // are written only when a match is found.
    if (!FcInit())
        return 0;
    FcPattern *pattern = FcNameParse((const FcChar8 *)family);
    if (!pattern)
        return 0;
    // The match needs both substitutions first: the configuration's rules, which can map an alias
    // such as "sans-serif" to real families, then defaults for whatever the pattern leaves unset.
    FcConfigSubstitute(0, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern *match = FcFontMatch(0, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return 0;
    FcChar8 *file = 0;
    // Strictly less than pathSize, which leaves room for the terminating zero; a longer path
    // counts as no font.
    int found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                strlen((const char *)file) < (size_t)pathSize;
    if (found)
    {
        // The string belongs to the match, so it is copied before the match is destroyed.
        strcpy(path, (const char *)file);
        // A collection file holds several faces; without an index the first is taken.
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
            *index = 0;
    }
    FcPatternDestroy(match);
    return found;
}

int WlOpenBoxFont(LinuxBoxFont *font, int pixelSize)
{
    // Zeroed first so that WlCloseBoxFont can tell, after a partial failure, what was opened.
    memset(font, 0, sizeof *font);
    char path[4096];
    int index = 0;
    if (!MatchFontFile("sans-serif", path, sizeof path, &index))
        return 0;
    if (FT_Init_FreeType(&font->library) != 0)
        return 0;
    if (FT_New_Face(font->library, path, index, &font->face) != 0 ||
        FT_Set_Pixel_Sizes(font->face, 0, (FT_UInt)pixelSize) != 0)
    {
        WlCloseBoxFont(font);
        return 0;
    }
    const FT_Size_Metrics *metrics = &font->face->size->metrics;
    // FreeType's metrics are in 64ths of a pixel and are rounded up here so that lines don't
    // touch: 912 (14.25 pixels) gives 975 >> 6 = 15. They hold for the size set just above.
    font->ascent = (int)((metrics->ascender + 63) >> 6);
    font->lineHeight = (int)((metrics->height + 63) >> 6);
    return 1;
}

void WlCloseBoxFont(LinuxBoxFont *font)
{
    // The face goes before its library, since FT_Done_FreeType also destroys the faces still open
    // in it.
    if (font->face)
        FT_Done_Face(font->face);
    if (font->library)
        FT_Done_FreeType(font->library);
    // Cleared pointers make a second close do nothing.
    memset(font, 0, sizeof *font);
}

// ---- Characters -------------------------------------------------------------

// The character at text[*at] (advancing *at past it): a valid UTF-8
// sequence, or else the byte's Latin-1 character.
static uint32_t NextCharacter(const char *text, int length, int *at)
{
    const unsigned char *bytes = (const unsigned char *)text;
    unsigned char lead = bytes[*at];
    int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    // A sequence that would run past the length is not read; its lead byte stands alone.
    if (extra == 0 || *at + extra >= length)
    {
        (*at)++;
        return lead;
    }
    // Keeps the lead's payload bits: five, four or three for one, two or three further bytes. C3
    // A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    uint32_t character = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; i++)
    {
        // Only the lead is consumed, so the byte that broke the sequence is read afresh as a
        // possible lead.
        if ((bytes[*at + i] & 0xC0) != 0x80)
        {
            (*at)++;
            return lead;
        }
        character = character << 6 | (bytes[*at + i] & 0x3F);
    }
    *at += extra + 1;
    return character;
}

// The pen's step in whole pixels, rounded to nearest (480 64ths, 7.5 pixels, gives 8).
// WlDrawTextLine rounds the same way, so measured and drawn widths agree; a character that fails
// to load takes no room in either.
static int Advance(LinuxBoxFont *font, uint32_t character)
{
    if (FT_Load_Char(font->face, character, FT_LOAD_DEFAULT) != 0)
        return 0;
    return (int)((font->face->glyph->advance.x + 32) >> 6);
}

int WlTextWidth(LinuxBoxFont *font, const char *text, int length)
{
    int width = 0;
    for (int at = 0; at < length;)
        width += Advance(font, NextCharacter(text, length, &at));
    return width;
}

// ---- Lines ------------------------------------------------------------------

// The longest start of the paragraph that fits maxWidth, broken after a word
// where possible (in the middle of a word too long for a line); at least one
// character, so that every line makes progress.
static int FittingLength(void *fontRecord, const char *text, int length, int maxWidth)
{
    LinuxBoxFont *font = (LinuxBoxFont *)fontRecord;
    int width = 0;
    int lastSpace = 0;
    int at = 0;
    while (at < length)
    {
        int start = at;
        width += Advance(font, NextCharacter(text, length, &at));
        if (width > maxWidth)
        {
            // With 8-pixel characters and maxWidth 40, "one two" overflows at "w" (48) and returns
            // 3, the length of "one". A space at offset 0 doesn't count, as breaking there would
            // give an empty line.
            if (lastSpace > 0)
                return lastSpace;
            return start > 0 ? start : at;
        }
        if (text[start] == ' ')
            lastSpace = start;
    }
    return length;
}

const char *WlNextTextLine(LinuxBoxFont *font, const char *line, int maxWidth, int *length)
{
    // FittingLength gets the font back as its untyped first argument.
    return PlatformNextBoxLine(line, FittingLength, font, maxWidth, length);
}

void WlMeasureText(LinuxBoxFont *font, const char *text, int maxWidth, int *width, int *lines)
{
    *width = 0;
    *lines = 0;
    int length;
    // A null text gives no lines and zero width.
    for (const char *line = text; line;)
    {
        const char *next = WlNextTextLine(font, line, maxWidth, &length);
        int lineWidth = WlTextWidth(font, line, length);
        *width = lineWidth > *width ? lineWidth : *width;
        (*lines)++;
        line = next;
    }
}

// ---- Drawing ----------------------------------------------------------------

static uint32_t Blend(uint32_t under, uint32_t ink, unsigned coverage)
{
    // The top byte is set to 0xFF whatever was beneath.
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
    {
        unsigned a = (under >> shift) & 0xFF;
        unsigned b = (ink >> shift) & 0xFF;
        // Adding 127 rounds to nearest: 100 under 200 at coverage 64 gives 32027 / 255 = 125.
        // Coverage 0 yields exactly the old value, 255 exactly the ink.
        result |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
    }
    return result;
}

static void DrawGlyph(const FT_Bitmap *bitmap, LinuxBoxPixels *target, int left, int top,
                      uint32_t ink)
{
    for (int row = 0; row < (int)bitmap->rows; row++)
    {
        int y = top + row;
        if (y < 0 || y >= target->height)
            continue;
        // Pitch counts bytes and may differ from the bitmap's width; the target's stride counts
        // pixels.
        const unsigned char *coverage = bitmap->buffer + row * bitmap->pitch;
        uint32_t *pixels = target->pixels + (size_t)y * target->stride;
        for (int column = 0; column < (int)bitmap->width; column++)
        {
            int x = left + column;
            if (x >= 0 && x < target->width && coverage[column])
                pixels[x] = Blend(pixels[x], ink, coverage[column]);
        }
    }
}

void WlDrawTextLine(LinuxBoxFont *font, LinuxBoxPixels *target, int x, int top, const char *text,
                    int length, uint32_t ink)
{
    // Glyphs hang from the baseline, bitmap_top counting upward: top 10 and ascent 15 put it at
    // 25, so a bitmap_top of 12 starts at row 13.
    int baseline = top + font->ascent;
    for (int at = 0; at < length;)
    {
        uint32_t character = NextCharacter(text, length, &at);
        if (FT_Load_Char(font->face, character, FT_LOAD_RENDER) != 0)
            continue;
        // The face has one glyph slot, overwritten by the next load, so each glyph is drawn before
        // the next is loaded.
        FT_GlyphSlot glyph = font->face->glyph;
        // DrawGlyph reads one coverage byte per pixel; a bitmap in another format is left out but
        // still advances the pen.
        if (glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
            DrawGlyph(&glyph->bitmap, target, x + glyph->bitmap_left, baseline - glyph->bitmap_top,
                      ink);
        x += (int)((glyph->advance.x + 32) >> 6);
    }
}
