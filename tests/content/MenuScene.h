#pragma once
// The main menu's 3D scene as the menu takes it from the game's pack, for one
// test: the scene file's root queried as a World, the animation set and an
// animatable object over the World from the channel binding.
#include "engine3d/host/CVelmor.h"
#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/data/HKHelper.h"
#include "game/hunt/HKWorld.h"
#include "support/AppEnvironment.h"
#include "support/DemoPack.h"

#include <memory>
#include <string>

class MenuScene {
public:
    static constexpr uint32_t kScene = 0x03000300;
    static constexpr uint32_t kAnimations = 0x0300052D;
    static constexpr uint32_t kBinding = 0x0300026A;

    MenuScene() : m_env(480, 320) {
        if (!m_pack.ok()) {
            m_error = m_pack.error();
            return;
        }
        CVelmor* velmor = CVelmor::GetInstance();
        if (!velmor) {
            m_error = "no engine";
            return;
        }
        // The loader's root with its one reference, which the World adds to.
        const QueryInterface root(velmor->LoadM3GResource(kScene));
        m_world = World(root);
        if (m_world.isNull()) {
            m_error = root.isNull() ? "the scene does not load" : "the scene's root is no World";
            return;
        }
        if (!HKHelper::LoadAnims(m_clips, kAnimations)) {
            m_error = "no animation set";
            return;
        }
        AnimatableVelmorObject* object = nullptr;
        HKHelper::CreateAnimatableObject(m_world, &object, kBinding);
        m_object.reset(object);
        if (!m_object) m_error = "no binding";
    }
    ~MenuScene() {
        m_object.reset();
        SAFE_DELETE_VECTOR(m_clips);
        m_world = World();
        delete CVelmor::GetInstance();
    }
    MenuScene(const MenuScene&) = delete;
    MenuScene& operator=(const MenuScene&) = delete;

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    const World& world() const { return m_world; }
    const Vector<AnimationImpl*>& clips() const { return m_clips; }
    AnimationImpl* clip(const char* name) const { return AnimationImpl::getAnimationByName(name, m_clips); }
    AnimatableVelmorObject& object() { return *m_object; }

private:
    AppEnvironment m_env;
    DemoPack m_pack;
    World m_world;
    Vector<AnimationImpl*> m_clips;
    std::unique_ptr<AnimatableVelmorObject> m_object;
    std::string m_error;
};
