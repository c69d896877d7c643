// GL state application and submesh drawing of the renderer. Every change is
// compared with the cached object or value last applied, so that consecutive
// entries with the same appearance set no GL state at all.
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>

#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvCompositingMode.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/appearance/CkvTexture2D.h"
#include "engine3d/geometry/CkvTriangleStripArray.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/host/kvglruntime.h"
#include "engine3d/math/CkvColor.h"
#include "engine3d/render/CkvGLBufferManager.h"
#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/render/CkvRendererGL.h"
#include "engine3d/scene/CkvFog.h"
#include "engine3d/scene/CkvLight.h"

namespace {

// Stands for the mode of a null fog in applyFog's comparison; -1 is kept there for a GL state that
// is not known.
constexpr int32_t kFogNone = 79;
constexpr float kInv255 = 0.00392157f;

// Gives the bit pattern of a float, so that the caches compare values exactly: a NaN equals itself
// and is not sent again, while 0.0 and -0.0 count as different.
uint32_t bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// Material colours go through CkvColor and are divided by 256, the same scale applyLights uses for
// light colours. Alpha is forced to 1, so a caller that needs the material's own alpha must
// overwrite out[3].
void colour88(uint32_t rgb, float out[4]) {
  CkvColor c;
  c.fromARGB(rgb);
  out[0] = c.red / 256.0f;
  out[1] = c.green / 256.0f;
  out[2] = c.blue / 256.0f;
  out[3] = 1.0f;
}

// A component size that is neither 1 nor 2 falls back to GL_SHORT for positions and to GL_BYTE for
// other arrays.
GLenum glType(const CkvVertexArray* a, bool positions) {
  if (positions) return a->getComponentSize() == 1 ? GL_BYTE : GL_SHORT;
  return a->getComponentSize() == 2 ? GL_SHORT : GL_BYTE;
}

// The sign bit is masked off, so -0.0 counts as zero too.
bool isZero(float f) { return (bits(f) & 0x7FFFFFFFu) == 0; }

// The current colour from an ARGB value, its alpha scaled by the alpha factor.
void setColour(uint32_t colour, float alphaFactor) {
  // Opaque white takes exact ones, because 255 * kInv255 is not exactly 1. Otherwise 0x80FFFFFF
  // with a factor of 0.5 gives an alpha of about 128 / 255 * 0.5 = 0.25.
  if (colour == 0xFFFFFFFFu && alphaFactor == 1.0f) {
    glColor4f(1, 1, 1, 1);
  } else {
    glColor4f(((colour >> 16) & 0xFF) * kInv255, ((colour >> 8) & 0xFF) * kInv255, (colour & 0xFF) * kInv255,
              ((colour >> 24) & 0xFF) * kInv255 * alphaFactor);
  }
}

}  // namespace

// Draws the indices that drawSubmesh has queued, using whatever arrays and state GL holds at this
// moment. That is why the methods below call it before they change GL state: a later flush would
// draw the queued triangles with the next submesh's settings. With packing 0 nothing is ever
// queued, so there is nothing to do.
void CkvRendererGL::flushIndices() {
  if (m_submeshPacking == 0 || m_pendingIndices.count() == 0) return;
  glDrawElements(m_submeshPacking == 2 ? GL_TRIANGLE_STRIP : GL_TRIANGLES, m_pendingIndices.count(),
                 GL_UNSIGNED_SHORT, m_pendingIndices.data());
  m_pendingIndices.clear();
}

// Bit 2 of m_scissorMode says whether drawing wants the scissor test, bit 4 whether GL has it
// enabled now. Mode 2 enables the test and becomes 6; mode 5 disables it and becomes 1; mode 6
// returns at once. Code that switches GL_SCISSOR_TEST itself must keep bit 4 in step.
void CkvRendererGL::syncDrawScissor() {
  const bool want = (m_scissorMode & 2) != 0;
  const bool on = (m_scissorMode & 4) != 0;
  if (want == on) return;
  flushIndices();
  if (want) glEnable(GL_SCISSOR_TEST); else glDisable(GL_SCISSOR_TEST);
  m_scissorMode = want ? (m_scissorMode | 4) : (m_scissorMode & ~4);
}

// Sends only the fields that differ from the mode applied last. The cached object is read again
// for this comparison, so it must still be alive; invalidPtr means that GL's state is unknown and
// makes every field be sent. blendingAllowed is part of the key, because it changes the result for
// the same mode object.
void CkvRendererGL::applyCompositingMode(CkvCompositingMode* mode, bool blendingAllowed) {
  if (!mode) mode = m_defaultCompositingMode;
  if (m_lastCompositing == mode && m_lastBlendAllowed == (blendingAllowed ? 1 : 0)) return;
  flushIndices();
  const bool valid = m_lastCompositing != invalidPtr();
  CkvCompositingMode* old = valid ? static_cast<CkvCompositingMode*>(m_lastCompositing) : nullptr;
  // Compares the blending that really took effect. If the last mode was KV_BLEND_ALPHA with
  // blending not allowed, GL is already in the replace state, and a change to KV_BLEND_REPLACE
  // needs no blend calls.
  const int32_t oldBlend =
      old ? (old->blending == KV_BLEND_ALPHA && !m_lastBlendAllowed ? KV_BLEND_REPLACE : old->blending) : -1;
  int32_t b = mode->blending;
  if (b == KV_BLEND_ALPHA && !blendingAllowed) b = KV_BLEND_REPLACE;
  if (b != oldBlend) {
    switch (b) {
      case KV_BLEND_ALPHA: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); glEnable(GL_BLEND); break;
      case KV_BLEND_ALPHA_ADD: glBlendFunc(GL_SRC_ALPHA, GL_ONE); glEnable(GL_BLEND); break;
      case KV_BLEND_MODULATE: glBlendFunc(GL_DST_COLOR, GL_ZERO); glEnable(GL_BLEND); break;
      case KV_BLEND_MODULATE_X2: glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR); glEnable(GL_BLEND); break;
      default: glDisable(GL_BLEND); break;
    }
  }
  if (!old || bits(old->alphaThreshold) != bits(mode->alphaThreshold)) {
    // A threshold of 0 would pass every fragment with GL_GEQUAL, so the alpha test is switched off
    // instead.
    if (mode->alphaThreshold > 0.0f) {
      glAlphaFunc(GL_GEQUAL, mode->alphaThreshold);
      glEnable(GL_ALPHA_TEST);
    } else {
      glDisable(GL_ALPHA_TEST);
    }
  }
  if (!old || old->colorWriteEnabled != mode->colorWriteEnabled || old->alphaWriteEnabled != mode->alphaWriteEnabled) {
    const GLboolean c = mode->colorWriteEnabled ? GL_TRUE : GL_FALSE;
    glColorMask(c, c, c, mode->alphaWriteEnabled ? GL_TRUE : GL_FALSE);
  }
  if (!old || bits(old->depthOffsetFactor) != bits(mode->depthOffsetFactor) ||
      bits(old->depthOffsetUnits) != bits(mode->depthOffsetUnits)) {
    if (isZero(mode->depthOffsetFactor) && isZero(mode->depthOffsetUnits)) {
      glDisable(GL_POLYGON_OFFSET_FILL);
    } else {
      glPolygonOffset(mode->depthOffsetFactor, mode->depthOffsetUnits);
      glEnable(GL_POLYGON_OFFSET_FILL);
    }
  }
  // The test is turned off through GL_ALWAYS rather than by disabling GL_DEPTH_TEST, because GL
  // writes no depth while that test is disabled, and a mode may skip the test and still write
  // depth.
  if (!old || old->depthTestEnabled != mode->depthTestEnabled)
    glDepthFunc(mode->depthTestEnabled ? GL_LEQUAL : GL_ALWAYS);
  if (!old || old->depthWriteEnabled != mode->depthWriteEnabled)
    glDepthMask(mode->depthWriteEnabled ? GL_TRUE : GL_FALSE);
  m_lastCompositing = mode;
  m_lastBlendAllowed = blendingAllowed ? 1 : 0;
}

// Null is a valid cached value here and means that fog is off, while invalidPtr means that GL's
// fog state is unknown. A fog whose mode is neither exponential nor linear is treated as no fog.
void CkvRendererGL::applyFog(CkvFog* fog) {
  if (m_lastFog == fog) return;
  flushIndices();
  CkvFog* old = m_lastFog != invalidPtr() ? static_cast<CkvFog*>(m_lastFog) : nullptr;
  const bool oldValid = m_lastFog != invalidPtr();
  const int32_t m = fog ? fog->getMode() : kFogNone;
  // An unknown state gives -1, which differs from kFogNone as well, so that even a null fog then
  // reaches glDisable.
  const int32_t oldMode = oldValid ? (old ? old->getMode() : kFogNone) : -1;
  const bool on = m == KV_FOG_EXPONENTIAL || m == KV_FOG_LINEAR;
  const bool wasOn = oldMode == KV_FOG_EXPONENTIAL || oldMode == KV_FOG_LINEAR;
  if (m != oldMode) {
    if (on) {
      if (!wasOn) glEnable(GL_FOG);
      glFogx(GL_FOG_MODE, m == KV_FOG_EXPONENTIAL ? GL_EXP : GL_LINEAR);
    } else {
      glDisable(GL_FOG);
    }
  }
  if (on) {
    // A fog that was off (or another mode) has no values GL holds for it.
    const CkvFog* prev = wasOn ? old : nullptr;
    if (!prev || prev->getColor() != fog->getColor()) {
      const uint32_t c = fog->getColor();
      const float v[4] = {((c >> 16) & 0xFF) * kInv255, ((c >> 8) & 0xFF) * kInv255, (c & 0xFF) * kInv255, 0.0f};
      glFogfv(GL_FOG_COLOR, v);
    }
    if (m == KV_FOG_EXPONENTIAL) {
      // A change of mode sends the new mode's parameters even if the numbers match, because the
      // old fog sent only those of its own mode: after a linear fog, GL has not been given that
      // fog's density.
      if (!prev || prev->getMode() != m || bits(prev->getDensity()) != bits(fog->getDensity()))
        glFogf(GL_FOG_DENSITY, fog->getDensity());
    } else {
      if (!prev || prev->getMode() != m || bits(prev->getNearDistance()) != bits(fog->getNearDistance()))
        glFogf(GL_FOG_START, fog->getNearDistance());
      if (!prev || prev->getMode() != m || bits(prev->getFarDistance()) != bits(fog->getFarDistance()))
        glFogf(GL_FOG_END, fog->getFarDistance());
    }
  }
  m_lastFog = fog;
}

// Sets the lit material, or turns lighting off when there is no material or the current vertex
// buffer has no normals. m_currentVertexBuffer must therefore be set before this is called. In the
// unlit case the colour comes from setVertexArrays.
void CkvRendererGL::applyMaterial(CkvMaterial* material) {
  if (m_lastMaterial == material) return;
  flushIndices();
  if (!material || !m_currentVertexBuffer || !m_currentVertexBuffer->normals()) {
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
  } else {
    float v[4];
    colour88(material->specularColor, v);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, v);
    colour88(material->emissiveColor, v);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, v);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material->shininess);
    // Without tracking, ambient and diffuse are sent here. With tracking, GL_COLOR_MATERIAL makes
    // both follow the current colour or the colour array, so only the other terms come from the
    // material.
    if (!material->vertexColorTracking) {
      glDisable(GL_COLOR_MATERIAL);
      colour88(material->ambientColor, v);
      glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, v);
      colour88(material->diffuseColor, v);
      // GL takes the alpha of a lit vertex from the diffuse alpha, so the alpha factor goes in
      // here: a diffuse alpha of 0x80 and a factor of 0.5 give about 0.25.
      v[3] = (material->diffuseColor >> 24) * kInv255 * m_alphaFactor;
      glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, v);
    } else {
      glEnable(GL_COLOR_MATERIAL);
    }
    glEnable(GL_LIGHTING);
  }
  m_lastMaterial = material;
}

// A null mode selects the default one. As with compositing, the fields are compared with those of
// the mode object applied last, and all of them are sent when that is unknown.
void CkvRendererGL::applyPolygonMode(CkvPolygonMode* mode) {
  if (!mode) mode = m_defaultPolygonMode;
  if (m_lastPolygonMode == mode) return;
  flushIndices();
  CkvPolygonMode* old = m_lastPolygonMode != invalidPtr() ? static_cast<CkvPolygonMode*>(m_lastPolygonMode) : nullptr;
  const int32_t cull = mode->getCulling();
  if (!old || old->getCulling() != cull) {
    if (cull == KV_CULL_BACK) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
    } else if (cull == KV_CULL_FRONT) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_FRONT);
    } else {
      glDisable(GL_CULL_FACE);
    }
  }
  if (!old || old->getWinding() != mode->getWinding())
    glFrontFace(mode->getWinding() == KV_WINDING_CW ? GL_CW : GL_CCW);
  if (!old || old->getShading() != mode->getShading())
    glShadeModel(mode->getShading() == KV_SHADE_FLAT ? GL_FLAT : GL_SMOOTH);
  if (!old || old->isTwoSidedLightingEnabled() != mode->isTwoSidedLightingEnabled())
    glLightModelx(GL_LIGHT_MODEL_TWO_SIDE, mode->isTwoSidedLightingEnabled() ? 1 : 0);
  const bool pc = (mode->flags & CkvPolygonMode::PERSPECTIVE_CORRECTION) != 0;
  if (!old || ((old->flags & CkvPolygonMode::PERSPECTIVE_CORRECTION) != 0) != pc)
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, pc ? GL_NICEST : GL_FASTEST);
  m_lastPolygonMode = mode;
}

// Binds a texture to unit 0 or 1 with its environment, blend colour and matrix. The cached
// environment and matrix marks are per unit and outlive a change of texture, so two textures that
// share a blending function cause no second glTexEnvx.
void CkvRendererGL::applyTextureUnit(CkvTexture2D* texture, int32_t unit) {
  if (m_lastTexture[unit] == texture) return;
  flushIndices();
  if (m_lastTexture[unit] == invalidPtr()) {
    // Sprites and 2D drawing set the environment and texture matrix themselves
    // and mark the texture cache invalid: the values GL holds are unknown.
    m_unitBlending[unit] = -1;
    m_unitBlendColor[unit] = 0xFFFFFFFFu;
    m_unitMatrixIdentity[unit] = -1;
  }
  const uint16_t bit = static_cast<uint16_t>(1u << unit);
  // A unit is also switched off when the vertex buffer has no coordinates for it. The marks set to
  // -1 above survive this return, so the next usable texture on the unit still sends its
  // environment and matrix.
  if (!texture || !texture->getImage() || !m_currentVertexBuffer || !m_currentVertexBuffer->texCoords(unit)) {
    if (m_texturesOn & bit) {
      glActiveTexture(GL_TEXTURE0 + unit);
      glDisable(GL_TEXTURE_2D);
      m_texturesOn = static_cast<uint16_t>(m_texturesOn & ~bit);
    }
    m_lastTexture[unit] = texture;
    return;
  }
  // The enable, binding, environment and texture matrix calls below act on the active unit, so the
  // unit must be selected first.
  glActiveTexture(GL_TEXTURE0 + unit);
  glEnable(GL_TEXTURE_2D);
  m_texturesOn = static_cast<uint16_t>(m_texturesOn | bit);
  CkvImage2D* image = texture->getImage();
  // Meshes use only tile 0, 0 of an image. The tile cache is updated with it because drawImageRect
  // reads the same two fields to decide whether to bind.
  m_bufferManager->bindTexture(image, 0, 0, texture->wrappingS, texture->wrappingT, texture->levelFilter,
                               texture->imageFilter);
  m_lastImage = image;
  m_lastTile = 0;
  if (m_unitBlending[unit] != texture->blending) {
    GLint env;
    switch (texture->blending) {
      case KV_FUNC_ADD: env = GL_ADD; break;
      case KV_FUNC_BLEND: env = GL_BLEND; break;
      case KV_FUNC_DECAL: env = GL_DECAL; break;
      case KV_FUNC_MODULATE: env = GL_MODULATE; break;
      default: env = GL_REPLACE; break;
    }
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, env);
    m_unitBlending[unit] = texture->blending;
  }
  if (m_unitBlendColor[unit] != texture->blendColor) {
    const uint32_t c = texture->blendColor;
    float v[4] = {0, 0, 0, 0};
    if (c != 0) {
      v[0] = ((c >> 16) & 0xFF) * kInv255;
      v[1] = ((c >> 8) & 0xFF) * kInv255;
      v[2] = (c & 0xFF) * kInv255;
      v[3] = ((c >> 24) & 0xFF) * kInv255;
    }
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, v);
    m_unitBlendColor[unit] = c;
  }
  const CkvMatrix& tm = texture->composite();
  glMatrixMode(GL_TEXTURE);
  // m_unitMatrixIdentity is 1 for identity, 0 for another matrix and -1 for unknown. Identity is
  // loaded only when the unit does not already hold it; any other matrix is loaded each time the
  // texture is applied.
  if (tm.classification & CkvMatrix::IDENTITY) {
    if (m_unitMatrixIdentity[unit] != 1) glLoadIdentity();
    m_unitMatrixIdentity[unit] = 1;
  } else {
    // A projective texture matrix needs a division per fragment. This overrides the hint
    // applyPolygonMode may have set, so drawSubmesh applies the polygon mode before the textures.
    if (!(tm.classification & CkvMatrix::AFFINE)) glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glLoadMatrixf(tm.m);
    m_unitMatrixIdentity[unit] = 0;
  }
  m_lastTexture[unit] = texture;
}

// Loads the active lights whose scope shares a bit with the given one. Their positions must be in
// the space the modelview matrix leads to: world space while it holds only the model matrix, eye
// space once the view is part of it. The result is cached by scope and space.
void CkvRendererGL::applyLights(int32_t scope, bool eye) {
  if (m_lightCacheEye == (eye ? 1 : 0) && m_lightCacheScope == scope) return;
  flushIndices();
  m_glLightsUsed = 0;
  m_ambientSum[0] = m_ambientSum[1] = m_ambientSum[2] = 0;
  int32_t used = 0;
  bool pushed = false;
  for (int32_t i = 0; i < m_activeLights.count(); ++i) {
    const CkvActiveLightGL& rec = m_activeLights[i];
    const CkvLight* light = rec.light;
    if ((light->getScope() & scope) == 0) continue;
    CkvColor c;
    c.fromARGB(light->getColor());
    c.scaleF(light->getIntensity());
    const int32_t mode = light->getMode();
    // Ambient lights take no GL light; they are summed into the light model's ambient colour,
    // which setVertexArrays also reads for its own lighting.
    if (mode == KV_LIGHT_AMBIENT) {
      m_ambientSum[0] += c.red;
      m_ambientSum[1] += c.green;
      m_ambientSum[2] += c.blue;
      continue;
    }
    // Eight is the number of lights every GL ES 1 implementation offers. The loop goes on instead
    // of stopping, because a later ambient light must still be added to the sum.
    if (used >= 8) continue;
    // GL multiplies a light's position and spot direction by the current modelview matrix when
    // they are set. The chosen space is already the final one, so an identity matrix is in place
    // while they are passed and is popped at the end.
    if (!pushed) {
      glMatrixMode(GL_MODELVIEW);
      glPushMatrix();
      glLoadIdentity();
      pushed = true;
      // This is a flag, not a count: drawSubmesh uses it to learn whether any non-ambient light
      // was set.
      m_glLightsUsed = 1;
    }
    const GLenum l = GL_LIGHT0 + used;
    glEnable(l);
    const float zero[4] = {0, 0, 0, 0};
    glLightfv(l, GL_AMBIENT, zero);
    const float col[4] = {c.red / 256.0f, c.green / 256.0f, c.blue / 256.0f, 1.0f};
    glLightfv(l, GL_DIFFUSE, col);
    glLightfv(l, GL_SPECULAR, col);
    glLightfv(l, GL_POSITION, eye ? rec.eyePosition : rec.worldPosition);
    if (mode == KV_LIGHT_SPOT) {
      glLightf(l, GL_SPOT_EXPONENT, light->getSpotExponent());
      glLightf(l, GL_SPOT_CUTOFF, light->getSpotAngle());
      glLightfv(l, GL_SPOT_DIRECTION, eye ? rec.eyeSpotDirection : rec.worldSpotDirection);
    } else {
      glLightf(l, GL_SPOT_EXPONENT, 0.0f);
      // A cutoff of 180 degrees is GL's value for a light without a cone; it clears what a spot
      // light may have left in this slot.
      glLightf(l, GL_SPOT_CUTOFF, 180.0f);
    }
    if (mode == KV_LIGHT_DIRECTIONAL) {
      glLightf(l, GL_CONSTANT_ATTENUATION, 1.0f);
      glLightf(l, GL_LINEAR_ATTENUATION, 0.0f);
      glLightf(l, GL_QUADRATIC_ATTENUATION, 0.0f);
    } else {
      glLightf(l, GL_CONSTANT_ATTENUATION, light->getConstantAttenuation());
      glLightf(l, GL_LINEAR_ATTENUATION, light->getLinearAttenuation());
      glLightf(l, GL_QUADRATIC_ATTENUATION, light->getQuadraticAttenuation());
    }
    ++used;
  }
  // Turns off slots left on by the previous set: with three lights before and one now, lights 1
  // and 2 are disabled.
  for (int32_t k = used; k < m_glLightCount; ++k) glDisable(GL_LIGHT0 + k);
  m_glLightCount = used;
  const float ambient[4] = {m_ambientSum[0] / 256.0f, m_ambientSum[1] / 256.0f, m_ambientSum[2] / 256.0f, 0.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  if (pushed) glPopMatrix();
  m_lightCacheScope = scope;
  m_lightCacheEye = eye ? 1 : 0;
}

// Points GL at the current vertex buffer's data, from a buffer object or from client memory, and
// sets the current colour. applyLights must have run first, since the client path reads the
// ambient sums and the light count. Sprites store their own marker in m_arraysVertexBuffer, so the
// first submesh after one sets the arrays again.
void CkvRendererGL::setVertexArrays(CkvMaterial* material) {
  CkvVertexBuffer* vb = m_currentVertexBuffer;
  // The alpha factor as a rounded byte: 0.5 gives 128 and 1.0 gives 255.
  const int32_t k = static_cast<int32_t>(m_alphaFactor * 255.0f + 0.5f);
  if (m_vboSupported) {
    const uint32_t name = vb->getBufferObject(k);
    if (m_arraysVertexBuffer == vb && m_arraysMaterial == material) return;
    flushIndices();
    glBindBufferKORVANTE(GL_ARRAY_BUFFER, name);
    m_vboBound = 1;
    const vlmVBOFormat& f = vb->bufferFormat();
    // With a buffer object bound, GL reads the pointer argument as a byte offset into it. A
    // negative offset in the format marks an absent attribute.
    auto at = [](int32_t offset) { return reinterpret_cast<const void*>(static_cast<intptr_t>(offset)); };
    glVertexPointer(3, f.position.type, f.position.stride, at(f.position.offset));
    if (f.color.offset >= 0) {
      glEnableClientState(GL_COLOR_ARRAY);
      glColorPointer(4, f.color.type, f.color.stride, at(f.color.offset));
    } else {
      glDisableClientState(GL_COLOR_ARRAY);
    }
    if (f.normal.offset >= 0) {
      glEnableClientState(GL_NORMAL_ARRAY);
      glNormalPointer(f.normal.type, f.normal.stride, at(f.normal.offset));
    } else {
      glDisableClientState(GL_NORMAL_ARRAY);
    }
    const vlmVBOAttribute* tex[2] = {&f.texCoord0, &f.texCoord1};
    for (int u = 0; u < 2; ++u) {
      const uint16_t bit = static_cast<uint16_t>(1u << u);
      if (tex[u]->offset >= 0 && vb->texCoords(u)) {
        glClientActiveTexture(GL_TEXTURE0 + u);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(vb->texCoords(u)->getComponentCount(), tex[u]->type, tex[u]->stride, at(tex[u]->offset));
        m_texCoordArraysOn = static_cast<uint16_t>(m_texCoordArraysOn | bit);
      } else if (m_texCoordArraysOn & bit) {
        glClientActiveTexture(GL_TEXTURE0 + u);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        m_texCoordArraysOn = static_cast<uint16_t>(m_texCoordArraysOn & ~bit);
      }
    }
    setColour(vb->getDefaultColor(), m_alphaFactor);
    m_arraysVertexBuffer = vb;
    m_arraysMaterial = material;
    return;
  }
  if (m_arraysVertexBuffer == vb && m_arraysMaterial == material) return;
  // Must come before the colour scratch is refilled below, because queued indices may still refer
  // to colours in it.
  flushIndices();
  unbindArrayBuffer();
  CkvVertexArray* pos = vb->positions();
  glVertexPointer(pos->getComponentCount(), glType(pos, true), 0, pos->data());
  uint32_t colour = vb->getDefaultColor();
  if (material && !material->vertexColorTracking) colour = material->diffuseColor;
  // Ambient-only lighting done per vertex buffer instead of by GL.
  bool software = false;
  uint32_t tint = 0xFF000000u;
  // With no GL light, no emission and no ambient channel above 256, lighting is just one factor
  // per channel, so it is worked into the colours here. Lighting is disabled behind
  // applyMaterial's back, and m_lastMaterial is invalidated so that the next call sets it again.
  if (material && m_glLightCount == 0 && (material->emissiveColor & 0xFFFFFF) == 0 && m_ambientSum[0] <= 256 &&
      m_ambientSum[1] <= 256 && m_ambientSum[2] <= 256) {
    software = true;
    glDisable(GL_LIGHTING);
    m_lastMaterial = invalidPtr();
    // A sum of 256 is full intensity and becomes 255 to fit a byte.
    auto pack = [](int32_t v) { return static_cast<uint32_t>(v >= 256 ? 255 : v); };
    const uint32_t amb = (pack(m_ambientSum[0]) << 16) | (pack(m_ambientSum[1]) << 8) | pack(m_ambientSum[2]);
    if (!material->vertexColorTracking) {
      const uint32_t a = material->ambientColor;
      uint32_t t = 0;
      // Adding 255 before the shift keeps both ends exact: 255 * 255 gives 255 and 0 gives 0,
      // while 128 * 128 gives 64.
      for (int s = 0; s < 24; s += 8) t |= ((((a >> s) & 0xFF) * ((amb >> s) & 0xFF) + 255) >> 8) << s;
      tint = t | (a & 0xFF000000u);
    } else {
      tint = 0xFF000000u | amb;
    }
  }
  CkvVertexArray* colours = vb->colors();
  // Lit here without tracking, every vertex has the same colour, so the array is left off and the
  // current colour is used.
  const bool useColours = colours && colours->getVertexCount() > 0 && !(software && !material->vertexColorTracking);
  if (useColours) {
    glEnableClientState(GL_COLOR_ARRAY);
    const int32_t comps = colours->getComponentCount();
    // The stored bytes are passed straight to GL only when they have four components, the alpha is
    // full and the tint is white; otherwise an RGBA copy is built.
    if (k == 255 && comps == 4 && (tint & 0xFFFFFF) == 0xFFFFFF) {
      glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours->data());
    } else {
      const int32_t n = colours->getVertexCount();
      m_colorScratch.resize(n * 4);
      uint8_t* out = m_colorScratch.data();
      const uint8_t* in = colours->data();
      for (int32_t v = 0; v < n; ++v) {
        for (int ch = 0; ch < 3; ++ch) {
          uint32_t x = in[v * comps + ch];
          // Red lies in the tint's bits 16 to 23, so channels 0, 1 and 2 use shifts of 16, 8 and
          // 0.
          if (software) x = (x * ((tint >> (16 - 8 * ch)) & 0xFF) + 255) >> 8;
          out[v * 4 + ch] = static_cast<uint8_t>(x);
        }
        // Stored alpha is scaled by k, so 255 with k = 128 stays 128; three-component colours take
        // k itself.
        out[v * 4 + 3] = comps == 4 ? static_cast<uint8_t>((k * in[v * comps + 3] + 255) >> 8)
                                    : static_cast<uint8_t>(k);
      }
      glColorPointer(4, GL_UNSIGNED_BYTE, 0, out);
    }
  } else {
    glDisableClientState(GL_COLOR_ARRAY);
  }
  if (CkvVertexArray* normals = vb->normals()) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(glType(normals, false), 0, normals->data());
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
  }
  for (int u = 0; u < 2; ++u) {
    const uint16_t bit = static_cast<uint16_t>(1u << u);
    CkvVertexArray* tc = vb->texCoords(u);
    if (tc) {
      CkvVertexArrayCache* cache = tc->getScaledFloats(vb->texCoordScale(u), vb->texCoordBias(u));
      glClientActiveTexture(GL_TEXTURE0 + u);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(tc->getComponentCount(), GL_FLOAT, 0, cache->m_values.data());
      m_texCoordArraysOn = static_cast<uint16_t>(m_texCoordArraysOn | bit);
    } else if (m_texCoordArraysOn & bit) {
      glClientActiveTexture(GL_TEXTURE0 + u);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      m_texCoordArraysOn = static_cast<uint16_t>(m_texCoordArraysOn & ~bit);
    }
  }
  // Without tracking, the tint already includes the material's ambient colour and replaces the
  // RGB, with the alpha kept from the diffuse colour. With tracking, it multiplies the default
  // colour instead.
  if (software && !material->vertexColorTracking) {
    colour = (colour & 0xFF000000u) | (tint & 0xFFFFFF);
  } else if (software && (tint & 0xFFFFFF) != 0xFFFFFF) {
    uint32_t t = colour & 0xFF000000u;
    for (int s = 0; s < 24; s += 8) t |= ((((colour >> s) & 0xFF) * ((tint >> s) & 0xFF) + 255) >> 8) << s;
    colour = t;
  }
  setColour(colour, m_alphaFactor);
  m_arraysVertexBuffer = vb;
  m_arraysMaterial = material;
}

// Applies the state, then draws the strips or queues them. Queued indices stay pending on return,
// so following submeshes with unchanged state join the same draw call. m_currentVertexBuffer must
// already be set.
void CkvRendererGL::drawSubmesh(CkvTriangleStripArray* ib, CkvAppearance* appearance, int32_t scope,
                                bool blendingAllowed) {
  // Kept outside the appearance check, because blendingAllowed can change while the appearance
  // stays the same.
  applyCompositingMode(appearance->compositingMode, blendingAllowed);
  if (m_lastAppearance != appearance) {
    applyFog(appearance->fog);
    applyMaterial(appearance->material);
    applyPolygonMode(appearance->polygonMode);
    applyTextureUnit(appearance->textures[0], 0);
    applyTextureUnit(appearance->textures[1], 1);
    m_lastAppearance = appearance;
  }
  CkvFog* fog = appearance->fog;
  CkvMaterial* material = appearance->material;
  const bool fogActive = fog && (fog->getMode() == KV_FOG_EXPONENTIAL || fog->getMode() == KV_FOG_LINEAR);
  const bool specular = material && (material->specularColor & 0xFFFFFF) != 0;
  if (material) applyLights(scope, fogActive || specular);
  // Fog depth and specular highlights depend on the viewer, so they need a modelview matrix that
  // includes the view. Specular counts only if a non-ambient light was set, as ambient light gives
  // no highlight.
  const bool eyeSpace = fogActive || (specular && m_glLightsUsed);
  if (eyeSpace) {
    if (m_projectionCombined) {
      flushIndices();
      glMatrixMode(GL_PROJECTION);
      glPushMatrix();
      glLoadMatrixf(m_projection.m);
      m_projectionCombined = 0;
    }
    if (m_modelviewIsModel) {
      flushIndices();
      CkvMatrix mv = m_currentModel ? *m_currentModel : CkvMatrix();
      mv.preMultiply(m_view);
      glMatrixMode(GL_MODELVIEW);
      glPushMatrix();
      glLoadMatrixf(mv.m);
      m_modelviewIsModel = 0;
    }
  } else {
    popEyeSpace();
  }
  setVertexArrays(material);
  const int32_t strips = ib->stripCount();
  if (ib->isImplicit()) {
    int32_t start = ib->firstIndex();
    // These strips are drawn at once, so anything queued goes first to keep the drawing order.
    // With a first index of 4 and lengths 3 and 5, they cover vertices 4 to 6 and 7 to 11.
    flushIndices();
    for (int32_t s = 0; s < strips; ++s) {
      glDrawArrays(GL_TRIANGLE_STRIP, start, ib->stripLength(s));
      start += ib->stripLength(s);
    }
    return;
  }
  const uint16_t* idx = ib->indices();
  int32_t offset = 0;
  for (int32_t s = 0; s < strips; ++s) {
    const int32_t n = ib->stripLength(s);
    const uint16_t* strip = idx + offset;
    offset += n;
    if (m_submeshPacking == 0) {
      glDrawElements(GL_TRIANGLE_STRIP, n, GL_UNSIGNED_SHORT, strip);
    } else if (m_submeshPacking == 1) {
      // Unrolls the strip into triangles, swapping the first two corners of every odd one to keep
      // the winding: a b c d becomes a b c, c b d. Strips shorter than three add nothing.
      for (int32_t i = 2; i < n; ++i) {
        if ((i & 1) == 0) {
          m_pendingIndices.append(strip[i - 2]);
          m_pendingIndices.append(strip[i - 1]);
        } else {
          m_pendingIndices.append(strip[i - 1]);
          m_pendingIndices.append(strip[i - 2]);
        }
        m_pendingIndices.append(strip[i]);
      }
    } else if (n > 0) {
      const int32_t have = m_pendingIndices.count();
      // Joins strips by repeating the last index and the next first one, which makes only
      // triangles without area. An odd count takes one more copy, so that the new strip starts at
      // an even position and keeps its winding: after 3 indices it starts at 6, and after 4 also
      // at 6.
      if (have > 0) {
        const uint16_t last = m_pendingIndices.last();
        m_pendingIndices.append(last);
        m_pendingIndices.append(strip[0]);
        if (have & 1) m_pendingIndices.append(strip[0]);
      }
      for (int32_t i = 0; i < n; ++i) m_pendingIndices.append(strip[i]);
    }
  }
}
