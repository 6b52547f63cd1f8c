/*
 * Writes GL's starting values over the current context's colour transfer and zoom settings; depth
 * and index settings stay, and the old values are not saved.
 */
#include "platform/linux/shared/gl_pixel_transfer.h"

#include "platform/gl.h"

static const GLenum PIXEL_SCALES[] = {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE};
static const GLenum PIXEL_BIASES[] = {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS};

void GlPlainPixelTransfer(void)
{
    for (GLenum scale : PIXEL_SCALES)
        glPixelTransferf(scale, 1);
    for (GLenum bias : PIXEL_BIASES)
        glPixelTransferf(bias, 0);
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    glPixelZoom(1, 1);
}
