#pragma once
// The bonus round of the built pack, set up as the hunt scene sets it up: the
// world of a location's round, its pet's template moved by (0, 0, -100) and copied
// into a group of its own for every pet, each copy bound by the round's binding,
// and the round's clips to play on them through the game's animation layer.
#include "engine3d/host/CVelmor.h"
#include "engine3d/runtime/CkvSystem.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvObject3D.h"
#include "engine3d/scene/CkvTransformable.h"
#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/animation/AnimationInstance.h"
#include "game/data/GamePlayManager.h"
#include "platform/resource/CBinary.h"
#include "platform/resource/CResource.h"
#include "platform/resource/JDataInputStream.h"
#include "support/DemoPack.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace bonus {

// A round by the game-play manager's tables: Mexico's, then areas 0 to 2 elsewhere.
struct Entry {
    const char* name;
    int location, area;
    const char* kind;  // the pet model's prefix
    int count;         // the pets of the round
};

const Entry kEntries[] = {
    {"Mexico", GamePlayTypes::LOCATION_MEXICO, 0, "prairie_dog", 10},
    {"Area0", GamePlayTypes::LOCATION_AMERICAN_MIDWEST, 0, "rabbit", 9},
    {"Area1", GamePlayTypes::LOCATION_AMERICAN_MIDWEST, 1, "prairie_dog", 10},
    {"Area2", GamePlayTypes::LOCATION_AMERICAN_MIDWEST, 2, "squirrel", 8},
};

inline void PrintTo(const Entry& e, std::ostream* os) { *os << e.name; }

// Kind 0 the world, 1 its animations, 2 their binding.
inline uint32_t ResourceOf(const Entry& e, int kind) {
    return static_cast<uint32_t>(e.location == GamePlayTypes::LOCATION_MEXICO
                                     ? GamePlayManager::BONUS_ROUND_MEXICO_RES_ID[kind]
                                     : GamePlayManager::BONUS_ROUND_AREA_RES_ID[e.area][kind]);
}

inline std::string DummyOf(const Entry& e) { return std::string("dummy_") + e.kind + "_groundTransform"; }

// The pop-up clip of pet i (its record's id): "dog_0" and the id for a prairie
// dog, "rabbit_0" and "squirrel_0" and the id plus one for the others.
inline std::string PopUpOf(const Entry& e, int i) {
    char name[32];
    if (std::string(e.kind) == "prairie_dog")
        std::snprintf(name, sizeof name, "dog_0%d", i);
    else
        std::snprintf(name, sizeof name, "%s_0%d", e.kind, i + 1);
    return name;
}

inline int32_t IdOf(const std::string& name) { return CVelmor::GenerateUserID(name.c_str()); }

inline std::vector<char> Bytes(uint32_t id) {
    std::vector<char> out;
    CResource* resource = nullptr;
    if (!DemoPack::Manager()->CreateResource(id, &resource) || !resource) return out;
    if (resource->GetClassId() == CResourceBinary::kClassId) {
        const CBinary* b = static_cast<const CBinary*>(resource->GetData());
        out.assign(reinterpret_cast<const char*>(b->GetData()),
                   reinterpret_cast<const char*>(b->GetData()) + b->GetSize());
    }
    DemoPack::Manager()->ReleaseResource(id);
    return out;
}

// The clips of a stream, freed with the object.
struct Clips {
    Vector<AnimationImpl*> v;
    ~Clips() { SAFE_DELETE_VECTOR(v); }
    AnimationImpl* operator()(const std::string& name) const {
        return AnimationImpl::getAnimationByName(name.c_str(), v);
    }
    bool Load(uint32_t id) {
        std::vector<char> bytes = Bytes(id);
        JDataInputStream in(bytes.data(), static_cast<int>(bytes.size()), JDataInputStream::kCurrentVersion);
        return !bytes.empty() && AnimationImpl::load(&in, v);
    }
};

inline std::unique_ptr<AnimatableVelmorObject> Bind(const Group& group, uint32_t id) {
    std::vector<char> bytes = Bytes(id);
    JDataInputStream in(bytes.data(), static_cast<int>(bytes.size()), JDataInputStream::kCurrentVersion);
    return std::make_unique<AnimatableVelmorObject>(group, &in);
}

class Round {
public:
    explicit Round(const Entry& e) : m_entry(e) {}
    ~Round() {
        for (AnimationInstance* instance : m_playing) {
            instance->stop();
            delete instance;
        }
    }
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;

    // The world loaded and its pets made; false (with why) when a step fails.
    bool Build(std::string& why) {
        m_world = World(QueryInterface(CVelmor::GetInstance()->LoadM3GResource(ResourceOf(m_entry, 0))));
        if (m_world.isNull()) return why = "the world does not load", false;
        if (!m_clips.Load(ResourceOf(m_entry, 1))) return why = "the animations do not load", false;
        m_dummy = Node(m_world.find(IdOf(DummyOf(m_entry))));
        if (m_dummy.isNull()) return why = "no " + DummyOf(m_entry), false;
        const float away[3] = {0.0f, 0.0f, -100.0f};
        transformable_translate(m_dummy.get(), away);
        for (int i = 0; i < m_entry.count; ++i) {
            SkvHandle* made = nullptr;
            if (velmor_createObject(kClassGroup, &made) != 0 || !made) return why = "no group", false;
            const Group group{QueryInterface(made)};
            const Object3D copy = m_dummy.duplicate();
            if (copy.isNull() || group_addChild(group.get(), copy.get()) != 0 ||
                group_addChild(m_world.get(), group.get()) != 0)
                return why = "the template does not copy", false;
            m_pets.push_back(group);
            m_skins.push_back(Bind(group, ResourceOf(m_entry, 2)));
        }
        node_setRenderingEnable(m_dummy.get(), 0);
        return true;
    }

    // Pet i in its pop-up clip at ms into it, its nodes set.
    bool PopUp(int i, float ms) {
        AnimationImpl* clip = m_clips(PopUpOf(m_entry, i));
        if (!clip) return false;
        return Play(i, clip, ms);
    }
    bool Play(int i, AnimationImpl* clip, float ms) {
        AnimationInstance* instance = m_skins[i]->play(clip, 1.0f, false);
        if (!instance) return false;
        m_playing.push_back(instance);
        instance->setTime(ms);
        m_skins[i]->animate();
        return true;
    }
    void ShowPets(bool on) {
        for (const Group& pet : m_pets) node_setRenderingEnable(pet.get(), on ? 1 : 0);
    }

    const World& world() const { return m_world; }
    const Node& dummy() const { return m_dummy; }
    const Group& pet(int i) const { return m_pets[i]; }
    AnimatableVelmorObject& skin(int i) { return *m_skins[i]; }
    const Clips& clips() const { return m_clips; }
    Node Find(int i, const std::string& name) const { return Node(m_pets[i].find(IdOf(name))); }

private:
    static constexpr int32_t kClassGroup = 9;
    Entry m_entry;
    World m_world;
    Node m_dummy;
    Clips m_clips;
    std::vector<Group> m_pets;
    std::vector<std::unique_ptr<AnimatableVelmorObject>> m_skins;
    std::vector<AnimationInstance*> m_playing;
};

// Where a node's origin is in the world.
inline bool WorldPoint(const Node& node, const World& world, float out[3]) {
    Transform t = Transform::Create();
    if (t.isNull() || !node.getTransformTo(world, t)) return false;
    float p[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    t.transformPoints(4, p);
    for (int c = 0; c < 3; ++c) out[c] = p[c] / p[3];
    return true;
}

}  // namespace bonus
