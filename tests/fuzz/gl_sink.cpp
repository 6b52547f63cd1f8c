/*
 * Defines the GL calls the program makes, so that drawing and depth read-back end in g_glSink
 * instead of a driver. Each call first checks that it is allowed at this point, inside or outside
 * a glBegin/glEnd batch, and then updates the record. A check resets the record, runs the code
 * under test and reads the totals.
 */
#include "gl_sink.h"

#include "fuzz_check.h"

#include "platform/gl.h"

#include <string.h>

GLSinkRecord g_glSink;

void GLSinkReset(void)
{
    memset(&g_glSink, 0, sizeof g_glSink);
    // Texturing starts on, so drawing that never touches it does not count as having left it off.
    g_glSink.texturingOn = 1;
}

extern "C" void glEnable(GLenum cap)
{
    FUZZ_CHECK(!g_glSink.inBatch, "glEnable inside a batch");
    // Other capabilities are not recorded, but still may not change inside a batch.
    if (cap == GL_TEXTURE_2D)
        g_glSink.texturingOn = 1;
}

extern "C" void glDisable(GLenum cap)
{
    FUZZ_CHECK(!g_glSink.inBatch, "glDisable inside a batch");
    if (cap == GL_TEXTURE_2D)
        g_glSink.texturingOn = 0;
}

extern "C" void glBindTexture(GLenum target, GLuint texture)
{
    FUZZ_CHECK(!g_glSink.inBatch, "glBindTexture inside a batch");
    FUZZ_CHECK(target == GL_TEXTURE_2D, "a texture bound to target 0x%x", target);
    g_glSink.boundTexture = texture;
}

extern "C" void glBegin(GLenum mode)
{
    FUZZ_CHECK(!g_glSink.inBatch, "glBegin inside a batch");
    FUZZ_CHECK(mode == GL_TRIANGLES, "a batch of mode 0x%x", mode);
    g_glSink.inBatch = 1;
    ++g_glSink.batchesBegun;
}

extern "C" void glEnd(void)
{
    FUZZ_CHECK(g_glSink.inBatch, "glEnd without glBegin");
    // The total runs since the reset, not since glBegin. As each batch must end on a multiple of
    // 3, one that sends 4 vertices still shows up.
    FUZZ_CHECK(g_glSink.vertices % 3 == 0,
               "a batch of independent triangles ends after %ld vertices", g_glSink.vertices);
    g_glSink.inBatch = 0;
    ++g_glSink.batchesEnded;
}

extern "C" void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    FUZZ_CHECK(g_glSink.inBatch, "a vertex colour outside a batch");
    // The lighting clamps each channel once, from above; NaN passes through.
    FUZZ_CHECK(!(red > 1.0f) && !(green > 1.0f) && !(blue > 1.0f), "a colour above 1");
    FUZZ_CHECK(alpha == 1.0f, "a vertex alpha of %g", alpha);
    ++g_glSink.colours;
}

// A three-component colour makes alpha 1.
extern "C" void glColor3fv(const GLfloat *v)
{
    glColor4f(v[0], v[1], v[2], 1.0f);
}

extern "C" void glTexCoord2f(GLfloat, GLfloat)
{
    FUZZ_CHECK(g_glSink.inBatch, "a texture coordinate outside a batch");
    // Counted without pairing to vertices, since untextured drawing sends none.
    ++g_glSink.texCoords;
}

extern "C" void glVertex3f(GLfloat, GLfloat, GLfloat)
{
    FUZZ_CHECK(g_glSink.inBatch, "a vertex outside a batch");
    // Counted before the comparison, so exactly one colour must come ahead of each vertex; two
    // colours for one vertex fail as well.
    ++g_glSink.vertices;
    FUZZ_CHECK(g_glSink.colours == g_glSink.vertices, "a vertex sent without its colour");
}

extern "C" void glVertex3fv(const GLfloat *v)
{
    glVertex3f(v[0], v[1], v[2]);
}

extern "C" void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                             GLenum type, GLvoid *pixels)
{
    FUZZ_CHECK(!g_glSink.inBatch, "glReadPixels inside a batch");
    FUZZ_CHECK(format == GL_DEPTH_COMPONENT && type == GL_FLOAT, "a read-back of 0x%x/0x%x", format,
               type);
    FUZZ_CHECK(g_glSink.depthImage, "a read-back with no image to give");
    // The read-back must cover the whole image, which also keeps the copy below within depthImage.
    // The caller's buffer needs width * height floats.
    FUZZ_CHECK(x == 0 && y == 0 && width == g_glSink.depthWidth && height == g_glSink.depthHeight,
               "a read-back of %dx%d at (%d, %d) from a %dx%d target", width, height, x, y,
               g_glSink.depthWidth, g_glSink.depthHeight);
    memcpy(pixels, g_glSink.depthImage, (size_t)width * (size_t)height * sizeof(float));
    ++g_glSink.depthReads;
}
