// icon_gen RESOURCES_DIR X11_IMAGES_CPP: writes quorblenimbol.ico and
// quorblenimbol.rc into RESOURCES_DIR and the Linux layer's icon pixels to
// X11_IMAGES_CPP.
// icon_gen --hicolor DIR: writes the desktop's icons, the same figure with
// soft edges, as DIR/<size>x<size>/apps/quorblenimbol.png.
// The same bytes come out on every run.
#include "ico_file.h"
#include "icon_set.h"
#include "png_file.h"

#include <filesystem>

#include <stdio.h>
#include <string>

// Turns the figure's icon into files in one of two modes picked by the arguments. The default mode
// builds every output in memory before it opens the first file, then passes each buffer to
// WriteFile; the desktop mode draws and writes one size at a time. Helpers return 1 for success
// and 0 for failure, which main turns into exit status 0 or 1, keeping 2 for wrong usage.
static int WriteFile(const std::string &path, const void *data, size_t size)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
    {
        perror(path.c_str());
        return 0;
    }
    size_t written = fwrite(data, 1, size, file);
    // Closed before the test so that a short write still releases the file; buffered bytes may
    // fail to reach the disk only here, so the result counts too.
    int closed = fclose(file);
    if (written != size || closed != 0)
    {
        fprintf(stderr, "%s: write failed\n", path.c_str());
        return 0;
    }
    return 1;
}

static int MakeFolders(const std::string &path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The call's own result is false when the folders already exist, so only the error code tells
    // failure from a repeated run.
    return !error;
}

static int WriteHicolorIcons(const std::string &folder)
{
    for (int size : g_hicolorSizes)
    {
        std::vector<unsigned char> rgba;
        BuildHicolorPixels(size, &rgba);
        std::string apps =
            folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::string path = apps + "/quorblenimbol.png";
        if (!MakeFolders(apps) || !WritePngRgbaDeflated(path.c_str(), rgba, size, size))
        {
            perror(path.c_str());
            return 0;
        }
    }
    return 1;
}

int main(int argc, char **argv)
{
    // Tested first because both forms have argc 3; a RESOURCES_DIR spelled --hicolor therefore
    // selects this mode.
    if (argc == 3 && std::string(argv[1]) == "--hicolor")
        return WriteHicolorIcons(argv[2]) ? 0 : 1;
    if (argc != 3)
    {
        fprintf(stderr, "usage: %s RESOURCES_DIR X11_IMAGES_CPP\n       %s --hicolor DIR\n",
                argv[0], argv[0]);
        return 2;
    }
    std::string resources = argv[1];
    std::vector<PaletteImage> images;
    BuildIconImages(&images);
    std::vector<unsigned char> ico;
    BuildIconFile(images, &ico);
    std::string script = IconResourceScript();
    std::string x11 = X11IconImagesSource(images);
    // Stops at the first failure, leaving files already written in place.
    int ok = WriteFile(resources + "/quorblenimbol.ico", ico.data(), ico.size()) &&
             WriteFile(resources + "/quorblenimbol.rc", script.data(), script.size()) &&
             WriteFile(argv[2], x11.data(), x11.size());
    return ok ? 0 : 1;
}
