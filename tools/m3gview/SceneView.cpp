/*
 * Loads one scene through the engine, frames it with an added orbit camera and draws it into the
 * current GL context. Load drops the previous state, starts the application object and the engine,
 * picks or builds a World, measures its bounds, fills in a missing background or lights and ends
 * in ResetView. Orbit, Zoom and Pan change a few numbers, rebuild the orbit camera from them and
 * make it active through Use. Render puts the default light at the active camera before drawing.
 * Handles are owned references, given back through Drop or a direct release, and must go before
 * the engine does.
 */
#include "tools/m3gview/SceneView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine3d/geometry/CkvMesh.h"
#include "engine3d/geometry/CkvVertexArray.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/loader/CkvLoader.h"
#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/runtime/CkvSystem.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvLight.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvObject3D.h"
#include "engine3d/scene/CkvTransform.h"
#include "engine3d/scene/CkvTransformable.h"
#include "platform/android/CFileMgr_Android.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CHash.h"

namespace {

// Engine classes: the public ids objects are created by, and the ids the
// objects answer (those of the scene file's records).
enum : int32_t {
    kNewCamera = 5,
    kNewBackground = 4,
    kNewLight = 13,
    kNewLoader = 14,
    kNewGraphics3D = 8,
    kNewTransform = 26,
    kNewWorld = 31,
};
enum : int32_t {
    // These are compared with what ClassOf returns and must not be mixed with the creation ids
    // above: 14 creates a Loader, but an object that answers 14 is a Mesh.
    kIsCamera = 5,
    kIsGroup = 9,
    kIsLight = 12,
    kIsMesh = 14,
    kIsMorphingMesh = 15,
    kIsSkinnedMesh = 16,
    kIsSprite = 18,
    kIsWorld = 22,
};
enum : int32_t {
    kLightAmbient = 128,
    kLightDirectional = 129,
    kProjectionPerspective = 50,
};
// In degrees, across the height of the view; the angle across the width follows from the aspect
// ratio.
constexpr float kFieldOfView = 45.0f;
constexpr float kPi = 3.14159265358979f;

// The files the Loader opens come through the platform's file manager, which
// wants an application with a singleton table; its hooks have nothing to do.
class ViewerApp : public CApp {
public:
    int OnInit() override { return 0; }
    void OnFree() override {}
    void OnTimer() override {}
    void OnSystemEvent(uint32_t, uint32_t, uint32_t) override {}
    void OnPause() override {}
};

// Handed to velmor_initialize as a pair: blocks from malloc have to go back through free, so
// change both together.
void* Allocate(size_t size) { return std::malloc(size); }
void Free(void* block) { std::free(block); }

// Gives 0 for a null handle or one without an object. No class id above is 0, so such a handle
// fails the class tests below without a separate check.
int32_t ClassOf(SkvHandle* h) {
    CkvObject3D* object = h ? CkvObject3D::fromHandle(h) : nullptr;
    return object ? object->getClassID() : 0;
}
bool IsNode(int32_t id) {
    return id == kIsCamera || id == kIsGroup || id == kIsLight || id == kIsMesh || id == kIsMorphingMesh ||
           id == kIsSkinnedMesh || id == kIsSprite || id == kIsWorld;
}
bool IsGroup(int32_t id) { return id == kIsGroup || id == kIsWorld; }

// Takes the handle by reference and clears it, so a second Drop of the same variable does nothing.
void Drop(SkvHandle*& h) {
    if (h) velmorhandle_Release(h);
    h = nullptr;
}

// Row-major matrix times (x, y, z, 1).
void Apply(const float m[16], const float p[3], float out[3]) {
    // The translation sits in m[3], m[7] and m[11]; the bottom row is ignored, so the matrix must
    // be affine. out must not be the same array as p, because out[0] is written before p[0] is
    // read for the next row.
    for (int r = 0; r < 3; ++r) out[r] = m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3];
}

struct Box {
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool empty = true;
    void Add(const float p[3]) {
        // All three coordinates are tested before any is stored, so a point with one NaN or
        // infinite value is dropped whole and cannot leave the box half updated.
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(p[k])) return;
        }
        for (int k = 0; k < 3; ++k) {
            // The first accepted point sets both corners, which keeps the initial zeros from
            // pulling the origin into the box. The flag may change only after all three axes are
            // done.
            lo[k] = empty ? p[k] : std::min(lo[k], p[k]);
            hi[k] = empty ? p[k] : std::max(hi[k], p[k]);
        }
        empty = false;
    }
};

// Grows the box by the node's geometry (mesh vertices, a sprite's place) in
// the World's space, then by its children's; notes whether there is a light.
void Walk(SkvHandle* node, SkvHandle* world, SkvHandle* transform, Box& box, bool& light, int depth) {
    const int32_t id = ClassOf(node);
    // Bounds the recursion, so a very deep hierarchy cannot exhaust the stack; nodes below this
    // depth add nothing to the box or the light flag.
    if (depth > 256) return;
    if (id == kIsLight) light = true;
    float m[16];
    uint8_t related = 0;
    // A zero result alone is not enough: related must also be set, or there is no path from the
    // node to the World. A node that cannot be placed is left out of the box, but its children are
    // still visited.
    const bool placed = node_getTransformTo(node, world, transform, &related) == 0 && related &&
                        transform_get(transform, 16, m) == 0;
    if (placed && (id == kIsMesh || id == kIsMorphingMesh || id == kIsSkinnedMesh)) {
        auto* mesh = static_cast<CkvMesh*>(CkvObject3D::fromHandle(node));
        CkvVertexBuffer* vb = mesh->getVertexBuffer();
        float sb[4] = {1, 0, 0, 0};
        // Positions are stored unscaled, and sb receives the scale in sb[0] and the bias in sb[1]
        // to sb[3]. With scale 0.5 and an x bias of 10, a stored 4 becomes 4 * 0.5 + 10 = 12.
        CkvVertexArray* positions = vb ? vb->getPositions(4, sb) : nullptr;
        // The smaller of the two counts keeps the reads inside the array when buffer and array
        // disagree; without positions it is 0.
        const int32_t count = positions ? std::min(positions->getVertexCount(), vb->getVertexCount()) : 0;
        for (int32_t v = 0; positions && v < count; ++v) {
            float p[3], w[3];
            for (int k = 0; k < 3; ++k) p[k] = static_cast<float>(positions->getComponent(v, k)) * sb[0] + sb[1 + k];
            Apply(m, p, w);
            box.Add(w);
        }
    } else if (placed && id == kIsSprite) {
        const float origin[3] = {0, 0, 0};
        float w[3];
        Apply(m, origin, w);
        box.Add(w);
    }
    if (!IsGroup(id)) return;
    int32_t children = 0;
    group_getChildCount(node, &children);
    for (int32_t i = 0; i < children; ++i) {
        SkvHandle* child = nullptr;
        // The one transform is shared by the whole recursion. That works because the parent's
        // matrix was already copied into m and used before a child overwrites it.
        if (group_getChild(node, i, &child) == 0 && child) Walk(child, world, transform, box, light, depth + 1);
        Drop(child);
    }
}

}  // namespace

SceneView::~SceneView() { Release(); }

void SceneView::Release() {
    // The order matters: handles first, then the engine that made them, then the application its
    // file access goes through. Members may be null here, since Load can fail at any step and
    // leave the rest unset; the next Load or the destructor cleans up.
    Drop(m_headLight);
    Drop(m_orbitCamera);
    Drop(m_sceneCamera);
    Drop(m_world);
    Drop(m_transform);
    Drop(m_graphics);
    if (m_system) velmor_release(m_system);
    m_system = nullptr;
    if (m_app) {
        delete m_app;
        // Cleared after the delete, so the global still names the application while its destructor
        // runs.
        CApplet::m_pApp = nullptr;
    }
    m_app = nullptr;
}

bool SceneView::Load(const std::string& path, std::string& error) {
    Release();
    // The file's folder is the application's: the Loader opens the file by its
    // name there, and the images and scenes it refers to beside it.
    const size_t slash = path.find_last_of('/');
    // "models/a/ship.m3g" gives the folder "models/a" and the name "ship.m3g"; "/ship.m3g" gives
    // "/", and a bare "ship.m3g" gives ".".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char* real = realpath(folder.c_str(), nullptr);
    if (!real) {
        error = "cannot find the folder of " + path;
        return false;
    }
    const std::string absolute = real;
    // realpath allocated this buffer with malloc, so it is copied and freed before any later
    // return.
    std::free(real);
    if (absolute.size() + 1 >= static_cast<size_t>(CFileMgr_Android::kPathSize) || name.empty()) {
        error = "the path of " + path + " is too long";
        return false;
    }
    // memcpy below copies no terminator; the zero fill provides it, and the length check above
    // leaves room for it.
    std::memset(CFileMgr_Android::sm_wcsResPath, 0, sizeof CFileMgr_Android::sm_wcsResPath);
    std::memcpy(CFileMgr_Android::sm_wcsResPath, absolute.c_str(), absolute.size());
    m_app = new ViewerApp();
    // The application and its table must be in place before the Loader opens its first file.
    CApplet::m_pApp = m_app;
    m_app->m_pSingletonTable = new CHash();
    if (m_app->m_pSingletonTable->Init(20, 20, 1) != 1) {
        error = "cannot start the application's tables";
        return false;
    }

    vlmNew(&m_system);
    if (!m_system || velmor_initialize(m_system, &Allocate, &Free) != 0) {
        error = "cannot start the engine";
        return false;
    }
    if (velmor_createObject(kNewGraphics3D, &m_graphics) != 0 || velmor_createObject(kNewTransform, &m_transform) != 0) {
        error = "cannot create the engine's render context";
        return false;
    }

    SkvHandle* loader = nullptr;
    if (velmor_createObject(kNewLoader, &loader) != 0 || !loader) {
        error = "cannot create a Loader";
        return false;
    }
    const uint32_t result = loader_loadNamed(loader, name.c_str(), 0);
    if (result != 0) {
        char answer[160];
        char why[320];
        // Both descriptions are fetched before the loader is released, since the second one is
        // asked of the loader itself.
        loader_describeResult(result, answer, sizeof answer);
        error = path + " does not load: " + answer;
        if (loader_describeFailure(loader, why, sizeof why)) error += std::string("; ") + why;
        velmorhandle_Release(loader);
        return false;
    }
    // A World is shown as it is; other nodes among the roots go into one.
    std::vector<SkvHandle*> nodes;
    const int32_t roots = loader_getRootCount(loader, nullptr);
    for (int32_t i = 0; i < roots; ++i) {
        SkvHandle* root = nullptr;
        if (loader_getRoot(loader, i, &root) != 0 || !root) continue;
        // The first World keeps the reference from loader_getRoot and becomes m_world. A further
        // World counts as a plain node, so it lands in the list and is not shown.
        if (!m_world && ClassOf(root) == kIsWorld) m_world = root;
        else if (IsNode(ClassOf(root))) nodes.push_back(root);
        else velmorhandle_Release(root);
    }
    velmorhandle_Release(loader);
    // The collected nodes are used only if no World turned up. With one, they are simply released
    // below.
    if (!m_world && !nodes.empty() && velmor_createObject(kNewWorld, &m_world) == 0) {
        for (SkvHandle* node : nodes) group_addChild(m_world, node);
    }
    // Gives back the references from loader_getRoot; nodes that went into the new World rely on
    // the group's own hold on them.
    for (SkvHandle* node : nodes) velmorhandle_Release(node);
    if (!m_world) {
        error = path + " holds no World and no node to show";
        return false;
    }

    SkvHandle* background = nullptr;
    world_getBackground(m_world, &background);
    if (!background && velmor_createObject(kNewBackground, &background) == 0 && background) {
        background_setColor(background, kBackground);
        world_setBackground(m_world, background);
    }
    Drop(background);

    Box box;
    bool light = false;
    // Runs before the viewer's lights are added, so the flag speaks of the scene's own lights
    // only. The bounds are taken once, at load time, and later animation does not change the
    // framing.
    Walk(m_world, m_world, m_transform, box, light, 0);
    if (!box.empty) {
        float r2 = 0;
        for (int k = 0; k < 3; ++k) {
            // The sphere is centred on the box and reaches its corners: a box 2 units wide on each
            // axis has halves of 1, r2 = 3 and a radius of about 1.73.
            m_centre[k] = 0.5f * (box.lo[k] + box.hi[k]);
            const float half = 0.5f * (box.hi[k] - box.lo[k]);
            r2 += half * half;
        }
        m_radius = std::sqrt(r2);
    }
    // A scene of one sprite has radius 0, which would put the camera on its target. The negated
    // comparison also catches NaN.
    if (!(m_radius > 1e-6f) || !std::isfinite(m_radius)) m_radius = 1.0f;

    // A scene without lights gets a white one that shines from the camera, and
    // a little ambient light so that faces turned away are not black.
    if (!light) {
        SkvHandle* ambient = nullptr;
        if (velmor_createObject(kNewLight, &ambient) == 0 && ambient) {
            light_setMode(ambient, kLightAmbient);
            light_setColor(ambient, 0x404040);
            group_addChild(m_world, ambient);
        }
        Drop(ambient);
        // Unlike the ambient light, this handle is kept, because FollowCamera moves the light
        // before each frame.
        if (velmor_createObject(kNewLight, &m_headLight) == 0 && m_headLight) {
            light_setMode(m_headLight, kLightDirectional);
            light_setColor(m_headLight, 0xFFFFFF);
            group_addChild(m_world, m_headLight);
        }
    }

    // Must be read before ResetView, which calls Use and can make the viewer's camera the active
    // one. It stays null if the World has none.
    world_getActiveCamera(m_world, &m_sceneCamera);
    if (velmor_createObject(kNewCamera, &m_orbitCamera) != 0 || !m_orbitCamera ||
        group_addChild(m_world, m_orbitCamera) != 0) {
        error = "cannot create the viewer's camera";
        return false;
    }
    ResetView();
    return true;
}

void SceneView::ResetView() {
    // Seen from the front right and a little above, at the distance where the
    // bounding sphere fits the narrower angle of the view.
    for (int k = 0; k < 3; ++k) m_target[k] = m_centre[k];
    m_yaw = 30.0f;
    m_pitch = -20.0f;
    // Resize keeps both sizes at 1 or more, so this cannot divide by zero.
    const float aspect = static_cast<float>(m_width) / static_cast<float>(m_height);
    const float halfY = kFieldOfView * 0.5f * kPi / 180.0f;
    const float halfX = std::atan(std::tan(halfY) * aspect);
    // A sphere touches the edge of the view at radius / sin(half angle); 1.05 adds a small margin.
    // At 800 by 600 the narrower half angle is 22.5 degrees, so radius 1 gives about 2.74. At half
    // as wide as high it is about 11.7 degrees, which gives about 5.18. A later Resize leaves this
    // distance alone until the next ResetView.
    m_fitDistance = m_radius / std::sin(std::min(halfX, halfY)) * 1.05f;
    m_distance = m_fitDistance;
    PlaceOrbitCamera();
    Use(m_sceneCamera ? m_sceneCamera : m_orbitCamera);
}

void SceneView::Use(SkvHandle* camera) {
    if (!camera || !m_world) return;
    world_setActiveCamera(m_world, camera);
    m_usingScene = camera == m_sceneCamera;
    // Needed on every switch, because Resize refits only the camera that is active at the time.
    FitProjection(camera);
}

void SceneView::ToggleCamera() {
    if (m_sceneCamera) Use(m_usingScene ? m_orbitCamera : m_sceneCamera);
}

void SceneView::FitProjection(SkvHandle* camera) {
    const float aspect = static_cast<float>(m_width) / static_cast<float>(m_height);
    if (camera == m_orbitCamera) {
        // Near and far planes hug the scene, so that a 16-bit depth buffer keeps
        // its precision however far the camera is.
        const float farPlane = m_distance + 1.5f * m_radius;
        const float nearPlane = std::max({m_distance - 1.5f * m_radius, farPlane * 0.001f, 1e-4f});
        camera_setPerspective(camera, kFieldOfView, aspect, nearPlane, farPlane);
        return;
    }
    // The scene's own camera keeps its angle and planes; its shape follows the view.
    float params[4] = {};
    int32_t type = 0;
    // Cameras with another kind of projection are left as they are, so their picture may stretch
    // with the view.
    if (camera_getProjectionParams(camera, 4, params, &type) == 0 && type == kProjectionPerspective)
        camera_setPerspective(camera, params[0], aspect, params[2], params[3]);
}

void SceneView::PlaceOrbitCamera() {
    if (!m_orbitCamera) return;
    const float yaw = m_yaw * kPi / 180.0f, pitch = m_pitch * kPi / 180.0f;
    // The camera looks down its -Z: after turning by yaw about y and pitch
    // about x that is this direction.
    const float forward[3] = {-std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
    // Backs off from the target against the view direction. With yaw 30 and pitch -20, forward is
    // about (-0.47, -0.34, -0.81), so the camera stands to the right, above and in front.
    const float at[3] = {m_target[0] - m_distance * forward[0], m_target[1] - m_distance * forward[1],
                         m_target[2] - m_distance * forward[2]};
    const float turn[4] = {m_yaw, 0, 1, 0};
    const float tilt[4] = {m_pitch, 1, 0, 0};
    transformable_setTranslation(m_orbitCamera, at);
    // Setting the orientation replaces the old turn, so nothing accumulates between calls. The
    // tilt is applied after it, about the camera's own x axis; the other order would roll the
    // horizon.
    transformable_setOrientation(m_orbitCamera, turn);
    transformable_postRotate(m_orbitCamera, tilt);
    FitProjection(m_orbitCamera);
}

void SceneView::Orbit(float yawDegrees, float pitchDegrees) {
    // Wraps the yaw so it stays small: 350 + 20 becomes 10. The pitch stops short of the poles,
    // where the view would flip over.
    m_yaw = std::fmod(m_yaw + yawDegrees, 360.0f);
    m_pitch = std::max(-89.0f, std::min(89.0f, m_pitch + pitchDegrees));
    PlaceOrbitCamera();
    Use(m_orbitCamera);
}

void SceneView::Zoom(float factor) {
    // Rejects zero, negative, infinite and NaN factors, any of which would spoil the distance for
    // later calls.
    if (!(factor > 0) || !std::isfinite(factor)) return;
    // The limits are relative to the fitted distance, so they suit tiny and huge scenes alike.
    m_distance = std::max(m_fitDistance * 0.01f, std::min(m_fitDistance * 100.0f, m_distance * factor));
    PlaceOrbitCamera();
    Use(m_orbitCamera);
}

void SceneView::Pan(float right, float up) {
    const float yaw = m_yaw * kPi / 180.0f, pitch = m_pitch * kPi / 180.0f;
    // The camera's own right and up axes in World space, from the same yaw and pitch as
    // PlaceOrbitCamera. If the rotation changes there, these must change too.
    const float r[3] = {std::cos(yaw), 0, -std::sin(yaw)};
    const float u[3] = {std::sin(yaw) * std::sin(pitch), std::cos(pitch), std::cos(yaw) * std::sin(pitch)};
    // A fraction of the view's height at the target's distance.
    const float height = 2.0f * m_distance * std::tan(kFieldOfView * 0.5f * kPi / 180.0f);
    // At distance 2.74 the visible height is about 2.27, so up = 0.5 raises the target by about
    // 1.13 along u.
    for (int k = 0; k < 3; ++k) m_target[k] += (right * r[k] + up * u[k]) * height;
    PlaceOrbitCamera();
    Use(m_orbitCamera);
}

void SceneView::Resize(int width, int height) {
    m_width = std::max(1, width);
    m_height = std::max(1, height);
    SkvHandle* active = nullptr;
    // FitProjection tells the viewer's camera by comparing handles, so this relies on the World
    // returning the same handle it was given.
    if (m_world && world_getActiveCamera(m_world, &active) == 0 && active) FitProjection(active);
    Drop(active);
}

void SceneView::Animate(int32_t worldTimeMs) {
    int32_t validity = 0;
    if (m_world) object3d_animate(m_world, worldTimeMs, &validity);
}

void SceneView::FollowCamera() {
    // The default light takes the active camera's place and direction.
    if (!m_headLight) return;
    SkvHandle* camera = nullptr;
    uint8_t related = 0;
    // The light is a direct child of the World, so the camera-to-World matrix can serve as its own
    // transform. If the camera is not connected to the World, the light stays where it was.
    if (world_getActiveCamera(m_world, &camera) == 0 && camera &&
        node_getTransformTo(camera, m_world, m_transform, &related) == 0 && related)
        transformable_setTransform(m_headLight, m_transform);
    Drop(camera);
}

bool SceneView::Render(std::string& error) {
    if (!m_world || !m_graphics) {
        error = "no scene";
        return false;
    }
    FollowCamera();
    // Passes the size set by Resize on every frame, with no pixel memory of its own. If this
    // fails, rendering is skipped and this result is the one reported.
    uint32_t result = graphics3d_setBackBufferData(m_graphics, m_width, m_height, nullptr, 0);
    if (result == 0) result = graphics3d_renderWorld(m_graphics, m_world);
    if (result != 0) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%X", static_cast<unsigned>(result));
        error = std::string("the engine refused to render the world (result ") + code + ")";
        return false;
    }
    return true;
}
