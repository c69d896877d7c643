// The frame benchmark's 3D world (see DemoWorld.h).
#include "DemoWorld.h"

#include <cmath>
#include <initializer_list>

#include "engine3d/host/CVelmor.h"
#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvCompositingMode.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/runtime/CkvSystem.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvObject3D.h"
#include "engine3d/scene/CkvSprite.h"
#include "engine3d/scene/CkvTransformable.h"
#include "graphics/device/ICRenderSurface.h"
#include "platform/android/KavLog.h"

namespace {

// The scene's world and camera, and the time the animations and the turn run on.
World g_world;
SkvHandle* g_camera = nullptr;
int g_timeMs = 0;
bool g_rendered = false;
// The aspect ratio the scene's perspective camera was made with (0 for another
// projection), and how far the camera looks aside for the screen's shape.
float g_designAspect = 0.0f;
float g_lookAside = 0.0f;

// Where the camera circles: its distance from the figure, its height and how far
// it looks down. It looks past the figure to the left, so that the figure stands in
// the lower right of the screen; the props pass through there as the camera turns. The angle
// is for the camera's own aspect ratio; on a narrower view it shrinks so that the
// figure keeps its place across the width.
const float kCameraDistance = 8.0f;
const float kCameraHeight = 3.5f;
const float kCameraPitch = -8.0f;
const float kCameraLookAside = 27.0f;
const float kRadiansPerDegree = 3.14159265f / 180.0f;
// A sky colour: the converter does not carry the model's background.
const uint32_t kSky = 0xFF7FA8D8u;

// A sun: a round, alpha-blended sprite high over the far side of the ground. The
// converter carries no sprites, so it is made through the engine.
const int kSunSide = 16;
const float kSunAt[3] = {-4.0f, 5.0f, -7.0f};
const float kSunScale[3] = {1.5f, 1.5f, 1.5f};

void AddSun(SkvHandle* world) {
    uint8_t pixels[kSunSide * kSunSide * 4];
    for (int y = 0; y < kSunSide; ++y)
        for (int x = 0; x < kSunSide; ++x) {
            const float dx = static_cast<float>(x) - 7.5f;
            const float dy = static_cast<float>(y) - 7.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            uint8_t* p = pixels + 4 * (y * kSunSide + x);
            p[0] = 255;
            p[1] = static_cast<uint8_t>(d < 5.0f ? 240 : 170);
            p[2] = 60;
            p[3] = static_cast<uint8_t>(d < 7.5f ? 255 : 0);
        }
    SkvHandle* image = nullptr;
    SkvHandle* appearance = nullptr;
    SkvHandle* blending = nullptr;
    SkvHandle* sprite = nullptr;
    if (image2d_create(&image) == 0 && image &&
        image2d_initialize(image, KV_IMAGE_RGBA, kSunSide, kSunSide, static_cast<int32_t>(sizeof pixels), pixels) == 0 &&
        appearance_create(&appearance) == 0 && appearance && compositingmode_create(&blending) == 0 && blending &&
        compositingmode_setBlending(blending, KV_BLEND_ALPHA) == 0 &&
        appearance_setCompositingMode(appearance, blending) == 0 && sprite3d_create(&sprite) == 0 && sprite &&
        sprite3d_initialize(sprite, 1, image, appearance) == 0) {
        transformable_setTranslation(sprite, kSunAt);
        transformable_setScale(sprite, kSunScale);
        if (group_addChild(world, sprite) != 0) KavLog_Print(KAVLOG_ERROR, "world: the sun sprite was refused");
    }
    for (SkvHandle* handle : {sprite, blending, appearance, image})
        if (handle) velmorhandle_Release(handle);
}

void PlaceCamera() {
    if (!g_camera) return;
    const float degrees = 360.0f * static_cast<float>(g_timeMs % DemoWorld::kTurnMs) /
                          static_cast<float>(DemoWorld::kTurnMs);
    const float radians = degrees * kRadiansPerDegree;
    const float at[3] = {kCameraDistance * std::sin(radians), kCameraHeight, kCameraDistance * std::cos(radians)};
    const float yaw[4] = {degrees + g_lookAside, 0.0f, 1.0f, 0.0f};
    const float pitch[4] = {kCameraPitch, 1.0f, 0.0f, 0.0f};
    transformable_setTranslation(g_camera, at);
    transformable_setOrientation(g_camera, yaw);
    transformable_postRotate(g_camera, pitch);
}

// The scene's camera keeps the aspect ratio it was made with (the demo world's
// is a 480x320 screen's); on a screen of another shape the world would be
// squeezed or stretched. Its projection takes the viewport's shape instead.
void FitCameraToViewport(SkvHandle* graphics3D) {
    if (!g_camera) return;
    int32_t width = 0, height = 0;
    graphics3d_getWidth(graphics3D, &width);
    graphics3d_getHeight(graphics3D, &height);
    if (width <= 0 || height <= 0) return;
    // A quarter turn of the target swaps the projection's axes in the renderer.
    int32_t orientation = 0;
    graphics3d_getOrientation(graphics3D, &orientation);
    const bool turned = orientation == 90 || orientation == 270;
    const float aspect = turned ? static_cast<float>(height) / static_cast<float>(width)
                                : static_cast<float>(width) / static_cast<float>(height);
    float params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t type = KV_PROJECTION_GENERIC;
    if (camera_getProjectionParams(g_camera, 4, params, &type) != 0 || params[1] == aspect) return;
    if (type == KV_PROJECTION_PERSPECTIVE) {
        camera_setPerspective(g_camera, params[0], aspect, params[2], params[3]);
        if (g_designAspect > 0.0f) {
            const float radians = kCameraLookAside * kRadiansPerDegree;
            g_lookAside = aspect == g_designAspect
                              ? kCameraLookAside
                              : std::atan(std::tan(radians) * aspect / g_designAspect) / kRadiansPerDegree;
            PlaceCamera();
        }
    } else if (type == KV_PROJECTION_PARALLEL) {
        camera_setParallel(g_camera, params[0], aspect, params[2], params[3]);
    }
}

}  // namespace

int DemoWorld::Load() {
    if (!g_world.isNull()) return 1;
    CVelmor* velmor = CVelmor::GetInstance();
    if (!velmor) return 0;
    // The loader hands over the root with one reference, which the World below adds to.
    QueryInterface root(velmor->LoadM3GResource(kSceneResource));
    g_world = World(root);
    if (g_world.isNull()) {
        // Why the scene did not load is in the engine wrapper's lines before this one.
        if (root.isNull())
            KavLog_Print(KAVLOG_ERROR, "world: scene resource 0x%X did not load as a world: no scene", kSceneResource);
        else
            KavLog_Print(KAVLOG_ERROR, "world: scene resource 0x%X did not load as a world: its root is of class %d",
                         kSceneResource, static_cast<int>(velmor_getVLMCLSID(root.get())));
        return 0;
    }
    SkvHandle* background = nullptr;
    if (background_create(&background) == 0 && background) {
        background_setColor(background, kSky);
        world_setBackground(g_world.get(), background);
        velmorhandle_Release(background);
    }
    AddSun(g_world.get());
    world_getActiveCamera(g_world.get(), &g_camera);
    float params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t type = KV_PROJECTION_GENERIC;
    g_designAspect = 0.0f;
    if (g_camera && camera_getProjectionParams(g_camera, 4, params, &type) == 0 && type == KV_PROJECTION_PERSPECTIVE)
        g_designAspect = params[1];
    g_lookAside = kCameraLookAside;
    PlaceCamera();
    KavLog_Print(KAVLOG_ERROR, "world: scene 0x%X loaded, camera %s", kSceneResource, g_camera ? "found" : "missing");
    return 1;
}

void DemoWorld::Update(int elapsedMs) {
    if (g_world.isNull() || elapsedMs <= 0) return;
    g_timeMs = (g_timeMs + elapsedMs) % (kTurnMs * 1000);
    int32_t validity = 0;
    object3d_animate(g_world.get(), g_timeMs, &validity);
    PlaceCamera();
}

void DemoWorld::Render(ICRenderSurface* target) {
    if (g_world.isNull() || !target) return;
    CVelmor* velmor = CVelmor::GetInstance();
    CVelmorGraphics3D* graphics3D = velmor ? velmor->GetGraphics3D() : nullptr;
    if (!graphics3D || !graphics3D->GetHandle()) return;
    graphics3D->BindTarget(target, nullptr, 1, 0);
    FitCameraToViewport(graphics3D->GetHandle());
    const uint32_t answer = graphics3d_renderWorld(graphics3D->GetHandle(), g_world.get());
    graphics3D->ReleaseTarget();
    // Once, so that a run's log tells whether the renderer took the world.
    if (!g_rendered) KavLog_Print(KAVLOG_ERROR, "world: first frame rendered, answer %d", static_cast<int>(answer));
    g_rendered = true;
}

void DemoWorld::Free() {
    if (g_camera) velmorhandle_Release(g_camera);
    g_camera = nullptr;
    g_world = World();
    g_timeMs = 0;
    g_rendered = false;
    g_designAspect = 0.0f;
    g_lookAside = 0.0f;
}

World DemoWorld::GetWorld() { return g_world; }
