/*
 * Builds the byte body of one scene object per call, ready for a reader or a scene file. Each
 * builder fills a local writer in the order a reader consumes it: the Object3D part, then for
 * nodes the transform and node parts, then the class's own fields, and Take hands the bytes over.
 * Other objects are named by table index through Ref, so the caller must place them where those
 * indices point. Values are written as given, without checks, which lets a test produce bad input
 * too.
 */
#pragma once
// Scene-file bodies of the scene-graph and appearance classes, written with the
// scene-file writer's body writer. Each takes the fields a test varies; the rest
// are the defaults.
#include <vector>

#include "SceneObjects.h"

// The three has... flags decide whether the fields that depend on them are written: a translation
// set while hasComponents is false never reaches the body.
struct NodeFields {
  int32_t userId = 0;
  bool hasComponents = false;
  float translation[3] = {0, 0, 0};
  float angle = 0;
  float axis[3] = {0, 0, 1};
  bool hasMatrix = false;
  float rows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  uint8_t alpha = 255;
  bool hasAlignment = false;
  uint8_t zTarget = 144, yTarget = 144;
  uint32_t zReference = 0, yReference = 0;
};

// Each flag is written before its optional block, since the reader learns from it whether ten
// component floats or sixteen matrix floats follow. Scale is fixed at 1 on each axis.
inline void TransformablePart(mkm3g::BodyWriter& w, const NodeFields& n) {
  w.Boolean(n.hasComponents);
  if (n.hasComponents) {
    w.Float32(n.translation[0]).Float32(n.translation[1]).Float32(n.translation[2]);
    w.Float32(1).Float32(1).Float32(1);
    w.Float32(n.angle).Float32(n.axis[0]).Float32(n.axis[1]).Float32(n.axis[2]);
  }
  w.Boolean(n.hasMatrix);
  if (n.hasMatrix)
    for (float f : n.rows) w.Float32(f);
}

inline void NodePart(mkm3g::BodyWriter& w, const NodeFields& n) {
  Object3DPart(w, n.userId);
  TransformablePart(w, n);
  // The two leading flags are fixed at true and the 32-bit mask has every bit set; tests vary only
  // the alpha and the alignment here.
  w.Boolean(true).Boolean(true).Byte(n.alpha).UInt32(0xFFFFFFFFu).Boolean(n.hasAlignment);
  if (n.hasAlignment) w.Byte(n.zTarget).Byte(n.yTarget).Ref(n.zReference).Ref(n.yReference);
}

// The child count precedes the references; an empty list writes a count of 0 and ends the body
// there.
inline mkm3g::Bytes GroupBody(const NodeFields& n, const std::vector<uint32_t>& children) {
  mkm3g::BodyWriter w;
  NodePart(w, n);
  w.UInt32(static_cast<uint32_t>(children.size()));
  for (uint32_t c : children) w.Ref(c);
  return w.Take();
}

inline mkm3g::Bytes WorldBody(const NodeFields& n, const std::vector<uint32_t>& children, uint32_t camera,
                              uint32_t background) {
  // A world extends a group, so the finished group bytes go in first. Writing another Object3D
  // part here would shift all that follows.
  mkm3g::Bytes b = GroupBody(n, children);
  mkm3g::BodyWriter w;
  w.Raw(b).Ref(camera).Ref(background);
  return w.Take();
}

// type 48 takes the sixteen floats of rows; the others the four parameters.
inline mkm3g::Bytes CameraBody(const NodeFields& n, uint8_t type, const std::vector<float>& values) {
  mkm3g::BodyWriter w;
  NodePart(w, n);
  // The type byte doesn't limit the floats after it, so the caller must pass as many values as the
  // type calls for.
  w.Byte(type);
  for (float f : values) w.Float32(f);
  return w.Take();
}

struct LightFields {
  float attenuation[3] = {1, 0, 0};
  uint8_t rgb[3] = {255, 255, 255};
  uint8_t mode = 129;
  float intensity = 1, spotAngle = 45, spotExponent = 0;
};

inline mkm3g::Bytes LightBody(const NodeFields& n, const LightFields& l) {
  mkm3g::BodyWriter w;
  NodePart(w, n);
  w.Float32(l.attenuation[0]).Float32(l.attenuation[1]).Float32(l.attenuation[2]);
  w.Byte(l.rgb[0]).Byte(l.rgb[1]).Byte(l.rgb[2]).Byte(l.mode);
  w.Float32(l.intensity).Float32(l.spotAngle).Float32(l.spotExponent);
  return w.Take();
}

inline mkm3g::Bytes FogBody(int32_t userId, uint8_t mode, const std::vector<float>& values) {
  mkm3g::BodyWriter w;
  Object3DPart(w, userId);
  // Three different colour bytes make a swapped channel visible. The number of floats that follow
  // must suit the mode.
  w.Byte(0x10).Byte(0x20).Byte(0x30).Byte(mode);
  for (float f : values) w.Float32(f);
  return w.Take();
}

struct BackgroundFields {
  uint32_t image = 0;
  uint8_t modeX = 32, modeY = 32;
  int32_t crop[4] = {0, 0, 0, 0};
  bool colorClear = true, depthClear = false;
};

inline mkm3g::Bytes BackgroundBody(int32_t userId, const BackgroundFields& b) {
  mkm3g::BodyWriter w;
  Object3DPart(w, userId);
  w.Byte(1).Byte(2).Byte(3).Byte(4).Ref(b.image).Byte(b.modeX).Byte(b.modeY);
  // The four crop values are written even when image is 0, because the layout has no flag to omit
  // them.
  for (int32_t c : b.crop) w.Int32(c);
  w.Boolean(b.colorClear).Boolean(b.depthClear);
  return w.Take();
}

inline mkm3g::Bytes ImageBody(int32_t userId, uint8_t format, uint32_t width, uint32_t height) {
  // Bytes per pixel follow from the format, and any format not listed counts as 1. For format 99
  // at 2 by 2 the length is 2 * 2 * 3 = 12 and the pixels are 0 to 11; past 255 the pattern starts
  // again at 0.
  const uint32_t bpp = format == 99 ? 3 : format == 100 ? 4 : format == 98 ? 2 : 1;
  mkm3g::BodyWriter w;
  Object3DPart(w, userId);
  w.Byte(format).Boolean(false).UInt32(width).UInt32(height).UInt32(0);
  w.UInt32(width * height * bpp);
  for (uint32_t i = 0; i < width * height * bpp; ++i) w.Byte(static_cast<uint8_t>(i));
  return w.Take();
}

inline mkm3g::Bytes CompositingModeBody(int32_t userId, uint8_t blending, uint8_t threshold) {
  mkm3g::BodyWriter w;
  Object3DPart(w, userId);
  // Neighbouring flags differ, so reading two of them in the wrong order changes the result.
  w.Boolean(true).Boolean(false).Boolean(true).Boolean(false).Byte(blending).Byte(threshold);
  w.Float32(1.5f).Float32(-2.0f);
  return w.Take();
}

inline mkm3g::Bytes PolygonModeBody(int32_t userId, uint8_t culling, uint8_t shading, uint8_t winding) {
  mkm3g::BodyWriter w;
  Object3DPart(w, userId);
  w.Byte(culling).Byte(shading).Byte(winding).Boolean(true).Boolean(false).Boolean(true);
  return w.Take();
}

inline mkm3g::Bytes MaterialBody(int32_t userId, float shininess) {
  mkm3g::BodyWriter w;
  Object3DPart(w, userId);
  w.Byte(1).Byte(2).Byte(3);             // ambient
  w.Byte(4).Byte(5).Byte(6).Byte(0x80);  // diffuse with alpha
  w.Byte(7).Byte(8).Byte(9);             // emissive
  w.Byte(10).Byte(11).Byte(12);          // specular
  w.Float32(shininess).Boolean(true);
  return w.Take();
}

inline mkm3g::Bytes TextureBody(int32_t userId, uint32_t image, uint8_t blending = 227, uint8_t filter = 210) {
  mkm3g::BodyWriter w;
  NodeFields none;
  Object3DPart(w, userId);
  TransformablePart(w, none);
  // The bytes 240 and 241 differ, so exchanging those two fields shows up.
  w.Ref(image).Byte(0x11).Byte(0x22).Byte(0x33).Byte(blending).Byte(240).Byte(241).Byte(208).Byte(filter);
  return w.Take();
}

inline mkm3g::Bytes AppearanceBody(int32_t userId, uint8_t layer, uint32_t compositing, uint32_t fog, uint32_t polygon,
                                   uint32_t material, const std::vector<uint32_t>& textures) {
  mkm3g::BodyWriter w;
  Object3DPart(w, userId);
  w.Byte(layer).Ref(compositing).Ref(fog).Ref(polygon).Ref(material).UInt32(static_cast<uint32_t>(textures.size()));
  for (uint32_t t : textures) w.Ref(t);
  return w.Take();
}
