#pragma once
// The parts of the square mesh that the picking and pixel tests build: four
// vertices at (+-half, +-half, 0) in strip order, counter-clockwise seen from
// +z, with texture coordinates from (0, 0) at the lower left to (1, 1) at the
// upper right, +z normals, and one implicit strip.
#include "SceneGraphFixture.h"
#include "engine3d/geometry/CkvTriangleStripArray.h"
#include "engine3d/geometry/CkvVertexArray.h"

class QuadSceneFixture : public SceneGraphFixture {
protected:
  SkvHandle* QuadPositions(int16_t half) {
    SkvHandle* positions = New(PUB_VERTEX_ARRAY);
    EXPECT_EQ(vertexarray_initialize(positions, 4, 3, 2), 0u);
    const int16_t p[12] = {static_cast<int16_t>(-half), static_cast<int16_t>(-half), 0,
                           half, static_cast<int16_t>(-half), 0,
                           static_cast<int16_t>(-half), half, 0,
                           half, half, 0};
    EXPECT_EQ(vertexarray_set16(positions, 0, 4, 12, p), 0u);
    return positions;
  }
  SkvHandle* QuadTexCoords() {
    SkvHandle* coords = New(PUB_VERTEX_ARRAY);
    EXPECT_EQ(vertexarray_initialize(coords, 4, 2, 2), 0u);
    const int16_t c[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    EXPECT_EQ(vertexarray_set16(coords, 0, 4, 8, c), 0u);
    return coords;
  }
  SkvHandle* QuadNormals() {
    SkvHandle* normals = New(PUB_VERTEX_ARRAY);
    EXPECT_EQ(vertexarray_initialize(normals, 4, 3, 1), 0u);
    const int8_t n[12] = {0, 0, 127, 0, 0, 127, 0, 0, 127, 0, 0, 127};
    EXPECT_EQ(vertexarray_set8(normals, 0, 4, 12, n), 0u);
    return normals;
  }
  SkvHandle* Strip(int32_t length = 4) {
    SkvHandle* strip = New(PUB_STRIPS);
    EXPECT_EQ(trianglestriparray_initializeImplicit(strip, 0, 1, &length), 0u);
    return strip;
  }
};
