#pragma once
// Reading GL state back in the terms the graphics code sets it.
#include <GLES/gl.h>

struct OrthoBounds {
    double left, right, bottom, top;
};

// The bounds the last glOrthox gave, recovered from the projection matrix (an
// orthographic projection after an identity, without rotation).
inline OrthoBounds ReadOrtho() {
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    // m0 = 2 / (r - l), m12 = -(r + l) / (r - l); likewise for y.
    const double width = 2.0 / m[0];
    const double sumX = -m[12] * width;
    const double height = 2.0 / m[5];
    const double sumY = -m[13] * height;
    return OrthoBounds{(sumX - width) / 2, (sumX + width) / 2, (sumY - height) / 2, (sumY + height) / 2};
}
