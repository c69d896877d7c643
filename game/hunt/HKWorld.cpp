/*
 * Runs the landscape's animation, the camera intro and the per-frame culling of landscape groups.
 * The constructor gathers the groups and starts the world clip, while the intro waits for
 * StartCameraIntro. Each update advances both animated objects, then handles a finished intro,
 * then culls with the camera's frustum. The listener only rewinds the world clip or raises
 * m_introFinished; update does the deleting.
 */
#include "game/hunt/HKWorld.h"

#include "engine3d/scene/CkvNode.h"
#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/data/HKHelper.h"
#include "game/hunt/HKCamera.h"
#include "game/hunt/HuntLinks.h"

#include <new>

namespace {

const char kCullParameter[] = "cull";
const char kWorldClip[] = "world";
const char kIntroClip[] = "camera_intro";
const float kCullScale = 1.0f;

void CollectCulled(const Object3D& child, Vector<Object3D>& list) {
    // Starting from -1 leaves out a node for which no value is written.
    int cull = -1;
    HKHelper::getUserParameter(child, kCullParameter, &cull);
    if (cull > 0) list.addElement(child);
}

}  // namespace

HKWorld::HKWorld(const World& world, int bindingId)
    : m_world(world),
      m_worldObject(nullptr),
      m_introObject(nullptr),
      m_worldAnimation(nullptr),
      m_introAnimation(nullptr),
      m_introFinished(false) {
    Vector<Object3D> culled;
    HKHelper::enumSceneTree(m_world, culled, CollectCulled);
    for (int i = 0; i < culled.size(); ++i) {
        const Group group(culled.elementAt(i));
        if (group.isNull()) continue;
        // A group whose sphere can't be allocated is skipped, so update never switches its
        // rendering.
        CullSphere* sphere = new (std::nothrow) CullSphere(group, kCullScale);
        if (sphere) m_cullSpheres.addElement(sphere);
    }

    HKHelper::CreateAnimatableObject(m_world, &m_worldObject, bindingId);
    Animation* clip = HuntLinks::Get()->GetLocationAnimation(kWorldClip);
    if (m_worldObject && clip) {
        // Not looped by the instance: the listener loops it in either direction.
        m_worldAnimation = m_worldObject->play(clip, 1.0f, false);
        if (m_worldAnimation) m_worldAnimation->setListener(this);
    }
    HKHelper::createAnimObjAndLoadAnims(m_world, &m_introObject, m_introSet, kIntroBindingId, kIntroAnimationsId);
}

// The instances go before the objects that played them, and the intro's clips go last because its
// instance refers to one of them. The world's clip came from HuntLinks and is not deleted here.
HKWorld::~HKWorld() {
    StopAndDelete(m_introAnimation);
    StopAndDelete(m_worldAnimation);
    delete m_introObject;
    delete m_worldObject;
    SAFE_DELETE_VECTOR(m_cullSpheres);
    SAFE_DELETE_VECTOR(m_introSet);
}

// Takes the pointer by reference and clears it, so a second call does nothing and StartCameraIntro
// may play the intro again.
void HKWorld::StopAndDelete(AnimationInstance*& instance) {
    if (!instance) return;
    instance->stop();
    delete instance;
    instance = nullptr;
}

void HKWorld::StartCameraIntro() {
    if (m_introAnimation || !m_introObject) return;
    AnimationImpl* clip = AnimationImpl::getAnimationByName(kIntroClip, m_introSet);
    if (!clip) return;
    m_introAnimation = m_introObject->play(clip, 1.0f, false);
    if (m_introAnimation) m_introAnimation->setListener(this);
}

void HKWorld::eventListener(const AnimationEvent& event, AnimationInstance* instance) {
    if (!instance) return;
    if (event.index == AnimationEvent::kFinished) {
        // Only a flag is set, because deleting the instance inside its own callback would leave
        // the caller with a dead pointer.
        if (instance == m_introAnimation)
            m_introFinished = true;
        else if (instance->getSpeed() > 0)
            instance->setTime(0.0f);
    } else if (event.index == AnimationEvent::kStarted && instance->getTime() < 0 && instance->getAnimation()) {
        instance->setTime(instance->getAnimation()->getDuration());
    }
}

float HKWorld::GetIntroProgress() const {
    if (!m_introAnimation || !m_introAnimation->getAnimation()) return -1.0f;
    const float duration = m_introAnimation->getAnimation()->getDuration();
    // An intro of no length is over as soon as it starts.
    if (!(duration > 0.0f)) return 1.0f;
    // The instance's time is fixed point with 4096 to the unit, while the duration is a float: a
    // time of 6144 is 1.5, which is 0.5 of a duration of 3.
    return static_cast<float>(m_introAnimation->getTime()) * Fixed::FIXED_TO_FLOAT_COEF / duration;
}

void HKWorld::update(float dt) {
    if (m_worldObject) {
        m_worldObject->advanceTime(dt);
        m_worldObject->animate();
    }
    if (m_introObject) {
        m_introObject->advanceTime(dt);
        m_introObject->animate();
    }
    HKCamera* camera = HuntLinks::Get()->GetCamera();
    // Done before the culling below, so the groups are tested after the camera has been set up
    // again.
    if (m_introFinished) {
        m_introFinished = false;
        StopAndDelete(m_introAnimation);
        if (camera) camera->ReInit();
    }
    FrustumCulling* culling = camera ? camera->GetFrustumCulling() : nullptr;
    // Without a camera or a frustum, the groups keep the rendering state they last had.
    if (!culling) return;
    for (int i = 0; i < m_cullSpheres.size(); ++i) {
        const CullSphere& sphere = *m_cullSpheres.elementAt(i);
        node_setRenderingEnable(sphere.group.get(), culling->CheckVisibility(sphere) ? 1 : 0);
    }
}
