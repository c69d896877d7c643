#pragma once
// The hunter's view: a yaw and a pitch around the camera spot's own transform,
// limited to a window that widens as the view zooms in; the field of view the
// scope changes; a slow sway; the recoil kick after a shot; the background image
// scrolled with the view; and the bullet camera of a replay. It drives an engine
// camera node.
#include "engine3d/host/CVelmor.h"
#include "game/hunt/FrustumCulling.h"
#include "game/hunt/HKWander.h"

class HKCamera {
public:
    // The window's yaw limit is angle; the pitch limit vertAngle + 15 degrees.
    HKCamera(const Camera& camera, float angle, float vertAngle);
    ~HKCamera();
    HKCamera(const HKCamera&) = delete;
    HKCamera& operator=(const HKCamera&) = delete;

    void Init(const Camera& camera, float angle, float vertAngle);
    // The spot transform again, the camera's field of view taken as the initial
    // one, yaw and pitch 0.
    void ReInit();

    float GetFOV() const;
    void SetFOV(float fov);
    // The horizontal field of view of a vertical one, in degrees.
    static float GetFOVX(float fov, float aspect);
    float GetMaxRotAngle() const;
    float GetMaxVertRotAngle() const { return m_vertLimit; }

    // Each answers 0 when the angle was clamped to its limit, else 1.
    int rotateLeft(float a, bool unlimited = false);
    int rotateRight(float a, bool unlimited = false);
    int rotateUp(float a, bool unlimited = false);
    int rotateDown(float a, bool unlimited = false);
    // f from 0 to 1 spans the window.
    void setHorOrientation(float f);
    void setVertOrientation(float f);
    // Turns so that the point under the screen fractions (0.5 the centre) comes
    // to the centre, within the limits.
    void SetTargetPoint(float sx, float sy);
    void centerView();
    // Back from the scope: pitch 0, no sway, the initial field of view and the
    // angles clamped into its window.
    void restoreView();
    void CheckConstraints();
    void moveForward(float d);
    void moveUpDown(float d);
    void SetViewPortWidthAndHeight(float x, float y);
    void SetIgnoreWanderFlag(bool ignore);

    // The recoil: amount degrees, over ms.
    void Shot(float amount, int ms);
    bool IsShotEffectInProgress() const { return m_bulletInProgress != 0; }
    // The bullet camera's flight to a world point.
    void ShotEffect(const vlmVector3D& target);

    void SetWandering(float ax, float ay, int tx, int ty);
    void updateWander(int dt);
    void Update(int dt);

    // The recoil's tilt at the elapsed time (0 when idle).
    float GetRecoilAngle() const;
    float GetYaw() const { return m_yaw[0]; }
    float GetPitch() const { return m_pitch[0]; }
    const HKWander& GetWander() const { return m_wander; }
    float GetViewPortFactorX() const { return m_viewportX; }
    const Camera& GetCamera() const { return m_camera; }
    FrustumCulling* GetFrustumCulling() { return m_culling; }

    // The recoil's rise takes this share of its duration.
    static constexpr float kRecoilRise = 0.1f;
    // Background pixels per degree of yaw are the screen width / this.
    static constexpr float kBackgroundYawDegrees = 80.0f;
    static constexpr float kBackgroundPitchDegrees = 90.0f;
    static constexpr int kBulletFlightMs = 1500;

private:
    float InitialFOV() const;
    int Clamp(float& angle, float limit, bool unlimited);
    void updateTransform(bool withBackground);
    void UpdateYawAxis();
    void CropBackground();
    void UpdateBulletCamera(int dt);
    Node Root() const;

    Camera m_camera;
    Transform m_spot;
    mutable float m_initialFov;
    float m_baseYawLimit;
    float m_yaw[4];
    float m_vertLimit;
    float m_pitch[4];
    float m_recoilAmount;
    int m_recoilDuration;
    int m_recoilElapsed;
    float m_fov;
    float m_viewportX;
    float m_viewportY;
    vlmVector3D m_flight;
    vlmVector3D m_startTranslation;
    uint8_t m_bulletInProgress;
    int m_bulletDuration;
    int m_bulletElapsed;
    HKWander m_wander;
    FrustumCulling* m_culling;
    vlmVector3D m_bulletStart;
    vlmVector3D m_target;
    bool m_ignoreWander;
    Transform m_scratch;
};
