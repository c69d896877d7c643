#pragma once
// Rain and snow in the hunt. A hunt scene owns one particle system; a wet or
// snowy hunt fills a box of space with falling particles, each a copy of a small
// template node of the weather skins, hung into the scene graph so that the
// engine draws the weather with the world. The system only moves, scales and
// turns those nodes, and puts each back at the top of its box once it has fallen
// through. Positions, speeds and sizes are floats in the frame of the group the
// particles hang in (z up); times are in milliseconds.
#include "engine3d/host/CVelmor.h"
#include "game/math/MathLibGeometry.h"
#include "platform/io/Vector.h"

#include <cstdint>

class CVelmorGame;

// One particle: dead (out of play) from construction until its first Init.
class ParticleBase {
public:
    ParticleBase() : m_dead(1) {}
    virtual ~ParticleBase() {}
    ParticleBase(const ParticleBase&) = delete;
    ParticleBase& operator=(const ParticleBase&) = delete;

    // Into play inside the box, hung into the group.
    void Init(const MathLib::vec3ML& min, const MathLib::vec3ML& max, const Group& group, bool randomHeight) {
        m_dead = 0;
        InitImpl(min, max, group, randomHeight);
    }
    // Out of play.
    void Kill() {
        m_dead = 1;
        KillImpl();
    }
    void Draw() {
        if (!m_dead) DrawImpl();
    }
    void Update(float dt) {
        if (!m_dead) UpdateImpl(dt);
    }
    bool IsDead() const { return m_dead != 0; }

protected:
    virtual void InitImpl(const MathLib::vec3ML& min, const MathLib::vec3ML& max, const Group& group,
                          bool randomHeight) = 0;
    virtual void KillImpl() = 0;
    virtual void DrawImpl() = 0;
    virtual void UpdateImpl(float dt) = 0;

private:
    uint8_t m_dead;
};

// A particle that falls through its box at a speed drawn from a range, its node
// scaled by how far from the box's vertical axis it starts.
class ParticleFallable : public ParticleBase {
public:
    ParticleFallable();
    ~ParticleFallable() override {}

    // The range each component of the velocity is drawn from (z taken downwards).
    void SetSpeeds(const MathLib::vec3ML& min, const MathLib::vec3ML& max);

    const MathLib::vec3ML& GetPosition() const { return m_position; }
    const MathLib::vec3ML& GetVelocity() const { return m_velocity; }
    // Empty when the particle could not make its copy of the template.
    const Node& GetNode() const { return m_node; }

protected:
    // The spawn: a whole-unit x and y, z anywhere in the box (steps of 0.01) or at
    // its top, a speed from the range, falling.
    void InitImpl(const MathLib::vec3ML& min, const MathLib::vec3ML& max, const Group& group,
                  bool randomHeight) override;
    // The node leaves the group.
    void KillImpl() override;
    // The node is drawn by the engine with the world.
    void DrawImpl() override {}
    // The fall; out of the box's height the particle is killed.
    void UpdateImpl(float dt) override;

    // (base + k x r / R) on the node, r the particle's distance from the box's
    // vertical axis and R that of the box's maximum corner.
    void SetRadialScale(float k, float base);

    MathLib::vec3ML m_position;
    MathLib::vec3ML m_velocity;  // units per second
    MathLib::vec3ML m_min;
    MathLib::vec3ML m_max;
    MathLib::vec3ML m_speedMin;
    MathLib::vec3ML m_speedMax;
    Node m_node;
    Group m_group;
};

// A raindrop: drifts along x, falls fast, turned along its velocity.
class ParticleRain : public ParticleFallable {
public:
    static constexpr const char* kTemplateName = "drop_01Transform";
    ParticleRain();
    ~ParticleRain() override {}

protected:
    void InitImpl(const MathLib::vec3ML& min, const MathLib::vec3ML& max, const Group& group,
                  bool randomHeight) override;

private:
    Node m_skin;  // the particle's own copy of the template
};

// A snowflake: falls slowly, never turned.
class ParticleSnow : public ParticleFallable {
public:
    static constexpr const char* kTemplateName = "snowflakeTransform";
    ParticleSnow();
    ~ParticleSnow() override {}

protected:
    void InitImpl(const MathLib::vec3ML& min, const MathLib::vec3ML& max, const Group& group,
                  bool randomHeight) override;

private:
    Node m_skin;
};

class ParticleSystem {
public:
    // The scene holding the templates of every kind of particle.
    static constexpr uint32_t kSkinsResource = 0x030004B9u;

    enum particle_type_t { PARTICLE_RAIN = 0, PARTICLE_SNOW = 1 };

    // One box of particles and the group their nodes hang in.
    struct ParticlesArea {
        MathLib::vec3ML min;
        MathLib::vec3ML max;
        Vector<ParticleBase*> particles;  // owned
        float timeLimit;                  // ms; negative: none
        float elapsed;                    // ms
        Group group;
    };

    // Loads the skins through the engine wrapper (made when missing).
    ParticleSystem();
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // The skins group (one reference more for the caller); empty when the skins
    // did not load.
    Group GetParticlesSkins() const { return m_skins; }

    // A new area of count particles of the kind (snow for 1, rain for any other)
    // in the box, their nodes hung into the group; it ends after timeLimit ms
    // (never for a negative limit). Particles that cannot take their copy of a
    // template (no current hunt, no skins, no such template) are not made.
    void InitParticles(particle_type_t type, const MathLib::vec3ML& min, const MathLib::vec3ML& max, int count,
                       const Group& group, int timeLimit);
    // One frame of dt ms (at most 100 counted): areas whose time is up end, dead
    // particles spawn again at the top of their box, the others fall.
    void Update(float dt);
    // Every live particle's Draw (the engine draws their nodes with the world).
    void Draw();
    // Every particle killed and deleted, every area gone; the skins stay.
    void Free();

    int GetAreaCount() const { return m_areas.size(); }
    const ParticlesArea* GetArea(int index) const { return m_areas.elementAt(index); }

    // The particle system of the current hunt scene, which the particles take
    // their skins from: null while the game context knows no hunt scene. The
    // hunt scene answers for its own through the function it installs.
    typedef ParticleSystem* (*HuntParticleSystemFn)(CVelmorGame* game);
    static void SetHuntParticleSystemFn(HuntParticleSystemFn fn) { sm_huntParticleSystem = fn; }
    static ParticleSystem* GetHuntParticleSystem();

private:
    static void FreeArea(ParticlesArea* area);

    Group m_skins;
    Vector<ParticlesArea*> m_areas;

    static HuntParticleSystemFn sm_huntParticleSystem;
};
