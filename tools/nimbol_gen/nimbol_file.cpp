/*
 * Turns a built figure into one 3DS byte image: a root chunk holding the version, the editor data
 * and then the keyframer data. The writers append to one shared ChunkBytes, so the nesting of
 * chunks follows the nesting of BeginChunk and EndChunk calls, and a missed EndChunk would spoil
 * the lengths around it. The two halves describe the same parts: a part's name links its mesh to
 * its node, and its index in figure.parts serves as its node id and as the parent number of its
 * children.
 */
#include "nimbol_file.h"

#include "chunk_bytes.h"

// ---- Chunk ids --------------------------------------------------------------

enum : uint16_t
{
    ID_M3DMAGIC = 0x4D4D,
    ID_M3D_VERSION = 0x0002,
    ID_COLOR_F = 0x0010,
    ID_COLOR_24 = 0x0011,
    ID_INT_PERCENTAGE = 0x0030,
    ID_MASTER_SCALE = 0x0100,
    ID_MDATA = 0x3D3D,
    ID_MESH_VERSION = 0x3D3E,
    ID_NAMED_OBJECT = 0x4000,
    ID_N_TRI_OBJECT = 0x4100,
    ID_POINT_ARRAY = 0x4110,
    ID_FACE_ARRAY = 0x4120,
    ID_MSH_MAT_GROUP = 0x4130,
    ID_TEX_VERTS = 0x4140,
    ID_SMOOTH_GROUP = 0x4150,
    ID_MESH_MATRIX = 0x4160,
    ID_N_DIRECT_LIGHT = 0x4600,
    ID_DL_MULTIPLIER = 0x465B,
    ID_N_CAMERA = 0x4700,
    ID_MAT_ENTRY = 0xAFFF,
    ID_MAT_NAME = 0xA000,
    ID_MAT_AMBIENT = 0xA010,
    ID_MAT_DIFFUSE = 0xA020,
    ID_MAT_SPECULAR = 0xA030,
    ID_MAT_SHININESS = 0xA040,
    ID_MAT_SHADING = 0xA100,
    ID_KFDATA = 0xB000,
    ID_OBJECT_NODE_TAG = 0xB002,
    ID_CAMERA_NODE_TAG = 0xB003,
    ID_TARGET_NODE_TAG = 0xB004,
    ID_LIGHT_NODE_TAG = 0xB005,
    ID_KFSEG = 0xB008,
    ID_KFCURTIME = 0xB009,
    ID_KFHDR = 0xB00A,
    ID_NODE_HDR = 0xB010,
    ID_PIVOT = 0xB013,
    ID_POS_TRACK_TAG = 0xB020,
    ID_ROT_TRACK_TAG = 0xB021,
    ID_SCL_TRACK_TAG = 0xB022,
    ID_FOV_TRACK_TAG = 0xB023,
    ID_ROLL_TRACK_TAG = 0xB024,
    ID_COL_TRACK_TAG = 0xB025,
    ID_NODE_ID = 0xB030
};

static const uint32_t FILE_VERSION = 3;
static const uint16_t KEYFRAMER_REVISION = 5;
static const uint32_t ANIMATION_FRAMES = 100;
// Stands in the parent field of a root node, so no real node may have this id.
static const uint16_t NO_PARENT = 0xFFFF;
static const uint16_t FACE_EDGES_VISIBLE = 0x0007; // edges AB, BC and CA drawn
static const uint16_t PHONG_SHADING = 3;

// The light and the camera. The camera stands where the toy's viewer does:
// 30 units before the face, with the toy's 45 degree field of view.
static const char LIGHT_NAME[] = "Omni01";
static const Vec3 LIGHT_POSITION = {12.0, 60.0, 40.0};
static const Vec3 LIGHT_COLOUR = {1.0, 0.95, 0.9};
static const char CAMERA_NAME[] = "Camera01";
static const Vec3 CAMERA_POSITION = {0.0, 30.0, 0.0};
static const Vec3 CAMERA_TARGET = {0.0, 0.0, 0.0};
static const float CAMERA_FOV = 45.0f;

// ---- Small pieces -----------------------------------------------------------

static void PutVec3(ChunkBytes *out, Vec3 v)
{
    // The figure is computed in doubles, but the format stores single precision; a vector takes 12
    // bytes.
    PutF32(out, (float)v.x);
    PutF32(out, (float)v.y);
    PutF32(out, (float)v.z);
}

static void PutU32Chunk(ChunkBytes *out, uint16_t id, uint32_t value)
{
    BeginChunk(out, id);
    PutU32(out, value);
    EndChunk(out);
}

// The outer chunk says which property is coloured, the inner one how the colour is encoded. The
// inner chunk is 6 + 3 = 9 bytes long and the outer 6 + 9 = 15.
static void PutColourChunk(ChunkBytes *out, uint16_t id, const uint8_t rgb[3])
{
    BeginChunk(out, id);
    BeginChunk(out, ID_COLOR_24);
    for (int i = 0; i < 3; ++i)
        PutU8(out, rgb[i]);
    EndChunk(out);
    EndChunk(out);
}

// ---- Editor data ------------------------------------------------------------

static void PutMaterial(ChunkBytes *out, const FigureMaterial &material)
{
    BeginChunk(out, ID_MAT_ENTRY);
    BeginChunk(out, ID_MAT_NAME);
    // Face groups refer to a material by this name, not by its index, so names must be unique
    // within the figure.
    PutString(out, material.name.c_str());
    EndChunk(out);
    // Ambient is a quarter of diffuse, rounded down: the skin's 255, 160, 60 gives 63, 40, 15.
    const uint8_t ambient[3] = {(uint8_t)(material.diffuse[0] / 4),
                                (uint8_t)(material.diffuse[1] / 4),
                                (uint8_t)(material.diffuse[2] / 4)};
    PutColourChunk(out, ID_MAT_AMBIENT, ambient);
    PutColourChunk(out, ID_MAT_DIFFUSE, material.diffuse);
    PutColourChunk(out, ID_MAT_SPECULAR, material.specular);
    BeginChunk(out, ID_MAT_SHININESS);
    BeginChunk(out, ID_INT_PERCENTAGE);
    PutU16(out, material.shininess);
    EndChunk(out);
    EndChunk(out);
    BeginChunk(out, ID_MAT_SHADING);
    PutU16(out, PHONG_SHADING);
    EndChunk(out);
    EndChunk(out);
}

static void PutFaceArray(ChunkBytes *out, const Figure &figure, const GenMesh &mesh)
{
    BeginChunk(out, ID_FACE_ARRAY);
    // The format's count is 16 bits wide, as are the vertex and face indices, so one mesh must
    // keep to 65535 faces. The material groups and the smoothing list are nested inside this
    // chunk, after the faces, which is why it stays open until the end of the function.
    PutU16(out, (uint16_t)mesh.faces.size());
    for (const GenFace &face : mesh.faces)
    {
        PutU16(out, face.a);
        PutU16(out, face.b);
        PutU16(out, face.c);
        PutU16(out, FACE_EDGES_VISIBLE);
    }
    // One group per material the mesh uses, in the material list's order.
    for (size_t m = 0; m < figure.materials.size(); ++m)
    {
        std::vector<uint16_t> members;
        // Each material makes its own pass over the faces, so a group lists its face indices in
        // rising order. A face whose material index is outside the list would land in no group. An
        // eye's mesh, using materials 1 and 2, yields the groups "Eye White" and "Pupil", in that
        // order.
        for (size_t f = 0; f < mesh.faces.size(); ++f)
            if (mesh.faces[f].material == (int)m)
                members.push_back((uint16_t)f);
        if (members.empty())
            continue;
        BeginChunk(out, ID_MSH_MAT_GROUP);
        PutString(out, figure.materials[m].name.c_str());
        PutU16(out, (uint16_t)members.size());
        for (uint16_t f : members)
            PutU16(out, f);
        EndChunk(out);
    }
    // This list carries no count of its own: it must hold exactly one 32-bit mask per face, in the
    // order of the faces above. Faces sharing a set bit are shaded smoothly across their common
    // edge, so masks 1 and 2 meet in a sharp one.
    BeginChunk(out, ID_SMOOTH_GROUP);
    for (const GenFace &face : mesh.faces)
        PutU32(out, face.smoothGroup);
    EndChunk(out);
    EndChunk(out);
}

static void PutMeshObject(ChunkBytes *out, const Figure &figure, const FigurePart &part)
{
    const GenMesh &mesh = part.mesh;
    BeginChunk(out, ID_NAMED_OBJECT);
    // The name stands directly in the object's chunk, before any nested chunk, and the part's
    // keyframer node must repeat it exactly.
    PutString(out, part.name.c_str());
    BeginChunk(out, ID_N_TRI_OBJECT);

    BeginChunk(out, ID_POINT_ARRAY);
    PutU16(out, (uint16_t)mesh.points.size());
    // The order of the points must be kept: faces address them by index, and an upper arm's first
    // point has to remain its shoulder joint.
    for (const Vec3 &p : mesh.points)
        PutVec3(out, p);
    EndChunk(out);

    BeginChunk(out, ID_TEX_VERTS);
    // Texture coordinates are matched to points by index, so the two lists must run in parallel.
    PutU16(out, (uint16_t)mesh.uvs.size());
    for (const GenUv &uv : mesh.uvs)
    {
        PutF32(out, (float)uv.u);
        PutF32(out, (float)uv.v);
    }
    EndChunk(out);

    // The part's local axes are the file's; its origin is its joint.
    BeginChunk(out, ID_MESH_MATRIX);
    PutVec3(out, {1.0, 0.0, 0.0});
    PutVec3(out, {0.0, 1.0, 0.0});
    PutVec3(out, {0.0, 0.0, 1.0});
    // The fourth row is the origin. The points above are written in the file's coordinates, not
    // relative to this joint.
    PutVec3(out, part.joint);
    EndChunk(out);

    PutFaceArray(out, figure, mesh);
    EndChunk(out);
    EndChunk(out);
}

static void PutLightObject(ChunkBytes *out)
{
    BeginChunk(out, ID_NAMED_OBJECT);
    PutString(out, LIGHT_NAME);
    BeginChunk(out, ID_N_DIRECT_LIGHT);
    PutVec3(out, LIGHT_POSITION);
    BeginChunk(out, ID_COLOR_F);
    PutVec3(out, LIGHT_COLOUR);
    EndChunk(out);
    BeginChunk(out, ID_DL_MULTIPLIER);
    PutF32(out, 1.0f);
    EndChunk(out);
    EndChunk(out);
    EndChunk(out);
}

// The camera's lens is given in millimetres: lens = 2400 / field of view.
static void PutCameraObject(ChunkBytes *out)
{
    BeginChunk(out, ID_NAMED_OBJECT);
    PutString(out, CAMERA_NAME);
    BeginChunk(out, ID_N_CAMERA);
    PutVec3(out, CAMERA_POSITION);
    PutVec3(out, CAMERA_TARGET);
    PutF32(out, 0.0f);
    // For 45 degrees this comes to about 53.33.
    PutF32(out, 2400.0f / CAMERA_FOV);
    EndChunk(out);
    EndChunk(out);
}

static void PutEditorData(ChunkBytes *out, const Figure &figure)
{
    BeginChunk(out, ID_MDATA);
    PutU32Chunk(out, ID_MESH_VERSION, FILE_VERSION);
    BeginChunk(out, ID_MASTER_SCALE);
    PutF32(out, 1.0f);
    EndChunk(out);
    // Materials go out before the meshes, so that each name a face group uses has already been
    // defined.
    for (const FigureMaterial &material : figure.materials)
        PutMaterial(out, material);
    for (const FigurePart &part : figure.parts)
        PutMeshObject(out, figure, part);
    PutLightObject(out);
    PutCameraObject(out);
    EndChunk(out);
}

// ---- Keyframer data ---------------------------------------------------------

// A track of one key at frame 0: flags, two unused words, the key count,
// then the key's frame and its (empty) spline flags before its values.
static void BeginTrack(ChunkBytes *out, uint16_t id)
{
    // The chunk is left open: the caller must append the key's values and then call EndChunk. The
    // fields here take 20 bytes, so a position track is 6 + 20 + 12 = 38 bytes long.
    BeginChunk(out, id);
    PutU16(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 1);
    PutU32(out, 0);
    PutU16(out, 0);
}

static void PutNodeIdAndHeader(ChunkBytes *out, uint16_t id, const char *name, uint16_t parent)
{
    // The id is written out explicitly because the header's parent field refers to nodes by it.
    BeginChunk(out, ID_NODE_ID);
    PutU16(out, id);
    EndChunk(out);

    BeginChunk(out, ID_NODE_HDR);
    PutString(out, name);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, parent);
    EndChunk(out);
}

static void PutPositionTrack(ChunkBytes *out, Vec3 position)
{
    BeginTrack(out, ID_POS_TRACK_TAG);
    PutVec3(out, position);
    EndChunk(out);
}

static void PutObjectNode(ChunkBytes *out, const Figure &figure, size_t index)
{
    const FigurePart &part = figure.parts[index];
    BeginChunk(out, ID_OBJECT_NODE_TAG);
    PutNodeIdAndHeader(out, (uint16_t)index, part.name.c_str(),
                       part.parent < 0 ? NO_PARENT : (uint16_t)part.parent);

    // The mesh matrix already puts the part's origin on its joint.
    BeginChunk(out, ID_PIVOT);
    PutVec3(out, {0.0, 0.0, 0.0});
    EndChunk(out);

    // The node sits at its joint, relative to its parent's joint.
    Vec3 position = part.joint;
    // Both joints are already centred and scaled, so the centring offset cancels out. The head's
    // joint at 8.1 and the body's at 5.45 in sketch units give (8.1 - 5.45) * 1.08 = 2.862 up. A
    // root keeps its joint as its position.
    if (part.parent >= 0)
        position = Sub(part.joint, figure.parts[(size_t)part.parent].joint);
    PutPositionTrack(out, position);

    BeginTrack(out, ID_ROT_TRACK_TAG);
    // A rotation key is an angle followed by an axis; at angle zero the axis turns nothing.
    PutF32(out, 0.0f);
    PutVec3(out, {0.0, 0.0, 1.0});
    EndChunk(out);

    BeginTrack(out, ID_SCL_TRACK_TAG);
    PutVec3(out, {1.0, 1.0, 1.0});
    EndChunk(out);

    EndChunk(out);
}

// Modelling tools expect a node for the light, the camera and the camera's
// target too. The toy's reader passes over these chunks whole.
static void PutLightAndCameraNodes(ChunkBytes *out, uint16_t firstId)
{
    // These ids carry on after the parts' own. The figure has 21 parts with ids 0 to 20, so the
    // light gets 21, the camera 22 and the target 23.
    BeginChunk(out, ID_LIGHT_NODE_TAG);
    PutNodeIdAndHeader(out, firstId, LIGHT_NAME, NO_PARENT);
    PutPositionTrack(out, LIGHT_POSITION);
    BeginTrack(out, ID_COL_TRACK_TAG);
    PutVec3(out, LIGHT_COLOUR);
    EndChunk(out);
    EndChunk(out);

    BeginChunk(out, ID_CAMERA_NODE_TAG);
    PutNodeIdAndHeader(out, (uint16_t)(firstId + 1), CAMERA_NAME, NO_PARENT);
    PutPositionTrack(out, CAMERA_POSITION);
    BeginTrack(out, ID_FOV_TRACK_TAG);
    PutF32(out, CAMERA_FOV);
    EndChunk(out);
    BeginTrack(out, ID_ROLL_TRACK_TAG);
    PutF32(out, 0.0f);
    EndChunk(out);
    EndChunk(out);

    BeginChunk(out, ID_TARGET_NODE_TAG);
    // The target carries the camera's own name, which pairs the two; the chunk's tag tells them
    // apart.
    PutNodeIdAndHeader(out, (uint16_t)(firstId + 2), CAMERA_NAME, NO_PARENT);
    PutPositionTrack(out, CAMERA_TARGET);
    EndChunk(out);
}

static void PutKeyframerData(ChunkBytes *out, const Figure &figure)
{
    BeginChunk(out, ID_KFDATA);
    BeginChunk(out, ID_KFHDR);
    PutU16(out, KEYFRAMER_REVISION);
    PutString(out, "nimbol");
    PutU32(out, ANIMATION_FRAMES);
    EndChunk(out);
    BeginChunk(out, ID_KFSEG);
    PutU32(out, 0);
    PutU32(out, ANIMATION_FRAMES);
    EndChunk(out);
    PutU32Chunk(out, ID_KFCURTIME, 0);
    // The loop index becomes the node id, so parts must go out in list order without gaps for the
    // parent numbers to hold. Parents precede children in that list, so a node's parent has been
    // written before it.
    for (size_t i = 0; i < figure.parts.size(); ++i)
        PutObjectNode(out, figure, i);
    PutLightAndCameraNodes(out, (uint16_t)figure.parts.size());
    EndChunk(out);
}

// ---- The file ---------------------------------------------------------------

void WriteFigureFile(const Figure &figure, std::vector<unsigned char> *bytes)
{
    ChunkBytes out;
    BeginChunk(&out, ID_M3DMAGIC);
    PutU32Chunk(&out, ID_M3D_VERSION, FILE_VERSION);
    PutEditorData(&out, figure);
    PutKeyframerData(&out, figure);
    // Closing the root comes last, since its length covers the whole image. The caller's vector is
    // then replaced, not appended to.
    EndChunk(&out);
    *bytes = out.bytes;
}

void BuildNimbolFile(std::vector<unsigned char> *bytes)
{
    Figure figure;
    BuildFigure(&figure);
    WriteFigureFile(figure, bytes);
}
