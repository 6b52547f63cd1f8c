#include "icon_set.h"

#include <stdio.h>

const IconFormat g_iconFormats[ICON_IMAGE_COUNT] = {{32, 16}, {48, 256}, {32, 256}};

void BuildIconImages(std::vector<PaletteImage> *images)
{
    images->assign(ICON_IMAGE_COUNT, PaletteImage());
    for (int i = 0; i < ICON_IMAGE_COUNT; ++i)
    {
        IconPicture picture;
        DrawIconPicture(g_iconFormats[i].size, &picture);
        ReducePicture(picture, g_iconFormats[i].colours, &(*images)[(size_t)i]);
    }
}

const int g_hicolorSizes[4] = {16, 32, 48, 256};

void BuildHicolorPixels(int size, std::vector<unsigned char> *rgba)
{
    IconPicture picture;
    DrawIconPicture(size, &picture);
    rgba->clear();
    for (const IconPixel &p : picture.pixels)
    {
        const unsigned char pixel[4] = {p.red, p.green, p.blue, p.coverage};
        rgba->insert(rgba->end(), pixel, pixel + 4);
    }
}

std::string IconResourceScript(void)
{
    return "// The program's icon group: 32 x 32 in 16 colours, 48 x 48 and 32 x 32 in\n"
           "// 256 colours. Written by tools/icon_gen; do not edit.\n"
           "102 ICON \"quorblenimbol.ico\"\n";
}

static unsigned long ArgbOf(const PaletteImage &image, size_t at)
{
    if (!image.opaque[at])
        return 0;
    const PaletteColour &c = image.palette[image.indices[at]];
    return 0xFF000000ul | ((unsigned long)c.red << 16) | ((unsigned long)c.green << 8) |
           (unsigned long)c.blue;
}

static std::string ArrayName(const IconFormat &format)
{
    char name[64];
    snprintf(name, sizeof name, "IMAGE_%d_COLOURS_%d", format.size, format.colours);
    return name;
}

static void AppendPixelArray(const PaletteImage &image, const IconFormat &format, std::string *out)
{
    char line[160];
    snprintf(line, sizeof line, "static const uint32_t %s[%d * %d] = {\n",
             ArrayName(format).c_str(), format.size, format.size);
    *out += line;
    size_t count = (size_t)image.size * (size_t)image.size;
    for (size_t i = 0; i < count; i += 8)
    {
        *out += "   ";
        for (size_t k = i; k < i + 8 && k < count; ++k)
        {
            snprintf(line, sizeof line, " 0x%08lX,", ArgbOf(image, k));
            *out += line;
        }
        *out += "\n";
    }
    *out += "};\n\n";
}

std::string X11IconImagesSource(const std::vector<PaletteImage> &images)
{
    std::string out = "// The window icon (resource 102) as ARGB pictures, one per image of the\n"
                      "// icon group, the same pixels as resources/quorblenimbol.ico. Written by\n"
                      "// tools/icon_gen; do not edit.\n"
                      "#include \"platform/linux/x11/x11_icon_images.h\"\n\n";
    for (int i = 0; i < ICON_IMAGE_COUNT; ++i)
        AppendPixelArray(images[(size_t)i], g_iconFormats[i], &out);
    out += "const LinuxIconImage X11_ICON_IMAGES[X11_ICON_IMAGE_COUNT] = {\n";
    for (int i = 0; i < ICON_IMAGE_COUNT; ++i)
    {
        char line[96];
        snprintf(line, sizeof line, "    {%d, %d, %s},\n", g_iconFormats[i].size,
                 g_iconFormats[i].size, ArrayName(g_iconFormats[i]).c_str());
        out += line;
    }
    out += "};\n";
    return out;
}
