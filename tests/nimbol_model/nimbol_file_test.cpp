// The shipped file as a 3DS file: its chunk tree, whether the generator still
// makes exactly it, and whether an independent reader sees the same objects.
#include "model/model.h"
#include "nimbol_file.h"
#include "support/command_output.h"
#include "support/file_bytes.h"
#include "support/model_release.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <fstream>
#include <map>
#include <algorithm>
#include <array>
#include <set>
#include <sstream>
#include <stdio.h>
#include <string.h>

namespace
{
std::string RunCommand(const std::string &command);
}

// ---- A chunk tree parser ----------------------------------------------------

namespace
{

struct ChunkNode
{
    uint16_t id;
    size_t start; // of the header
    size_t data;  // just past the header
    size_t end;   // one past the chunk's last byte
    std::vector<ChunkNode> children;
};

// Bytes of fixed data before a container's sub-chunks; -1 for a leaf.
long LeadingBytes(const std::vector<unsigned char> &b, uint16_t id, size_t data)
{
    switch (id)
    {
    case 0x4D4D: // M3DMAGIC
    case 0x3D3D: // MDATA
    case 0x4100: // N_TRI_OBJECT
    case 0xAFFF: // MAT_ENTRY
    case 0xA010: // MAT_AMBIENT
    case 0xA020: // MAT_DIFFUSE
    case 0xA030: // MAT_SPECULAR
    case 0xA040: // MAT_SHININESS
    case 0xB000: // KFDATA
    case 0xB002: // OBJECT_NODE_TAG
    case 0xB003: // CAMERA_NODE_TAG
    case 0xB004: // TARGET_NODE_TAG
    case 0xB005: // LIGHT_NODE_TAG
        return 0;
    case 0x4000: // NAMED_OBJECT: its name
        return (long)strlen((const char *)&b[data]) + 1;
    case 0x4120: // FACE_ARRAY: count and faces
        return 2 + 8 * (long)ReadU16(&b[data]);
    case 0x4600: // N_DIRECT_LIGHT: position
        return 12;
    default:
        return -1;
    }
}

// Parses the chunks that must exactly fill [from, to); false (with a failure
// recorded) when a length runs past its container or leaves a gap.
bool ParseChunks(const std::vector<unsigned char> &b, size_t from, size_t to,
                 std::vector<ChunkNode> *out)
{
    while (from < to)
    {
        if (to - from < 6)
        {
            ADD_FAILURE() << "stray bytes at " << from;
            return false;
        }
        ChunkNode node;
        node.id = ReadU16(&b[from]);
        uint32_t length = ReadU32(&b[from + 2]);
        node.start = from;
        node.data = from + 6;
        node.end = from + length;
        if (length < 6 || node.end > to)
        {
            ADD_FAILURE() << std::hex << "chunk 0x" << node.id << " at " << std::dec << from
                          << " runs past its container";
            return false;
        }
        long leading = LeadingBytes(b, node.id, node.data);
        if (leading >= 0 && !ParseChunks(b, node.data + (size_t)leading, node.end, &node.children))
            return false;
        out->push_back(node);
        from = node.end;
    }
    return true;
}

std::vector<const ChunkNode *> Children(const ChunkNode &node, uint16_t id)
{
    std::vector<const ChunkNode *> found;
    for (const ChunkNode &child : node.children)
        if (child.id == id)
            found.push_back(&child);
    return found;
}

const ChunkNode *OnlyChild(const ChunkNode &node, uint16_t id)
{
    std::vector<const ChunkNode *> found = Children(node, id);
    EXPECT_EQ(1u, found.size()) << std::hex << "chunk 0x" << id << " in 0x" << node.id;
    return found.size() == 1 ? found[0] : nullptr;
}

std::string NameAt(const std::vector<unsigned char> &b, size_t at)
{
    return std::string((const char *)&b[at]);
}

class NimbolFileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        bytes = ReadBytesFile("nimbol.3ds");
        ASSERT_FALSE(bytes.empty()) << "nimbol.3ds is not beside the test";
        std::vector<ChunkNode> top;
        ASSERT_TRUE(ParseChunks(bytes, 0, bytes.size(), &top));
        ASSERT_EQ(1u, top.size());
        main = top[0];
        ASSERT_EQ(0x4D4D, main.id);
    }

    std::vector<unsigned char> bytes;
    ChunkNode main;
};

} // namespace

// ---- Editor data ------------------------------------------------------------

TEST_F(NimbolFileTest, MainChunkHoldsVersionEditorAndKeyframerData)
{
    const ChunkNode *version = OnlyChild(main, 0x0002);
    ASSERT_NE(nullptr, version);
    EXPECT_EQ(10u, version->end - version->start);
    const ChunkNode *editor = OnlyChild(main, 0x3D3D);
    ASSERT_NE(nullptr, editor);
    EXPECT_NE(nullptr, OnlyChild(*editor, 0x3D3E)); // mesh version
    EXPECT_FALSE(Children(*editor, 0xAFFF).empty());
    EXPECT_NE(nullptr, OnlyChild(main, 0xB000));
}

TEST_F(NimbolFileTest, EveryMeshHasItsArraysMatrixAndFaceGroups)
{
    const ChunkNode *editor = OnlyChild(main, 0x3D3D);
    ASSERT_NE(nullptr, editor);
    std::set<std::string> materials;
    for (const ChunkNode *entry : Children(*editor, 0xAFFF))
    {
        const ChunkNode *name = OnlyChild(*entry, 0xA000);
        ASSERT_NE(nullptr, name);
        materials.insert(NameAt(bytes, name->data));
    }

    int lights = 0, cameras = 0, meshes = 0;
    for (const ChunkNode *object : Children(*editor, 0x4000))
    {
        std::string name = NameAt(bytes, object->data);
        SCOPED_TRACE(name);
        EXPECT_LE(name.size(), 10u) << "longer than a 3DS object name may be";
        ASSERT_EQ(1u, object->children.size());
        const ChunkNode &content = object->children[0];
        lights += content.id == 0x4600;
        cameras += content.id == 0x4700;
        if (content.id != 0x4100)
            continue;
        ++meshes;
        const ChunkNode *points = OnlyChild(content, 0x4110);
        const ChunkNode *uvs = OnlyChild(content, 0x4140);
        const ChunkNode *matrix = OnlyChild(content, 0x4160);
        const ChunkNode *faces = OnlyChild(content, 0x4120);
        ASSERT_TRUE(points && uvs && matrix && faces);
        unsigned pointCount = ReadU16(&bytes[points->data]);
        EXPECT_EQ(points->data + 2 + 12 * pointCount, points->end);
        EXPECT_EQ(pointCount, ReadU16(&bytes[uvs->data]));
        EXPECT_EQ(uvs->data + 2 + 8 * pointCount, uvs->end);
        EXPECT_EQ(matrix->data + 48, matrix->end);

        unsigned faceCount = ReadU16(&bytes[faces->data]);
        std::vector<int> groupOf(faceCount, 0);
        std::vector<const ChunkNode *> groups = Children(*faces, 0x4130);
        EXPECT_FALSE(groups.empty());
        for (const ChunkNode *group : groups)
        {
            std::string material = NameAt(bytes, group->data);
            EXPECT_EQ(1u, materials.count(material)) << material;
            size_t list = group->data + material.size() + 1;
            unsigned members = ReadU16(&bytes[list]);
            EXPECT_EQ(list + 2 + 2 * members, group->end);
            for (unsigned k = 0; k < members; ++k)
            {
                unsigned face = ReadU16(&bytes[list + 2 + 2 * k]);
                ASSERT_LT(face, faceCount);
                ++groupOf[face];
            }
        }
        for (unsigned f = 0; f < faceCount; ++f)
            ASSERT_EQ(1, groupOf[f]) << "face " << f << " in one material group";
        const ChunkNode *smooth = OnlyChild(*faces, 0x4150);
        ASSERT_NE(nullptr, smooth);
        EXPECT_EQ(smooth->data + 4 * faceCount, smooth->end);
    }
    EXPECT_EQ(21, meshes);
    EXPECT_EQ(1, lights);
    EXPECT_EQ(1, cameras);
}

// ---- Keyframer data ---------------------------------------------------------

TEST_F(NimbolFileTest, OneObjectNodePerMeshInTheUsualOrderWithKnownParents)
{
    const ChunkNode *editor = OnlyChild(main, 0x3D3D);
    const ChunkNode *keyframer = OnlyChild(main, 0xB000);
    ASSERT_TRUE(editor && keyframer);
    ASSERT_FALSE(keyframer->children.empty());
    EXPECT_EQ(0xB00A, keyframer->children[0].id); // KFHDR first

    std::multiset<std::string> meshNames;
    for (const ChunkNode *object : Children(*editor, 0x4000))
        if (object->children.size() == 1 && object->children[0].id == 0x4100)
            meshNames.insert(NameAt(bytes, object->data));

    std::multiset<std::string> nodeNames;
    std::map<unsigned, std::string> byId;
    std::vector<unsigned> parents;
    std::string first;
    for (const ChunkNode *node : Children(*keyframer, 0xB002))
    {
        const uint16_t order[] = {0xB030, 0xB010, 0xB013, 0xB020, 0xB021, 0xB022};
        ASSERT_EQ(6u, node->children.size());
        for (int k = 0; k < 6; ++k)
            ASSERT_EQ(order[k], node->children[k].id) << "sub-chunk " << k;
        unsigned id = ReadU16(&bytes[node->children[0].data]);
        const ChunkNode &header = node->children[1];
        std::string name = NameAt(bytes, header.data);
        size_t words = header.data + name.size() + 1;
        EXPECT_EQ(words + 6, header.end) << name;
        EXPECT_EQ(node->children[2].data + 12, node->children[2].end) << name;
        EXPECT_TRUE(byId.emplace(id, name).second) << "node id " << id << " twice";
        nodeNames.insert(name);
        parents.push_back(ReadU16(&bytes[words + 4]));
        if (first.empty())
            first = name;
    }
    EXPECT_EQ(meshNames, nodeNames);
    for (unsigned parent : parents)
        EXPECT_TRUE(parent == 0xFFFF || byId.count(parent)) << "parent id " << parent;
    // The reader gives the first node no pivot reference: an arm there would
    // never swing.
    EXPECT_EQ(std::string::npos, first.find("Arm")) << first;
}

// ---- The generator ----------------------------------------------------------

TEST(NimbolGenerator, MakesTheSameBytesEveryRunAndTheShippedFileIsThem)
{
    std::vector<unsigned char> once, twice;
    BuildNimbolFile(&once);
    BuildNimbolFile(&twice);
    ASSERT_FALSE(once.empty());
    EXPECT_TRUE(once == twice);
    EXPECT_TRUE(once == ReadBytesFile("nimbol.3ds"))
        << "resources/nimbol.3ds is not what the generator makes: rebuild it with the "
           "nimbol-model target";
}

// The command writes the file it is given; without one it only says how it
// is used.
TEST(NimbolGenerator, CommandWritesTheModelToTheFileItIsGiven)
{
    TempFolder folder;
    std::string out = folder.File("written.3ds");
    std::string status =
        RunCommand(std::string("'") + NIMBOL_GEN + "' '" + out + "' >/dev/null 2>&1; echo $?");
    EXPECT_EQ("0\n", status);
    EXPECT_TRUE(ReadBytesFile(out) == ReadBytesFile("nimbol.3ds"));
    EXPECT_EQ("2\n", RunCommand(std::string("'") + NIMBOL_GEN + "' >/dev/null 2>&1; echo $?"));
}

// ---- An independent reader --------------------------------------------------

namespace
{

std::string RunCommand(const std::string &command)
{
    return RunCommandOutput(command, nullptr);
}

// A mesh node as `assimp info` shows it: the faces of its meshes (a mesh
// that two nodes share, such as two identical pupils, counts for both) and
// the name of the node it hangs from ("" under the scene's root).
struct SeenNode
{
    unsigned faces;
    std::string parent;
    bool operator==(const SeenNode &other) const
    {
        return faces == other.faces && parent == other.parent;
    }
};

// Code points before byte `at`: the tree's indentation, two per level.
size_t Columns(const std::string &line, size_t at)
{
    size_t columns = 0;
    for (size_t i = 0; i < at; ++i)
        columns += ((unsigned char)line[i] & 0xC0) != 0x80;
    return columns;
}

// The mesh table gives each mesh's faces; the node tree, drawn with one
// branch mark per node indented two columns a level, the rest.
std::map<std::string, SeenNode> AssimpMeshNodes(const std::string &info)
{
    std::map<unsigned, unsigned> meshFaces;
    std::map<std::string, SeenNode> nodes;
    std::vector<std::string> path; // the names on the way down to the last node
    std::istringstream lines(info);
    std::string line;
    bool inTree = false;
    const std::string branch = "\xE2\x95\xB4"; // the tree's branch mark
    while (std::getline(lines, line))
    {
        unsigned index, material, vertices, bones, faces;
        if (sscanf(line.c_str(), " %u (%u): [%u / %u / %u", &index, &material, &vertices, &bones,
                   &faces) == 5)
            meshFaces[index] = faces;
        if (line.rfind("Node hierarchy", 0) == 0)
            inTree = true;
        size_t at = line.find(branch);
        if (!inTree || at == std::string::npos)
            continue;
        size_t depth = Columns(line, at) / 2; // the mark's own corner is one column
        std::string rest = line.substr(at + branch.size());
        size_t meshes = rest.find(" (mesh");
        std::string name = rest.substr(0, meshes);
        path.resize(depth);
        std::string parent = depth > 0 ? path[depth - 1] : "";
        path.push_back(name);
        if (meshes == std::string::npos)
            continue;
        std::istringstream list(rest.substr(meshes + 6));
        unsigned sum = 0, mesh;
        char separator;
        while (list >> mesh)
        {
            sum += meshFaces[mesh];
            list >> separator;
        }
        nodes[name] = {sum, parent};
    }
    return nodes;
}

} // namespace

TEST(NimbolFileCrossCheck, AssimpReadsTheSameMeshesFaceCountsAndParents)
{
    if (RunCommand("command -v assimp").empty())
        GTEST_SKIP() << "assimp (Debian's assimp-utils) is not installed";
    std::string info = RunCommand("assimp info nimbol.3ds 2>/dev/null");
    ASSERT_NE(std::string::npos, info.find("Node hierarchy")) << info;
    EXPECT_NE(std::string::npos, info.find("Cameras:            1")) << info;
    EXPECT_NE(std::string::npos, info.find("Lights:             1")) << info;

    Model model;
    ASSERT_EQ(1, LoadModel("nimbol.3ds", &model));
    std::map<std::string, SeenNode> ours;
    for (ModelObject *o = model.objects; o; o = o->next)
        if (o->faces)
            ours[o->name] = {ReadU16(o->faces), o->parent ? o->parent->name : ""};
    ReleaseModel(&model);
    std::map<std::string, SeenNode> theirs = AssimpMeshNodes(info);
    EXPECT_EQ(ours.size(), theirs.size());
    for (const auto &entry : ours)
    {
        SCOPED_TRACE(entry.first);
        auto seen = theirs.find(entry.first);
        ASSERT_TRUE(seen != theirs.end());
        EXPECT_EQ(entry.second.faces, seen->second.faces);
        EXPECT_EQ(entry.second.parent, seen->second.parent);
    }
}

// ---- Where the independent reader puts the meshes ---------------------------

namespace
{

struct Box
{
    float low[3] = {1e30f, 1e30f, 1e30f};
    float high[3] = {-1e30f, -1e30f, -1e30f};

    void Add(float x, float y, float z)
    {
        const float v[3] = {x, y, z};
        for (int k = 0; k < 3; ++k)
        {
            low[k] = std::min(low[k], v[k]);
            high[k] = std::max(high[k], v[k]);
        }
    }
};

// The bounds of the points each OBJ group's faces use. Assimp writes y up:
// its (x, y, z) is the file's (x, z, -y), turned back here.
std::map<std::string, Box> ObjGroupBounds(const std::string &path)
{
    std::vector<std::array<float, 3>> vertices;
    std::map<std::string, Box> groups;
    std::ifstream in(path);
    std::string line, group;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "v")
        {
            float x, y, z;
            words >> x >> y >> z;
            vertices.push_back({x, -z, y});
        }
        else if (kind == "g")
            words >> group;
        else if (kind == "f")
        {
            std::string corner;
            while (words >> corner)
            {
                long index = atol(corner.c_str()); // "v/vt/vn": the v
                if (index >= 1 && (size_t)index <= vertices.size())
                {
                    const std::array<float, 3> &v = vertices[(size_t)index - 1];
                    groups[group].Add(v[0], v[1], v[2]);
                }
            }
        }
    }
    return groups;
}

} // namespace

// The mesh matrices and the keyframer's tracks place the parts; a modelling
// tool that honours them must show every part where its points lie in the
// file (the toy reads the points alone). Assimp names each mesh's OBJ group
// by the mesh's place among the file's meshes.
TEST(NimbolFileCrossCheck, AssimpPlacesEveryMeshWhereItsPointsLie)
{
    if (RunCommand("command -v assimp").empty())
        GTEST_SKIP() << "assimp (Debian's assimp-utils) is not installed";
    TempFolder folder;
    std::string obj = folder.File("nimbol.obj");
    RunCommand("assimp export nimbol.3ds '" + obj + "' >/dev/null 2>&1");
    std::map<std::string, Box> theirs = ObjGroupBounds(obj);
    ASSERT_FALSE(theirs.empty()) << "assimp wrote no geometry";

    Model model;
    ASSERT_EQ(1, LoadModel("nimbol.3ds", &model));
    int meshIndex = 0;
    for (ModelObject *o = model.objects; o; o = o->next)
    {
        if (!o->faces)
            continue;
        SCOPED_TRACE(o->name);
        Box ours;
        unsigned faces = ReadU16(o->faces);
        for (unsigned f = 0; f < faces; ++f)
            for (int k = 0; k < 3; ++k)
            {
                Float3 p;
                ReadFloat3(o->points + 2 + 12 * ReadU16(o->faces + 2 + 8 * f + 2 * k), &p);
                ours.Add(p.x, p.y, p.z);
            }
        auto seen = theirs.find(std::to_string(meshIndex++));
        ASSERT_TRUE(seen != theirs.end());
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(ours.low[k], seen->second.low[k], 1e-3f) << "axis " << k;
            EXPECT_NEAR(ours.high[k], seen->second.high[k], 1e-3f) << "axis " << k;
        }
    }
    ReleaseModel(&model);
}
