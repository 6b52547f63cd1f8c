// nimbol_gen OUT.3ds: writes the shipped Nimbol model. The same bytes come
// out on every run, so the committed resources/nimbol.3ds can be checked
// against a fresh build of it.
#include "nimbol_file.h"

#include <stdio.h>

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: %s OUT.3ds\n", argv[0]);
        return 2;
    }
    std::vector<unsigned char> bytes;
    BuildNimbolFile(&bytes);
    FILE *file = fopen(argv[1], "wb");
    if (!file)
    {
        perror(argv[1]);
        return 1;
    }
    size_t written = fwrite(bytes.data(), 1, bytes.size(), file);
    int closed = fclose(file);
    if (written != bytes.size() || closed != 0)
    {
        fprintf(stderr, "%s: write failed\n", argv[1]);
        return 1;
    }
    return 0;
}
