// The arithmetic of the renderer's screen-space drawing, kept apart from GL so
// that it can be checked on its own: where a background image lands in the
// viewport (crop, border and repeat modes, the cut to the scissor), how its crop
// splits into repetitions of the image, how an image rectangle splits into the
// image's texture tiles, and where a sprite's quad lies on the screen.
#pragma once

#include <cstdint>

#include "engine3d/math/CkvMatrix.h"

struct SkvRect;

// Where a background image is drawn: the destination in top-left pixels of the
// target and the crop of the image that fills it.
struct SkvBackgroundLayout {
  int32_t dx, dy, dw, dh;
  float cx, cy, cw, ch;
  bool clearColour;  // the destination leaves part of the scissor rectangle uncovered
  bool drawImage;    // the destination has a positive size
};

// The destination and crop for an image of iw x ih pixels with crop
// (x, y, w, h) and modes 32 (border) or 33 (repeat) along each axis, in the
// viewport; cut to the scissor rectangle when the viewport leaves the clip.
void kvLayoutBackground(int32_t iw, int32_t ih, float cropX, float cropY, float cropW, float cropH, int32_t modeX,
                        int32_t modeY, const SkvRect& viewport, const SkvRect& scissor, bool viewportLeavesClip,
                        SkvBackgroundLayout* out);

// One repetition of the image along an axis: image pixels s0..s1 (inside
// 0..image size) shown on destination pixels d0..d1.
struct SkvPiece {
  float s0, s1;
  float d0, d1;
};

// The crop start..start+size cut at multiples of the image size (measured from
// the image origin), each piece mapped onto its part of the destination. When
// the pieces are narrower than a destination pixel only those that hold a pixel
// centre are given, so the count is bounded by the destination size whatever
// the crop. Returns the number written (at most capacity).
int32_t kvRepeatPieces(float cropStart, float cropSize, int32_t imageSize, float dstStart, float dstSize,
                       SkvPiece* out, int32_t capacity);

// A 16.16 value from a float, rounded to nearest and saturated.
int32_t kvToFixed(float v);
// A destination pixel position as a 16.16 normalized device coordinate of the
// viewport (x to the right, y upwards).
int32_t kvNdcX(float x, int32_t vx, int32_t vw);
int32_t kvNdcY(float y, int32_t vy, int32_t vh);

// One tile's quad of an image rectangle: four vertices of a triangle strip in
// 16.16 device coordinates and their 16.16 texture coordinates within the tile.
struct SkvTileQuad {
  int32_t col, row;
  int32_t xy[8];
  int32_t st[8];
};

// The extent of a texture tile: its origin and content in image pixels and its
// padded (texture) size.
struct SkvTileExtent {
  int32_t x, y;
  int32_t contentW, contentH;
  int32_t textureW, textureH;
};

// The quad of the source rectangle [s0, s1] x [t0, t1] (16.16 pixels) inside one
// tile, mapped linearly onto x0..x1, y0..y1 and mirrored within that destination
// on request. False when the source rectangle misses the tile's content.
bool kvTileQuad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t s0, int32_t t0, int32_t s1, int32_t t1,
                bool mirrorX, bool mirrorY, const SkvTileExtent& tile, SkvTileQuad* out);

// The column range of tiles covering s0..s1 (16.16 pixels), limited to the tiles.
void kvTileRange(int32_t s0, int32_t s1, int32_t maxTextureSize, int32_t tiles, int32_t* first, int32_t* last);

// Divides x, y, z by w when both |w - 1| and |w| exceed 1.5e-5.
void kvHomogeneousDivide(float p[4]);

// A sprite's place on the screen: its projected centre and the half sizes of
// its quad in normalized device coordinates, and the centre's eye depth.
struct SkvSpriteQuad {
  float x, y, z;
  float hx, hy;
  float eyeDepth;
};

// Projects a sprite whose model-to-eye transform is modelView with the
// unrotated projection of a camera of the given type (48 generic, 49
// parallel, 50 perspective). Unscaled sprites get |cropW| x |cropH| pixels.
// False when nothing is to be drawn (degenerate w, centre outside the depth
// range, quad off the screen).
bool kvProjectSprite(const CkvMatrix& modelView, const CkvMatrix& projection, int32_t projectionType, bool scaled,
                     float cropW, float cropH, float invViewportWidth, float invViewportHeight, SkvSpriteQuad* out);

// The amount of fog (0..1) at eye depth d; 0 or less means no fog. mode 80
// exponential, 81 linear.
float kvFogAmount(int32_t mode, float density, float nearDistance, float farDistance, float d);
