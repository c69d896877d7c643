#include "game/hunt/HKCamera.h"

#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/runtime/CkvSystem.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvObject3D.h"
#include "engine3d/scene/CkvTransform.h"
#include "engine3d/scene/CkvTransformable.h"
#include "game/data/HKHelper.h"
#include "game/hunt/HuntLinks.h"
#include "game/math/MathLib.h"
#include "platform/math/Fixed.h"

#include <new>

namespace {

const float kFixedScale = 4096.0f;
// The pitch window is wider than the spot's own by this.
const float kExtraVertAngle = 15.0f;
const int32_t kClassGroup = 9;
const int32_t kAlignOrigin = 145;
const int32_t kAlignZAxis = 148;
// The bullet camera flies beside the bullet: this far to the side and above it.
const float kBulletSide = 3.0f;
// A flight shorter than this is not shortened.
const float kMinFlight = 1.2f;
const float kFlightShortening = 2.0f;
// The bullet runs this share of the flight ahead of the camera.
const float kBulletLead = 0.1f;
// The steady button and the skills take off from the sway; the camera's sway is
// half the cursor's.
const float kCameraWanderShare = 0.5f;
const float kPercent = 100.0f;

int32_t Truncate(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int ScreenWidth() { return HKHelper::GetInstance() ? HKHelper::GetInstance()->GetScreenWidth() : 0; }
int ScreenHeight() { return HKHelper::GetInstance() ? HKHelper::GetInstance()->GetScreenHeight() : 0; }

bool Normalise(vlmVector3D& v) {
    const float length = HKHelper::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 0.0f)) return false;
    v.x /= length;
    v.y /= length;
    v.z /= length;
    return true;
}

void PostRotate(Transform& t, float angle, float x, float y, float z) {
    const float angleAxis[4] = {angle, x, y, z};
    if (!t.isNull()) transform_postRotate(t.get(), angleAxis);
}

void SetRendering(const Node& root, const char* name, bool on) {
    if (root.isNull()) return;
    const Object3D node = root.find(HKHelper::getVelmorID(name));
    if (!node.isNull()) node_setRenderingEnable(node.get(), on ? 1 : 0);
}

}  // namespace

HKCamera::HKCamera(const Camera& camera, float angle, float vertAngle)
    : m_initialFov(-1.0f),
      m_baseYawLimit(0.0f),
      m_yaw{0.0f, 0.0f, 1.0f, 0.0f},
      m_vertLimit(0.0f),
      m_pitch{0.0f, 1.0f, 0.0f, 0.0f},
      m_recoilAmount(0.0f),
      m_recoilDuration(0),
      m_recoilElapsed(-1),
      m_fov(-1.0f),
      m_viewportX(1.0f),
      m_viewportY(1.0f),
      m_flight{0.0f, 0.0f, 0.0f},
      m_startTranslation{0.0f, 0.0f, 0.0f},
      m_bulletInProgress(0),
      m_bulletDuration(0),
      m_bulletElapsed(0),
      m_culling(nullptr),
      m_bulletStart{0.0f, 0.0f, 0.0f},
      m_target{0.0f, 0.0f, 0.0f},
      m_ignoreWander(false),
      m_scratch(Transform::Create()) {
    Init(camera, angle, vertAngle);
}

HKCamera::~HKCamera() { delete m_culling; }

void HKCamera::Init(const Camera& camera, float angle, float vertAngle) {
    m_camera = camera;
    m_baseYawLimit = angle;
    m_vertLimit = vertAngle + kExtraVertAngle;
    m_initialFov = -1.0f;
    m_recoilElapsed = -1;
    // The spot's own transform is what every view is turned from.
    m_spot = Transform::Create();
    if (!m_camera.isNull()) m_camera.getTransform(m_spot);
    delete m_culling;
    m_culling = new (std::nothrow) FrustumCulling(m_camera);
    if (m_culling) {
        m_culling->SetPlaneEnable(FrustumCulling::PLANE_NEAR, true);
        m_culling->SetPlaneEnable(FrustumCulling::PLANE_FAR, true);
        m_culling->SetPlaneEnable(FrustumCulling::PLANE_LEFT, true);
        m_culling->SetPlaneEnable(FrustumCulling::PLANE_RIGHT, true);
    }
}

void HKCamera::ReInit() {
    if (!m_camera.isNull()) m_camera.setTransform(m_spot);
    float params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    m_camera.getProjectionParams(params);
    m_initialFov = params[0];
    m_fov = -1.0f;
    SetFOV(params[0]);
    m_yaw[0] = 0.0f;
    m_yaw[1] = 0.0f;
    m_yaw[2] = 1.0f;
    m_yaw[3] = 0.0f;
    m_pitch[0] = 0.0f;
    m_pitch[1] = 1.0f;
    m_pitch[2] = 0.0f;
    m_pitch[3] = 0.0f;
}

// --- field of view and the window ---

float HKCamera::InitialFOV() const {
    if (m_initialFov < 0.0f) {
        float params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        m_camera.getProjectionParams(params);
        m_initialFov = params[0];
    }
    return m_initialFov;
}

float HKCamera::GetFOV() const {
    if (m_fov > 0.0f) return m_fov;
    float params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    m_camera.getProjectionParams(params);
    return params[0];
}

void HKCamera::SetFOV(float fov) {
    if (fov == m_fov) return;
    InitialFOV();
    m_fov = fov;
    float params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    m_camera.getProjectionParams(params);
    Camera(m_camera).setPerspective(fov, params[1], params[2], params[3]);
    if (m_culling) m_culling->UpdatePlanes();
}

float HKCamera::GetFOVX(float fov, float aspect) {
    const int32_t half = Truncate(fov * 0.5f * kFixedScale);
    const int32_t slope = Truncate(static_cast<float>(Fixed::tan(half)) * aspect);
    const int32_t angle = Fixed::atan(slope) * 2;
    return static_cast<float>(Fixed::rad2grad(angle)) * Fixed::FIXED_TO_FLOAT_COEF;
}

float HKCamera::GetMaxRotAngle() const {
    float params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    m_camera.getProjectionParams(params);
    const float aspect = params[1];
    const float initial = GetFOVX(InitialFOV(), aspect);
    const float now = GetFOVX(GetFOV(), aspect);
    // The viewport's share of the screen (the scope's circle) sees less than the
    // whole view: the half-width's tangent shrinks by the factor. (Half the screen
    // width over the distance at which it spans half the view is that tangent.)
    const float seen = MathLib::ArcTan(m_viewportX * MathLib::Tan(now * 0.5f));
    return m_baseYawLimit + (initial - now) * 0.5f + (now * 0.5f - seen);
}

int HKCamera::Clamp(float& angle, float limit, bool unlimited) {
    if (unlimited) return 1;
    if (angle > limit) {
        angle = limit;
        return 0;
    }
    if (angle < -limit) {
        angle = -limit;
        return 0;
    }
    return 1;
}

int HKCamera::rotateLeft(float a, bool unlimited) {
    m_yaw[0] += a;
    const int result = Clamp(m_yaw[0], GetMaxRotAngle(), unlimited);
    updateTransform(true);
    return result;
}

int HKCamera::rotateRight(float a, bool unlimited) { return rotateLeft(-a, unlimited); }

int HKCamera::rotateUp(float a, bool unlimited) {
    m_pitch[0] += a;
    const int result = Clamp(m_pitch[0], m_vertLimit, unlimited);
    updateTransform(true);
    return result;
}

int HKCamera::rotateDown(float a, bool unlimited) { return rotateUp(-a, unlimited); }

void HKCamera::setHorOrientation(float f) {
    m_yaw[0] = GetMaxRotAngle() * (0.5f - f);
    updateTransform(true);
}

void HKCamera::setVertOrientation(float f) {
    m_pitch[0] = m_vertLimit * (0.5f - f);
    updateTransform(true);
}

void HKCamera::SetTargetPoint(float sx, float sy) {
    if (m_camera.isNull()) return;
    const vlmVector3D p = HKHelper::GetPointOnNear(sx, sy, m_camera);
    if (p.z == 0.0f) return;
    // A point right of the centre gives a negative angle (the view looks down -z):
    // a turn to the right; one below the centre (y is not flipped) a turn down.
    rotateLeft(MathLib::ArcTan(p.x / p.z));
    rotateUp(MathLib::ArcTan(p.y / p.z));
}

void HKCamera::centerView() {
    m_pitch[0] = 0.0f;
    updateTransform(true);
}

void HKCamera::restoreView() {
    centerView();
    SetWandering(0.0f, 0.0f, 0, 0);
    // The initial field of view first: its window, narrower than the zoomed
    // one's, is the one the angles are clamped into.
    SetFOV(InitialFOV());
    rotateLeft(0.0f);
    rotateRight(0.0f);
    rotateUp(0.0f);
    rotateDown(0.0f);
}

void HKCamera::CheckConstraints() {
    const float yaw = m_yaw[0];
    const float pitch = m_pitch[0];
    Clamp(m_yaw[0], GetMaxRotAngle(), false);
    Clamp(m_pitch[0], m_vertLimit, false);
    if (yaw != m_yaw[0] || pitch != m_pitch[0]) updateTransform(true);
}

void HKCamera::moveForward(float d) {
    if (m_camera.isNull() || m_scratch.isNull()) return;
    transformable_getCompositeTransform(m_camera.get(), m_scratch.get());
    vlmVector3D axis = {0.0f, 0.0f, -1.0f};
    HKHelper::TransformVector(m_scratch, axis);
    if (!Normalise(axis)) return;
    const float t[3] = {axis.x * d, axis.y * d, axis.z * d};
    transformable_translate(m_camera.get(), t);
}

void HKCamera::moveUpDown(float d) {
    if (m_camera.isNull() || m_scratch.isNull()) return;
    transformable_getCompositeTransform(m_camera.get(), m_scratch.get());
    vlmVector3D axis = {0.0f, 1.0f, 0.0f};
    HKHelper::TransformVector(m_scratch, axis);
    if (!Normalise(axis)) return;
    const float t[3] = {axis.x * d, axis.y * d, axis.z * d};
    transformable_translate(m_camera.get(), t);
}

void HKCamera::SetViewPortWidthAndHeight(float x, float y) {
    m_viewportX = x;
    m_viewportY = y;
}

void HKCamera::SetIgnoreWanderFlag(bool ignore) {
    m_ignoreWander = ignore;
    updateTransform(false);
}

// --- recoil and sway ---

void HKCamera::Shot(float amount, int ms) {
    m_recoilAmount = amount;
    m_recoilDuration = ms;
    m_recoilElapsed = 0;
}

float HKCamera::GetRecoilAngle() const {
    if (m_recoilElapsed < 0 || m_recoilDuration <= 0) return 0.0f;
    const float d = static_cast<float>(m_recoilDuration);
    // The frame in which the kick ends may run past it: the view is at rest then.
    const float e = m_recoilElapsed < m_recoilDuration ? static_cast<float>(m_recoilElapsed) : d;
    const float rise = kRecoilRise * d;
    // A quick kick to the whole amount, then back to rest over the remaining nine
    // tenths; both parts meet at the top, so that the view never jumps.
    if (e < rise) return m_recoilAmount * e / rise;
    return m_recoilAmount * (1.0f - (e - rise) / (d - rise));
}

void HKCamera::SetWandering(float ax, float ay, int tx, int ty) {
    m_wander.Set(ax, ay, tx, ty);
    updateWander(1);
    m_wander.RandomisePhases();
    updateWander(0);
}

void HKCamera::updateWander(int dt) {
    if (!m_wander.Advance(dt)) return;
    HuntLinks* links = HuntLinks::Get();
    const float c = links->GetSkillLevelCoef(HuntLinks::SKILL_ACCURACY);
    m_wander.offsetX = m_wander.offsetX / (2.0f * c + 1.0f) * kCameraWanderShare;
    m_wander.offsetY = m_wander.offsetY / (2.0f * c + 1.0f) * kCameraWanderShare;
    if (links->IsSteadyActive()) {
        const float steady = 1.0f - static_cast<float>(links->GetSteadyReduceWanderCoef()) / kPercent;
        m_wander.offsetX *= steady;
        m_wander.offsetY *= steady;
    }
}

// --- the frame ---

void HKCamera::Update(int dt) {
    if (m_bulletInProgress) {
        UpdateBulletCamera(dt);
        return;
    }
    if (m_recoilElapsed < 0) {
        updateWander(dt);
        updateTransform(true);
        return;
    }
    m_recoilElapsed += dt;
    updateTransform(true);
    if (m_recoilElapsed > m_recoilDuration) m_recoilElapsed = -1;
}

Node HKCamera::Root() const {
    Node node = m_camera;
    for (;;) {
        Node parent = node.getParent();
        if (parent.isNull()) return node;
        node = parent;
    }
}

void HKCamera::UpdateYawAxis() {
    // The yaw turns about the world's up axis as it stands in the frame the turns
    // act in (the spot's): the camera's transform to the world, undone, carries
    // the world's up into the camera's own axes, and the spot's transform on into
    // its frame. So the view turns about the vertical whichever way the spot
    // faces and however it is tilted.
    Transform toWorld = Transform::Create();
    if (toWorld.isNull() || !m_camera.getTransformTo(Root(), toWorld) || !toWorld.invert()) return;
    vlmVector3D up = {0.0f, 0.0f, 1.0f};
    HKHelper::TransformVector(toWorld, up);
    HKHelper::TransformVector(m_spot, up);
    if (!Normalise(up)) return;
    m_yaw[1] = up.x;
    m_yaw[2] = up.y;
    m_yaw[3] = up.z;
}

void HKCamera::updateTransform(bool withBackground) {
    if (m_camera.isNull()) return;
    m_camera.setTransform(m_spot);
    UpdateYawAxis();
    Transform view = Transform::Create();
    if (view.isNull()) return;
    PostRotate(view, m_yaw[0], m_yaw[1], m_yaw[2], m_yaw[3]);
    PostRotate(view, m_pitch[0], m_pitch[1], m_pitch[2], m_pitch[3]);
    view.postMultiply(m_spot);
    if (m_recoilElapsed >= 0) {
        PostRotate(view, GetRecoilAngle(), 1.0f, 0.0f, 0.0f);
    } else if (!m_ignoreWander && m_wander.IsOn()) {
        PostRotate(view, m_wander.offsetX, 0.0f, 1.0f, 0.0f);
        PostRotate(view, m_wander.offsetY, 1.0f, 0.0f, 0.0f);
    }
    m_camera.setTransform(view);
    if (withBackground) CropBackground();
}

void HKCamera::CropBackground() {
    // A world without a background, or a background without an image, has
    // nothing to scroll.
    const Node root = Root();
    const World world(root);
    if (world.isNull()) return;
    SkvHandle* background = nullptr;
    if (world_getBackground(world.get(), &background) != 0 || !background) return;
    const QueryInterface backgroundHeld(background);
    SkvHandle* image = nullptr;
    if (background_getImage(background, &image) != 0 || !image) return;
    const QueryInterface imageHeld(image);
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    image2d_getWidth(image, &imageWidth);
    image2d_getHeight(image, &imageHeight);

    Transform toWorld = Transform::Create();
    if (toWorld.isNull() || !m_camera.getTransformTo(root, toWorld)) return;
    vlmVector3D forward = {0.0f, 0.0f, -1.0f};
    HKHelper::TransformVector(toWorld, forward);
    if (!Normalise(forward)) return;
    float z = forward.z;
    if (z > 1.0f) z = 1.0f;
    if (z < -1.0f) z = -1.0f;
    const float elevation = MathLib::ArcSin(z);
    // The camera's height: its own translation's z, its height above the spot
    // node that holds it (what moveUpDown changes); 0 for a camera at the spot.
    float t[3] = {0.0f, 0.0f, 0.0f};
    m_camera.getTranslation(t);
    const float height = t[2];

    const int w = ScreenWidth();
    const int h = ScreenHeight();
    const int x = Truncate(-m_yaw[0] * static_cast<float>(w) / kBackgroundYawDegrees +
                           static_cast<float>((imageWidth - w) / 2));
    const int y = Truncate(2.0f * (-elevation * static_cast<float>(h) / kBackgroundPitchDegrees) - 2.0f * height) +
                  (imageHeight - h) / 2;
    background_setCrop(background, x, y, w, h);
}

// --- the bullet camera ---

void HKCamera::ShotEffect(const vlmVector3D& target) {
    HKHelper* helper = HKHelper::GetInstance();
    if (m_camera.isNull() || !helper) return;
    const Node root = Root();
    float t[3] = {0.0f, 0.0f, 0.0f};
    m_camera.getTranslation(t);
    m_startTranslation = vlmVector3D{t[0], t[1], t[2]};
    helper->GetVectorFromNodeToWCSPoint(m_camera, target, m_flight);
    m_target = target;
    Transform toWorld = Transform::Create();
    m_bulletStart = m_startTranslation;
    if (!toWorld.isNull() && m_camera.getTransformTo(root, toWorld)) HKHelper::TransformPoint(toWorld, m_bulletStart);
    const float length = HKHelper::GetVectorLength(m_flight);
    if (length > kMinFlight) {
        const float k = (length - kFlightShortening) / length;
        m_flight.x *= k;
        m_flight.y *= k;
        m_flight.z *= k;
    }
    m_bulletInProgress = 1;
    m_bulletDuration = kBulletFlightMs;
    m_bulletElapsed = 0;
    const Group bullet(root.find(HKHelper::getVelmorID("bulletTransform")));
    if (!bullet.isNull()) {
        const vlmVector3D direction = {target.x - m_bulletStart.x, target.y - m_bulletStart.y,
                                       target.z - m_bulletStart.z};
        HKHelper::AlignToVector(direction, bullet, root, false);
    }
}

void HKCamera::UpdateBulletCamera(int dt) {
    const Node root = Root();
    if (m_bulletElapsed >= m_bulletDuration) {
        m_bulletInProgress = 0;
        SetRendering(root, "bulletTransform", false);
        SetRendering(root, "Cylinder03Transform", true);
        return;
    }
    m_bulletElapsed += dt;
    if (m_bulletElapsed > m_bulletDuration) m_bulletElapsed = m_bulletDuration;
    const float f = m_bulletDuration > 0 ? static_cast<float>(m_bulletElapsed) / m_bulletDuration : 1.0f;
    const float position[3] = {m_startTranslation.x + (m_flight.x - kBulletSide) * f,
                               m_startTranslation.y + (m_flight.y + kBulletSide) * f,
                               m_startTranslation.z + kBulletSide + (m_flight.z + kBulletSide) * f};
    transformable_setTranslation(m_camera.get(), position);
    float g = f + kBulletLead;
    if (g > 1.0f) g = 1.0f;
    const Object3D bullet = root.find(HKHelper::getVelmorID("bulletTransform"));
    if (!bullet.isNull()) {
        const float at[3] = {m_bulletStart.x + (m_target.x - m_bulletStart.x) * g,
                             m_bulletStart.y + (m_target.y - m_bulletStart.y) * g,
                             m_bulletStart.z + (m_target.z - m_bulletStart.z) * g};
        transformable_setTranslation(bullet.get(), at);
    }
    // The camera looks at the target with the world's up as its up, from beside
    // the bullet: a group at the target stands in as what it aims its z axis at.
    const Group world(root);
    SkvHandle* marker = nullptr;
    if (world.isNull() || velmor_createObject(kClassGroup, &marker) != 0 || !marker) return;
    const QueryInterface markerHeld(marker);
    const float at[3] = {m_target.x, m_target.y, m_target.z};
    transformable_setTranslation(marker, at);
    if (group_addChild(world.get(), marker) != 0) return;
    const float scale[3] = {-1.0f, 1.0f, -1.0f};
    transformable_setScale(m_camera.get(), scale);
    node_setAlignment(m_camera.get(), marker, kAlignOrigin, world.get(), kAlignZAxis);
    if (!bullet.isNull()) node_align(m_camera.get(), bullet.get());
    group_removeChild(world.get(), marker);
}
