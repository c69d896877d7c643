// The one engine context, created by kvEngineStartup and reached through kvContext.
#pragma once

#include <cstdint>

#include "engine3d/runtime/CkvRuntime.h"

struct CkvMatrix;
class CkvHeapObject;
class CkvObjectFactory;
class CkvCleanupStackManager;

// The components of a transformable that has none of its own: no translation,
// unit scale, no rotation (the quaternion x, y, z, w = 0, 0, 0, 1) and the shared
// identity matrix.
struct SkvTransformComponents {
  float translation[3];
  float scale[3];
  float orientation[4];
  const CkvMatrix* matrix;
};

class CkvEngineContext {
public:
  CkvObjectFactory* m_factory;
  uint8_t* m_scratch;  // a one-byte block nothing reads
  SkvTrapFrame* m_frames[KV_MAX_TRAP_FRAMES];
  int32_t m_frameCount;
  CkvCleanupStackManager* m_cleanup;
  int32_t m_minusOne;
  int32_t m_animationPass;
  SkvTransformComponents* m_defaultTransform;
  CkvMatrix* m_identityMatrix;
  int32_t m_lastError;
  // Singletons created on first use by their owners and deleted at shutdown.
  CkvHeapObject* m_alignTargetManager;
  CkvHeapObject* m_pickData;
  CkvHeapObject* m_rayIntersection;
  CkvHeapObject* m_glBufferManager;
  int32_t m_appearanceSerial;
};
