// The offscreen render target: entry points, creation, destruction.
#include "display/offscreen_target.h"

#include "display/show_message.h"
#include "display/gl_window.h"
#include "display/viewport.h"
#include "display/viewport_size.h"
#include "platform/gl.h"

// Null until LoadPbufferEntryPoints fills it. CreateOffscreenTarget calls through it without a
// test, so the loading must have succeeded first.
PbufferEntryPoints g_pbufferEntryPoints;
// The handles start as none. A texture of -1 means that no name has been taken yet, and names
// count from 1 because OpenGL keeps 0 for the default texture.
OffscreenTarget g_offscreenTarget = {0, 0, 0, -1, 1};

static const char *const PBUFFER_MESSAGE =
    "Failed to create a pbuffer - make sure you have the latest video card drivers.";

// ---- Entry points -----------------------------------------------------------

// The entry points in the order they are fetched.
static const char *const ENTRY_POINT_NAMES[] = {"wglChoosePixelFormatARB", "wglCreatePbufferARB",
                                                "wglGetPbufferDCARB",      "wglReleasePbufferDCARB",
                                                "wglDestroyPbufferARB",    "wglQueryPbufferARB",
                                                "wglBindTexImageARB",      "wglReleaseTexImageARB"};

// Each slot takes its own function type.
static void StoreEntryPoint(int slot, PROC address)
{
    PbufferEntryPoints *e = &g_pbufferEntryPoints;
    // The case numbers are indexes into ENTRY_POINT_NAMES, so the two must change together: slot 2
    // is wglGetPbufferDCARB and goes to getPbufferDC. A mismatch would still compile, because the
    // casts hide it.
    switch (slot)
    {
    case 0:
        e->choosePixelFormat = (PFNWGLCHOOSEPIXELFORMATARBPROC)address;
        break;
    case 1:
        e->createPbuffer = (PFNWGLCREATEPBUFFERARBPROC)address;
        break;
    case 2:
        e->getPbufferDC = (PFNWGLGETPBUFFERDCARBPROC)address;
        break;
    case 3:
        e->releasePbufferDC = (PFNWGLRELEASEPBUFFERDCARBPROC)address;
        break;
    case 4:
        e->destroyPbuffer = (PFNWGLDESTROYPBUFFERARBPROC)address;
        break;
    case 5:
        e->queryPbuffer = (PFNWGLQUERYPBUFFERARBPROC)address;
        break;
    case 6:
        e->bindTexImage = (PFNWGLBINDTEXIMAGEARBPROC)address;
        break;
    case 7:
        e->releaseTexImage = (PFNWGLRELEASETEXIMAGEARBPROC)address;
        break;
    }
}

int LoadPbufferEntryPoints(void)
{
    // wglGetProcAddress needs a current OpenGL context, which is why CreateGLWindow calls this
    // only after CreateWindowWithContext. The first missing name ends the loop, and the slots
    // after it are not fetched.
    for (int slot = 0; slot < (int)(sizeof ENTRY_POINT_NAMES / sizeof ENTRY_POINT_NAMES[0]); slot++)
    {
        PROC address = wglGetProcAddress(ENTRY_POINT_NAMES[slot]);
        StoreEntryPoint(slot, address);
        if (!address)
        {
            ShowMessage("Your video card drivers don't support %s, but this program requires it.",
                        ENTRY_POINT_NAMES[slot]);
            return 0;
        }
    }
    return 1;
}

// ---- Creation ---------------------------------------------------------------

// The target's rectangle texture in the window context: its name is taken
// once per run, its image specified anew at the current size.
static void SpecifyTargetTexture(int width, int height)
{
    // The first call takes name 1 and leaves nextTextureName at 2. Later calls find texture at 1
    // and reuse it, since DestroyOffscreenTarget does not reset it.
    if (g_offscreenTarget.texture == -1)
        g_offscreenTarget.texture = g_offscreenTarget.nextTextureName++;
    glBindTexture(GL_TEXTURE_RECTANGLE_NV, (GLuint)g_offscreenTarget.texture);
    // The null pointer reserves storage without uploading pixels. A rectangle texture accepts
    // sizes that are not powers of two, such as 640 x 480, but has no mipmaps and cannot repeat,
    // which limits the filter and wrap modes that may follow.
    glTexImage2D(GL_TEXTURE_RECTANGLE_NV, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_FLOAT, 0);
    glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_RECTANGLE_NV, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

// A target that cannot be made leaves nothing behind and takes the window.
static int FailTarget(const char *message)
{
    // The target goes first, while the window still exists, and the message comes before
    // KillGLWindow because its box is owned by the window.
    DestroyOffscreenTarget();
    ShowMessage("%s", message);
    KillGLWindow();
    return 0;
}

// Name and value pairs, ended by a single 0. The bit counts are minimums, so the chosen format may
// have more.
const int TARGET_FORMAT_ATTRIBUTES[] = {WGL_DRAW_TO_PBUFFER_ARB,
                                        TRUE,
                                        WGL_BIND_TO_TEXTURE_RGBA_ARB,
                                        TRUE,
                                        WGL_BIND_TO_TEXTURE_RECTANGLE_RGBA_NV,
                                        TRUE,
                                        WGL_BIND_TO_TEXTURE_DEPTH_NV,
                                        TRUE,
                                        WGL_DEPTH_BITS_ARB,
                                        24,
                                        WGL_RED_BITS_ARB,
                                        8,
                                        WGL_GREEN_BITS_ARB,
                                        8,
                                        WGL_BLUE_BITS_ARB,
                                        8,
                                        WGL_ALPHA_BITS_ARB,
                                        8,
                                        0};
// The terminating 0 comes first, so no float attributes are requested.
const FLOAT TARGET_FORMAT_FLOAT_ATTRIBUTES[] = {0.0f};
// The texture format and target here need the matching bind attributes in
// TARGET_FORMAT_ATTRIBUTES. WGL_PBUFFER_LARGEST_ARB lets the driver give a smaller pbuffer when
// the full size is not available.
const int TARGET_PBUFFER_ATTRIBUTES[] = {WGL_TEXTURE_FORMAT_ARB,
                                         WGL_TEXTURE_RGBA_ARB,
                                         WGL_TEXTURE_TARGET_ARB,
                                         WGL_TEXTURE_RECTANGLE_NV,
                                         WGL_DEPTH_TEXTURE_FORMAT_NV,
                                         WGL_TEXTURE_DEPTH_COMPONENT_NV,
                                         WGL_PBUFFER_LARGEST_ARB,
                                         TRUE,
                                         0};

int CreateOffscreenTarget(void)
{
    // Frees the previous target when this is a re-creation; on the first call there is no pbuffer
    // and nothing happens.
    DestroyOffscreenTarget();
    // This is the size WindowProc recorded from WM_SIZE, so the window must have been created
    // before this call.
    const int width = g_viewportSize.width;
    const int height = g_viewportSize.height;
    // A query that succeeds without a match leaves the format 0, which the
    // pbuffer creation then refuses.
    int format = 0;
    UINT formatCount = 0;
    if (!g_pbufferEntryPoints.choosePixelFormat(g_glWindow.dc, TARGET_FORMAT_ATTRIBUTES,
                                                TARGET_FORMAT_FLOAT_ATTRIBUTES, 1, &format,
                                                &formatCount))
    {
        // Nothing of the new target exists yet, so only the window has to be taken down and
        // FailTarget is not needed.
        ShowMessage("wglChoosePixelFormatARB failed.");
        KillGLWindow();
        return 0;
    }

    // This must come before the target's context is made current below: a texture belongs to the
    // context that is current when it is specified, and this one is meant for the window's.
    SpecifyTargetTexture(width, height);

    // Each handle is stored in g_offscreenTarget as soon as it is obtained, so FailTarget releases
    // exactly what was made. If getPbufferDC fails, for example, the pbuffer is destroyed and the
    // DC and context steps are skipped.
    g_offscreenTarget.pbuffer = g_pbufferEntryPoints.createPbuffer(
        g_glWindow.dc, format, width, height, TARGET_PBUFFER_ATTRIBUTES);
    if (!g_offscreenTarget.pbuffer)
        return FailTarget(PBUFFER_MESSAGE);
    // A pbuffer without a DC or a context to draw with is no target either.
    g_offscreenTarget.dc = g_pbufferEntryPoints.getPbufferDC(g_offscreenTarget.pbuffer);
    if (!g_offscreenTarget.dc)
        return FailTarget(PBUFFER_MESSAGE);
    g_offscreenTarget.context = wglCreateContext(g_offscreenTarget.dc);
    if (!g_offscreenTarget.context ||
        !wglMakeCurrent(g_offscreenTarget.dc, g_offscreenTarget.context))
        return FailTarget(PBUFFER_MESSAGE);

    // A new context starts with OpenGL's default state, so the viewport and state are set here
    // while it is current. CreateGLWindow does the same for the window's context.
    ResizeViewport(width, height);
    InitGLState();
    // CreateGLWindow goes on to set up the window's context, so that one must be current again on
    // return.
    wglMakeCurrent(g_glWindow.dc, g_glWindow.context);
    return 1;
}

// ---- Destruction ------------------------------------------------------------

void DestroyOffscreenTarget(void)
{
    // The pbuffer is the first handle made, so without it there is no DC or context to release
    // either.
    if (!g_offscreenTarget.pbuffer)
        return;
    // Release runs in the reverse order of creation, because the context was made on the DC and
    // the DC came from the pbuffer.
    if (g_offscreenTarget.context)
        wglDeleteContext(g_offscreenTarget.context);
    if (g_offscreenTarget.dc)
        g_pbufferEntryPoints.releasePbufferDC(g_offscreenTarget.pbuffer, g_offscreenTarget.dc);
    g_pbufferEntryPoints.destroyPbuffer(g_offscreenTarget.pbuffer);
    // The zeros make a repeated call harmless, as when ShutDown follows a failed re-creation. The
    // texture name stays for the next target.
    g_offscreenTarget.pbuffer = 0;
    g_offscreenTarget.dc = 0;
    g_offscreenTarget.context = 0;
}
