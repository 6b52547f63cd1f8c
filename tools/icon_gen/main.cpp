// icon_gen RESOURCES_DIR X11_IMAGES_CPP: writes quorblenimbol.ico and
// quorblenimbol.rc into RESOURCES_DIR and the Linux layer's icon pixels to
// X11_IMAGES_CPP. The same bytes come out on every run.
#include "ico_file.h"
#include "icon_set.h"

#include <stdio.h>
#include <string>

static int WriteFile(const std::string &path, const void *data, size_t size)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
    {
        perror(path.c_str());
        return 0;
    }
    size_t written = fwrite(data, 1, size, file);
    int closed = fclose(file);
    if (written != size || closed != 0)
    {
        fprintf(stderr, "%s: write failed\n", path.c_str());
        return 0;
    }
    return 1;
}

int main(int argc, char **argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: %s RESOURCES_DIR X11_IMAGES_CPP\n", argv[0]);
        return 2;
    }
    std::string resources = argv[1];
    std::vector<PaletteImage> images;
    BuildIconImages(&images);
    std::vector<unsigned char> ico;
    BuildIconFile(images, &ico);
    std::string script = IconResourceScript();
    std::string x11 = X11IconImagesSource(images);
    int ok = WriteFile(resources + "/quorblenimbol.ico", ico.data(), ico.size()) &&
             WriteFile(resources + "/quorblenimbol.rc", script.data(), script.size()) &&
             WriteFile(argv[2], x11.data(), x11.size());
    return ok ? 0 : 1;
}
