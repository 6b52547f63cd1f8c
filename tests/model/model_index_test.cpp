// The object table's index against the chain walk it stands in for: on the
// fuzz seeds and regressions, the shipped model, a file of 65,535 nodes and
// many generated files of clashing names and ids, every lookup and every
// parent link of a loaded model equals the walk's, with the index and
// without it.
#include "model/model.h"
#include "model/model_index.h"

#include "support/chunk_writer.h"
#include "support/file_bytes.h"
#include "support/model_lookup_oracle.h"
#include "support/model_release.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Loads `bytes` and compares the lookups and links with the walk's, first
// through the index, then (`alsoWalked`: not for a file the walk takes
// minutes over) with the index dropped and the parents linked again by
// walking.
void ExpectLikeTheWalk(const std::vector<unsigned char> &bytes, const std::string &what,
                       bool alsoWalked = true)
{
    SCOPED_TRACE(what);
    TempFolder folder;
    std::string path = folder.File("model.3ds");
    ASSERT_TRUE(WriteBytesFile(path, bytes));
    Model model = {};
    ASSERT_EQ(LoadModel(path.c_str(), &model), 1);
    EXPECT_NE(model.index, nullptr);
    EXPECT_EQ(LookupsDifferFromWalk(&model), "") << "with the index";
    if (!alsoWalked)
    {
        ReleaseModel(&model);
        return;
    }

    std::vector<ModelObject *> indexedParents;
    for (ModelObject *o = model.objects; o; o = o->next)
        indexedParents.push_back(o->parent);
    DropModelIndex(&model);
    LinkParents(&model);
    std::vector<ModelObject *> walkedParents;
    for (ModelObject *o = model.objects; o; o = o->next)
        walkedParents.push_back(o->parent);
    EXPECT_EQ(indexedParents, walkedParents);
    EXPECT_EQ(LookupsDifferFromWalk(&model), "") << "without the index";
    ReleaseModel(&model);
}

std::vector<fs::path> FilesIn(const fs::path &folder)
{
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const fs::directory_entry &entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ModelIndexTest, FuzzInputsAndTheShippedModelLinkAsTheWalkDoes)
{
    std::vector<fs::path> files = {"nimbol.3ds"};
    for (const char *kind : {"seeds", "regressions"})
        for (const fs::path &file : FilesIn(fs::path(QN_FUZZ_INPUTS) / kind / "model"))
            files.push_back(file);
    ASSERT_GE(files.size(), 5u) << "the fuzz seeds are missing";
    for (const fs::path &file : files)
    {
        std::vector<unsigned char> bytes = ReadBytesFile(file.string());
        ASSERT_FALSE(bytes.empty()) << file;
        ExpectLikeTheWalk(bytes, file.string());
    }
}

TEST(ModelIndexTest, SixtyFiveThousandNodesLinkAsTheWalkDoes)
{
    ExpectLikeTheWalk(NodeChainFile(65535), "65,535 nodes", false);
}

// Names from a few bytes, high ones and prefixes of each other among them,
// and ids from a small range: duplicate names, node headers for names no
// mesh has, repeated node headers, shared ids, parents that are missing or
// the node itself, in a random order of meshes and nodes.
std::vector<unsigned char> ClashingFile(std::mt19937 &random)
{
    const char letters[] = {'a', 'b', '\x7f', '\x80', '\xff'};
    auto name = [&]
    {
        std::string text;
        for (int length = (int)(random() % 4); length > 0; length--)
            text += letters[random() % sizeof letters];
        return text;
    };
    ChunkWriter w;
    w.Open(C3DS_MAIN).Open(C3DS_EDITOR);
    int meshes = (int)(random() % 40);
    for (int i = 0; i < meshes; i++)
        w.Mesh(name().c_str(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    w.Close().Open(C3DS_KEYFRAMER);
    int nodes = (int)(random() % 40);
    for (int i = 0; i < nodes; i++)
    {
        uint16_t parent = random() % 5 == 0 ? NO_PARENT_NODE : (uint16_t)(random() % 12);
        w.ObjectNode((uint16_t)(random() % 10), name().c_str(), parent, {(float)i, 0, 0});
    }
    w.Close().Close();
    return w.Bytes();
}

TEST(ModelIndexTest, ClashingNamesAndIdsLinkAsTheWalkDoes)
{
    std::mt19937 random(14);
    for (int file = 0; file < 400; file++)
    {
        ExpectLikeTheWalk(ClashingFile(random), "clashing file " + std::to_string(file));
        if (HasFailure())
            return;
    }
}

} // namespace
