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

const int g_x11IconSizes[3] = {16, 32, 48};

static unsigned long ArgbOf(const IconPixel &p)
{
    if (!p.coverage)
        return 0;
    return ((unsigned long)p.coverage << 24) | ((unsigned long)p.red << 16) |
           ((unsigned long)p.green << 8) | (unsigned long)p.blue;
}

static std::string ArrayName(int size)
{
    char name[64];
    snprintf(name, sizeof name, "IMAGE_%d", size);
    return name;
}

static void AppendPixelArray(const IconPicture &picture, std::string *out)
{
    char line[160];
    snprintf(line, sizeof line, "static const uint32_t %s[%d * %d] = {\n",
             ArrayName(picture.size).c_str(), picture.size, picture.size);
    *out += line;
    size_t count = picture.pixels.size();
    for (size_t i = 0; i < count; i += 8)
    {
        *out += "   ";
        for (size_t k = i; k < i + 8 && k < count; ++k)
        {
            snprintf(line, sizeof line, " 0x%08lX,", ArgbOf(picture.pixels[k]));
            *out += line;
        }
        *out += "\n";
    }
    *out += "};\n\n";
}

std::string X11IconImagesSource(void)
{
    std::string out = "// The program's icon (LoadIconA's) at 16, 32 and 48 pixels: the face as\n"
                      "// the figure looks on the screen, ARGB, alpha its coverage. Written by\n"
                      "// tools/icon_gen; do not edit.\n"
                      "#include \"platform/linux/shared/linux_icon_images.h\"\n\n";
    for (int size : g_x11IconSizes)
    {
        IconPicture picture;
        DrawIconPicture(size, &picture, ICON_LOOK_ON_SCREEN);
        AppendPixelArray(picture, &out);
    }
    out += "const LinuxIconImage LINUX_ICON_IMAGES[LINUX_ICON_IMAGE_COUNT] = {\n";
    for (int size : g_x11IconSizes)
    {
        char line[96];
        snprintf(line, sizeof line, "    {%d, %d, %s},\n", size, size, ArrayName(size).c_str());
        out += line;
    }
    out += "};\n";
    return out;
}
