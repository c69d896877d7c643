#pragma once
// The weather's surroundings for one test: the application over a pack, the
// engine with its game context, a hunt scene current (or none) whose particle
// system is the scene's, and an empty group for the particles to hang in. The
// hunt scene itself is a stand-in: the particles only ask whether one is current
// and which particle system it has.
#include "game/data/HKHelper.h"
#include "game/hunt/ParticleSystem.h"

#include "engine3d/scene/CkvGroup.h"
#include "platform/resource/CRandGen.h"
#include "support/AppEnvironment.h"
#include "support/OpenPack.h"

#include <memory>
#include <string>

class WeatherScene {
public:
    static constexpr uint32_t kSeed = 37;

    WeatherScene(const std::string& packPath, bool huntCurrent) : m_env(480, 320), m_pack(packPath) {
        if (!m_pack.ok()) {
            m_error = m_pack.error();
            return;
        }
        m_velmor = CVelmor::GetInstance();
        if (!m_velmor || !HKHelper::GetInstance()) {
            m_error = "no engine";
            return;
        }
        // The same draws on every run.
        if (CRandGen* rand = CRandGen::GetInstance()) rand->Seed(kSeed);
        HKHelper::GetInstance()->initGame(huntCurrent ? StandInHunt() : nullptr, nullptr);
        m_system.reset(new ParticleSystem());
        sm_current = m_system.get();
        ParticleSystem::SetHuntParticleSystemFn(&Current);
        SkvHandle* group = nullptr;
        if (group_create(&group) != 0 || !group) {
            m_error = "no group";
            return;
        }
        m_group = Group(QueryInterface(group));
    }
    ~WeatherScene() {
        m_system.reset();
        ParticleSystem::SetHuntParticleSystemFn(nullptr);
        sm_current = nullptr;
        m_group = Group();
        delete m_velmor;
    }
    WeatherScene(const WeatherScene&) = delete;
    WeatherScene& operator=(const WeatherScene&) = delete;

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    ParticleSystem& system() { return *m_system; }
    const Group& group() const { return m_group; }
    int ChildCount() const {
        int32_t count = -1;
        group_getChildCount(m_group.get(), &count);
        return count;
    }

private:
    static CVelmorGame* StandInHunt() {
        static char hunt;
        return reinterpret_cast<CVelmorGame*>(&hunt);
    }
    static ParticleSystem* Current(CVelmorGame*) { return sm_current; }

    AppEnvironment m_env;
    OpenPack m_pack;
    CVelmor* m_velmor = nullptr;
    std::unique_ptr<ParticleSystem> m_system;
    Group m_group;
    std::string m_error;

    static inline ParticleSystem* sm_current = nullptr;
};
