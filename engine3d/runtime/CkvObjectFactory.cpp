/*
 * Keeps a table of creator functions indexed by internal class id and uses it to make objects when
 * only the id is known. The table belongs to the factory in the engine context, so registering and
 * creating both go through kvContextOrNull and do nothing, or answer null, while there is no
 * factory. Start-up must therefore store the factory in the context before it calls
 * kvFactoryRegisterAll. Registration and lookup share one id-to-slot mapping, which keeps the two
 * in step.
 */
#include "engine3d/runtime/CkvObjectFactory.h"

#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvCompressedImage2D.h"
#include "engine3d/appearance/CkvCompositingMode.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/appearance/CkvPlasmaImage.h"
#include "engine3d/appearance/CkvStageset.h"
#include "engine3d/appearance/CkvTexture2D.h"
#include "engine3d/geometry/CkvMorphingMesh.h"
#include "engine3d/geometry/CkvSkinnedMesh.h"
#include "engine3d/geometry/CkvTriangleStripArray.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/loader/CkvXREF.h"
#include "engine3d/runtime/CkvEngineContext.h"
#include "engine3d/scene/CkvAnimationController.h"
#include "engine3d/scene/CkvAnimationTrack.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvFog.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvKeyframeSequence.h"
#include "engine3d/scene/CkvLight.h"
#include "engine3d/scene/CkvRayIntersection.h"
#include "engine3d/scene/CkvSprite.h"
#include "engine3d/scene/CkvTransform.h"

namespace {
// Ids 0 to 34 go to slots 1 to 35 and id 255 goes to slot 36, the last of the 37. Any other id,
// such as 35 or -5, gives -1. A valid slot is thus at least 1, which is why the callers test for
// slot > 0.
int32_t slotOf(int32_t id) {
  if (id == KV_CLASS_XREF) return CkvObjectFactory::SLOTS - 1;
  if (id >= 0 && id <= 34) return id + 1;
  return -1;
}
}  // namespace

// The allocation hooks promise no cleared memory, so the slots are set to null here; creator()
// relies on null to mean that nothing is registered.
CkvObjectFactory::CkvObjectFactory() {
  for (int32_t i = 0; i < SLOTS; ++i) m_creators[i] = nullptr;
}

// An id without a slot is ignored silently, and a second registration of the same id replaces the
// first.
void CkvObjectFactory::registerCreator(int32_t id, TkvCreator creator) {
  const int32_t slot = slotOf(id);
  if (slot > 0) m_creators[slot] = creator;
}

TkvCreator CkvObjectFactory::creator(int32_t id) const {
  const int32_t slot = slotOf(id);
  return slot > 0 ? m_creators[slot] : nullptr;
}

// Null means that no creator was found. A creator that runs out of memory leaves instead, so
// callers need a trap frame around this call. The object arrives with reference count 0: the
// holder must call addRef before any release, because a release from 0 goes to -1 and does not
// delete.
IkvSerializable* kvFactoryCreate(int32_t id) {
  CkvEngineContext* context = kvContextOrNull();
  if (!context || !context->m_factory) return nullptr;
  TkvCreator create = context->m_factory->creator(id);
  return create ? create() : nullptr;
}

void kvFactoryRegister(int32_t id, TkvCreator creator) {
  CkvEngineContext* context = kvContextOrNull();
  if (context && context->m_factory) context->m_factory->registerCreator(id, creator);
}

// Each class family adds its creator here as it joins the engine. Ids 27 and 30-33
// have no creator: those objects come only from their own create operations.
void kvFactoryRegisterAll() {
  // These lambdas capture nothing, which is what lets them convert to the plain function pointer
  // TkvCreator. The cast to IkvSerializable gives every creator the same return type.
  kvFactoryRegister(KV_CLASS_ANIMATION_CONTROLLER,
                    [] { return static_cast<IkvSerializable*>(new CkvAnimationController()); });
  kvFactoryRegister(KV_CLASS_ANIMATION_TRACK, [] { return static_cast<IkvSerializable*>(new CkvAnimationTrack()); });
  kvFactoryRegister(KV_CLASS_KEYFRAME_SEQUENCE,
                    [] { return static_cast<IkvSerializable*>(new CkvKeyframeSequence()); });
  kvFactoryRegister(KV_CLASS_IMAGE2D, [] { return static_cast<IkvSerializable*>(new CkvImage2D()); });
  kvFactoryRegister(KV_CLASS_PLASMA_IMAGE, [] { return static_cast<IkvSerializable*>(new CkvPlasmaImage()); });
  // Id 255 lies outside the 0 to 34 range and is stored through the special case in slotOf.
  kvFactoryRegister(KV_CLASS_XREF, [] { return static_cast<IkvSerializable*>(new CkvXREF()); });
  // Scene graph and appearance.
  kvFactoryRegister(KV_CLASS_APPEARANCE, [] { return static_cast<IkvSerializable*>(new CkvAppearance()); });
  kvFactoryRegister(KV_CLASS_BACKGROUND, [] { return static_cast<IkvSerializable*>(new CkvBackground()); });
  kvFactoryRegister(KV_CLASS_CAMERA, [] { return static_cast<IkvSerializable*>(new CkvCamera()); });
  kvFactoryRegister(KV_CLASS_COMPOSITING_MODE,
                    [] { return static_cast<IkvSerializable*>(new CkvCompositingMode()); });
  kvFactoryRegister(KV_CLASS_FOG, [] { return static_cast<IkvSerializable*>(new CkvFog()); });
  kvFactoryRegister(KV_CLASS_POLYGON_MODE, [] { return static_cast<IkvSerializable*>(new CkvPolygonMode()); });
  kvFactoryRegister(KV_CLASS_GROUP, [] { return static_cast<IkvSerializable*>(new CkvGroup()); });
  kvFactoryRegister(KV_CLASS_LIGHT, [] { return static_cast<IkvSerializable*>(new CkvLight()); });
  kvFactoryRegister(KV_CLASS_MATERIAL, [] { return static_cast<IkvSerializable*>(new CkvMaterial()); });
  kvFactoryRegister(KV_CLASS_TEXTURE2D, [] { return static_cast<IkvSerializable*>(new CkvTexture2D()); });
  kvFactoryRegister(KV_CLASS_WORLD, [] { return static_cast<IkvSerializable*>(new CkvWorld()); });
  kvFactoryRegister(KV_CLASS_TRANSFORM, [] { return static_cast<IkvSerializable*>(new CkvTransform()); });
  // CROP animation starts from the background's crop size, MORPH_WEIGHTS from the
  // morphing mesh's weights.
  kvSetAnimationSources(&kvCropSizeOf, &kvMorphWeightsOf);
  kvFactoryRegister(KV_CLASS_TRIANGLE_STRIP_ARRAY,
                    [] { return static_cast<IkvSerializable*>(new CkvTriangleStripArray()); });
  kvFactoryRegister(KV_CLASS_VERTEX_ARRAY, [] { return static_cast<IkvSerializable*>(new CkvVertexArray()); });
  kvFactoryRegister(KV_CLASS_VERTEX_BUFFER, [] { return static_cast<IkvSerializable*>(new CkvVertexBuffer()); });
  kvFactoryRegister(KV_CLASS_MESH, [] { return static_cast<IkvSerializable*>(new CkvMesh()); });
  kvFactoryRegister(KV_CLASS_MORPHING_MESH, [] { return static_cast<IkvSerializable*>(new CkvMorphingMesh()); });
  kvFactoryRegister(KV_CLASS_SKINNED_MESH, [] { return static_cast<IkvSerializable*>(new CkvSkinnedMesh()); });
  kvFactoryRegister(KV_CLASS_SPRITE, [] { return static_cast<IkvSerializable*>(new CkvSprite()); });
  kvFactoryRegister(KV_CLASS_RAY_INTERSECTION, [] { return static_cast<IkvSerializable*>(new CkvRayIntersection()); });
  kvFactoryRegister(KV_CLASS_STAGESET, [] { return static_cast<IkvSerializable*>(new CkvStageset()); });
  kvFactoryRegister(KV_CLASS_COMPRESSED_IMAGE2D,
                    [] { return static_cast<IkvSerializable*>(new CkvCompressedImage2D()); });
}
