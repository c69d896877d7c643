#pragma once
// The game's wrapper of the 3D engine: the singleton that starts and stops the
// engine, loads scenes from the resource pack and hashes node names to user ids;
// the owner of the engine's Graphics3D object, which binds framework render
// surfaces or engine images as render targets; and the value classes that hold
// one engine handle each.
#include <cstddef>
#include <cstdint>

#include "engine3d/host/kvglruntime.h"
#include "engine3d/runtime/CkvSystem.h"
#include "platform/core/CSingleton.h"
#include "platform/io/CVector.h"
#include "platform/math/CRectangle.h"

class ICRenderSurface;

// The game context the wrapper creates after the engine and deletes before it.
// Supplied by the game (the hunt's context singleton), as the framework's other
// per-application hooks are: Create builds and initialises it in a block of the
// module allocator, null when that fails; Destroy takes it down and frees the block.
class CVelmorGameContext {
public:
    static void* Create();
    static void Destroy(void* context);
};

class CVelmorGraphics3D {
public:
    CVelmorGraphics3D();
    virtual ~CVelmorGraphics3D();
    CVelmorGraphics3D(const CVelmorGraphics3D&) = delete;
    CVelmorGraphics3D& operator=(const CVelmorGraphics3D&) = delete;

    // Creates the engine's Graphics3D object; 1/0.
    int Init();
    // The target is a framework surface; crop null means the whole physical screen.
    void BindTarget(ICRenderSurface* surface, const CRectangle* crop, uint8_t depthBuffer, int32_t hints);
    // The target is an engine image.
    void BindTarget(SkvHandle* image, uint8_t depthBuffer, int32_t hints);
    void ReleaseTarget();
    // A cached framework surface of at least the image's size, made when none
    // fits; null on failure.
    ICRenderSurface* GetMutableSurface(const vlmImage* image);
    uintptr_t hashCode() const;
    SkvHandle* GetHandle() const { return m_graphics3D; }
    int MutableSurfaceCount() const { return m_surfaces.Size(); }

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

private:
    struct SurfaceRecord {
        uint32_t resourceId;
        ICRenderSurface* surface;
    };
    void Free();
    void SetHints(uint8_t depthBuffer, int32_t hints);

    SkvHandle* m_graphics3D;
    ICRenderSurface* m_targetSurface;
    ICRenderSurface* m_previousTarget;
    SkvHandle* m_targetImage;
    CRectangle m_crop;
    CVector m_surfaces;  // SurfaceRecord pointers
};

class CVelmor : public CSingleton {
public:
    static constexpr uint32_t kSingletonKey = CStringToKey("CVelmor", 0);

    // Registers the singleton and runs Init.
    CVelmor();
    // Runs Free; the singleton leaves the table.
    ~CVelmor() override;

    // The singleton, created when absent (null without memory).
    static CVelmor* GetInstance();

    // 1 on success, 0 on failure (the singleton then has no engine).
    int Init();
    void Free();

    // The first non-null root of the scene in a pack resource, owned by the caller;
    // null when the resource or the scene cannot be loaded.
    SkvHandle* LoadM3GResource(uint32_t resourceId);
    // Loads the bytes completely with the loader; the first non-null root or null.
    SkvHandle* LoadM3GRoot(SkvHandle* loader, int32_t length, const uint8_t* data);
    // The same from a named file (or "vlmarc:archive!member").
    SkvHandle* LoadM3GFile(const char* name);

    // The 30-bit user id of a name: the id scene objects carry for the game's
    // look-ups with object3d find.
    static int32_t GenerateUserID(const char* name);

    // The part of the device's current target that a camera's projection fills
    // without distortion: the whole target for a generic projection; otherwise
    // the camera's aspect ratio centred across the full height when the ratio is
    // wider than the target's and fill is set (or narrower and fill is clear),
    // else centred across the full width. Empty without a target or a camera.
    static CRectangle InitBackBufferWithCamera(SkvHandle* camera, bool fill);

    void SetMode1() {}
    void SetMode2() {}

    SkvSystem* GetSystem() const { return m_system; }
    CVelmorGraphics3D* GetGraphics3D() const { return m_graphics3D; }
    void* GetGameContext() const { return m_gameContext; }

private:
    SkvSystem* m_system;
    CVelmorGraphics3D* m_graphics3D;
    void* m_gameContext;
};

// Value classes holding one engine handle (null when empty). Copying adds a
// reference to the new handle before the held one is released.
class QueryInterface {
public:
    QueryInterface() : m_handle(nullptr) {}
    // Takes over the handle without adding a reference.
    explicit QueryInterface(SkvHandle* adopted) : m_handle(adopted) {}
    QueryInterface(const QueryInterface& other);
    virtual ~QueryInterface();
    QueryInterface& operator=(const QueryInterface& other) { return *this = other.m_handle; }
    // Adds a reference to the raw handle, then releases the held one.
    QueryInterface& operator=(SkvHandle* handle);

    SkvHandle* get() const { return m_handle; }
    bool isNull() const { return m_handle == nullptr; }

protected:
    SkvHandle* m_handle;
};

class Object3D : public QueryInterface {
public:
    Object3D() {}
    explicit Object3D(SkvHandle* adopted) : QueryInterface(adopted) {}
    // The first object with the user id below this one (empty when none).
    Object3D find(int32_t userID) const;
    Object3D duplicate() const;
    uintptr_t hashCode() const;
    // The length of the user parameter with the id (-1 when there is none); its
    // bytes are copied into buffer when capacity holds them.
    int32_t getUserParameter(int32_t id, int32_t capacity, uint8_t* buffer) const;
};

// A point or direction of the game's engine calls.
struct vlmVector3D {
    float x;
    float y;
    float z;
};

// A 4x4 matrix object of the engine. Matrices go in and out row by row.
class Transform : public QueryInterface {
public:
    // Empty: no engine object.
    Transform() {}
    explicit Transform(SkvHandle* adopted) : QueryInterface(adopted) {}
    // A new identity matrix of the engine; empty when the engine cannot make one.
    static Transform Create();

    using QueryInterface::get;
    void get(float* matrix16) const;
    void setMatrix(const float* matrix16);
    void setIdentity();
    // False (the matrix kept) for a singular matrix.
    bool invert();
    // this = this x other.
    void postMultiply(const Transform& other);
    // this = this x translation (x, y, z).
    void postTranslate(const float* xyz);
    // Each 4-vector in place through the matrix; count is a multiple of 4.
    void transformPoints(int32_t count, float* vectors) const;
};

class Node : public Object3D {
public:
    Node() {}
    explicit Node(SkvHandle* adopted) : Object3D(adopted) {}
    // Empty when the source is no Node.
    explicit Node(const QueryInterface& source);
    Node(const Node& other) : Object3D(other) {}
    Node& operator=(const Node& other) {
        QueryInterface::operator=(other.m_handle);
        return *this;
    }

    // Empty for a root.
    Node getParent() const;
    void getTranslation(float* xyz) const;
    // The node's own transform component (not its whole local matrix).
    void getTransform(Transform& out) const;
    void setTransform(const Transform& transform);
    // The matrix from this node's coordinates to the target's; false (out kept)
    // when the two share no root.
    bool getTransformTo(const Node& target, Transform& out) const;
};

class Group : public Node {
public:
    Group() {}
    // Empty when the source is no Group.
    explicit Group(const QueryInterface& source);
};

// The projection of a camera node.
class Camera : public Node {
public:
    enum { GENERIC = 48, PARALLEL = 49, PERSPECTIVE = 50 };
    Camera() {}
    // Empty when the source is no Camera.
    explicit Camera(const QueryInterface& source);

    // Field of view (or height), aspect, near and far; returns the projection type.
    int32_t getProjectionParams(float* params4) const;
    // The projection matrix alone, without the camera node's transform.
    int32_t getProjectionTransform(Transform& out) const;
    void setPerspective(float fovy, float aspect, float nearDistance, float farDistance);
};

// The result of a pick.
class RayIntersection : public QueryInterface {
public:
    RayIntersection() {}
    explicit RayIntersection(SkvHandle* adopted) : QueryInterface(adopted) {}
    // A new, empty result of the engine.
    static RayIntersection Create();

    // Origin x, y, z and direction x, y, z of the last pick ray.
    void getRay(float* six) const;
    // The hit's distance along the ray in units of the direction's length.
    float getDistance() const;
};

class World : public Group {
public:
    World() {}
    // Empty when the source is no World.
    explicit World(const QueryInterface& source);
};

namespace Utils {
// Root 0 of the scene in a pack resource (the resource stays held).
QueryInterface createObj3D(uint32_t resourceId);
}
