// model_preview MODEL.3ds OUT.png [--close-up]: a plain picture of a model,
// four views in a 2 x 2 sheet (or four close looks at the face). Every object is drawn, the scenery
// that the toy hides included; the upper arms are swung the way the toy swings them. The model goes
// through the program's own reader and object transforms, but the drawing is this tool's: a light
// at the eye with the toy's colour and reach, one flat normal per face, all in OpenGL 1.1 immediate
// mode off-screen.
#include "support/gl_test_context.h"
#include "support/model_release.h"
#include "png_file.h"
#include "model/frame_time.h"
#include "model/model.h"
#include "model/object_transform.h"
#include "scene/scene_light.h"

#include <GL/gl.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <vector>

// ---- Views ------------------------------------------------------------------

// Camera around the model: azimuth 0 is the toy's own viewer on world -X,
// positive azimuths walk round to the character's left; elevation in degrees
// above the horizon.
struct PreviewView
{
    float azimuth;
    float elevation;
    float armSwing;   // degrees, the toy's arm angle
    float distance;   // from the eye to the model's origin
    float lookHeight; // world z the eye looks at
};

// The toy's framing: the model 300 units from the eye, seen level.
static const PreviewView SHEET_VIEWS[4] = {
    {0.0f, 0.0f, 0.0f, 300.0f, 0.0f},
    {35.0f, 20.0f, 30.0f, 300.0f, 0.0f},
    {-20.0f, -6.0f, 50.0f, 300.0f, 0.0f},
    {-45.0f, 12.0f, -50.0f, 300.0f, 0.0f},
};
// A close look at the face, for judging the eyes and the mouth.
static const PreviewView CLOSE_UP_VIEWS[4] = {
    {0.0f, 0.0f, 0.0f, 110.0f, 30.0f},
    {30.0f, 10.0f, 0.0f, 110.0f, 30.0f},
    {-30.0f, -10.0f, 0.0f, 110.0f, 30.0f},
    {70.0f, 25.0f, 0.0f, 110.0f, 30.0f},
};

// The toy's lens: ten times the file's size, a 45 degree field of view,
// near plane 16.
static const float MODEL_SCALE = 10.0f;
static const float FIELD_OF_VIEW = 45.0f;
static const float NEAR_PLANE = 16.0f;
static const float FAR_PLANE = 32768.0f;
static const float PI_F = 3.14159265f;

// Each view is drawn at twice the sheet's final size; the script halves it,
// which smooths the edges.
static const int VIEW_WIDTH = 1280;
static const int VIEW_HEIGHT = 960;

// ---- Posing -----------------------------------------------------------------

// The toy's arm override: a turn by `degrees` about +y, zero translation.
static void SwingArms(Model *model, float degrees)
{
    float p = degrees * PI_F / 180.0f;
    Mat34 turn = {
        {cosf(p), 0.0f, sinf(p), 0.0f, 1.0f, 0.0f, -sinf(p), 0.0f, cosf(p), 0.0f, 0.0f, 0.0f}};
    SetObjectOverride(model, "L Arm_Uppr", &turn);
    SetObjectOverride(model, "R Arm_Uppr", &turn);
}

// ---- Drawing ----------------------------------------------------------------

static Float3 Cross3(Float3 a, Float3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Loads a look-at transform from `eye` to `target`, world z up.
static void LoadLookAt(Float3 eye, Float3 target)
{
    Float3 forward;
    Subtract(&target, &eye, &forward);
    Normalize(&forward);
    Float3 worldUp = {0.0f, 0.0f, 1.0f};
    Float3 side = Cross3(forward, worldUp);
    Normalize(&side);
    Float3 up = Cross3(side, forward);
    GLfloat m[16] = {side.x, up.x, -forward.x, 0.0f, side.y, up.y, -forward.y, 0.0f,
                     side.z, up.z, -forward.z, 0.0f, 0.0f,   0.0f, 0.0f,       1.0f};
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m);
    glTranslatef(-eye.x, -eye.y, -eye.z);
}

// The light at the eye, the face's normal from its winding, reach falling
// off linearly to nothing at the light's range.
static void EmitLitVertex(Float3 p, Float3 normal, Float3 eye)
{
    Float3 toVertex;
    Subtract(&p, &eye, &toVertex);
    float distance = Normalize(&toVertex);
    float facing = -Dot(&normal, &toVertex);
    float reach =
        distance < SCENE_LIGHT_RANGE ? (SCENE_LIGHT_RANGE - distance) / SCENE_LIGHT_RANGE : 0.0f;
    float f = facing > 0.0f ? facing * reach : 0.0f;
    glColor3f(SCENE_LIGHT_COLOUR[0] * f, SCENE_LIGHT_COLOUR[1] * f, SCENE_LIGHT_COLOUR[2] * f);
    glVertex3f(p.x, p.y, p.z);
}

static void DrawObjectFaces(const ModelObject *object, Float3 eye)
{
    unsigned count = ReadU16(object->faces);
    for (unsigned f = 0; f < count; ++f)
    {
        const unsigned char *face = object->faces + 2 + 8 * f;
        Float3 w[3];
        for (int k = 0; k < 3; ++k)
        {
            Float3 local;
            ReadFloat3(object->points + 2 + 12 * ReadU16(face + 2 * k), &local);
            TransformPoint(&object->world, &local, &w[k]);
        }
        Plane plane;
        TrianglePlane(&w[0], &w[1], &w[2], &plane);
        Float3 normal = {plane.a, plane.b, plane.c};
        Normalize(&normal);
        for (int k = 0; k < 3; ++k)
            EmitLitVertex(w[k], normal, eye);
    }
}

static void DrawView(Model *model, const PreviewView &view, uint32_t frame)
{
    g_frameTime = frame;
    SwingArms(model, view.armSwing);

    float az = view.azimuth * PI_F / 180.0f;
    float el = view.elevation * PI_F / 180.0f;
    Float3 target = {0.0f, 0.0f, view.lookHeight};
    Float3 eye = {-view.distance * cosf(el) * cosf(az), -view.distance * cosf(el) * sinf(az),
                  target.z + view.distance * sinf(el)};

    glViewport(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    float top = tanf(FIELD_OF_VIEW * PI_F / 360.0f) * NEAR_PLANE;
    float aspect = (float)VIEW_WIDTH / (float)VIEW_HEIGHT;
    glFrustum(-top * aspect, top * aspect, -top, top, NEAR_PLANE, FAR_PLANE);
    LoadLookAt(eye, target);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.86f, 0.89f, 0.93f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    for (ModelObject *object = model->objects; object; object = object->next)
    {
        if (!object->points || !object->faces)
            continue;
        UpdateObjectTransform(model, object, MODEL_SCALE);
        DrawObjectFaces(object, eye);
    }
    glEnd();
    glFinish();
}

// ---- The sheet --------------------------------------------------------------

// Copies the view just drawn into its place on the sheet (GL rows run
// bottom-up, the picture's top-down).
static void CopyViewToSheet(std::vector<unsigned char> *sheet, int sheetWidth, int column, int row)
{
    std::vector<unsigned char> pixels((size_t)VIEW_WIDTH * VIEW_HEIGHT * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, VIEW_WIDTH, VIEW_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    for (int y = 0; y < VIEW_HEIGHT; ++y)
    {
        const unsigned char *from = &pixels[(size_t)(VIEW_HEIGHT - 1 - y) * VIEW_WIDTH * 3];
        size_t to =
            ((size_t)(row * VIEW_HEIGHT + y) * sheetWidth + (size_t)column * VIEW_WIDTH) * 3;
        std::copy(from, from + VIEW_WIDTH * 3, sheet->begin() + (long)to);
    }
}

int main(int argc, char **argv)
{
    int closeUp = argc == 4 && strcmp(argv[3], "--close-up") == 0;
    if (argc != 3 && !closeUp)
    {
        fprintf(stderr, "usage: %s MODEL.3ds OUT.png [--close-up]\n", argv[0]);
        return 2;
    }
    const PreviewView *views = closeUp ? CLOSE_UP_VIEWS : SHEET_VIEWS;
    Model model;
    if (!LoadModel(argv[1], &model) || !model.objects)
    {
        fprintf(stderr, "%s: no model\n", argv[1]);
        return 1;
    }
    if (!CreateGLTestContext(VIEW_WIDTH, VIEW_HEIGHT))
    {
        fprintf(stderr, "no off-screen OpenGL context\n");
        return 1;
    }
    const int sheetWidth = 2 * VIEW_WIDTH, sheetHeight = 2 * VIEW_HEIGHT;
    std::vector<unsigned char> sheet((size_t)sheetWidth * sheetHeight * 3);
    for (int v = 0; v < 4; ++v)
    {
        DrawView(&model, views[v], (uint32_t)(v + 1));
        CopyViewToSheet(&sheet, sheetWidth, v % 2, v / 2);
    }
    DestroyGLTestContext();
    ReleaseModel(&model);
    if (!WritePng(argv[2], sheet, sheetWidth, sheetHeight))
    {
        perror(argv[2]);
        return 1;
    }
    return 0;
}
