#pragma once
// The hunt's world: it plays the world's looped animation and the camera intro,
// and switches the culled groups of the landscape on and off each frame by the
// hunt camera's view.
#include "engine3d/host/CVelmor.h"
#include "game/animation/AnimationInstance.h"
#include "game/hunt/FrustumCulling.h"
#include "platform/io/Vector.h"

class AnimatableVelmorObject;
class AnimationImpl;

class HKWorld : public AnimationListener {
public:
    static constexpr int kIntroBindingId = 0x30002F2;
    static constexpr int kIntroAnimationsId = 0x300037C;

    // Collects the groups whose user parameter "cull" is above 0, binds the
    // location's animation with the binding resource and starts the world's clip.
    HKWorld(const World& world, int bindingId);
    ~HKWorld() override;
    HKWorld(const HKWorld&) = delete;
    HKWorld& operator=(const HKWorld&) = delete;

    void eventListener(const AnimationEvent& event, AnimationInstance* instance) override;

    // Plays the intro unless one runs.
    void StartCameraIntro();
    // -1 when no intro runs, else how far it has come (0 to 1).
    float GetIntroProgress() const;
    void update(float dt);

    int GetCullSphereCount() const { return m_cullSpheres.size(); }
    const CullSphere& GetCullSphere(int index) const { return *m_cullSpheres.elementAt(index); }
    AnimationInstance* GetWorldAnimation() const { return m_worldAnimation; }
    AnimationInstance* GetIntroAnimation() const { return m_introAnimation; }

private:
    static void StopAndDelete(AnimationInstance*& instance);

    World m_world;
    AnimatableVelmorObject* m_worldObject;
    AnimatableVelmorObject* m_introObject;
    AnimationInstance* m_worldAnimation;
    AnimationInstance* m_introAnimation;
    bool m_introFinished;
    Vector<CullSphere*> m_cullSpheres;
    Vector<AnimationImpl*> m_introSet;
};
