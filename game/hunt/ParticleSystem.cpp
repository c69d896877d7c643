#include "game/hunt/ParticleSystem.h"

#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvTransformable.h"
#include "game/data/HKHelper.h"
#include "platform/resource/CRandGen.h"

#include <climits>

ParticleSystem::HuntParticleSystemFn ParticleSystem::sm_huntParticleSystem = nullptr;

namespace {

// The frame step the weather takes at most, so that a long frame does not throw
// the particles far out of their box.
const float kMaxStepMs = 100.0f;
// Spawn heights and speeds are drawn in hundredths.
const float kHundredths = 100.0f;

// Per kind: the speed range (z is the fall) and the scale k x r / R + base.
const MathLib::vec3ML kRainSpeedMin(4.0f, 0.0f, 10.0f);
const MathLib::vec3ML kRainSpeedMax(4.0f, 0.0f, 15.0f);
const float kRainScaleK = 4.0f;
const float kRainScaleBase = 1.0f;
const MathLib::vec3ML kSnowSpeedMin(0.0f, 0.0f, 2.0f);
const MathLib::vec3ML kSnowSpeedMax(0.0f, 0.0f, 5.0f);
const float kSnowScaleK = 2.0f;  // (r + r) / R: the doubling is exact
const float kSnowScaleBase = 2.0f;
const float kFallableScaleK = 3.0f;
const float kFallableScaleBase = 3.0f;

// A float to int as a cast gives it, kept to the int range (a cast outside it is
// undefined), and a negative span as none: the draws below take 0..span, and a
// box given with its corners the wrong way round would otherwise wrap the
// generator's range to nothing.
int32_t Span(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 2147483647.0f) return INT_MAX;
    return static_cast<int32_t>(value);
}

// A whole number 0..span.
float DrawWhole(CRandGen* rand, float span) {
    return static_cast<float>(rand->GetRandRange(0u, static_cast<uint32_t>(Span(span))));
}

// A number lo..hi in steps of 0.01.
float DrawHundredths(CRandGen* rand, float lo, float hi) {
    return DrawWhole(rand, (hi - lo) * kHundredths) / kHundredths + lo;
}

// The length of (x, y, 0) by the game's 20.12 square root.
float RadialLength(float x, float y) { return HKHelper::GetVectorLength(vlmVector3D{x, y, 0.0f}); }

// The particle's own copy of its kind's template in the current hunt's skins;
// empty without a current hunt, skins or such a template.
Node CopyTemplate(const char* name) {
    ParticleSystem* system = ParticleSystem::GetHuntParticleSystem();
    if (!system) return Node();
    const Group skins = system->GetParticlesSkins();
    if (skins.isNull()) return Node();
    const Object3D found = skins.find(HKHelper::getVelmorID(name));
    if (found.isNull()) return Node();
    return Node(found.duplicate());
}

}  // namespace

// --- particles ---

ParticleFallable::ParticleFallable() {}

void ParticleFallable::SetSpeeds(const MathLib::vec3ML& min, const MathLib::vec3ML& max) {
    m_speedMin = min;
    m_speedMax = max;
}

void ParticleFallable::InitImpl(const MathLib::vec3ML& min, const MathLib::vec3ML& max, const Group& group,
                                bool randomHeight) {
    m_group = group;
    if (!m_group.isNull() && !m_node.isNull()) group_addChild(m_group.get(), m_node.get());
    CRandGen* rand = CRandGen::GetInstance();
    m_min = min;
    m_max = max;
    if (!rand) return;
    m_position.x = DrawWhole(rand, max.x - min.x) + min.x;
    m_position.y = DrawWhole(rand, max.y - min.y) + min.y;
    m_position.z = randomHeight ? DrawHundredths(rand, min.z, max.z) : max.z;
    m_velocity.x = DrawHundredths(rand, m_speedMin.x, m_speedMax.x);
    m_velocity.y = DrawHundredths(rand, m_speedMin.y, m_speedMax.y);
    m_velocity.z = -DrawHundredths(rand, m_speedMin.z, m_speedMax.z);
    SetRadialScale(kFallableScaleK, kFallableScaleBase);
}

void ParticleFallable::SetRadialScale(float k, float base) {
    if (m_node.isNull()) return;
    const float r = RadialLength(m_position.x, m_position.y);
    const float R = RadialLength(m_max.x, m_max.y);
    // A box whose maximum corner stands on the axis has no radius to scale by.
    const float scale = R > 0.0f ? k * r / R + base : base;
    const float s[3] = {scale, scale, scale};
    transformable_setScale(m_node.get(), s);
}

void ParticleFallable::KillImpl() {
    if (!m_group.isNull() && !m_node.isNull()) group_removeChild(m_group.get(), m_node.get());
}

void ParticleFallable::UpdateImpl(float dt) {
    const float t = dt / 1000.0f;
    m_position.x = m_position.x + t * m_velocity.x;
    m_position.y = m_position.y + t * m_velocity.y;
    m_position.z = m_position.z + t * m_velocity.z;
    // Only the height bounds the fall: a drop that drifts out sideways keeps falling.
    if (m_position.z > m_max.z || m_position.z < m_min.z) Kill();
    if (m_node.isNull()) return;
    const float p[3] = {m_position.x, m_position.y, m_position.z};
    transformable_setTranslation(m_node.get(), p);
}

ParticleRain::ParticleRain() : m_skin(CopyTemplate(kTemplateName)) {
    m_node = m_skin;
    SetSpeeds(kRainSpeedMin, kRainSpeedMax);
}

void ParticleRain::InitImpl(const MathLib::vec3ML& min, const MathLib::vec3ML& max, const Group& group,
                            bool randomHeight) {
    ParticleFallable::InitImpl(min, max, group, randomHeight);
    SetRadialScale(kRainScaleK, kRainScaleBase);
    if (m_skin.isNull()) return;
    HKHelper::AlignToVector(vlmVector3D{m_velocity.x, m_velocity.y, m_velocity.z}, m_skin, m_group, false);
}

ParticleSnow::ParticleSnow() : m_skin(CopyTemplate(kTemplateName)) {
    m_node = m_skin;
    SetSpeeds(kSnowSpeedMin, kSnowSpeedMax);
}

void ParticleSnow::InitImpl(const MathLib::vec3ML& min, const MathLib::vec3ML& max, const Group& group,
                            bool randomHeight) {
    ParticleFallable::InitImpl(min, max, group, randomHeight);
    SetRadialScale(kSnowScaleK, kSnowScaleBase);
}

// --- the system ---

ParticleSystem::ParticleSystem() {
    m_areas.setGrowthStep(4);
    CVelmor* velmor = CVelmor::GetInstance();
    if (!velmor) return;
    const QueryInterface root(velmor->LoadM3GResource(kSkinsResource));
    m_skins = Group(root);
}

ParticleSystem::~ParticleSystem() { Free(); }

ParticleSystem* ParticleSystem::GetHuntParticleSystem() {
    CVelmorGame* game = HKHelper::getCVelmorGame();
    if (!game || !sm_huntParticleSystem) return nullptr;
    return sm_huntParticleSystem(game);
}

void ParticleSystem::InitParticles(particle_type_t type, const MathLib::vec3ML& min, const MathLib::vec3ML& max,
                                   int count, const Group& group, int timeLimit) {
    ParticlesArea* area = new ParticlesArea();
    area->min = min;
    area->max = max;
    area->timeLimit = static_cast<float>(timeLimit);
    area->elapsed = 0.0f;
    area->group = group;
    for (int i = 0; i < count; ++i) {
        ParticleFallable* particle = nullptr;
        if (type == PARTICLE_SNOW)
            particle = new ParticleSnow();
        else
            particle = new ParticleRain();
        // Without a copy of the template no particle of the kind can be made, now
        // or for the rest of the loop: the weather stays empty.
        if (particle->GetNode().isNull()) {
            delete particle;
            break;
        }
        particle->Init(min, max, group, true);
        area->particles.addElement(particle);
        // A particle the vector could not take is not left behind.
        if (area->particles.size() != i + 1) {
            particle->Kill();
            delete particle;
            break;
        }
    }
    m_areas.addElement(area);
    if (m_areas.size() == 0 || m_areas.lastElement() != area) FreeArea(area);
}

void ParticleSystem::Update(float dt) {
    if (dt > kMaxStepMs) dt = kMaxStepMs;
    for (int i = 0; i < m_areas.size();) {
        ParticlesArea* area = m_areas.elementAt(i);
        area->elapsed += dt;
        if (area->timeLimit >= 0.0f && area->elapsed >= area->timeLimit) {
            FreeArea(area);
            m_areas.removeElementAt(i);
            continue;
        }
        for (int k = 0; k < area->particles.size(); ++k) {
            ParticleBase* particle = area->particles.elementAt(k);
            // A particle killed by the last update starts again at the top of the
            // box and does not move in this frame.
            if (particle->IsDead())
                particle->Init(area->min, area->max, area->group, false);
            else
                particle->Update(dt);
        }
        ++i;
    }
}

void ParticleSystem::Draw() {
    for (int i = 0; i < m_areas.size(); ++i) {
        ParticlesArea* area = m_areas.elementAt(i);
        for (int k = 0; k < area->particles.size(); ++k) area->particles.elementAt(k)->Draw();
    }
}

void ParticleSystem::FreeArea(ParticlesArea* area) {
    for (int k = 0; k < area->particles.size(); ++k) {
        ParticleBase* particle = area->particles.elementAt(k);
        particle->Kill();
        delete particle;
    }
    area->particles.removeAllElements();
    delete area;
}

void ParticleSystem::Free() {
    for (int i = 0; i < m_areas.size(); ++i) FreeArea(m_areas.elementAt(i));
    m_areas.removeAllElements();
}
