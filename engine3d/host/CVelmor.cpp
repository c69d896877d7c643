/*
 * Joins the application to the 3D engine, which it drives through handles, either by a numbered
 * slot in a handle's operation table or by exported C functions. One singleton starts the engine
 * system, owns the graphics wrapper and the game context, and tears them down in reverse order.
 * Scenes load through a short-lived loader: bytes or a name go in, a root handle comes out, and
 * the loader is released. The graphics wrapper points rendering at a surface or an image, and
 * ReleaseTarget puts back what was current before. The small value classes at the end each hold
 * one handle reference, and an empty one turns their calls into no-ops or default answers.
 */
#include "engine3d/host/CVelmor.h"

#include "engine3d/host/UserIdHash.h"
#include "engine3d/host/kvdecompress.h"

#include <cstring>
#include <new>

#include "engine3d/loader/CkvLoader.h"
#include "engine3d/runtime/CkvRuntime.h"
#include "graphics/device/ICGraphics.h"
#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CResourceRenderSurface.h"
#include "platform/android/KavLog.h"
#include "platform/android/kavjni_globals.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/resource/CBinary.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceFactory.h"
#include "platform/resource/CResourceManager.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvObject3D.h"
#include "engine3d/scene/CkvRayIntersection.h"
#include "engine3d/scene/CkvTransform.h"
#include "engine3d/scene/CkvTransformable.h"

namespace {

// Public class ids and interface slots of the engine families the wrapper uses.
constexpr int32_t kClassGraphics3D = 8;
// These class ids are passed to velmor_createObject and velmorhandle_QueryInterface.
constexpr int32_t kClassGroup = 9;
constexpr int32_t kClassLoader = 14;
constexpr int32_t kClassWorld = 31;
constexpr int32_t kClassCamera = 5;
constexpr int32_t kClassNode = 18;
// A separate numbering from getClassID: 21 is the ray intersection here, while
// CkvVertexBuffer::getClassID answers 21 for a vertex buffer.
constexpr int32_t kClassRayIntersection = 21;
constexpr int32_t kClassTransform = 26;
// From here the numbers are positions in handle->table. They must stay in step with the order in
// which each family fills its table.
constexpr int32_t kLoaderLoadBuffer = 3;
constexpr int32_t kLoaderLoadNamed = 4;
constexpr int32_t kLoaderGetRootCount = 5;
constexpr int32_t kLoaderGetRoot = 6;
constexpr int32_t kObject3DFind = 10;
constexpr int32_t kObject3DDuplicate = 18;
constexpr int32_t kGraphics3DSetCroppedBackBuffer = 13;
constexpr int32_t kGraphics3DSetBackBufferImage = 14;
constexpr int32_t kGraphics3DSetHints = 17;
constexpr int32_t kGraphics3DSetOrientation = 32;
constexpr int32_t kCameraGetProjectionParams = 46;
constexpr int32_t kProjectionGeneric = 48;

constexpr uint32_t kMimeRenderSurface = 0x59F4BC59u;
constexpr uint32_t kPixelFormatA8B8G8R8 = 0x000F4404u;
constexpr int32_t kImageFormatRGBA = 100;

// Nothing is checked here: the handle must belong to the family the index was meant for, and F
// must match the signature of the function stored there. A wrong pairing compiles and calls the
// wrong function.
template <class F> F slot(SkvHandle* handle, int32_t index) {
  return reinterpret_cast<F>(handle->table[index]);
}

// Takes the handle by reference and clears it, so releasing the same variable twice does nothing
// the second time.
void release(SkvHandle*& handle) {
  if (handle) velmorhandle_Release(handle);
  handle = nullptr;
}

// The first non-null root the loader answers, or null.
SkvHandle* firstRoot(SkvHandle* loader) {
  typedef int32_t (*TCount)(SkvHandle*, int32_t*);
  typedef uint32_t (*TRoot)(SkvHandle*, int32_t, SkvHandle**);
  // Stays 0 if the count call writes nothing, and the answer is then null.
  int32_t count = 0;
  slot<TCount>(loader, kLoaderGetRootCount)(loader, &count);
  for (int32_t i = 0; i < count; ++i) {
    SkvHandle* root = nullptr;
    // An error on one root ends the search with null; only roots that are answered as null are
    // passed over.
    if (slot<TRoot>(loader, kLoaderGetRoot)(loader, i, &root) != 0) return nullptr;
    if (root) return root;
  }
  return nullptr;
}

// A failed load says why in the module's log: the loader's result, and the
// object record it refused, where one was (a result alone cannot tell which of
// a scene's objects was wrong, nor what was wrong with it).
void logLoadFailure(SkvHandle* loader, uint32_t result) {
  char line[320];
  loader_describeResult(result, line, sizeof line);
  // Printed before the next call because both texts share the one buffer.
  KavLog_Print(KAVLOG_ERROR, "scene: %s", line);
  if (loader_describeFailure(loader, line, sizeof line)) KavLog_Print(KAVLOG_ERROR, "scene: %s", line);
}

SkvHandle* createLoader() {
  SkvHandle* loader = nullptr;
  if (velmor_createObject(kClassLoader, &loader) != 0) return nullptr;
  return loader;
}

// Null while no applet exists; callers test for it.
CResourceManager* resourceManager() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }

// The resource id of an image's framework surface: its pixel pointer, folded into
// the manager's 32-bit handles on targets with wider pointers.
uint32_t surfaceIdOf(const vlmImage* image) {
  // Example: 0x0000007F12345678 folds to 0x12345678 ^ 0x7F = 0x12345607. The shift is done on a
  // 64-bit value because shifting a 32-bit pointer value by 32 would be undefined; there the upper
  // half is 0 and the id is the pointer itself.
  const uintptr_t p = reinterpret_cast<uintptr_t>(image->pixels);
  return static_cast<uint32_t>(p ^ (static_cast<uint64_t>(p) >> 32));
}

}  // namespace

// CVelmorGraphics3D -------------------------------------------------------------------

void* CVelmorGraphics3D::operator new(size_t size) noexcept {
  // np_malloc takes an int, so larger sizes would turn negative. Because this operator is
  // noexcept, a null result makes the new expression yield null without running the constructor,
  // which CVelmor::Init tests for.
  return size > 0x7FFFFFFFu ? nullptr : np_malloc(static_cast<int>(size));
}
void CVelmorGraphics3D::operator delete(void* block) noexcept { np_free(block); }

CVelmorGraphics3D::CVelmorGraphics3D()
    : m_graphics3D(nullptr), m_targetSurface(nullptr), m_previousTarget(nullptr), m_targetImage(nullptr) {}

CVelmorGraphics3D::~CVelmorGraphics3D() { Free(); }

// Answers 1 when the engine object exists, old or new, and 0 when it could not be made. After a
// failure it may be called again.
int CVelmorGraphics3D::Init() {
  if (m_graphics3D) return 1;
  SkvHandle* handle = nullptr;
  if (velmor_createObject(kClassGraphics3D, &handle) != 0 || !handle) return 0;
  m_graphics3D = handle;
  return 1;
}

void CVelmorGraphics3D::Free() {
  // The engine lets go of an image target first, while the framework surface it
  // renders into still exists: its release reads the pixels back from it.
  if (m_targetImage) {
    typedef uint32_t (*TImage)(SkvHandle*, SkvHandle*);
    if (m_graphics3D) slot<TImage>(m_graphics3D, kGraphics3DSetBackBufferImage)(m_graphics3D, nullptr);
    release(m_targetImage);
  }
  // The graphics object goes before the surfaces destroyed below.
  release(m_graphics3D);
  CResourceManager* manager = resourceManager();
  for (int i = 0; i < m_surfaces.Size(); ++i) {
    CVector::Value value = 0;
    m_surfaces.Get(i, value);
    SurfaceRecord* record = reinterpret_cast<SurfaceRecord*>(value);
    if (!record) continue;
    // The surface itself belongs to the resource manager and is destroyed by its id; only the
    // record is this class's own memory.
    if (manager) manager->DestroyResource(record->resourceId);
    np_free(record);
  }
  // Leaves no record behind, so a second Free, such as the destructor's after an explicit call,
  // finds nothing to destroy.
  m_surfaces.Clear();
}

// A request with a depth buffer and no hints is not passed on: (1, 0) makes no call, while (0, 0)
// and (1, 4) do.
void CVelmorGraphics3D::SetHints(uint8_t depthBuffer, int32_t hints) {
  typedef uint32_t (*THints)(SkvHandle*, uint8_t, int32_t);
  if (m_graphics3D && (hints != 0 || depthBuffer == 0))
    slot<THints>(m_graphics3D, kGraphics3DSetHints)(m_graphics3D, depthBuffer, hints);
}

void CVelmorGraphics3D::BindTarget(ICRenderSurface* surface, const CRectangle* crop, uint8_t depthBuffer,
                                   int32_t hints) {
  if (!surface) return;
  // A bind over a bind that was never released keeps the first remembered
  // target, so that the release still restores what was current before both.
  if (!m_targetSurface) {
    // The current target must be read before surface->Bind() below, which replaces it.
    ICGraphics* device = ICGraphics::GetInstance();
    m_previousTarget = device ? device->GetTargetSurface() : nullptr;
  }
  m_targetSurface = surface;
  surface->Bind();
  // Without a crop the whole screen is used, in real pixels.
  m_crop = crop ? *crop
                : CRectangle(0, 0, static_cast<int16_t>(__kavjni_real_width), static_cast<int16_t>(__kavjni_real_height));
  if (!m_graphics3D) return;
  typedef uint32_t (*TCropped)(SkvHandle*, int32_t, int32_t, const void*, int32_t, int32_t, int32_t, int32_t,
                               int32_t);
  slot<TCropped>(m_graphics3D, kGraphics3DSetCroppedBackBuffer)(m_graphics3D, __kavjni_real_width,
                                                                __kavjni_real_height, nullptr, 0, m_crop.x, m_crop.y,
                                                                m_crop.width, m_crop.height);
  SetHints(depthBuffer, hints);
  ICRenderSurface::Description description;
  // Fields that GetDescription does not fill then read as 0.
  std::memset(&description, 0, sizeof(description));
  ICCore* core = CApplet::m_pCore;
  // Only a window surface is turned with the display, and only when the core has display rotation
  // on; other surfaces get no orientation call.
  if (surface->GetDescription(description) && description.type == ICRenderSurface::Type_Window && core &&
      core->m_bDisplayRotation) {
    int32_t degrees = 0;
    // Orientations 2, 3 and 4 become 270, 180 and 90 degrees. Every other value leaves 0, for
    // which no call is made.
    switch (core->m_displayOrientation) {
      case 2: degrees = 270; break;
      case 3: degrees = 180; break;
      case 4: degrees = 90; break;
      default: break;
    }
    typedef uint32_t (*TOrientation)(SkvHandle*, int32_t);
    if (degrees) slot<TOrientation>(m_graphics3D, kGraphics3DSetOrientation)(m_graphics3D, degrees);
  }
}

void CVelmorGraphics3D::BindTarget(SkvHandle* image, uint8_t depthBuffer, int32_t hints) {
  if (!m_graphics3D || !image) return;
  typedef uint32_t (*TImage)(SkvHandle*, SkvHandle*);
  // A refused image is not held: the release would otherwise hand the engine a
  // release for a binding it never made.
  if (slot<TImage>(m_graphics3D, kGraphics3DSetBackBufferImage)(m_graphics3D, image) != 0) return;
  // The new reference is taken before the old one is dropped, so binding the image already held
  // cannot let its count reach zero in between.
  velmorhandle_AddRef(image);
  if (m_targetImage) velmorhandle_Release(m_targetImage);
  m_targetImage = image;
  SetHints(depthBuffer, hints);
}

void CVelmorGraphics3D::ReleaseTarget() {
  // Both kinds may be held at once (an image bound over a surface). The image
  // goes first: its release restores the surface that was current when it was
  // bound, and the surface's release then restores what was current before it.
  if (m_targetImage) {
    typedef uint32_t (*TImage)(SkvHandle*, SkvHandle*);
    if (m_graphics3D) slot<TImage>(m_graphics3D, kGraphics3DSetBackBufferImage)(m_graphics3D, nullptr);
    release(m_targetImage);
  }
  if (m_targetSurface) {
    // Runs before the previous target is bound again, while this surface has not yet been replaced
    // by that call.
    m_targetSurface->UpdateTextureWithTarget();
    if (m_previousTarget) m_previousTarget->Bind();
    // Clearing both lets the next bind remember a fresh previous target and makes a second release
    // do nothing.
    m_targetSurface = nullptr;
    m_previousTarget = nullptr;
  }
}

// Finds or makes a framework surface big enough to draw the image into. The first kept surface at
// least as wide and as high is reused, so a 64 by 64 image may get a 128 by 128 one, and several
// images may share it. The surfaces stay in the list until Free; the caller does not own the
// result.
ICRenderSurface* CVelmorGraphics3D::GetMutableSurface(const vlmImage* image) {
  if (!image) return nullptr;
  for (int i = 0; i < m_surfaces.Size(); ++i) {
    CVector::Value value = 0;
    m_surfaces.Get(i, value);
    SurfaceRecord* record = reinterpret_cast<SurfaceRecord*>(value);
    unsigned int w = 0, h = 0;
    if (record && record->surface && record->surface->GetWidthAndHeight(w, h) &&
        w >= static_cast<unsigned>(image->width) && h >= static_cast<unsigned>(image->height))
      return record->surface;
  }
  // A render-surface record: (id, value) pairs, ended by id 0.
  const uint32_t params[] = {ICRenderSurface::Param_ColorBufferFormat,
                             image->format == kImageFormatRGBA ? kPixelFormatA8B8G8R8 : 0u,
                             ICRenderSurface::Param_DepthBufferFormat, 0,
                             ICRenderSurface::Param_Lockable, 0,
                             ICRenderSurface::Param_Width, static_cast<uint32_t>(image->width),
                             ICRenderSurface::Param_Height, static_cast<uint32_t>(image->height),
                             ICRenderSurface::Param_End, 0};
  // The twelve values become 48 bytes, each written low byte first whatever the machine's order. A
  // width of 640 (0x280) becomes 80 02 00 00.
  uint8_t bytes[sizeof(params)];
  for (size_t i = 0; i < sizeof(params) / 4; ++i)
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(params[i] >> (8 * b));
  CArrayInputStream stream;
  if (!stream.Open(bytes, sizeof(bytes))) return nullptr;

  CResourceFactory* factory = static_cast<CResourceFactory*>(CSingleton::GetFromSingletonTable(SINGLETON_RESOURCE_FACTORY));
  if (!factory) factory = new CResourceFactory();
  CResource* resource = nullptr;
  if (!factory || !factory->CreateResource(kMimeRenderSurface, &resource) || !resource) return nullptr;
  const uint32_t id = surfaceIdOf(image);
  if (resource->Create(id, &stream, kMimeRenderSurface) != CResource::RESULT_LOADED) {
    // A resource that did not load is deleted directly; once Create has succeeded, the failure
    // path below goes through the manager by id instead.
    delete resource;
    return nullptr;
  }
  ICRenderSurface* surface = static_cast<ICRenderSurface*>(resource->GetData());
  SurfaceRecord* record = static_cast<SurfaceRecord*>(np_malloc(sizeof(SurfaceRecord)));
  // The record enters the list before its fields are filled. Nothing reads the list in between,
  // and a failed Add then needs only the record and the resource undone.
  if (!record || !surface || m_surfaces.Add(reinterpret_cast<CVector::Value>(record)) != CVector::RESULT_OK) {
    np_free(record);
    if (CResourceManager* manager = resourceManager()) manager->DestroyResource(id);
    return nullptr;
  }
  record->resourceId = id;
  record->surface = surface;
  return surface;
}

// 0 stands for no graphics object.
uintptr_t CVelmorGraphics3D::hashCode() const { return m_graphics3D ? velmor_getHashCode(m_graphics3D) : 0; }

// CVelmor ----------------------------------------------------------------------------------

CVelmor::CVelmor() : CSingleton(kSingletonKey), m_system(nullptr), m_graphics3D(nullptr), m_gameContext(nullptr) {
  // The result is dropped, so the object exists even when the engine did not start. Its pointers
  // then stay null, and code using them must test for that.
  Init();
}

CVelmor::~CVelmor() { Free(); }

// The next call finds the new object only if the CSingleton constructor has entered it in the
// table under kSingletonKey; this method stores no pointer of its own. The cast relies on that key
// belonging to this class alone.
CVelmor* CVelmor::GetInstance() {
  if (CSingleton* found = CSingleton::GetFromSingletonTable(kSingletonKey)) return static_cast<CVelmor*>(found);
  // Without a table to keep it, every call would make another engine.
  if (!CApplet::m_pApp || !CApplet::m_pApp->m_pSingletonTable) return nullptr;
  return new CVelmor();
}

int CVelmor::Init() {
  if (m_system) return 1;
  SkvSystem* system = nullptr;
  if (vlmNew(&system) != 0 || !system) return 0;
  typedef uint32_t (*TInit)(SkvSystem*, void* (*)(size_t), void (*)(void*));
  // Operation 6 starts the system. The typedef must match its signature: two function pointers, an
  // allocator and a deallocator, both passed as null here.
  if (reinterpret_cast<TInit>(system->operations[6])(system, nullptr, nullptr) != 0) {
    // Releasing here and leaving m_system null lets a later Init start over.
    velmor_release(system);
    return 0;
  }
  m_system = system;
  m_gameContext = CVelmorGameContext::Create();
  if (!m_gameContext) return 0;
  m_graphics3D = new CVelmorGraphics3D();
  // Can be null, since the class's own operator new reports failure that way.
  if (!m_graphics3D) return 0;
  // Graphics3D joins the engine with the renderer; until then the wrapper stands
  // without one, and the loading side works as it is.
  m_graphics3D->Init();
  return 1;
}

// Reverse order of Init: the graphics wrapper gives its handles back while the system still
// exists, and the system goes last of the three. Each pointer is cleared, so calling this twice is
// harmless.
void CVelmor::Free() {
  delete m_graphics3D;
  m_graphics3D = nullptr;
  if (m_gameContext) CVelmorGameContext::Destroy(m_gameContext);
  m_gameContext = nullptr;
  if (m_system) velmor_release(m_system);
  m_system = nullptr;
  // Runs even if the system never started.
  vlmDecompressReleaseKept();
}

// Works on the caller's loader and leaves its release to the caller. A failed load is logged and
// answered with null; a load that succeeds with no usable root gives null without a log line.
SkvHandle* CVelmor::LoadM3GRoot(SkvHandle* loader, int32_t length, const uint8_t* data) {
  typedef uint32_t (*TLoad)(SkvHandle*, int32_t, const uint8_t*, int32_t);
  if (!loader) return nullptr;
  const uint32_t result = slot<TLoad>(loader, kLoaderLoadBuffer)(loader, length, data, 0);
  if (result != 0) {
    logLoadFailure(loader, result);
    return nullptr;
  }
  return firstRoot(loader);
}

// Every way out after the loader is made passes the release at the end. The root is returned after
// that release, so it has to live on the reference the loader gave out with it, not on the loader.
SkvHandle* CVelmor::LoadM3GResource(uint32_t resourceId) {
  SkvHandle* loader = createLoader();
  if (!loader) return nullptr;
  SkvHandle* root = nullptr;
  CResourceManager* manager = resourceManager();
  CResource* resource = nullptr;
  if (manager && manager->CreateResource(resourceId, &resource) && resource) {
    const CBinary* bytes = static_cast<const CBinary*>(resource->GetData());
    if (bytes && bytes->GetData())
      root = LoadM3GRoot(loader, static_cast<int32_t>(bytes->GetSize()), bytes->GetData());
    else
      KavLog_Print(KAVLOG_ERROR, "scene: resource 0x%X holds no bytes", resourceId);
    // Only after the load, because the bytes passed to the loader belong to this resource. It
    // pairs with the CreateResource that succeeded above.
    manager->ReleaseResource(resourceId);
  } else {
    KavLog_Print(KAVLOG_ERROR, "scene: resource 0x%X cannot be read from the pack", resourceId);
  }
  release(loader);
  return root;
}

SkvHandle* CVelmor::LoadM3GFile(const char* name) {
  SkvHandle* loader = createLoader();
  if (!loader) return nullptr;
  SkvHandle* root = nullptr;
  // A null or empty name gives null with nothing logged.
  if (name && *name) {
    const size_t length = std::strlen(name);
    // The extra byte holds the terminator, which the memcpy below copies along. The copy is needed
    // only for the load call and is freed right after it.
    char* copy = static_cast<char*>(np_malloc(static_cast<int>(length + 1)));
    if (copy) {
      std::memcpy(copy, name, length + 1);
      typedef uint32_t (*TLoad)(SkvHandle*, const char*, int32_t);
      const uint32_t result = slot<TLoad>(loader, kLoaderLoadNamed)(loader, copy, 0);
      np_free(copy);
      if (result == 0) root = firstRoot(loader);
      else logLoadFailure(loader, result);
    }
  }
  release(loader);
  return root;
}

int32_t CVelmor::GenerateUserID(const char* name) { return velmorUserIdHash(name); }

// Works out the rectangle of the current target that keeps the camera's aspect ratio; it binds and
// changes nothing. With fill false the picture fits inside and leaves bars, with fill true it
// covers the target and runs over the edges. Without a camera, a target or its size, the answer is
// a default rectangle.
CRectangle CVelmor::InitBackBufferWithCamera(SkvHandle* camera, bool fill) {
  ICGraphics* device = ICGraphics::GetInstance();
  ICRenderSurface* target = device ? device->GetTargetSurface() : nullptr;
  unsigned int width = 0, height = 0;
  if (!camera || !target || !target->GetWidthAndHeight(width, height)) return CRectangle();
  typedef uint32_t (*TParams)(SkvHandle*, int32_t, float*, int32_t*);
  float params[4] = {0, 0, 0, 0};
  int32_t type = kProjectionGeneric;
  // After a failed call the type is put back to generic, so half-written parameters are not used
  // and the whole target is answered.
  if (slot<TParams>(camera, kCameraGetProjectionParams)(camera, 4, params, &type) != 0) type = kProjectionGeneric;
  const int32_t targetWidth = static_cast<int32_t>(width);
  const int32_t targetHeight = static_cast<int32_t>(height);
  const float aspect = params[1];
  // Written as a negated test so that a NaN aspect also takes the whole target. Past this line
  // both divisions have a divisor above zero.
  if (type == kProjectionGeneric || !(aspect > 0.0f) || targetHeight == 0)
    return CRectangle(0, 0, static_cast<int16_t>(targetWidth), static_cast<int16_t>(targetHeight));
  const bool wider = aspect > static_cast<float>(targetWidth) / static_cast<float>(targetHeight);
  // Width follows from height when a wide picture must cover or a narrow one must fit. On 800 by
  // 480, an aspect of 1.25 with fill false gives w = 600 at x = 100; an aspect of 2 with fill true
  // gives w = 960 at x = -80.
  if (wider == fill) {
    const int32_t w = static_cast<int32_t>(aspect * static_cast<float>(targetHeight));
    return CRectangle(static_cast<int16_t>((targetWidth - w) >> 1), 0, static_cast<int16_t>(w),
                      static_cast<int16_t>(targetHeight));
  }
  // The other two cases keep the full width. On 800 by 480, an aspect of 1.25 with fill true gives
  // h = 640 at y = -80; an aspect of 2 with fill false gives h = 400 at y = 40.
  const int32_t h = static_cast<int32_t>(static_cast<float>(targetWidth) / aspect);
  return CRectangle(0, static_cast<int16_t>((targetHeight - h) >> 1), static_cast<int16_t>(targetWidth),
                    static_cast<int16_t>(h));
}

// Value classes ---------------------------------------------------------------------

QueryInterface::QueryInterface(const QueryInterface& other) : m_handle(other.m_handle) {
  // Each copy holds a reference of its own, matched by the release in its destructor, so copies
  // may go in any order.
  if (m_handle) velmorhandle_AddRef(m_handle);
}

QueryInterface::~QueryInterface() {
  if (m_handle) velmorhandle_Release(m_handle);
}

// The new handle is referenced before the old one is released. Assigning the handle already held
// therefore cannot destroy it, and null simply empties the wrapper.
QueryInterface& QueryInterface::operator=(SkvHandle* handle) {
  if (handle) velmorhandle_AddRef(handle);
  SkvHandle* old = m_handle;
  m_handle = handle;
  if (old) velmorhandle_Release(old);
  return *this;
}

// The result code is ignored: no handle, an error and no match all look the same to the caller, an
// empty Object3D, as long as the engine leaves found at null.
Object3D Object3D::find(int32_t userID) const {
  typedef uint32_t (*TFind)(SkvHandle*, int32_t, SkvHandle**);
  SkvHandle* found = nullptr;
  if (m_handle) slot<TFind>(m_handle, kObject3DFind)(m_handle, userID, &found);
  return Object3D(found);
}

Object3D Object3D::duplicate() const {
  typedef uint32_t (*TDuplicate)(SkvHandle*, SkvHandle**);
  SkvHandle* copy = nullptr;
  // As with find, the caller must test the result for emptiness, as the code of a failed copy is
  // not passed on.
  if (m_handle) slot<TDuplicate>(m_handle, kObject3DDuplicate)(m_handle, &copy);
  return Object3D(copy);
}

uintptr_t Object3D::hashCode() const {
  return m_handle ? velmor_getHashCode(m_handle) : 0;
}

// Answers -1 when the wrapper is empty or the engine writes no length. capacity must be the size
// of buffer in bytes.
int32_t Object3D::getUserParameter(int32_t id, int32_t capacity, uint8_t* buffer) const {
  int32_t length = -1;
  if (m_handle) object3d_getUserParameter(m_handle, id, capacity, buffer, &length);
  return length;
}

// A failed creation gives an empty Transform, whose methods do nothing.
Transform Transform::Create() {
  SkvHandle* handle = nullptr;
  if (velmor_createObject(kClassTransform, &handle) != 0) handle = nullptr;
  return Transform(handle);
}

// matrix16 must have room for 16 floats. An empty wrapper leaves them as they were, so callers
// should not read them unset.
void Transform::get(float* matrix16) const {
  if (m_handle) transform_get(m_handle, 16, matrix16);
}

void Transform::setMatrix(const float* matrix16) {
  if (m_handle) transform_setMatrix(m_handle, 16, matrix16);
}

void Transform::setIdentity() {
  if (m_handle) transform_setIdentity(m_handle);
}

// False covers both an empty wrapper and an engine that refuses to invert.
bool Transform::invert() { return m_handle && transform_invert(m_handle) == 0; }

// If either side is empty, this transform stays as it is.
void Transform::postMultiply(const Transform& other) {
  if (m_handle && other.m_handle) transform_postMultiply(m_handle, other.m_handle);
}

void Transform::postTranslate(const float* xyz) {
  if (m_handle) transform_postTranslate(m_handle, xyz);
}

// The results replace the input in the same array.
void Transform::transformPoints(int32_t count, float* vectors) const {
  if (m_handle) transform_transformPoints(m_handle, count, vectors);
}

// Asks the source for its node interface. The handle received becomes this wrapper's own and is
// released by its destructor; a source that is empty leaves the Node empty. Camera, Group and
// World below are built the same way with their own class ids.
Node::Node(const QueryInterface& source) {
  if (source.get()) velmorhandle_QueryInterface(source.get(), kClassNode, &m_handle);
}

// An empty Node means no parent, no handle or a failed call.
Node Node::getParent() const {
  SkvHandle* parent = nullptr;
  if (m_handle && node_getParent(m_handle, &parent) != 0) parent = nullptr;
  return Node(parent);
}

void Node::getTranslation(float* xyz) const {
  if (m_handle) transformable_getTranslation(m_handle, xyz);
}

// out must already hold a transform, for example from Transform::Create; an empty one is not
// filled in.
void Node::getTransform(Transform& out) const {
  if (m_handle && out.get()) transformable_getTransform(m_handle, out.get());
}

void Node::setTransform(const Transform& transform) {
  if (m_handle && transform.get()) transformable_setTransform(m_handle, transform.get());
}

// True needs both a zero result code and a nonzero ok, because the call can succeed and still
// report that there is no transform to give. On false, out should not be used.
bool Node::getTransformTo(const Node& target, Transform& out) const {
  uint8_t ok = 0;
  if (!m_handle || !target.get() || !out.get()) return false;
  return node_getTransformTo(m_handle, target.get(), out.get(), &ok) == 0 && ok != 0;
}

Camera::Camera(const QueryInterface& source) {
  if (source.get()) velmorhandle_QueryInterface(source.get(), kClassCamera, &m_handle);
}

// params4 needs room for four floats. An empty Camera answers GENERIC and leaves them untouched,
// so the type has to be looked at before the values.
int32_t Camera::getProjectionParams(float* params4) const {
  int32_t type = GENERIC;
  if (m_handle) camera_getProjectionParams(m_handle, 4, params4, &type);
  return type;
}

// GENERIC is also the answer when the camera or out is empty, so it does not prove that out was
// filled.
int32_t Camera::getProjectionTransform(Transform& out) const {
  int32_t type = GENERIC;
  if (m_handle && out.get()) camera_getProjectionTransform(m_handle, out.get(), &type);
  return type;
}

// The result code is dropped; a caller cannot tell here whether the engine took the values.
void Camera::setPerspective(float fovy, float aspect, float nearDistance, float farDistance) {
  if (m_handle) camera_setPerspective(m_handle, fovy, aspect, nearDistance, farDistance);
}

RayIntersection RayIntersection::Create() {
  SkvHandle* handle = nullptr;
  if (velmor_createObject(kClassRayIntersection, &handle) != 0) handle = nullptr;
  return RayIntersection(handle);
}

// six must have room for six floats and stays unchanged when the wrapper is empty.
void RayIntersection::getRay(float* six) const {
  if (m_handle) rayintersection_getRay(m_handle, 6, six);
}

// An empty wrapper answers 0, which cannot be told from a real distance of 0.
float RayIntersection::getDistance() const {
  float distance = 0.0f;
  if (m_handle) rayintersection_getDistance(m_handle, &distance);
  return distance;
}

Group::Group(const QueryInterface& source) {
  if (source.get()) velmorhandle_QueryInterface(source.get(), kClassGroup, &m_handle);
}

World::World(const QueryInterface& source) {
  if (source.get()) velmorhandle_QueryInterface(source.get(), kClassWorld, &m_handle);
}

// Differs from CVelmor::LoadM3GResource in two ways: it takes root 0 as it comes, without looking
// further if that one is null, and it logs nothing on failure. Whatever goes wrong, the caller
// gets an empty QueryInterface.
QueryInterface Utils::createObj3D(uint32_t resourceId) {
  SkvHandle* loader = createLoader();
  if (!loader) return QueryInterface();
  SkvHandle* root = nullptr;
  CResourceManager* manager = resourceManager();
  CResource* resource = nullptr;
  if (manager && manager->CreateResource(resourceId, &resource) && resource) {
    const CBinary* bytes = static_cast<const CBinary*>(resource->GetData());
    typedef uint32_t (*TLoad)(SkvHandle*, int32_t, const uint8_t*, int32_t);
    typedef uint32_t (*TRoot)(SkvHandle*, int32_t, SkvHandle**);
    if (bytes && bytes->GetData() &&
        slot<TLoad>(loader, kLoaderLoadBuffer)(loader, static_cast<int32_t>(bytes->GetSize()), bytes->GetData(), 0) == 0)
      slot<TRoot>(loader, kLoaderGetRoot)(loader, 0, &root);
  }
  // The loader is released on both the good and the failed path, before the root is wrapped.
  release(loader);
  return QueryInterface(root);
}
