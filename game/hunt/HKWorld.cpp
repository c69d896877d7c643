#include "game/hunt/HKWorld.h"

#include "engine3d/scene/CkvNode.h"
#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/data/HKHelper.h"
#include "game/hunt/HKCamera.h"
#include "game/hunt/HuntLinks.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CBinary.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"
#include "platform/resource/JDataInputStream.h"

#include <new>

namespace {

const char kCullParameter[] = "cull";
const char kWorldClip[] = "world";
const char kIntroClip[] = "camera_intro";
const float kCullScale = 1.0f;

void CollectCulled(const Object3D& child, Vector<Object3D>& list) {
    int cull = -1;
    HKHelper::getUserParameter(child, kCullParameter, &cull);
    if (cull > 0) list.addElement(child);
}

// The bytes of a data resource, held until the reader is done with them.
class DataResource {
public:
    explicit DataResource(int id) : m_id(static_cast<unsigned>(id)) {
        m_manager = CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr;
        CResource* resource = nullptr;
        if (!m_manager || !m_manager->CreateResource(m_id, &resource) || !resource) {
            m_manager = nullptr;
            return;
        }
        if (resource->GetClassId() == CResourceBinary::kClassId) m_bytes = static_cast<CBinary*>(resource->GetData());
    }
    ~DataResource() {
        if (m_manager) m_manager->ReleaseResource(m_id);
    }
    DataResource(const DataResource&) = delete;
    DataResource& operator=(const DataResource&) = delete;

    CBinary* bytes() const { return m_bytes && m_bytes->GetData() ? m_bytes : nullptr; }

private:
    unsigned m_id;
    CResourceManager* m_manager = nullptr;
    CBinary* m_bytes = nullptr;
};

}  // namespace

bool HKWorld::LoadAnims(Vector<AnimationImpl*>& out, int resourceId) {
    const DataResource resource(resourceId);
    if (!resource.bytes()) return false;
    JDataInputStream in(resource.bytes());
    AnimationImpl::load(&in, out);
    return true;
}

AnimatableVelmorObject* HKWorld::CreateAnimatableObject(const Group& group, int bindingId) {
    if (group.isNull()) return nullptr;
    const DataResource resource(bindingId);
    if (!resource.bytes()) return nullptr;
    JDataInputStream in(resource.bytes());
    return new (std::nothrow) AnimatableVelmorObject(group, &in);
}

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
        CullSphere* sphere = new (std::nothrow) CullSphere(group, kCullScale);
        if (sphere) m_cullSpheres.addElement(sphere);
    }

    m_worldObject = CreateAnimatableObject(m_world, bindingId);
    Animation* clip = HuntLinks::Get()->GetLocationAnimation(kWorldClip);
    if (m_worldObject && clip) {
        // Not looped by the instance: the listener loops it in either direction.
        m_worldAnimation = m_worldObject->play(clip, 1.0f, false);
        if (m_worldAnimation) m_worldAnimation->setListener(this);
    }
    m_introObject = CreateAnimatableObject(m_world, kIntroBindingId);
    LoadAnims(m_introSet, kIntroAnimationsId);
}

HKWorld::~HKWorld() {
    StopAndDelete(m_introAnimation);
    StopAndDelete(m_worldAnimation);
    delete m_introObject;
    delete m_worldObject;
    SAFE_DELETE_VECTOR(m_cullSpheres);
    SAFE_DELETE_VECTOR(m_introSet);
}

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
    if (m_introFinished) {
        m_introFinished = false;
        StopAndDelete(m_introAnimation);
        if (camera) camera->ReInit();
    }
    FrustumCulling* culling = camera ? camera->GetFrustumCulling() : nullptr;
    if (!culling) return;
    for (int i = 0; i < m_cullSpheres.size(); ++i) {
        const CullSphere& sphere = *m_cullSpheres.elementAt(i);
        node_setRenderingEnable(sphere.group.get(), culling->CheckVisibility(sphere) ? 1 : 0);
    }
}
