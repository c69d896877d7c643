/*
 * Gathers the helpers a hunt game leans on: timing, user parameters of scene objects, loading of
 * animations and surfaces, 3D geometry, and 2D drawing. A single HKHelper registers itself in
 * m_Instance, and the global accessors at the end reach the game state through it, falling back to
 * null or a neutral value when there is no manager. Data resources are read through a scoped
 * holder, so their bytes last just as long as the parsing. Several geometry methods use the member
 * m_transform as scratch space, so a result left there is lost at the next such call.
 * BeginRender3DGraphics and EndRender3DGraphics must be paired around 3D drawing, as must
 * PushAlphaBlend and PopAlphaBlend around translucent 2D drawing.
 */
#include "game/data/HKHelper.h"

#include "game/CGameApp.h"
#include "game/CRootNode.h"

#include "engine3d/scene/CkvGroup.h"
#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/CResourceRenderSurface.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "platform/android/CStdUtil_Android.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/core/np_memory.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/math/Fixed.h"
#include "platform/resource/CBinary.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceFactory.h"
#include "platform/resource/CResourceManager.h"
#include "platform/resource/JDataInputStream.h"

#include <GLES/gl.h>

#include <cstdlib>
#include <cstring>
#include <new>

// Set by the constructor and cleared by the destructor, so code that may run outside that span has
// to allow for null.
HKHelper* HKHelper::m_Instance = nullptr;
// Counts the successful PushAlphaBlend calls not yet popped; PopAlphaBlend does nothing at 0,
// which keeps it from popping states it never pushed.
int HKHelper::m_alpha_blend_stack_pos = 0;

namespace {

// Two fixed-point formats are in use: 20.12 (one is 4096) for lengths, angles and shading, and
// 16.16 (one is 65536) for what the 2D graphics interface takes.
const int32_t kFixedOne = 4096;
const int kFixedShift = 12;
const float kFixedScale = 4096.0f;
const int32_t kFixed16One = 65536;
const float kFixed16Scale = 65536.0f;
// Fills of the drawing helpers are rectangles of two corners.
const unsigned kFillRectangles = ICGraphics2d::Primitive_Rectangles;

// A float to int as a cast would give it, kept to the int range: a cast of a value
// outside it (a long vector's squared length, a NaN) is undefined.
int32_t Truncate(float value) {
    // NaN is the one value that differs from itself; it would also slip through both range tests
    // below.
    if (!(value == value)) return 0;
    // As a float, 2147483647 rounds up to 2147483648, so this test catches exactly the values that
    // no longer fit.
    if (value >= 2147483647.0f) return 0x7FFFFFFF;
    if (value <= -2147483648.0f) return static_cast<int32_t>(0x80000000u);
    return static_cast<int32_t>(value);
}

// The length of the 20.12 arithmetic: the root of the squared length taken as a
// 20.12 number; 0 for a squared length below 1/4096.
float FixedLength(float x, float y, float z) {
    // For (3, 4, 0) this is 25 x 4096 = 102400, whose 20.12 root is 20480, or 5.0. Squared lengths
    // from 524288 up saturate in Truncate, so the result stops growing at about 724.
    const int32_t squared = Truncate((x * x + y * y + z * z) * kFixedScale);
    if (squared <= 0) return 0.0f;
    return static_cast<float>(Fixed::sqrt(squared)) * Fixed::FIXED_TO_FLOAT_COEF;
}

// Scales v to unit length by the 20.12 length; false (v unchanged) when that
// length is 0, whose factor would be infinite.
bool Normalise(vlmVector3D& v) {
    // Vectors shorter than 1/64 count as zero here, because their squared length is below 1/4096.
    // Callers must test the result before using v as a direction.
    const float length = FixedLength(v.x, v.y, v.z);
    if (length == 0.0f) return false;
    const float k = 1.0f / length;
    v.x *= k;
    v.y *= k;
    v.z *= k;
    return true;
}

// Right-handed: x cross y gives z. Swapping the arguments flips the sign, on which the frame built
// in AlignToVector depends.
vlmVector3D Cross(const vlmVector3D& a, const vlmVector3D& b) {
    return vlmVector3D{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Runs one point of four floats through the transform and drops the resulting w without dividing
// by it. ProjectPoint needs that w and so calls transformPoints itself.
vlmVector3D ThroughTransform(const Transform& transform, float x, float y, float z, float w) {
    float p[4] = {x, y, z, w};
    transform.transformPoints(4, p);
    return vlmVector3D{p[0], p[1], p[2]};
}

ICGraphics2d* Graphics2d() { return ICGraphics2d::GetInstance(); }

// Null until the applet exists; the loaders treat that as a failed load.
CResourceManager* Resources() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }

CRootNode* RootNode() {
    CGameApp* app = CGameApp::GetInstance();
    return app ? app->GetRootNode() : nullptr;
}

int32_t ToFixed16(float value) { return Truncate(value * kFixed16Scale); }

// The second corner is exclusive, hence the + 1 on both axes for a single pixel.
void FillPixel(int x, int y, int colour) {
    CDrawUtil::Fill(x, y, x + 1, y + 1, static_cast<unsigned>(colour), kFillRectangles);
}

// Both x0 and x1 are covered: a span from 3 to 5 fills three pixels.
void FillSpan(int x0, int x1, int y, int colour) {
    CDrawUtil::Fill(x0, y, x1 + 1, y + 1, static_cast<unsigned>(colour), kFillRectangles);
}

int ClampChannel(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

// The world the hunt plays in; empty while no hunt runs.
World HuntWorld() { return World(); }

// The bytes of a data resource of the pack, held until the reader is done with
// them; none when the pack has no such resource or it is no data.
class DataResource {
public:
    explicit DataResource(int id) : m_id(static_cast<unsigned>(id)), m_manager(Resources()) {
        CResource* resource = nullptr;
        if (!m_manager || !m_manager->CreateResource(m_id, &resource) || !resource) {
            // A null manager marks that nothing was acquired, so the destructor does not release a
            // resource it never got.
            m_manager = nullptr;
            return;
        }
        // The class id is checked before the cast. A resource of another kind leaves m_bytes null,
        // yet it is still released by the destructor.
        if (resource->GetClassId() == CResourceBinary::kClassId) m_bytes = static_cast<CBinary*>(resource->GetData());
    }
    ~DataResource() {
        // Gives back the one CreateResource of the constructor. Copying is deleted below because a
        // second holder would release the same resource again.
        if (m_manager) m_manager->ReleaseResource(m_id);
    }
    DataResource(const DataResource&) = delete;
    DataResource& operator=(const DataResource&) = delete;

    // Null for a failed load, a wrong kind and a binary without data alike, so callers need a
    // single test.
    CBinary* bytes() const { return m_bytes && m_bytes->GetData() ? m_bytes : nullptr; }

private:
    unsigned m_id;
    CResourceManager* m_manager;
    CBinary* m_bytes = nullptr;
};

}  // namespace

// --- lifetime ---

HKHelper::HKHelper()
    : m_transform(Transform::Create()),
      m_rayIntersection(RayIntersection::Create()),
      m_pGame(nullptr),
      m_pMapScreen(nullptr),
      m_screenWidth(0),
      m_screenHeight(0),
      m_config(ConfigReader::kMainConfigResourceId),
      // Seconds x 1000 no longer fit a 32-bit word; the clock wraps, and only its
      // differences are used.
      m_startTime(static_cast<int32_t>(static_cast<uint32_t>(CStdUtil_Android::GetTimeSeconds()) * 1000u)),
      m_bilinear(false) {
    m_matrix.LoadIdentity();
    m_savedMatrix.LoadIdentity();
    m_savedTranslation = CVector2d(0, 0);
    if (CApplet::m_pCore)
        CApplet::m_pCore->SetDeviceOrientation(static_cast<ICCore::eDeviceOrientation>(kStartOrientation));
    // Registered before initGame, and after the members are set up, so that code reaching the
    // helper through m_Instance finds them initialised.
    m_Instance = this;
    initGame(nullptr, nullptr);
}

HKHelper::~HKHelper() {
    // The test keeps the destruction of an older helper from unregistering a newer one.
    if (m_Instance == this) m_Instance = nullptr;
}

void HKHelper::init() { m_gamePlayManager.init(); }

// Called with nulls by the constructor and callable again once the game and map screen exist; each
// call also reads the screen size anew. The pointers are only borrowed, as the destructor does not
// delete them.
void HKHelper::initGame(CVelmorGame* game, CGPSMapScreen* mapScreen) {
    m_pGame = game;
    m_pMapScreen = mapScreen;
    // The game lays out in the logical screen the device's display is scaled to.
    m_screenWidth = CApplet::m_pThis ? CApplet::m_pThis->GetWidth() : 0;
    m_screenHeight = CApplet::m_pThis ? CApplet::m_pThis->GetHeight() : 0;
}

int HKHelper::GetTimeInMillis() {
    // The sum is unsigned so that it wraps instead of overflowing. Compare two times by their
    // difference, never by which is larger, and do not mix times taken before and after the helper
    // was created, since the start offset is 0 without it.
    const uint32_t start = m_Instance ? static_cast<uint32_t>(m_Instance->m_startTime) : 0u;
    return static_cast<int>(start + static_cast<uint32_t>(CStdUtil_Android::GetUpTimeMS()));
}

// --- names and user parameters ---

int32_t HKHelper::getVelmorID(const char* name) { return CVelmor::GenerateUserID(name); }

// Hands out a fresh, zero-terminated copy that the caller frees with np_free. On a missing or
// empty parameter or a failed read *out is left as it was, so callers should set it to null first.
void HKHelper::getUserParameter(const Object3D& object, int id, char** out) {
    if (!out) return;
    // Asking with no buffer yields the length; the second call below then fetches the bytes.
    const int32_t length = object.getUserParameter(id, 0, nullptr);
    if (length < 1) return;
    char* text = static_cast<char*>(np_malloc(length + 1));
    if (!text) return;
    // A second length that differs from the first means the text is not complete, and the copy is
    // dropped.
    if (object.getUserParameter(id, length, reinterpret_cast<uint8_t*>(text)) != length) {
        np_free(text);
        return;
    }
    text[length] = '\0';
    *out = text;
}

// Parses the text form. A missing parameter leaves *out unchanged, so the caller's initial value
// serves as the default; text that does not start with a number gives 0.
void HKHelper::getUserParameter(const Object3D& object, int id, float* out) {
    char* text = nullptr;
    getUserParameter(object, id, &text);
    if (!text || !out) {
        np_free(text);
        return;
    }
    *out = static_cast<float>(std::strtod(text, nullptr));
    np_free(text);
}

void HKHelper::getUserParameter(const Object3D& object, int id, int* out) {
    // Unlike the float form, this one overwrites *out even when the parameter is missing, with -1.
    // The value goes through a float: "7.9" becomes 7, and whole numbers above 2^24 may lose their
    // last digits.
    float value = -1.0f;
    getUserParameter(object, id, &value);
    if (out) *out = Truncate(value);
}

// The three overloads by name turn the name into its id and share the behaviour of the overloads
// by id, including what happens when the parameter is missing.
void HKHelper::getUserParameter(const Object3D& object, const char* name, char** out) {
    getUserParameter(object, getVelmorID(name), out);
}

void HKHelper::getUserParameter(const Object3D& object, const char* name, float* out) {
    getUserParameter(object, getVelmorID(name), out);
}

void HKHelper::getUserParameter(const Object3D& object, const char* name, int* out) {
    getUserParameter(object, getVelmorID(name), out);
}

// --- animations and animatable objects ---

bool HKHelper::LoadAnims(Vector<AnimationImpl*>& out, int resourceId) {
    // Declared before the stream, so the bytes outlive the reader and are released when the
    // function returns, on each path.
    const DataResource resource(resourceId);
    if (!resource.bytes()) return false;
    JDataInputStream in(resource.bytes());
    return AnimationImpl::load(&in, out);
}

bool HKHelper::CreateAnimatableObject(const Group& group, AnimatableVelmorObject** out, int bindingId) {
    if (!out || group.isNull()) return false;
    const DataResource resource(bindingId);
    if (!resource.bytes()) return false;
    JDataInputStream in(resource.bytes());
    AnimatableVelmorObject* object = new (std::nothrow) AnimatableVelmorObject(group, &in);
    // An object that failed to bind to the group is deleted here, and *out stays untouched. On
    // success the caller receives the pointer and has to dispose of it.
    if (!object || !object->isBound()) {
        delete object;
        return false;
    }
    *out = object;
    return true;
}

bool HKHelper::createAnimObjAndLoadAnims(const Group& group, AnimatableVelmorObject** out,
                                         Vector<AnimationImpl*>& anims, int bindingId, int animsId) {
    // Both loads run even if the first fails. After a false result either *out or anims may still
    // have been filled, so the caller has to look at both when cleaning up.
    const bool bound = CreateAnimatableObject(group, out, bindingId);
    const bool loaded = LoadAnims(anims, animsId);
    return bound && loaded;
}

// --- transforms and geometry ---

void HKHelper::TransformPoint(const Transform& transform, vlmVector3D& v) {
    // The w of 1 makes the translation count, as a position needs.
    v = ThroughTransform(transform, v.x, v.y, v.z, 1.0f);
}

void HKHelper::TransformVector(const Transform& transform, vlmVector3D& v) {
    // Subtracting the transformed origin cancels the translation. With a shift of (10, 0, 0), the
    // vector (1, 0, 0) maps to (11, 0, 0) minus (10, 0, 0) and stays (1, 0, 0).
    const vlmVector3D p = ThroughTransform(transform, v.x, v.y, v.z, 1.0f);
    const vlmVector3D o = ThroughTransform(transform, 0.0f, 0.0f, 0.0f, 1.0f);
    v = vlmVector3D{p.x - o.x, p.y - o.y, p.z - o.z};
}

vlmVector3D HKHelper::GetPosition(const Transform& transform) {
    float m[16] = {};
    transform.get(m);
    // The matrix comes out row by row, so the translation column sits at indices 3, 7 and 11.
    return vlmVector3D{m[3], m[7], m[11]};
}

float HKHelper::GetVectorLength(const vlmVector3D& v) { return FixedLength(v.x, v.y, v.z); }

// The well-known bit-level estimate of 1/sqrt(x) with one Newton step. For 4 the first guess is
// about 0.483 and the step brings it to about 0.499. It expects a positive x; 0 gives a huge
// finite number, not infinity.
float HKHelper::InvSqrt(float x) {
    uint32_t bits = 0;
    // memcpy reinterprets the bits without breaking the aliasing rules, which a pointer cast
    // would.
    std::memcpy(&bits, &x, sizeof bits);
    bits = 0x5F3759DFu - (bits >> 1);
    float y = 0.0f;
    std::memcpy(&y, &bits, sizeof y);
    return y * (1.5f - 0.5f * x * y * y);
}

void HKHelper::GetVectorInWCSFromNodeToPoint(const Node& node, const vlmVector3D& point, vlmVector3D& out) {
    node.getTransformTo(HuntWorld(), m_transform);
    float t[3] = {0.0f, 0.0f, 0.0f};
    node.getTranslation(t);
    m_transform.postTranslate(t);
    const vlmVector3D p = GetPosition(m_transform);
    // The difference is position minus point, so the vector runs from the point towards the
    // position computed from the node.
    out = vlmVector3D{p.x - point.x, p.y - point.y, p.z - point.z};
}

void HKHelper::GetVectorFromNodeToWCSPoint(const Node& node, const vlmVector3D& point, vlmVector3D& out) {
    float t[3] = {0.0f, 0.0f, 0.0f};
    node.getTranslation(t);
    HuntWorld().getTransformTo(node, m_transform);
    Transform combined = Transform::Create();
    node.getTransform(combined);
    // Chains world to node with node to parent. The point therefore ends up in the parent's
    // coordinates, the same space as the node's translation t that is subtracted below, and the
    // result is along the parent's axes.
    combined.postMultiply(m_transform);
    const float at[3] = {point.x, point.y, point.z};
    combined.postTranslate(at);
    const vlmVector3D p = GetPosition(combined);
    out = vlmVector3D{p.x - t[0], p.y - t[1], p.z - t[2]};
}

// Takes b's position in a's coordinates, drops the height and measures the signed angle from the
// reference. The reference should be a unit vector in the xy plane, or the dot product is no
// cosine.
int HKHelper::GetAngle(const Node& a, const Node& b, const vlmVector3D& reference) {
    b.getTransformTo(a, m_transform);
    vlmVector3D d = GetPosition(m_transform);
    d.z = 0.0f;
    // b straight above or below a has no direction in the plane.
    if (!Normalise(d)) return 0;
    const float dot = d.x * reference.x + d.y * reference.y + d.z * reference.z;
    int angle = Fixed::rad2grad(Fixed::acos(Truncate(dot * kFixedScale)));
    // acos gives no sign, so the z of reference cross d supplies it. With reference (0, 1, 0) and
    // b along +x the term is -1, and the quarter turn becomes negative.
    if (reference.x * d.y - reference.y * d.x < 0.0f) angle = -angle;
    return angle;
}

// Builds a right-angled frame around the direction with z as up and sets it on the node. The
// direction (0, 1, 0) gives a = (1, 0, 0) and b = (0, 0, 1), which is the identity when flag is
// false. When no frame can be built, the node keeps its transform.
void HKHelper::AlignToVector(const vlmVector3D& direction, const Node& node, const Node& reference, bool flag) {
    vlmVector3D n = direction;
    if (!Normalise(n)) return;
    // A direction along the up axis leaves the frame's x axis undefined.
    vlmVector3D a = Cross(n, vlmVector3D{0.0f, 0.0f, 1.0f});
    if (!Normalise(a)) return;
    vlmVector3D b = Cross(a, n);
    if (!Normalise(b)) return;
    // The node's axes are the matrix's columns: x = a and y = the direction (z =
    // b), or x = a, y = b and -z = the direction. Rows as setMatrix takes them.
    const vlmVector3D y = flag ? b : n;
    // With flag set the node looks along its -z axis, the way a camera does; otherwise its y axis
    // points along the direction.
    const vlmVector3D z = flag ? vlmVector3D{-n.x, -n.y, -n.z} : b;
    const float m[16] = {a.x, y.x, z.x, 0.0f, a.y, y.y, z.y, 0.0f, a.z, y.z, z.z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    Transform toParent = Transform::Create();
    reference.getTransformTo(node.getParent(), toParent);
    Transform aligned = Transform::Create();
    if (aligned.isNull()) return;
    // setMatrix replaces the whole content, so it has to come before the multiplication.
    aligned.setMatrix(m);
    aligned.postMultiply(toParent);
    Node(node).setTransform(aligned);
}

// Maps a point in camera coordinates to fractions of the screen, with (0, 0) at the top left: clip
// coordinates of x/w = 0 and y/w = 1 give (0.5, 0). The z handed out is the clip depth, not
// divided by w.
void HKHelper::ProjectPoint(const vlmVector3D& point, vlmVector3D& out, const Camera& camera) {
    camera.getProjectionTransform(m_transform);
    float p[4] = {point.x, point.y, point.z, 1.0f};
    m_transform.transformPoints(4, p);
    // This also implies a positive w, so the divisions are defined. A point that fails the test
    // gets x and y of 0, which looks like the top left corner; tell it apart by z.
    if (0.0f < p[2] && p[2] < p[3])
        out = vlmVector3D{(p[0] / p[3] + 1.0f) * 0.5f, (1.0f - p[1] / p[3]) * 0.5f, p[2]};
    else
        out = vlmVector3D{0.0f, 0.0f, p[2]};
}

vlmVector3D HKHelper::GetPointOnNear(float sx, float sy, const Camera& camera) {
    Transform inverse = Transform::Create();
    camera.getProjectionTransform(inverse);
    inverse.invert();
    // Maps screen fractions from 0..1 to -1..1, with -1 as the near depth; (0.5, 0.5) is the
    // centre. Here sy grows upwards, whereas the y from ProjectPoint grows downwards.
    return ThroughTransform(inverse, 2.0f * (sx - 0.5f), 2.0f * (sy - 0.5f), -1.0f, 1.0f);
}

void HKHelper::getIntersectionCoordsInWCS(const RayIntersection& ray, const Group& group, const World& world,
                                          vlmVector3D& out) {
    float r[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    ray.getRay(r);
    const float t = ray.getDistance();
    group.getTransformTo(world, m_transform);
    // The hit is origin plus distance times direction: from the origin along (0, 2, 0) at distance
    // 1.5 it is (0, 3, 0). The ray is taken in the group's coordinates, so group must be the one
    // the ray was cast in.
    out = ThroughTransform(m_transform, r[0] + t * r[3], r[1] + t * r[4], r[2] + t * r[5], 1.0f);
}

// Walks depth first and reports a group after its descendants; the starting group itself is not
// reported. The child count is read once per group, so the callback must not add or remove
// children during the walk.
void HKHelper::enumSceneTree(const Group& group, Vector<Object3D>& list, EnumCallback callback) {
    if (group.isNull() || !callback) return;
    int32_t count = 0;
    group_getChildCount(group.get(), &count);
    for (int32_t i = 0; i < count; ++i) {
        SkvHandle* handle = nullptr;
        if (group_getChild(group.get(), i, &handle) != 0 || !handle) continue;
        const Object3D child(handle);
        // Converting a child that is no group gives a null Group, which is how leaves are told
        // from branches.
        const Group inner(child);
        if (!inner.isNull()) enumSceneTree(inner, list, callback);
        callback(child, list);
    }
}

void HKHelper::SetCameraSize(const Camera& camera, int width, int height, camera_size_update_type_t type) {
    if (camera.isNull() || height == 0) return;
    float params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    camera.getProjectionParams(params);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Scales the vertical field of view by old aspect over new to hold the width roughly steady:
    // 45 degrees at aspect 1.5 becomes 67.5 at aspect 1. A width of 0 skips this, as it would
    // divide by zero.
    if (type == CAMERA_SIZE_KEEP_WIDTH && aspect != 0.0f) params[0] *= params[1] / aspect;
    Camera(camera).setPerspective(params[0], aspect, params[2], params[3]);
}

// --- the 3D pass ---

void HKHelper::BeginRender3DGraphics() {
    // The 2D state is copied before the root node ends its pass, for EndRender3DGraphics to put
    // back. There is one slot for it, so the pairs cannot be nested.
    if (ICGraphics2d* g = Graphics2d()) {
        CMatrix2d* matrix = nullptr;
        CVector2d* translation = nullptr;
        g->GetTransform(&matrix, &translation);
        if (matrix) m_savedMatrix = *matrix;
        if (translation) m_savedTranslation = *translation;
        m_savedClip = g->GetClip();
    }
    if (CRootNode* root = RootNode()) root->RenderEnd();
}

void HKHelper::EndRender3DGraphics() {
    // The 2D pass is started first and the saved state loaded after it, so that the saved clip and
    // transform are the last ones set.
    if (CRootNode* root = RootNode()) root->RenderBegin();
    if (ICGraphics2d* g = Graphics2d()) {
        g->SetClip(m_savedClip);
        g->LoadTransform(&m_savedMatrix, &m_savedTranslation);
    }
}

// --- 2D drawing ---

void HKHelper::DrawImage(ICRenderSurface* surface, int x, int y, float alpha, int anchorX, int anchorY, float angle,
                         unsigned flags) {
    DrawImageScaled(surface, 1.0f, 1.0f, x, y, alpha, anchorX, anchorY, angle, flags);
}

void HKHelper::DrawImageScaled(ICRenderSurface* surface, float scaleX, float scaleY, int x, int y, float alpha,
                               int anchorX, int anchorY, float angle, unsigned flags) {
    ICGraphics2d* g = Graphics2d();
    // Images that are all but invisible are skipped before any state is pushed.
    if (!surface || !g || alpha < kMinVisibleAlpha) return;
    unsigned int width = 0;
    unsigned int height = 0;
    surface->GetWidthAndHeight(width, height);
    const float scaledWidth = static_cast<float>(width) * scaleX;
    const float scaledHeight = static_cast<float>(height) * scaleY;
    // The flags add to the given anchor, measured on the scaled image: a 64 pixel wide image at
    // scale 0.5 with the half-width flag gets 16 added. If both the full and the half flag are
    // set, the full one wins.
    if (flags & ANCHOR_ADD_WIDTH)
        anchorX += Truncate(scaledWidth);
    else if (flags & ANCHOR_ADD_HALF_WIDTH)
        anchorX += Truncate(scaledWidth * 0.5f);
    if (flags & ANCHOR_ADD_HEIGHT)
        anchorY += Truncate(scaledHeight);
    else if (flags & ANCHOR_ADD_HALF_HEIGHT)
        anchorY += Truncate(scaledHeight * 0.5f);

    const bool opaque = alpha >= kOpaqueAlpha;
    if (opaque) {
        g->PushState(ICGraphics2d::ConfigStateBasedOnSrcFormat);
        g->Enable(ICGraphics2d::ConfigStateBasedOnSrcFormat);
    } else {
        PushAlphaBlend(alpha);
    }
    g->PushTransform();
    // Starting from the identity makes x and y independent of the transform in force, which
    // PopTransform brings back.
    g->LoadIdentity();
    g->Translate(x * kFixed16One, y * kFixed16One);
    if (angle != 0.0f) g->Rotate(ToFixed16(angle));
    // This shift comes after the rotation and before the scale, so the image turns about its
    // anchor and the anchor stays in scaled pixels.
    if (anchorX != 0 || anchorY != 0) g->Translate(-anchorX * kFixed16One, -anchorY * kFixed16One);
    if (scaleX != 1.0f || scaleY != 1.0f) g->Scale(ToFixed16(scaleX), ToFixed16(scaleY));
    g->Draw(*surface, ICGraphics2d::Flip_None, nullptr);
    g->PopTransform();
    if (opaque) {
        g->Disable(ICGraphics2d::ConfigStateBasedOnSrcFormat);
        g->PopState(ICGraphics2d::ConfigStateBasedOnSrcFormat);
    } else {
        PopAlphaBlend();
    }
}

void HKHelper::PushAlphaBlend(float alpha) {
    ICGraphics2d* g = Graphics2d();
    // Written so that NaN is refused too. A refused push is not counted, so a matching
    // PopAlphaBlend would undo an enclosing push instead; callers must pass an alpha from 0 to 1.
    if (!g || !(alpha >= 0.0f && alpha <= 1.0f)) return;
    g->PushState(ICGraphics2d::ConfigStateBasedOnSrcFormat);
    g->PushState(ICGraphics2d::Blend);
    g->PushState(ICGraphics2d::Color);
    // The blend mode derived from the surface's format is switched off so that the constant alpha
    // set below governs.
    g->Disable(ICGraphics2d::ConfigStateBasedOnSrcFormat);
    g->Enable(ICGraphics2d::Blend);
    g->SetBlendArg(ICGraphics2d::ConstAlphaInvConstAlphaAdd);
    const int32_t a = ToFixed16(alpha);
    g->SetColor(a, a, a, a);
    ++m_alpha_blend_stack_pos;
}

void HKHelper::PopAlphaBlend() {
    ICGraphics2d* g = Graphics2d();
    if (!g || m_alpha_blend_stack_pos < 1) return;
    --m_alpha_blend_stack_pos;
    // The states come off in the reverse order of the pushes.
    g->PopState(ICGraphics2d::Color);
    g->PopState(ICGraphics2d::Blend);
    g->PopState(ICGraphics2d::ConfigStateBasedOnSrcFormat);
}

// Midpoint circle: one eighth is stepped and mirrored to the rest, with the sign of decision
// telling whether y moves in. Radius 3 visits (0, 3), (1, 3) and (2, 2). Radius 0 draws the centre
// alone and a negative radius nothing.
void HKHelper::DrawCircle(int cx, int cy, int radius, int colour, bool filled) {
    int x = 0;
    int y = radius;
    int decision = 1 - radius;
    while (x <= y) {
        if (filled) {
            FillSpan(cx - x, cx + x, cy + y, colour);
            FillSpan(cx - x, cx + x, cy - y, colour);
            FillSpan(cx - y, cx + y, cy + x, colour);
            FillSpan(cx - y, cx + y, cy - x, colour);
        } else {
            FillPixel(cx + x, cy + y, colour);
            FillPixel(cx - x, cy + y, colour);
            FillPixel(cx + x, cy - y, colour);
            FillPixel(cx - x, cy - y, colour);
            FillPixel(cx + y, cy + x, colour);
            FillPixel(cx - y, cy + x, colour);
            FillPixel(cx + y, cy - x, colour);
            FillPixel(cx - y, cy - x, colour);
        }
        if (decision < 0) {
            decision += 2 * x + 3;
        } else {
            decision += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
}

void HKHelper::DrawAntialiasedLine(int x0, int y0, int x1, int y1, int colour, int edgeColour,
                                   antialiasing_side_type_t side, bool blend) {
    ICGraphics2d* g = Graphics2d();
    if (blend && g) {
        g->PushState(ICGraphics2d::Blend);
        g->PushState(ICGraphics2d::Color);
        g->Enable(ICGraphics2d::Blend);
        g->SetBlendArg(ICGraphics2d::ConstAlphaInvConstAlphaAdd);
    }
    // Bresenham's method: the longer axis advances on each step, the shorter one when the error
    // turns positive. Both end points are drawn, so a line from a point to itself is one pixel.
    const int dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const int dy = y1 > y0 ? y1 - y0 : y0 - y1;
    const int stepX = x0 < x1 ? 1 : -1;
    const int stepY = y0 < y1 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int major = xMajor ? dx : dy;
    const int minor = xMajor ? dy : dx;
    int error = 2 * minor - major;
    int x = x0;
    int y = y0;
    for (int i = 0; i <= major; ++i) {
        // The pixels on the chosen side of the ideal line take the edge colour.
        const bool edge = side == ANTIALIASING_SIDE_LEFT ? error < 0 : error > 0;
        FillPixel(x, y, edge ? edgeColour : colour);
        if (error > 0) {
            if (xMajor)
                y += stepY;
            else
                x += stepX;
            error -= 2 * major;
        }
        error += 2 * minor;
        if (xMajor)
            x += stepX;
        else
            y += stepY;
    }
    if (blend && g) {
        g->PopState(ICGraphics2d::Color);
        g->PopState(ICGraphics2d::Blend);
    }
}

int HKHelper::getShadedColor(int rgb, int shade) {
    const int r = (rgb >> 16) & 0xFF;
    const int gr = (rgb >> 8) & 0xFF;
    const int b = rgb & 0xFF;
    int largest = r > gr ? r : gr;
    if (b > largest) largest = b;
    // Shade is 20.12, where 4096 keeps the colour. The loss of the largest channel is taken from
    // all three: (200, 100, 50) at 2048 loses 100 each and clamps to (100, 0, 0). A shade above
    // 4096 brightens; the top byte is kept.
    const int darken = largest - static_cast<int>((static_cast<int64_t>(largest) * shade) >> kFixedShift);
    return static_cast<int>(static_cast<uint32_t>(rgb) & 0xFF000000u) | ClampChannel(r - darken) << 16 |
           ClampChannel(gr - darken) << 8 | ClampChannel(b - darken);
}

int HKHelper::GetTextWidth(const char* text, const CFont* font) {
    if (!text || !font || !*text) return 0;
    int width = 0;
    int length = 0;
    for (const char* c = text; *c; ++c, ++length) width += font->GetWidth(*c);
    const int spacing = font->GetClassId() == CGraphicFont::kClassId
                            ? static_cast<const CGraphicFont*>(font)->GetSpacing()
                            : 0;
    // Spacing falls between characters, not after the last: three 10 wide characters with spacing
    // 2 measure 34. The early return for empty text keeps length - 1 from going negative.
    return width + spacing * (length - 1);
}

bool HKHelper::LoadImageSurface(ICRenderSurface** out, int resourceId, bool bilinear) {
    CResourceManager* resources = Resources();
    if (!out || !resources) return false;
    // The texture takes its magnification filter when it is made, that is while
    // the resource loads.
    const uint32_t filter = CRenderSurface_OGLES_Texture::magFilter;
    if (bilinear) CRenderSurface_OGLES_Texture::magFilter = GL_LINEAR;
    if (m_Instance) m_Instance->m_bilinear = bilinear;
    CResource* resource = nullptr;
    const unsigned id = static_cast<unsigned>(resourceId);
    const bool created = resources->CreateResource(id, &resource) && resource;
    // The filter is global, so it is restored before any return; otherwise later textures would
    // inherit it.
    CRenderSurface_OGLES_Texture::magFilter = filter;
    if (m_Instance) m_Instance->m_bilinear = false;
    if (!created) return false;
    if (resource->GetClassId() != CResourceRenderSurface::kClassId || !resource->GetData()) {
        // The wrong kind of resource is given back at once. On success the reference is kept,
        // since the surface belongs to the resource, and *out is valid only while that is held.
        resources->ReleaseResource(id);
        return false;
    }
    *out = static_cast<ICRenderSurface*>(resource->GetData());
    return true;
}

ICRenderSurface* HKHelper::CreateSurface(const char* name, short width, short height) {
    if (!name || width <= 0 || height <= 0) return nullptr;
    // A render-surface record: (id, value) pairs ended by id 0, little-endian.
    const uint32_t params[] = {ICRenderSurface::Param_ColorBufferFormat, 0,
                               ICRenderSurface::Param_Lockable, 0,
                               ICRenderSurface::Param_Width, static_cast<uint32_t>(width),
                               ICRenderSurface::Param_Height, static_cast<uint32_t>(height),
                               ICRenderSurface::Param_End};
    // The record is spelled out byte by byte, so it does not depend on the machine's byte order: a
    // width of 256 becomes 0, 1, 0, 0.
    uint8_t bytes[sizeof params];
    for (size_t i = 0; i < sizeof params / sizeof params[0]; ++i)
        for (int k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<uint8_t>(params[i] >> (8 * k));
    CArrayInputStream stream;
    if (!stream.Open(bytes, sizeof bytes)) return nullptr;
    CResourceFactory* factory =
        static_cast<CResourceFactory*>(CSingleton::GetFromSingletonTable(SINGLETON_RESOURCE_FACTORY));
    if (!factory) factory = new CResourceFactory();
    CResource* resource = nullptr;
    if (!factory || !factory->CreateResource(kSurfaceMime, &resource) || !resource) return nullptr;
    const unsigned handle = CStringToKey(name, 0) | CResourceManager::HANDLE_NAME;
    // The stream reads from the local array, so the surface has to be created fully within this
    // call. A resource that does not reach the loaded state is deleted here.
    if (resource->Create(handle, &stream, kSurfaceMime) != CResource::RESULT_LOADED) {
        delete resource;
        return nullptr;
    }
    return static_cast<ICRenderSurface*>(resource->GetData());
}

// --- global accessors ---

int GetGameType() {
    const GamePlayManager* manager = HKHelper::GetGamePlayManager();
    return manager ? manager->GetGameType() : GamePlayManager::GAME_TYPE_NONE;
}

// The pointer leads into the manager's own data: callers must not delete it, nor keep it beyond
// the manager's life.
CRK_PlayerData* GetPlayerData() {
    GamePlayManager* manager = HKHelper::GetGamePlayManager();
    return manager ? &manager->GetPlayerData() : nullptr;
}

CRK_BasicGameData* GetGameData() {
    GamePlayManager* manager = HKHelper::GetGamePlayManager();
    return manager ? &manager->GetGameData() : nullptr;
}

CRK_UnlocksMgr* GetUnlockMgr() {
    CRK_PlayerData* player = GetPlayerData();
    return player ? &player->GetUnlockMgr() : nullptr;
}

// LoadImageSurface raises this flag while a bilinear image loads and clears it right after, so the
// answer is meaningful to code running inside that load.
bool UseBilinearFiltering() {
    const HKHelper* helper = HKHelper::GetInstance();
    return helper && helper->IsBilinear();
}
