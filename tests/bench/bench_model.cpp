// The model core's per-load and per-frame costs on a generated figure of
// about 5,000 faces: 21 grid meshes linked as a binary tree of nodes.
#include "model/frame_time.h"
#include "model/math3d.h"
#include "model/object_transform.h"
#include "support/chunk_writer.h"
#include "support/model_release.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

const int OBJECTS = 21;
const int GRID = 11; // GRID x GRID quads, two faces each: 242 faces an object

std::string ObjectName(int i)
{
    return "part" + std::to_string(i);
}

std::vector<unsigned char> GeneratedFigure()
{
    ChunkWriter w;
    w.Open(C3DS_MAIN).Open(C3DS_EDITOR);
    for (int i = 0; i < OBJECTS; ++i)
    {
        std::vector<Float3> points;
        for (int y = 0; y <= GRID; ++y)
            for (int x = 0; x <= GRID; ++x)
                points.push_back({(float)x, (float)y, (float)i});
        std::vector<Face3> faces;
        for (int y = 0; y < GRID; ++y)
        {
            for (int x = 0; x < GRID; ++x)
            {
                uint16_t a = (uint16_t)(y * (GRID + 1) + x), b = (uint16_t)(a + 1);
                uint16_t c = (uint16_t)(a + GRID + 1), d = (uint16_t)(c + 1);
                faces.push_back({a, b, d});
                faces.push_back({a, d, c});
            }
        }
        w.Mesh(ObjectName(i).c_str(), points, faces);
    }
    w.Close().Open(C3DS_KEYFRAMER);
    for (int i = 0; i < OBJECTS; ++i)
    {
        uint16_t parent = i == 0 ? NO_PARENT_NODE : (uint16_t)((i - 1) / 2 + 1);
        w.ObjectNode((uint16_t)(i + 1), ObjectName(i).c_str(), parent, {0, 0, 0});
    }
    w.Close().Close();
    return w.Bytes();
}

struct GeneratedFile
{
    TempFolder folder;
    std::string path = folder.File("figure.3ds");
    GeneratedFile()
    {
        WriteBytesFile(path, GeneratedFigure());
    }
};

// Reading the file, walking its chunks and linking the parents (the loop
// also frees the model again, as the program never does).
void BM_LoadModel(benchmark::State &state)
{
    GeneratedFile file;
    for (auto _ : state)
    {
        Model model = {};
        benchmark::DoNotOptimize(LoadModel(file.path.c_str(), &model));
        ReleaseModel(&model);
    }
}
BENCHMARK(BM_LoadModel);

// The largest hierarchy a file can hold: 65,535 meshes and as many nodes,
// each node's parent the one before (7.3 MB). Loaded, linked and freed.
void BM_LoadNodeChain(benchmark::State &state)
{
    TempFolder folder;
    std::string path = folder.File("chain.3ds");
    WriteBytesFile(path, NodeChainFile(65535));
    for (auto _ : state)
    {
        Model model = {};
        benchmark::DoNotOptimize(LoadModel(path.c_str(), &model));
        ReleaseModel(&model);
    }
}
BENCHMARK(BM_LoadNodeChain)->Unit(benchmark::kMillisecond);

// One frame's transforms: every object updated for a new frame time, two
// of them turned by an override as the arms are.
void BM_UpdateAllObjectTransforms(benchmark::State &state)
{
    GeneratedFile file;
    Model model = {};
    LoadModel(file.path.c_str(), &model);
    const Mat34 swing = {{1, 0, 0, 0, 0.8f, -0.6f, 0, 0.6f, 0.8f, 0, 0, 0}};
    SetObjectOverride(&model, "part1", &swing);
    SetObjectOverride(&model, "part2", &swing);
    for (auto _ : state)
    {
        ++g_frameTime;
        for (ModelObject *o = model.objects; o; o = o->next)
            UpdateObjectTransform(&model, o, 10);
        benchmark::DoNotOptimize(model.objects->world);
    }
    state.counters["objects"] = OBJECTS;
    ReleaseModel(&model);
    g_frameTime = 0;
}
BENCHMARK(BM_UpdateAllObjectTransforms);

void BM_AnglesToAxisBasis(benchmark::State &state)
{
    Float3 angles = {10, 20, 30};
    AxisBasis basis;
    for (auto _ : state)
    {
        angles.y += 0.5f;
        AnglesToAxisBasis(&angles, &basis);
        benchmark::DoNotOptimize(basis);
    }
}
BENCHMARK(BM_AnglesToAxisBasis);

} // namespace
