#pragma once
// What the hunt's parts stand on in a test: links that answer as the test sets
// them and keep the shots and the steady button's place; engine objects made
// through the engine's C interface and released when the test ends; and a hunting
// ground of a z-up world with a camera spot whose camera looks along +y.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvCompositingMode.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/geometry/CkvMesh.h"
#include "engine3d/geometry/CkvTriangleStripArray.h"
#include "engine3d/geometry/CkvVertexArray.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/host/CVelmor.h"
#include "engine3d/runtime/CkvSystem.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvObject3D.h"
#include "engine3d/scene/CkvTransform.h"
#include "engine3d/scene/CkvTransformable.h"
#include "game/animation/Animation.h"
#include "game/hunt/HuntLinks.h"

class TestLinks : public HuntLinks {
public:
    TestLinks() { HuntLinks::Set(this); }
    ~TestLinks() override { HuntLinks::Set(nullptr); }

    HKCamera* GetCamera() override { return camera; }
    void Shot(int x, int y) override { shots.emplace_back(x, y); }
    AnimationImpl* GetLocationAnimation(const char* name) override {
        return locationClip && std::string(name) == locationClip->getName() ? locationClip : nullptr;
    }
    bool IsSteadyActive() override { return steady; }
    void SetSteadyButtonPosition(int x, int y) override { steadyButton = {x, y}; }
    int GetWeaponType() override { return weaponType; }
    float GetWanderAmount() override { return wanderAmount; }
    int GetWanderTimeX() override { return wanderTimeX; }
    int GetWanderTimeY() override { return wanderTimeY; }
    bool IsWeaponReady() override { return ready; }
    bool IsWeaponReloading() override { return reloading; }
    float GetSkillLevelCoef(int skill) override { return skills[skill]; }
    bool IsEquipmentUnlocked(int equipment) override { return equipment == EQUIP_TRIPOD && tripod; }
    int GetSteadyReduceWanderCoef() override { return steadyCoef; }
    int GetTripodReduceWanderCoef() override { return tripodCoef; }

    HKCamera* camera = nullptr;
    AnimationImpl* locationClip = nullptr;
    std::vector<std::pair<int, int>> shots;
    std::pair<int, int> steadyButton{-1, -1};
    bool steady = false;
    int weaponType = 0;
    float wanderAmount = 0.0f;
    int wanderTimeX = 0;
    int wanderTimeY = 0;
    bool ready = true;
    bool reloading = false;
    float skills[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool tripod = false;
    int steadyCoef = 0;
    int tripodCoef = 0;
};

// Public class ids.
enum : int32_t {
    kAppearance = 3,
    kBackground = 4,
    kCameraClass = 5,
    kGroupClass = 9,
    kImage2D = 10,
    kMeshClass = 16,
    kPolygonMode = 20,
    kStrips = 28,
    kVertexArray = 29,
    kVertexBuffer = 30,
    kWorldClass = 31,
    kTransformClass = 26,
};
enum : int32_t { kCullNone = 162 };

// Engine objects of one test, each held until Release (the engine must still run).
class EngineObjects {
public:
    ~EngineObjects() { Release(); }
    void Release() {
        for (SkvHandle* h : m_handles) velmorhandle_Release(h);
        m_handles.clear();
    }
    // A new object of the public class; a named one has the user id of its name.
    SkvHandle* New(int32_t publicId, const std::string& name = "") {
        SkvHandle* h = nullptr;
        EXPECT_EQ(velmor_createObject(publicId, &h), 0u) << publicId;
        if (!h) return nullptr;
        if (!name.empty()) object3d_setUserID(h, CVelmor::GenerateUserID(name.c_str()));
        m_handles.push_back(h);
        return h;
    }
    SkvHandle* Child(SkvHandle* parent, int32_t publicId, const std::string& name = "") {
        SkvHandle* h = New(publicId, name);
        EXPECT_EQ(group_addChild(parent, h), 0u);
        return h;
    }
    // A square of side 2 x half about its origin in its x-z plane (facing -y, so
    // that a camera looking along +y sees it), stored as integers scaled by scale,
    // in one colour.
    SkvHandle* Square(SkvHandle* parent, const std::string& name, int16_t half, float scale, uint32_t argb,
                      float x, float y, float z) {
        SkvHandle* positions = New(kVertexArray);
        const int16_t n = static_cast<int16_t>(-half);
        const int16_t p[12] = {n, 0, n, half, 0, n, n, 0, half, half, 0, half};
        EXPECT_EQ(vertexarray_initialize(positions, 4, 3, 2), 0u);
        EXPECT_EQ(vertexarray_set16(positions, 0, 4, 12, p), 0u);
        SkvHandle* buffer = New(kVertexBuffer);
        const float bias[3] = {0, 0, 0};
        EXPECT_EQ(vertexbuffer_setPositions(buffer, positions, scale, 3, bias), 0u);
        vertexbuffer_setDefaultColor(buffer, argb);
        SkvHandle* strip = New(kStrips);
        int32_t length = 4;
        EXPECT_EQ(trianglestriparray_initializeImplicit(strip, 0, 1, &length), 0u);
        SkvHandle* mesh = New(kMeshClass, name);
        // Both faces drawn: what is seen does not hang on the winding.
        SkvHandle* appearance = New(kAppearance);
        SkvHandle* polygons = New(kPolygonMode);
        EXPECT_EQ(polygonmode_setCulling(polygons, kCullNone), 0u);
        EXPECT_EQ(appearance_setPolygonMode(appearance, polygons), 0u);
        EXPECT_EQ(mesh_initializeSingleSubmesh(mesh, buffer, strip, appearance), 0u);
        const float t[3] = {x, y, z};
        transformable_setTranslation(mesh, t);
        if (parent) {
            EXPECT_EQ(group_addChild(parent, mesh), 0u);
        }
        return mesh;
    }
    static void SetUserParameter(SkvHandle* object, const char* name, const std::string& value) {
        EXPECT_EQ(object3d_setUserParameter(object, CVelmor::GenerateUserID(name), static_cast<int32_t>(value.size()),
                                            reinterpret_cast<const uint8_t*>(value.data())),
                  0u);
    }
    static void Translate(SkvHandle* node, float x, float y, float z) {
        const float t[3] = {x, y, z};
        transformable_setTranslation(node, t);
    }
    static void Orient(SkvHandle* node, float angle, float ax, float ay, float az) {
        const float a[4] = {angle, ax, ay, az};
        transformable_setOrientation(node, a);
    }
    template <class T> static T As(SkvHandle* h) {
        QueryInterface held;
        held = h;
        return T(held);
    }

private:
    std::vector<SkvHandle*> m_handles;
};

// A world (z up) holding a camera spot group ("Spot", at the origin) whose camera
// ("Eye", perspective 45 degrees over a 480 x 320 screen) looks along +y with +z
// up: its orientation turns the camera's -z onto +y.
struct HuntingGround {
    explicit HuntingGround(EngineObjects& objects) {
        world = objects.New(kWorldClass, "World");
        spot = objects.Child(world, kGroupClass, "Spot");
        camera = objects.Child(spot, kCameraClass, "Eye");
        EXPECT_EQ(camera_setPerspective(camera, 45.0f, 1.5f, 0.5f, 200.0f), 0u);
        EngineObjects::Orient(camera, 90.0f, 1.0f, 0.0f, 0.0f);
        EXPECT_EQ(world_setActiveCamera(world, camera), 0u);
    }
    Camera CameraNode() const { return EngineObjects::As<Camera>(camera); }
    World WorldNode() const { return EngineObjects::As<World>(world); }

    // The world direction the camera looks in.
    std::vector<float> Forward() const {
        SkvHandle* t = nullptr;
        velmor_createObject(kTransformClass, &t);
        uint8_t ok = 0;
        node_getTransformTo(camera, world, t, &ok);
        float v[4] = {0, 0, -1, 0};
        transform_transformPoints(t, 4, v);
        velmorhandle_Release(t);
        return {v[0], v[1], v[2]};
    }

    SkvHandle* world = nullptr;
    SkvHandle* spot = nullptr;
    SkvHandle* camera = nullptr;
};

inline float Degrees(float radians) { return radians * 57.29578f; }
