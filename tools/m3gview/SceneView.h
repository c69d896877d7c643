// m3gview's engine side: one scene file loaded through the engine's Loader
// and rendered into the current GL context, with the scene's own active
// camera and lights, or, where it has none, a camera that frames its bounds
// and a light that shines from the camera. The viewer's camera orbits, zooms
// and pans.
#pragma once

#include <cstdint>
#include <string>

struct SkvHandle;
struct SkvSystem;
class CApp;

class SceneView {
public:
    // The background of a scene without one (0xAARRGGBB).
    static constexpr uint32_t kBackground = 0xFF4C5564u;

    SceneView() = default;
    ~SceneView();
    SceneView(const SceneView&) = delete;
    SceneView& operator=(const SceneView&) = delete;

    // Starts the engine (with a bare application for the files) and loads the
    // file with the references beside it; false with the reason.
    bool Load(const std::string& path, std::string& error);

    // The viewport's size; the cameras' aspect ratio follows it.
    void Resize(int width, int height);
    // Sets the world time the animations take.
    void Animate(int32_t worldTimeMs);
    // Renders one frame into the current GL context's framebuffer.
    bool Render(std::string& error);

    bool HasSceneCamera() const { return m_sceneCamera != nullptr; }
    bool UsesSceneCamera() const { return m_usingScene; }
    // Turns about the target (degrees), moves the camera nearer (factor < 1)
    // or farther, and moves the target across the view by fractions of its
    // height. Each takes the viewer's camera over from the scene's.
    void Orbit(float yawDegrees, float pitchDegrees);
    void Zoom(float factor);
    void Pan(float right, float up);
    // Back to the framing of the whole scene (and the scene's camera, where it has one).
    void ResetView();
    // Between the scene's camera and the viewer's.
    void ToggleCamera();

private:
    void Release();
    void FindBounds();
    void PlaceOrbitCamera();
    void Use(SkvHandle* camera);
    void FollowCamera();
    void FitProjection(SkvHandle* camera);

    CApp* m_app = nullptr;
    SkvSystem* m_system = nullptr;
    SkvHandle* m_graphics = nullptr;
    SkvHandle* m_world = nullptr;
    SkvHandle* m_sceneCamera = nullptr;  // the scene's active camera, or null
    SkvHandle* m_orbitCamera = nullptr;
    SkvHandle* m_headLight = nullptr;    // the default light, or null
    SkvHandle* m_transform = nullptr;    // scratch
    bool m_usingScene = false;
    int m_width = 1;
    int m_height = 1;
    // The scene's bounding sphere and the orbit around its target.
    float m_centre[3] = {0, 0, 0};
    float m_radius = 1.0f;
    float m_target[3] = {0, 0, 0};
    float m_yaw = 30.0f;
    float m_pitch = -20.0f;
    float m_distance = 1.0f;
    float m_fitDistance = 1.0f;
};
