// The renderer's screen-space drawing: the clear of colour and depth with a
// background (colour, image with crop in border or repeat modes), textured
// rectangles in normalized device coordinates split over an image's texture
// tiles, and sprites (scaled and unscaled, cropped, mirrored, faded and fogged).
#include <GLES/gl.h>

#include <cmath>

#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/appearance/CkvTexture2D.h"
#include "engine3d/render/CkvGLBufferManager.h"
#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/render/CkvRendererGL.h"
#include "engine3d/render/CkvScreenGeometry.h"
#include "engine3d/runtime/CkvArray.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvFog.h"
#include "engine3d/scene/CkvSprite.h"

namespace {
constexpr int32_t kScissorGLOn = 4;

// An animated crop position is stored unchecked; limit it before converting.
int64_t truncated(float v) {
  if (!(v > -2147483648.0f)) return INT32_MIN;
  if (v >= 2147483648.0f) return INT32_MAX;
  return static_cast<int64_t>(v);
}

float channel(uint32_t argb, int shift) { return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f; }
}  // namespace

void CkvRendererGL::clearBuffers(bool colour, bool depth, float r, float g, float b, float a) {
  flushIndices();
  if (colour) {
    if (m_scissorMode & 1) {
      glEnable(GL_SCISSOR_TEST);
      m_scissorMode |= kScissorGLOn;
    } else {
      glDisable(GL_SCISSOR_TEST);
      m_scissorMode &= ~kScissorGLOn;
    }
    glClearColor(r, g, b, a);
    glColorMask(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (depth) {
    glDisable(GL_SCISSOR_TEST);
    m_scissorMode &= ~kScissorGLOn;
    glDepthMask(1);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Leave the scissor test as target preparation set it (on for any scissor
    // mode); drawing brings it in line with the mode through syncDrawScissor.
    if (m_scissorMode & 3) {
      glEnable(GL_SCISSOR_TEST);
      m_scissorMode |= kScissorGLOn;
    }
  }
  // The colour and depth masks no longer match the cached compositing mode.
  m_lastCompositing = invalidPtr();
  m_lastBlendAllowed = -1;
}

void CkvRendererGL::clear(CkvBackground* background, int32_t) {
  m_lastImage = invalidPtr();
  m_lastTile = -1;
  CkvGraphics3D* g = m_graphics3d;
  if (!g) return;
  if (g->m_rectsChanged) g->recomputeScissor();
  if (!g->m_scissorNonEmpty) return;
  if (!background) {
    clearBuffers(true, true, 0.0f, 0.0f, 0.0f, 0.0f);
    return;
  }
  const uint32_t c = background->getColor();
  const float r = channel(c, 16), gr = channel(c, 8), b = channel(c, 0), a = channel(c, 24);
  const bool depth = background->isDepthClearEnabled();
  if (!background->isColorClearEnabled()) {
    if (depth) clearBuffers(false, true, r, gr, b, a);
    return;
  }
  CkvImage2D* image = background->getImage();
  if (!image) {
    clearBuffers(true, depth, r, gr, b, a);
    return;
  }
  const int32_t iw = image->getWidth(), ih = image->getHeight();
  SkvBackgroundLayout layout;
  kvLayoutBackground(iw, ih, background->getCropX(), background->getCropY(), background->getCropWidth(),
                     background->getCropHeight(), background->getImageModeX(), background->getImageModeY(),
                     g->m_viewport, g->m_scissorRect, g->m_viewportLeavesClip != 0, &layout);
  if (layout.clearColour || depth) clearBuffers(layout.clearColour, depth, r, gr, b, a);
  if (!layout.drawImage) return;

  // Each axis holds at most one piece per destination pixel and two partial ones.
  CkvArray<SkvPiece>& columns = m_backgroundColumns;
  CkvArray<SkvPiece>& rows = m_backgroundRows;
  columns.resizeExact(layout.dw + 3);
  rows.resizeExact(layout.dh + 3);
  const int32_t nx = kvRepeatPieces(layout.cx, layout.cw, iw, static_cast<float>(layout.dx),
                                    static_cast<float>(layout.dw), columns.data(), columns.count());
  const int32_t ny = kvRepeatPieces(layout.cy, layout.ch, ih, static_cast<float>(layout.dy),
                                    static_cast<float>(layout.dh), rows.data(), rows.count());
  if (nx == 0 || ny == 0) return;
  const SkvRect& vp = g->m_viewport;
  begin2D();
  for (int32_t j = 0; j < ny; ++j) {
    const SkvPiece& py = rows[j];
    const int32_t y0 = kvNdcY(py.d0, vp.y, vp.height), y1 = kvNdcY(py.d1, vp.y, vp.height);
    for (int32_t i = 0; i < nx; ++i) {
      const SkvPiece& px = columns[i];
      drawImageRect(kvNdcX(px.d0, vp.x, vp.width), y0, kvNdcX(px.d1, vp.x, vp.width), y1, image,
                    kvToFixed(px.s0), kvToFixed(py.s0), kvToFixed(px.s1), kvToFixed(py.s1), false, false);
    }
  }
  end2D();
}

void CkvRendererGL::textureUnit0Only() {
  if (m_texCoordArraysOn & 2) {
    glClientActiveTexture(GL_TEXTURE1);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  if (m_texturesOn & 2) {
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_2D);
  }
  m_texCoordArraysOn = m_texturesOn = 1;
  glClientActiveTexture(GL_TEXTURE0);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
}

void CkvRendererGL::begin2D() {
  flushIndices();
  // Client pointers below are addresses, not offsets into a buffer object.
  unbindArrayBuffer();
  syncDrawScissor();
  const bool depthBuffer = m_graphics3d && m_graphics3d->m_depthBufferEnabled;
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_FOG);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  if (depthBuffer) glDisable(GL_DEPTH_TEST);
  glDepthMask(0);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  textureUnit0Only();
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  const int32_t orientation = m_graphics3d ? m_graphics3d->m_orientation : 0;
  if (orientation != 0) glRotatef(static_cast<float>(orientation), 0.0f, 0.0f, -1.0f);
  // What unit 0 holds is no longer known to the texture caches, and the
  // colour, blending, fog and arrays set here differ from the cached ones.
  m_lastImage = invalidPtr();
  m_lastTile = -1;
  m_spriteAlpha = -1.0f;
}

void CkvRendererGL::end2D() {
  flushIndices();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  if (m_graphics3d && m_graphics3d->m_depthBufferEnabled) glEnable(GL_DEPTH_TEST);
  invalidateCaches();
}

void CkvRendererGL::drawImageRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CkvImage2D* image, int32_t s0,
                                  int32_t t0, int32_t s1, int32_t t1, bool mirrorX, bool mirrorY) {
  if (x1 == x0 || y1 == y0 || !image) return;
  if (s1 <= s0 || t1 <= t0) return;
  flushIndices();
  const int32_t tilesX = image->tilesX(), tilesY = image->tilesY();
  const bool tiled = image->isTiled();
  const int32_t T = m_maxTextureSize > 0 ? m_maxTextureSize : 1;
  int32_t colFirst, colLast, rowFirst, rowLast;
  kvTileRange(s0, s1, T, tilesX, &colFirst, &colLast);
  kvTileRange(t0, t1, T, tilesY, &rowFirst, &rowLast);
  const int32_t iw = image->getWidth(), ih = image->getHeight();
  for (int32_t row = rowFirst; row <= rowLast; ++row) {
    for (int32_t col = colFirst; col <= colLast; ++col) {
      SkvTileExtent e;
      image->getTileRect(col, row, &e.x, &e.y, &e.textureW, &e.textureH);
      if (!tiled) e.x = e.y = 0;
      // A tile's texture is padded to a power of two; only its content is drawn.
      e.contentW = iw - e.x < e.textureW ? iw - e.x : e.textureW;
      e.contentH = ih - e.y < e.textureH ? ih - e.y : e.textureH;
      SkvTileQuad q;
      if (!kvTileQuad(x0, y0, x1, y1, s0, t0, s1, t1, mirrorX, mirrorY, e, &q)) continue;
      glVertexPointer(2, GL_FIXED, 0, q.xy);
      glTexCoordPointer(2, GL_FIXED, 0, q.st);
      const int32_t tile = row * tilesX + col;
      if (m_lastImage != image || m_lastTile != tile) {
        m_bufferManager->bindTexture(image, col, row, KV_WRAP_CLAMP, KV_WRAP_CLAMP, KV_FILTER_BASE_LEVEL,
                                     KV_FILTER_LINEAR);
        m_lastImage = image;
        m_lastTile = tile;
      }
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
  }
}

void CkvRendererGL::renderSprite(CkvSprite* sprite, bool blendingAllowed) {
  CkvAppearance* appearance = sprite ? sprite->getAppearance() : nullptr;
  CkvImage2D* image = sprite ? sprite->getImage() : nullptr;
  if (!appearance || !image) return;
  const float cw = sprite->getCropWidth(), ch = sprite->getCropHeight();
  if (cw == 0.0f || ch == 0.0f) return;
  const bool mirrorX = cw < 0.0f, mirrorY = ch < 0.0f;
  const float aw = std::fabs(cw), ah = std::fabs(ch);
  const float cx = sprite->getCropX(), cy = sprite->getCropY();
  const int64_t ix = truncated(cx), iy = truncated(cy);
  const int64_t iwc = static_cast<int64_t>(aw), ihc = static_cast<int64_t>(ah);
  if (ix + iwc <= 0 || ix >= image->getWidth() || iy + ihc <= 0 || iy >= image->getHeight()) return;

  CkvMatrix m = sprite->getWorldTransform();
  m.preMultiply(m_viewUnrotated);
  SkvSpriteQuad q;
  if (!kvProjectSprite(m, m_projectionUnrotated, m_projectionType, sprite->isScaled(), cw, ch, m_invViewportWidth,
                       m_invViewportHeight, &q))
    return;

  flushIndices();
  // Back to the combined projection, so that the sprite's own push below is
  // the only one and the next submesh finds the usual matrices.
  popEyeSpace();
  unbindArrayBuffer();
  m_lastAppearance = m_lastMaterial = invalidPtr();
  m_lastTexture[0] = m_lastTexture[1] = invalidPtr();
  m_arraysMaterial = invalidPtr();
  const bool stateSet = m_arraysVertexBuffer == spriteStatePtr();
  if (!stateSet || m_alphaFactor != m_spriteAlpha) {
    glColor4f(1.0f, 1.0f, 1.0f, m_alphaFactor);
    m_spriteAlpha = m_alphaFactor;
  }
  const uint8_t modulate = (m_alphaFactor < 1.0f && !image->isOpaque()) ? 1 : 0;
  if (!stateSet) {
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisable(GL_LIGHTING);
    applyPolygonMode(m_flatPolygonMode);
    textureUnit0Only();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // Unit 0's texture, environment and matrix were the last submesh's; a
    // texture bound on unit 1 may also have left its image in the tile cache.
    m_unitBlending[0] = m_unitBlending[1] = -1;
    m_unitMatrixIdentity[0] = m_unitMatrixIdentity[1] = -1;
    m_lastImage = invalidPtr();
    m_lastTile = -1;
    m_arraysVertexBuffer = spriteStatePtr();
  }
  if (!stateSet || modulate != m_spriteModulate) {
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, modulate ? GL_MODULATE : GL_REPLACE);
    m_spriteModulate = modulate;
  }

  CkvFog* fog = appearance->fog;
  bool fogged = false;
  if (fog && (fog->getMode() == KV_FOG_EXPONENTIAL || fog->getMode() == KV_FOG_LINEAR)) {
    const float a = kvFogAmount(fog->getMode(), fog->getDensity(), fog->getNearDistance(), fog->getFarDistance(),
                                q.eyeDepth);
    if (a > 0.0f) {
      // GL measures the fog distance as |z| of the translated quad; a linear
      // ramp of length 1 placed around it gives the constant amount a.
      const float z = std::fabs(q.z);
      m_spriteFog->setColor(fog->getColor());
      m_spriteFog->setMode(KV_FOG_LINEAR);
      m_spriteFog->setLinear(z - a, z + 1.0f - a);
      m_lastFog = invalidPtr();
      applyFog(m_spriteFog);
      fogged = true;
    }
  }
  if (!fogged) applyFog(nullptr);
  applyCompositingMode(appearance->compositingMode, blendingAllowed);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(q.x, q.y, q.z);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  const int32_t orientation = m_graphics3d ? m_graphics3d->m_orientation : 0;
  if (orientation != 0) glRotatef(static_cast<float>(orientation), 0.0f, 0.0f, -1.0f);
  drawImageRect(kvToFixed(-q.hx), kvToFixed(q.hy), kvToFixed(q.hx), kvToFixed(-q.hy), image, kvToFixed(cx),
                kvToFixed(cy), kvToFixed(cx + aw), kvToFixed(cy + ah), mirrorX, mirrorY);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  m_projectionCombined = 1;
}
