#pragma once
// The hunt's animals in the stand-in's world until the hunt exists: each species
// in turn stands where the demo's walking figure stood and plays a few of its
// clips through the game's own animation layer (an animatable object bound by the
// species' binding, its clips cross-faded by an animation transition), and its
// name is drawn as a caption below the corner where the figure shows.
#include <cstdint>

#include "engine3d/host/CVelmor.h"
#include "platform/io/Vector.h"

class AnimatableVelmorObject;
class AnimationImpl;
class AnimationTransition;
class ICGraphics2d;

class CStandInAnimals {
public:
    // One species as the hunt finds it in the pack: its model and the ground dummy
    // that holds the figure, its clips and their binding, its name, and the clips
    // of its turn that differ between species.
    struct Species {
        uint32_t model;
        const char* ground;
        uint32_t clips;
        uint32_t binding;
        int name;  // text id
        const char* run;
        const char* death;
    };
    static constexpr int kSpeciesCount = 8;
    static const Species kSpecies[kSpeciesCount];
    // The buck's antler sets, and the one it wears here (the largest).
    static constexpr uint32_t kAntlers = 0x0300046Bu;
    static constexpr const char* kAntlerHolder = "Player01 Dummy_antlersTransform";
    static constexpr const char* kWornAntlers = "Dummy_antlers3Transform";
    // The demo world's node whose place the animals take (it is hidden meanwhile).
    static constexpr const char* kFigure = "Figure";
    // How long each species is shown, and when in its turn each clip starts.
    static constexpr int kTurnMs = 4000;
    static constexpr int kFearAtMs = 1400;
    static constexpr int kRunAtMs = 2100;
    static constexpr int kDeathAtMs = 2900;
    // The cross-fade between two clips, in ms.
    static constexpr int kBlendMs = 200;

    CStandInAnimals() {}
    ~CStandInAnimals();
    CStandInAnimals(const CStandInAnimals&) = delete;
    CStandInAnimals& operator=(const CStandInAnimals&) = delete;

    // Takes the figure's place in the world, loads every species from the pack
    // (all at once, so that what the stand-in holds stays the same while they take
    // turns) and shows the first that loaded; 1 when one is shown.
    int Start(const World& world);
    // Plays the current species' clips on; at the end of its turn the next one
    // comes.
    void Update(int elapsedMs);
    // The current species' name at the right end of the test screen's bottom
    // band, over the frame; inside the 2D renderer's frame.
    void Render(ICGraphics2d& g, int logicalWidth, int logicalHeight) const;
    // Lets go of the figures and gives the world its own figure back.
    void Free();

    // The species shown (an index of kSpecies), -1 when none.
    int GetCurrent() const { return m_current; }
    // How far the current turn has come, in ms.
    int GetTurnTime() const { return m_turnMs; }
    AnimationTransition* GetTransition() const { return m_transition; }
    // The shown species' ground dummy, on the stage (empty when none).
    Group GetFigure() const { return m_current >= 0 ? m_loaded[m_current].figure : Group(); }

private:
    // One species as loaded: its figure (the ground dummy, off its model) and the
    // animatable object over it with its clips; no figure when it did not load.
    struct Loaded {
        Group figure;
        AnimatableVelmorObject* object = nullptr;
        Vector<AnimationImpl*> clips;
    };

    bool Load(int index);
    // Puts the loaded species on the stage with a new transition; false when it
    // did not load.
    bool Show(int index);
    // Takes the shown species off the stage.
    void Clear();
    void Play(const char* clip, bool looped, int blendMs);
    void WearAntlers(const Group& figure);

    World m_world;
    Group m_stage;      // where the figures stand, in the demo figure's place
    Group m_hidden;     // the demo figure, hidden while the animals show
    Group m_antlers;    // the antler model
    Loaded m_loaded[kSpeciesCount];
    AnimationTransition* m_transition = nullptr;
    int m_current = -1;
    int m_turnMs = 0;
};
