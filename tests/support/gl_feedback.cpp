/*
 * Runs a draw callback in feedback mode, then walks the returned floats token by token to rebuild
 * the polygons.
 */
#include "gl_feedback.h"

#include "platform/gl.h"

#include <gtest/gtest.h>

std::vector<FeedbackPolygon> CaptureFeedback(const std::function<void()> &draw)
{
    // GL_3D_COLOR_TEXTURE: x, y, z, then RGBA, then s, t, r, q per vertex.
    const int VERTEX_FLOATS = 11;
    std::vector<GLfloat> buffer(1 << 22);
    // The buffer has to be set before feedback mode is entered.
    glFeedbackBuffer((GLsizei)buffer.size(), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode gives the number of floats written, or a negative number on overflow,
    // in which case the loop does not run.
    GLint used = glRenderMode(GL_RENDER);
    std::vector<FeedbackPolygon> polygons;
    EXPECT_GE(used, 0) << "feedback buffer overflow";
    for (GLint at = 0; at < used;)
    {
        GLint token = (GLint)buffer[at++];
        if (token == GL_PASS_THROUGH_TOKEN)
        {
            // A pass-through marker carries one value, skipped here.
            ++at;
            continue;
        }
        if (token != GL_POLYGON_TOKEN)
        {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        int count = (int)buffer[at++];
        FeedbackPolygon polygon;
        for (int i = 0; i < count; ++i, at += VERTEX_FLOATS)
        {
            const GLfloat *v = &buffer[at];
            // Keeps the first nine of the eleven floats, dropping r and q.
            polygon.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
        }
        polygons.push_back(polygon);
    }
    return polygons;
}
