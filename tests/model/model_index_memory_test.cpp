// The object table's index without memory. The executable is linked with
// malloc, calloc and realloc wrapped (see CMakeLists.txt): the wrappers pass
// every call through, but the one a test names fails. Failing each of a
// load's allocations in turn: the image's fails the load as before; an
// object's ends the walk there as before; the index's leaves the model
// without it, loaded whole, its lookups and links still the walk's.
#include "model/model.h"

#include "support/chunk_writer.h"
#include "support/file_bytes.h"
#include "support/model_lookup_oracle.h"
#include "support/model_release.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string>

// The allocation to fail, counted from 0; -1 for none. Passed once it failed.
static long failAllocation = -1;
static long allocationsSeen;

static bool FailsNow(void)
{
    return failAllocation >= 0 && allocationsSeen++ == failAllocation;
}

extern "C"
{
    void *__real_malloc(size_t size);
    void *__real_calloc(size_t count, size_t size);
    void *__real_realloc(void *block, size_t size);

    void *__wrap_malloc(size_t size)
    {
        return FailsNow() ? nullptr : __real_malloc(size);
    }
    void *__wrap_calloc(size_t count, size_t size)
    {
        return FailsNow() ? nullptr : __real_calloc(count, size);
    }
    void *__wrap_realloc(void *block, size_t size)
    {
        return FailsNow() ? nullptr : __real_realloc(block, size);
    }
}

namespace
{

const int NODES = 300; // enough for the name index to grow a few times

std::vector<unsigned char> HierarchyFile(void)
{
    ChunkWriter w;
    w.Open(C3DS_MAIN).Open(C3DS_EDITOR);
    for (int i = 0; i < NODES; i++)
        w.Mesh(("part" + std::to_string(i)).c_str(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
               {{0, 1, 2}});
    w.Close().Open(C3DS_KEYFRAMER);
    for (int i = 0; i < NODES; i++)
        w.ObjectNode((uint16_t)(i + 1), ("part" + std::to_string(i)).c_str(),
                     i == 0 ? NO_PARENT_NODE : (uint16_t)(i / 2 + 1), {0, 0, 0});
    w.Close().Close();
    return w.Bytes();
}

TEST(ModelIndexMemoryTest, EachFailedAllocationEndsAsTheWalkWithoutIndexWould)
{
    TempFolder folder;
    std::string path = folder.File("model.3ds");
    ASSERT_TRUE(WriteBytesFile(path, HierarchyFile()));
    int wholeWithoutIndex = 0;
    for (long n = 0;; n++)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        Model model = {};
        failAllocation = n;
        allocationsSeen = 0;
        int loaded = LoadModel(path.c_str(), &model);
        bool failed = allocationsSeen > n;
        failAllocation = -1;
        if (!loaded)
        {
            EXPECT_EQ(n, 0) << "only the image's allocation fails the load";
            EXPECT_EQ(model.image, nullptr);
            EXPECT_EQ(model.objects, nullptr);
        }
        else
        {
            EXPECT_EQ(LookupsDifferFromWalk(&model), "");
            if (!model.index && ObjectCount(&model) == (size_t)NODES)
                wholeWithoutIndex++;
        }
        ReleaseModel(&model);
        if (!failed || HasFailure())
            break;
    }
    // The index's own allocations: its record, the name tree's growths, the
    // node-id table.
    EXPECT_GE(wholeWithoutIndex, 4);
}

} // namespace
