// The hunt's animals in the stand-in's world (see CStandInAnimals.h).
#include "game/CStandInAnimals.h"

#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvTransformable.h"
#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/animation/AnimationTransition.h"
#include "game/data/HKHelper.h"
#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "platform/android/KavLog.h"
#include "platform/text/CStrWChar.h"
#include "ui/CFontMgr.h"
#include "ui/CUtility.h"

#include <new>

const CStandInAnimals::Species CStandInAnimals::kSpecies[kSpeciesCount] = {
    {0x03000438u, "Dummy_deer_groundTransform", 0x03000363u, 0x03000392u, 0x21FF0531, "run_fast", "death"},
    {0x03000173u, "Dummy_deer_groundTransform", 0x0300050Cu, 0x030001E8u, 0x21FF052C, "run_fast", "death_4"},
    {0x0300022Fu, "Dummy_deer_groundTransform", 0x030004EFu, 0x0300019Bu, 0x21FF02A8, "run_fast", "death_2"},
    {0x030002CBu, "Dummy_bear_groundTransform", 0x0300042Cu, 0x03000248u, 0x21FF04B2, "run", "death"},
    {0x03000107u, "Dummy_bear_groundTransform", 0x03000406u, 0x030004DEu, 0x21FF0289, "run", "death"},
    {0x030003EAu, "Dummy_deer_groundTransform", 0x030002CAu, 0x0300028Fu, 0x21FF01AC, "run_fast", "death_3"},
    {0x030002E6u, "Dummy_antelope_groundTransform", 0x030003F8u, 0x0300036Cu, 0x21FF03E3, "run_fast", "death"},
    {0x03000228u, "Dummy_deer_groundTransform", 0x030002C5u, 0x030002A6u, 0x21FF03F2, "run_fast", "death_2"},
};

namespace {

// Blend times and the transition's steps are ms in 20.12, as the animals give them.
const int kFixedOne = 4096;
// An immediate start: any blend time below 1.
const int kImmediate = -kFixedOne;
// The figures stand broadside to the camera's first view, facing its right.
const float kStageTurn[4] = {90.0f, 0.0f, 1.0f, 0.0f};
// The caption goes at the right end of the band the test screen draws along the
// bottom (its prompt font, margin and padding), clear of the prompt in the band's
// middle: in the larger font where it fits there, else in the smaller one.
const int kPromptFont = 3;
const int kBandMargin = 10;
const int kCaptionFonts[] = {1, 0};
const int kCaptionMargin = 10;
const int kPromptClearNumerator = 69;  // the caption starts at least 69% of the way across
const int kPromptClearDenominator = 100;

int32_t IdOf(const char* name) { return CVelmor::GenerateUserID(name); }

// The parent's children, first to last, taken off it.
void RemoveChildren(SkvHandle* parent) {
    int32_t count = 0;
    group_getChildCount(parent, &count);
    for (; count > 0; --count) {
        SkvHandle* child = nullptr;
        if (group_getChild(parent, 0, &child) != 0 || !child) return;
        const uint32_t answer = group_removeChild(parent, child);
        velmorhandle_Release(child);
        if (answer != 0) return;
    }
}

// A node taken off its parent (when it has one).
void Detach(const Node& node) {
    const Node parent = node.getParent();
    if (!parent.isNull()) group_removeChild(parent.get(), node.get());
}

}  // namespace

CStandInAnimals::~CStandInAnimals() { Free(); }

int CStandInAnimals::Start(const World& world) {
    Free();
    if (world.isNull()) return 0;
    m_world = world;
    SkvHandle* stage = nullptr;
    if (velmor_createObject(9, &stage) != 0 || !stage) return 0;
    m_stage = Group(QueryInterface(stage));
    // In the demo figure's place, which is hidden while the animals show.
    m_hidden = Group(m_world.find(IdOf(kFigure)));
    if (!m_hidden.isNull()) {
        float at[3] = {0.0f, 0.0f, 0.0f};
        m_hidden.getTranslation(at);
        transformable_setTranslation(m_stage.get(), at);
        node_setRenderingEnable(m_hidden.get(), 0);
    }
    transformable_setOrientation(m_stage.get(), kStageTurn);
    if (group_addChild(m_world.get(), m_stage.get()) != 0) {
        Free();
        return 0;
    }
    for (int i = 0; i < kSpeciesCount; ++i) Load(i);
    for (int i = 0; i < kSpeciesCount; ++i)
        if (Show(i)) return 1;
    KavLog_Print(KAVLOG_ERROR, "animals: no species could be shown");
    return 0;
}

bool CStandInAnimals::Load(int index) {
    const Species& s = kSpecies[index];
    Loaded& l = m_loaded[index];
    CVelmor* velmor = CVelmor::GetInstance();
    if (!velmor) return false;
    const QueryInterface root(velmor->LoadM3GResource(s.model));
    const Group figure(Group(root).find(IdOf(s.ground)));
    if (figure.isNull()) {
        KavLog_Print(KAVLOG_ERROR, "animals: model 0x%X has no %s", s.model, s.ground);
        return false;
    }
    if (!HKHelper::createAnimObjAndLoadAnims(figure, &l.object, l.clips, static_cast<int>(s.binding),
                                             static_cast<int>(s.clips))) {
        KavLog_Print(KAVLOG_ERROR, "animals: clips 0x%X or binding 0x%X of model 0x%X did not load", s.clips,
                     s.binding, s.model);
        delete l.object;
        l.object = nullptr;
        SAFE_DELETE_VECTOR(l.clips);
        return false;
    }
    // Off its model, which goes; the figure waits for its turn.
    Detach(figure);
    l.figure = figure;
    // The buck's holder takes its rack once, for every turn.
    if (!Group(figure.find(IdOf(kAntlerHolder))).isNull()) WearAntlers(figure);
    return true;
}

bool CStandInAnimals::Show(int index) {
    Clear();
    Loaded& l = m_loaded[index];
    if (l.figure.isNull() || !l.object) return false;
    m_transition = new (std::nothrow) AnimationTransition(l.object, nullptr);
    if (!m_transition) return false;
    if (group_addChild(m_stage.get(), l.figure.get()) != 0) {
        delete m_transition;
        m_transition = nullptr;
        return false;
    }
    m_current = index;
    m_turnMs = 0;
    Play("idle1", true, 0);
    // Posed before the first frame is drawn.
    l.object->animate();
    return true;
}

// As the game dresses a buck: the holder's own set gives way to a rack of the
// antler model, at the holder's origin.
void CStandInAnimals::WearAntlers(const Group& figure) {
    if (m_antlers.isNull()) {
        CVelmor* velmor = CVelmor::GetInstance();
        if (velmor) m_antlers = Group(QueryInterface(velmor->LoadM3GResource(kAntlers)));
    }
    const Group rack(m_antlers.find(IdOf(kWornAntlers)));
    const Group holder(figure.find(IdOf(kAntlerHolder)));
    if (rack.isNull() || holder.isNull()) return;
    const Group copy(rack.duplicate());
    if (copy.isNull()) return;
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    transformable_setTranslation(copy.get(), origin);
    RemoveChildren(holder.get());
    group_addChild(holder.get(), copy.get());
}

void CStandInAnimals::Play(const char* clip, bool looped, int blendMs) {
    if (!m_transition) return;
    const int blend = blendMs > 0 ? blendMs * kFixedOne : kImmediate;
    m_transition->stopAllAnims(blend);
    if (!m_transition->startAnimation(clip, m_loaded[m_current].clips, 1.0f, looped, blend, 1.0f))
        KavLog_Print(KAVLOG_ERROR, "animals: clip %s of model 0x%X is missing", clip, kSpecies[m_current].model);
}

void CStandInAnimals::Update(int elapsedMs) {
    if (m_current < 0 || elapsedMs <= 0) return;
    const int before = m_turnMs;
    m_turnMs += elapsedMs;
    if (m_turnMs >= kTurnMs) {
        // The next species that loads; the same one again when no other does.
        const int shown = m_current;
        for (int step = 1; step <= kSpeciesCount; ++step)
            if (Show((shown + step) % kSpeciesCount)) break;
        return;
    }
    const Species& s = kSpecies[m_current];
    if (before < kFearAtMs && m_turnMs >= kFearAtMs) Play("fear_front", false, kBlendMs);
    if (before < kRunAtMs && m_turnMs >= kRunAtMs) Play(s.run, true, kBlendMs);
    if (before < kDeathAtMs && m_turnMs >= kDeathAtMs) Play(s.death, false, kBlendMs);
    AnimatableVelmorObject* object = m_loaded[m_current].object;
    if (!m_transition || !object) return;
    m_transition->update(elapsedMs * kFixedOne);
    object->advanceTime(static_cast<float>(elapsedMs));
    object->animate();
}

void CStandInAnimals::Render(ICGraphics2d& g, int width, int height) const {
    if (m_current < 0) return;
    CFontMgr* fonts = CFontMgr::GetInstance();
    if (!fonts) return;
    const CStrWChar name = CUtility::GetString(kSpecies[m_current].name);
    const char* text = name.GetBuffer();
    if (!text || !*text) return;
    const CGraphicFont* font = nullptr;
    int x = 0;
    for (int index : kCaptionFonts) {
        const CGraphicFont* f = fonts->GetFont(index);
        if (!f || !f->HasMetrics()) continue;
        font = f;
        x = width - kCaptionMargin - f->MeasureTextWidth(text, -1, -1, nullptr);
        if (x * kPromptClearDenominator >= width * kPromptClearNumerator) break;
    }
    if (!font) return;
    // Centred in the band's height.
    const CGraphicFont* prompt = fonts->GetFont(kPromptFont);
    const int band = prompt && prompt->HasMetrics() ? prompt->GetFontHeight() : font->GetFontHeight();
    const int y = height - kBandMargin - band + (band - font->GetFontHeight()) / 2;
    g.Enable(ICGraphics2d::ConfigStateBasedOnSrcFormat);
    font->PaintText(text, -1, x, y, -1, -1);
    g.Disable(ICGraphics2d::ConfigStateBasedOnSrcFormat);
}

void CStandInAnimals::Clear() {
    // The transition stops and frees its instances; the object stays with its figure.
    delete m_transition;
    m_transition = nullptr;
    if (m_current >= 0 && !m_loaded[m_current].figure.isNull()) Detach(m_loaded[m_current].figure);
    m_current = -1;
    m_turnMs = 0;
}

void CStandInAnimals::Free() {
    Clear();
    for (Loaded& l : m_loaded) {
        delete l.object;
        l.object = nullptr;
        SAFE_DELETE_VECTOR(l.clips);
        l.figure = Group();
    }
    if (!m_stage.isNull()) Detach(m_stage);
    m_stage = Group();
    if (!m_hidden.isNull()) node_setRenderingEnable(m_hidden.get(), 1);
    m_hidden = Group();
    m_antlers = Group();
    m_world = World();
}
