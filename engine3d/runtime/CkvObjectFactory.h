// The object factory: an empty object of an engine class from its internal class id.
#pragma once

#include <cstdint>

#include "engine3d/runtime/CkvHeapObject.h"

// Internal class ids (getClassID). Ids 1-22 and 255 are the scene file's object
// types of the same number; 23-25 are the engine's own types; no class has 26.
enum : int32_t {
  KV_CLASS_NONE = 0,  // header object, abstract classes, classes outside the scene model
  KV_CLASS_ANIMATION_CONTROLLER = 1,
  KV_CLASS_ANIMATION_TRACK = 2,
  KV_CLASS_APPEARANCE = 3,
  KV_CLASS_BACKGROUND = 4,
  KV_CLASS_CAMERA = 5,
  KV_CLASS_COMPOSITING_MODE = 6,
  KV_CLASS_FOG = 7,
  KV_CLASS_POLYGON_MODE = 8,
  KV_CLASS_GROUP = 9,
  KV_CLASS_IMAGE2D = 10,
  KV_CLASS_TRIANGLE_STRIP_ARRAY = 11,
  KV_CLASS_LIGHT = 12,
  KV_CLASS_MATERIAL = 13,
  KV_CLASS_MESH = 14,
  KV_CLASS_MORPHING_MESH = 15,
  KV_CLASS_SKINNED_MESH = 16,
  KV_CLASS_TEXTURE2D = 17,
  KV_CLASS_SPRITE = 18,
  KV_CLASS_KEYFRAME_SEQUENCE = 19,
  KV_CLASS_VERTEX_ARRAY = 20,
  KV_CLASS_VERTEX_BUFFER = 21,
  KV_CLASS_WORLD = 22,
  KV_CLASS_PLASMA_IMAGE = 23,
  KV_CLASS_STAGESET = 24,
  KV_CLASS_COMPRESSED_IMAGE2D = 25,
  KV_CLASS_GRAPHICS3D = 27,
  KV_CLASS_RAY_INTERSECTION = 28,
  KV_CLASS_TRANSFORM = 29,
  KV_CLASS_SERIALIZE_IN = 30,
  KV_CLASS_ARCHIVE = 31,
  KV_CLASS_ARCHIVE_MEMBER = 32,
  KV_CLASS_LOADER = 33,
  KV_CLASS_XREF = 255,
};

// A creator returns a new object with reference count 0, or leaves.
typedef IkvSerializable* (*TkvCreator)();

class CkvObjectFactory : public CkvHeapObject {
public:
  // Slot id + 1 for ids 0-34 (slot 0 unused); the last slot is id 255. The last
  // slot comes after id 34's own, so that 34 does not answer an external reference.
  static constexpr int32_t SLOTS = 37;

  CkvObjectFactory();
  void registerCreator(int32_t id, TkvCreator creator);
  TkvCreator creator(int32_t id) const;

private:
  TkvCreator m_creators[SLOTS];
};

// Null for an id without a creator (also when the engine is not running).
IkvSerializable* kvFactoryCreate(int32_t id);
void kvFactoryRegister(int32_t id, TkvCreator creator);
// Every creator of the engine; called at start-up.
void kvFactoryRegisterAll();
