// The OpenGL calls of the model drawing and the depth read-back, taken by the fuzz checks
// themselves instead of the GL library (the executable's own definitions win over the library's at
// link time). They draw nothing; they record what was sent and fail on a call out of place, so a
// check can hold the drawing to its batch.
#pragma once

struct GLSinkRecord
{
    int batchesBegun;
    int batchesEnded;
    int inBatch;
    long vertices;   // glVertex3f or glVertex3fv inside a batch
    long colours;    // glColor4f or glColor3fv inside a batch
    long texCoords;  // glTexCoord2f inside a batch
    int texturingOn; // after the last glEnable/glDisable of GL_TEXTURE_2D
    unsigned boundTexture;
    // What glReadPixels of the depth gives: set by the check before a frame.
    const float *depthImage;
    int depthWidth, depthHeight;
    int depthReads;
};

// Written only by the sink's GL calls and GLSinkReset.
extern GLSinkRecord g_glSink;

void GLSinkReset(void);
