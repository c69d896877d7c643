// The replay of a stored kill (see CRK_ReplayScreen.h).
#include "game/hunt/CRK_ReplayScreen.h"

#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvTransformable.h"
#include "game/CGameApp.h"
#include "game/animals/AnimalInstance.h"
#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/animation/AnimationTransition.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_ButtonWidget.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "game/frontend/CRK_ImageWidgets.h"
#include "game/frontend/CRK_TableWidget.h"
#include "game/hunt/Weapon.h"
#include "graphics/device/ICGraphics.h"
#include "platform/android/KavLog.h"
#include "platform/core/CApplet.h"
#include "platform/math/Fixed.h"
#include "platform/resource/JDataInputStream.h"
#include "ui/CUtility.h"
#include "ui/UIEvents.h"
#include "ui/widgets/CSpacerWidget.h"
#include "ui/widgets/CTextWidget.h"

#include <cstdio>
#include <new>

namespace {

const int kFixedOne = 4096;

// The models by kind, as the hunt caches them: the doe, then the kinds 0 to 6
// (the buck for kind 0).
const CRK_ReplayScreen::Skin kDoeSkin = {0x03000438, "Dummy_deer_groundTransform"};
const CRK_ReplayScreen::Skin kSkins[] = {
    {0x03000173, "Dummy_deer_groundTransform"},      // deer (buck)
    {0x0300022F, "Dummy_deer_groundTransform"},      // moose
    {0x030002CB, "Dummy_bear_groundTransform"},      // bear
    {0x03000107, "Dummy_bear_groundTransform"},      // black bear
    {0x030003EA, "Dummy_deer_groundTransform"},      // big horn
    {0x030002E6, "Dummy_antelope_groundTransform"},  // antelope
    {0x03000228, "Dummy_deer_groundTransform"},      // turkey
};
const int kSkinCount = static_cast<int>(sizeof kSkins / sizeof kSkins[0]);

// The antler set of each category (1 and 2 share the smallest); none for 0.
const char* const kAntlerSets[AnimalInstance::CATEGORY_COUNT] = {
    nullptr, "Dummy_antlers1Transform", "Dummy_antlers1Transform", "Dummy_antlers2Transform",
    "Dummy_antlers3Transform"};

// Pairs a file of animal clips with the file that binds them to a model; GetAnimalMapFileId
// searches by the first and hands out the second.
struct MapFile {
    int animations;
    int binding;
};
const MapFile kMapFiles[] = {{0x030002C5, 0x030002A6}, {0x030002CA, 0x0300028F}, {0x03000363, 0x03000392},
                             {0x030003F8, 0x0300036C}, {0x03000406, 0x030004DE}, {0x0300042C, 0x03000248},
                             {0x030004EF, 0x0300019B}, {0x0300050C, 0x030001E8}};

int32_t IdOf(const char* name) { return CVelmor::GenerateUserID(name); }

// A node taken off its parent (when it has one).
void Detach(const Node& node) {
    const Node parent = node.getParent();
    if (!parent.isNull()) group_removeChild(parent.get(), node.get());
}

// Child 0 is taken each time, as the rest move down after a removal. The reference that
// group_getChild hands out is released whether or not the removal worked, and a failure ends the
// loop instead of trying the same child again.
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

// A step of ms as the transitions count it (20.12), held to what fits.
int FixedStep(int ms) {
    // The product is formed in 64 bits: 16 ms gives 65536, 524287 ms is the longest step that
    // fits, and anything longer is held at INT32_MAX. A negative step counts as 0.
    const int64_t step = static_cast<int64_t>(ms) * kFixedOne;
    return step > INT32_MAX ? INT32_MAX : (step < 0 ? 0 : static_cast<int>(step));
}

bool IsPointerPress(uint32_t id) { return id == EVENT_POINTER_PRESSED || id == EVENT_TOUCH_DOWN; }
bool IsPointerDrag(uint32_t id) { return id == EVENT_POINTER_DRAGGED || id == EVENT_TOUCH_MOVE; }
bool IsPointerRelease(uint32_t id) {
    // A cancelled touch ends the drag like a lifted one; otherwise m_pressed would stay set and
    // the drag time would go on counting.
    return id == EVENT_POINTER_RELEASED || id == EVENT_TOUCH_UP || id == EVENT_TOUCH_CANCEL;
}

// The x of a pointer event: pointer events pack x in the low 16 bits, touches in
// the low 14.
int PointerX(uint32_t id, uintptr_t param2) {
    // The narrower touch mask matters: the low half 0x412C is x = 300 for a touch, but would read
    // as 16684 with the pointer mask.
    const uint32_t p = static_cast<uint32_t>(param2);
    return id == EVENT_TOUCH_DOWN || id == EVENT_TOUCH_MOVE || id == EVENT_TOUCH_UP || id == EVENT_TOUCH_CANCEL
               ? static_cast<int>(p & 0x3FFF)
               : static_cast<int>(p & 0xFFFF);
}

}  // namespace

const CRK_ReplayScreen::Skin* CRK_ReplayScreen::GetSkin(const AnimalInstance& record) {
    const int type = record.getType();
    if (type == AnimalInstance::ANIMAL_DEER && record.getCategory() == AnimalInstance::CATEGORY_0) return &kDoeSkin;
    // The type is used directly as the index, so the order of kSkins has to follow the animal type
    // numbers. A type outside the table gives null, and LoadAnimal then loads no model.
    return type >= 0 && type < kSkinCount ? &kSkins[type] : nullptr;
}

int CRK_ReplayScreen::GetAnimalMapFileId(const AnimalInstance& record) {
    const int animations = record.getAnimationsFileId();
    for (const MapFile& m : kMapFiles)
        if (m.animations == animations) return m.binding;
    // No pair matches; LoadAnimal passes this -1 on as the binding file's id.
    return -1;
}

// The record is borrowed and has to outlive the screen. It may be null: the scene then has no
// animal and leaves the ray where it is, and Build makes just the button.
CRK_ReplayScreen::CRK_ReplayScreen(const AnimalInstance* record) : m_record(record) {
    m_classId = kClassId;
    m_placement = PLACE_NO_FRAME_MARGIN;
    m_keepUpDownKeys = 1;
}

CRK_ReplayScreen::~CRK_ReplayScreen() { ReleaseScene(); }

// --- the scene ---

void CRK_ReplayScreen::CreateResources() {
    CRK_WidgetScreen::CreateResources();
    CVelmor* velmor = CVelmor::GetInstance();
    // A world that is already loaded is kept, so a second call does not build the scene twice.
    // After a failed load m_world is still null and a later call tries again.
    if (!velmor || !m_world.isNull()) return;
    // The loader hands over the root with one reference, which the World adds to.
    m_world = World(QueryInterface(velmor->LoadM3GResource(kReplayWorldResource)));
    if (m_world.isNull()) {
        KavLog_Print(KAVLOG_ERROR, "replay: world 0x%X did not load", kReplayWorldResource);
        return;
    }
    // The clips of the world and of the animal share one list. It has to be filled before the
    // transitions are restored or started, because they look their clips up in it.
    HKHelper::LoadAnims(m_animations, kReplayAnimationsResource);
    if (m_record) HKHelper::LoadAnims(m_animations, m_record->getAnimationsFileId());
    LoadAnimal();
    HKHelper::CreateAnimatableObject(m_world, &m_worldObject, kReplayBindingResource);

    const Group stand(m_world.find(IdOf(kAnimalDummy)));
    // The world may lack the stand and the model may have failed to load; the replay then runs
    // without the animal.
    if (!stand.isNull() && !m_model.isNull()) group_addChild(stand.get(), m_model.get());

    // A transition is made only for an object that exists, so the later steps test the transition
    // pointers and need no flag of their own.
    if (m_animalObject) m_animalTransition = new (std::nothrow) AnimationTransition(m_animalObject, &m_listener);
    if (m_worldObject) m_cameraTransition = new (std::nothrow) AnimationTransition(m_worldObject, &m_listener);

    // The replay bytes hold the animal's transitions at the kill. None, damaged
    // ones or names of no clip leave the animal unposed; the reader never goes
    // past the bytes the record holds.
    if (m_animalTransition && m_record && m_record->GetReplayLength() > 0 && m_record->GetReplayData()) {
        // The stream only reads the record's bytes.
        JDataInputStream in(reinterpret_cast<char*>(const_cast<unsigned char*>(m_record->GetReplayData())),
                            m_record->GetReplayLength(), kReplayStreamVersion);
        // Bytes that read without error but hold no descriptor do not count as a pose either.
        m_posed = m_animalTransition->DeSerialize(in, m_animations) && m_animalTransition->getDescriptors().size() > 0;
        if (!m_posed) KavLog_Print(KAVLOG_ERROR, "replay: the record's replay bytes restore no clip");
    }
    PlaceKillRay();

    // The first frame shows the pose at the kill.
    if (m_animalTransition) m_animalTransition->update(0);
    // The object is evaluated at time zero, so the restored pose reaches the model's nodes before
    // the first HandleUpdate.
    if (m_animalObject) {
        m_animalObject->advanceTime(0.0f);
        m_animalObject->animate();
    }
}

// Takes the animal's ground group out of its model file and makes it the root of the figure. An
// early return leaves m_model and m_animalObject empty, which CreateResources tests before it uses
// them.
void CRK_ReplayScreen::LoadAnimal() {
    if (!m_record) return;
    const Skin* skin = GetSkin(*m_record);
    CVelmor* velmor = CVelmor::GetInstance();
    if (!skin || !velmor) return;
    const QueryInterface root(velmor->LoadM3GResource(static_cast<uint32_t>(skin->model)));
    const Group figure(Group(root).find(IdOf(skin->ground)));
    if (figure.isNull()) {
        KavLog_Print(KAVLOG_ERROR, "replay: model 0x%X has no %s", skin->model, skin->ground);
        return;
    }
    // Off its own model, which goes, onto the replay's stand.
    Detach(figure);
    m_model = figure;
    WearAntlers();
    HKHelper::CreateAnimatableObject(m_model, &m_animalObject, GetAnimalMapFileId(*m_record));
}

// A buck wears the rack of its category in place of the holder's own.
void CRK_ReplayScreen::WearAntlers() {
    // The category is checked before it indexes kAntlerSets. Category 0 passes the check but has a
    // null entry, so that deer returns just below without a rack.
    if (m_record->getType() != AnimalInstance::ANIMAL_DEER || !AnimalInstance::IsValidCategory(m_record->getCategory()))
        return;
    const char* set = kAntlerSets[m_record->getCategory()];
    CVelmor* velmor = CVelmor::GetInstance();
    if (!set || !velmor) return;
    const Group antlers(QueryInterface(velmor->LoadM3GResource(kAntlersResource)));
    const Group rack(antlers.find(IdOf(set)));
    const Group holder(m_model.find(IdOf(kAntlerHolder)));
    if (rack.isNull() || holder.isNull()) return;
    // A duplicate is worn, so the rack in the antler file keeps its place under its own parent.
    const Group copy(rack.duplicate());
    if (copy.isNull()) return;
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    // Clears the offset the rack had in its own file, so that it sits at the holder's origin.
    transformable_setTranslation(copy.get(), origin);
    // The holder is emptied only after the copy exists; if any lookup fails, the model keeps the
    // antlers it came with.
    RemoveChildren(holder.get());
    group_addChild(holder.get(), copy.get());
}

// The ray goes along the shot, from where the camera was, through the hit point.
void CRK_ReplayScreen::PlaceKillRay() {
    const Group ray(m_world.find(IdOf(kKillRay)));
    if (ray.isNull() || !m_record) return;
    const Node parent = ray.getParent();
    if (parent.isNull()) return;
    const float* v = m_record->GetCameraVector();
    // The direction is set relative to the ray's parent, which is why a ray without a parent is
    // left alone above.
    HKHelper::AlignToVector(vlmVector3D{v[0], v[1], v[2]}, ray, parent, false);
    const float* hit = m_record->GetHitPoint();
    const float at[3] = {hit[0], hit[1], hit[2]};
    transformable_setTranslation(ray.get(), at);
}

// Runs from ReleaseResources and again from the destructor. Each deleted pointer is set to null,
// so the second run deletes nothing twice.
void CRK_ReplayScreen::ReleaseScene() {
    // The transitions stop and free their instances before their objects go, and
    // the objects before the clips they played.
    delete m_animalTransition;
    m_animalTransition = nullptr;
    delete m_cameraTransition;
    m_cameraTransition = nullptr;
    delete m_animalObject;
    m_animalObject = nullptr;
    delete m_worldObject;
    m_worldObject = nullptr;
    SAFE_DELETE_VECTOR(m_animations);
    m_posed = false;
    // Assigning empty handles drops this screen's references to the model and the world, after the
    // objects that animate their nodes are gone.
    m_model = Group();
    m_world = World();
}

void CRK_ReplayScreen::ReleaseResources() {
    CRK_WidgetScreen::ReleaseResources();
    ReleaseScene();
}

int CRK_ReplayScreen::Start() {
    const int result = CRK_WidgetScreen::Start();
    // The camera clip starts at the current m_cameraSpeed. A missing clip is only logged, and the
    // result stays the one from the base.
    if (m_cameraTransition &&
        !m_cameraTransition->startAnimation(kCameraClip, m_animations, 1.0f, true, 0, m_cameraSpeed))
        KavLog_Print(KAVLOG_ERROR, "replay: no clip %s", kCameraClip);
    return result;
}

// --- the tables ---

CUIWidget* CRK_ReplayScreen::MakeText(const char* text) {
    CTextWidget* widget = own(new CTextWidget());
    if (!widget) return nullptr;
    widget->SetFont(CRK_FrontendUtil::GetFont(kTableFont));
    widget->SetAlignment(ALIGN_LEFT | ALIGN_VCENTER);
    widget->SetText(text ? text : "");
    widget->SetInteractable(0);
    return widget;
}

// Joins a label and its value as "label: value"; a null value leaves the label with its colon.
CUIWidget* CRK_ReplayScreen::MakeRow(int labelId, const char* value) {
    CStrWChar row;
    CUtility::GetString(row, labelId);
    row.Concatenate(": ");
    row.Concatenate(value ? value : "");
    return MakeText(row.GetBuffer());
}

void CRK_ReplayScreen::Build() {
    char text[160];
    m_leftTable = own(new CRK_TableWidget());
    m_rightTable = own(new CRK_TableWidget());
    if (m_leftTable && m_rightTable && m_record) {
        const AnimalInstance& r = *m_record;
        m_leftTable->setDimensions(kLeftRows, 1);
        m_leftTable->SetInteractable(0);
        m_leftTable->setWidget(createSpacerWidget(kTopSpacer), 0, 0);
        m_leftTable->setWidget(createLine(false, 0), 1, 0);
        CStrWChar value;
        GamePlayManager::GetLocationName(r.GetKillLocationType(), value);
        m_leftTable->setWidget(MakeRow(kLocationText, value.GetBuffer()), 2, 0);
        value.ReleaseMemory();
        // A negative id means the weapon has no name text. The value was released just above, so
        // the row then shows the label alone instead of the location again.
        const int weaponText = Weapon::GetWeaponNameResId(r.GetKillWeaponType());
        if (weaponText >= 0) CUtility::GetString(value, weaponText);
        m_leftTable->setWidget(MakeRow(kWeaponText, value.GetBuffer()), 3, 0);
        const int minutes = r.GetKillTimeInMinutes();
        // 545 minutes are written as 9:05; the minutes are padded to two digits.
        std::snprintf(text, sizeof text, "%d:%02d", minutes / 60 % 60, minutes % 60);
        m_leftTable->setWidget(MakeRow(kTimeText, text), 4, 0);
        char weight[Fixed::TO_STRING_MAX];
        Fixed::toString(weight, sizeof weight, r.getWeightFixed(), 1);
        value = weight;
        // A blank before the unit, unless the unit's text brings its own (the
        // animals' descriptions put the unit right after the number).
        const CStrWChar unit = CUtility::GetString(kWeightUnitText);
        if (!unit.GetBuffer() || unit.GetBuffer()[0] != ' ') value.Concatenate(" ");
        value.Concatenate(unit.GetBuffer() ? unit.GetBuffer() : "");
        value.Concatenate(".");
        m_leftTable->setWidget(MakeRow(kWeightText, value.GetBuffer()), 5, 0);
        std::snprintf(text, sizeof text, "%d", r.getScores());
        m_leftTable->setWidget(MakeRow(kScoreText, text), 6, 0);

        m_rightTable->setDimensions(kRightRows, 1);
        m_rightTable->SetInteractable(0);
        value.ReleaseMemory();
        CUtility::GetString(value, kScoreHeadingText);
        m_rightTable->setWidget(MakeText(value.GetBuffer()), 0, 0);
        const struct {
            int label;
            int score;
        } parts[] = {{kBaseScoreText, r.GetBaseScores()},
                     {kAntlerScoreText, r.GetAntlerScores()},
                     {kVitalScoreText, r.GetVitalScores()},
                     {kWeaponScoreText, r.GetWeaponScores()},
                     {kCoverScoreText, r.GetCoverScores()}};
        // The heading has row 0, so the five parts fill rows 1 to 5, the spacer row 6 and the
        // total row 7. Another part moves the last two down and needs room in kRightRows.
        int row = 1;
        for (const auto& part : parts) {
            std::snprintf(text, sizeof text, "%d", part.score);
            m_rightTable->setWidget(MakeRow(part.label, text), row++, 0);
        }
        m_rightTable->setWidget(createSpacerWidget(kTotalSpacer), row++, 0);
        CRK_RedLineWidget* total = own(new CRK_RedLineWidget());
        if (total) {
            total->SetInteractable(0);
            value.ReleaseMemory();
            CUtility::GetString(value, kTotalText);
            // The total is the record's own score, the same number as in the left table, not a sum
            // of the rows above.
            std::snprintf(text, sizeof text, "%s: %d", value.GetBuffer() ? value.GetBuffer() : "", r.getScores());
            total->setText(text);
        }
        m_rightTable->setWidget(total, row, 0);
        value.ReleaseMemory();
    }
    // The button is made without a record too, so that the screen can still be left through it.
    m_button = own(new CRK_ButtonWidget());
    if (m_button) {
        m_button->SetAlignment(ALIGN_RIGHT);
        m_button->setText(kButtonText);
        m_button->enableBackImage();
        m_button->SetInteractable(1);
    }
    // The base focuses the first interactable widget: the button.
    CRK_WidgetScreen::Build();
}

void CRK_ReplayScreen::Layout() {
    CRK_WidgetScreen::Layout();
    int W = 0, H = 0;
    CRK_FrontendUtil::GetTargetSize(W, H);
    if (m_leftTable) m_leftTable->SetRect(CRectangle(0, 0, static_cast<int16_t>(W / 2), static_cast<int16_t>(H)));
    if (m_rightTable) {
        // The table first gets half the screen so that its content can be measured, then it is
        // narrowed. W - W / 2 keeps the right edge exact for odd widths: 801 gives 401 + 400.
        m_rightTable->SetRect(CRectangle(static_cast<int16_t>(W - W / 2), 0, static_cast<int16_t>(W / 2),
                                         static_cast<int16_t>(H)));
        // Against the right edge, as wide as its content.
        const int content = m_rightTable->GetContentWidth();
        m_rightTable->SetRect(CRectangle(static_cast<int16_t>(W - content), 0, static_cast<int16_t>(content),
                                         static_cast<int16_t>(H)));
    }
    if (m_button) {
        // The button is measured in a rectangle of the whole screen, then shrunk to its content
        // and set kButtonMargin in from the right and bottom edges.
        m_button->SetRect(CRectangle(0, 0, static_cast<int16_t>(W), static_cast<int16_t>(H)));
        const int w = m_button->GetContentWidth();
        const int h = m_button->GetContentHeight();
        m_button->SetRect(CRectangle(static_cast<int16_t>(W - w - kButtonMargin),
                                     static_cast<int16_t>(H - h - kButtonMargin), static_cast<int16_t>(w),
                                     static_cast<int16_t>(h)));
    }
}

// --- the frame ---

void CRK_ReplayScreen::preRender() { RenderWorldBehind(m_world); }

// Ignores the given rectangle and draws the tables and the button itself, each marked dirty first
// so that it is painted again over the newly drawn world.
void CRK_ReplayScreen::paintBackground(int, int, int, int) {
    CUIWidget* const drawn[] = {m_leftTable, m_rightTable, m_button};
    for (CUIWidget* w : drawn) {
        if (!w) continue;
        w->SetDirty();
        w->HandleRender();
    }
}

// --- time and input ---

int CRK_ReplayScreen::HandleUpdate(int elapsedMs) {
    CRK_WidgetScreen::HandleUpdate(elapsedMs);
    if (m_button) m_button->HandleUpdate(elapsedMs);
    // Time counts only while the pointer is down; Release divides the dragged distance by it.
    if (m_pressed) m_dragTime += elapsedMs;
    m_accelerometer.update(elapsedMs);
    const int step = FixedStep(elapsedMs);
    // The transitions take the step in 20.12, while the world object below takes plain
    // milliseconds as a float.
    if (m_animalTransition) m_animalTransition->update(step);
    if (m_cameraTransition) m_cameraTransition->update(step);
    if (m_worldObject) {
        m_worldObject->advanceTime(static_cast<float>(elapsedMs));
        m_worldObject->animate();
    }
    if (m_cameraTransition)
        if (AnimationInstance* fly = m_cameraTransition->GetAnimationByName(kCameraClip))
            fly->setSpeed(static_cast<int>(m_cameraSpeed * static_cast<float>(kFixedOne)));
    return 0;
}

// Both signs are limited alike, so the camera can run as fast one way as the other. Keys and drags
// both pass through here.
void CRK_ReplayScreen::SetCameraSpeed(float speed) {
    if (speed > kMaxCameraSpeed) speed = kMaxCameraSpeed;
    if (speed < -kMaxCameraSpeed) speed = -kMaxCameraSpeed;
    m_cameraSpeed = speed;
}

void CRK_ReplayScreen::DragTo(int x) {
    // Movement to the left counts as positive. The steps add up to the net way: a press at 300
    // dragged to 260 and back to 280 gives 40 - 20 = 20.
    m_dragDistance += m_lastX - x;
    m_lastX = x;
}

void CRK_ReplayScreen::Release() {
    m_pressed = 0;
    // A press released before any update has run has no time to divide by and stops the camera. So
    // does a longer press without net movement, as its distance is 0.
    if (m_dragTime == 0)
        SetCameraSpeed(0.0f);
    else
        SetCameraSpeed(static_cast<float>(m_dragDistance) * kDragSpeedFactor / static_cast<float>(m_dragTime));
}

// Compares addresses and never follows the parameter, because it may hold a key code instead of a
// widget. The pointer returned comes from the screen's own list.
CWidget* CRK_ReplayScreen::OwnWidget(uintptr_t pointer) const {
    if (!pointer) return nullptr;
    for (int i = 0; i < m_widgets.size(); ++i)
        if (reinterpret_cast<uintptr_t>(m_widgets[i]) == pointer) return m_widgets[i];
    return nullptr;
}

int CRK_ReplayScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    // The button is asked first, so a press that it takes does not also begin a camera drag.
    if (m_button && m_button->HandleEvent(id, param1, param2)) return 1;
    if (IsPointerPress(id)) {
        m_pressed = 1;
        // Distance and time start again with each press, so an earlier drag has no part in the new
        // speed. The camera keeps its old speed until the release.
        m_dragDistance = 0;
        m_dragTime = 0;
        m_lastX = PointerX(id, param2);
        return 1;
    }
    if (IsPointerDrag(id)) {
        DragTo(PointerX(id, param2));
        return 1;
    }
    if (IsPointerRelease(id)) {
        Release();
        return 1;
    }
    switch (id) {
    // The keys add to the current speed, so repeated presses build it up until SetCameraSpeed
    // holds it at the limit.
    case EVENT_UI_RIGHT: SetCameraSpeed(m_cameraSpeed + kKeySpeedStep); return 1;
    case EVENT_UI_LEFT: SetCameraSpeed(m_cameraSpeed - kKeySpeedStep); return 1;
    case EVENT_ACCELEROMETER:
        // The sample changes only the averages here; the tilt position moves in HandleUpdate.
        m_accelerometer.processAccelerationEvent(static_cast<uint32_t>(param1), static_cast<uint32_t>(param2));
        return 1;
    case EVENT_WIDGET_ACTIVATED: {
        // The game's widgets name themselves first, the toolkit's after the key
        // code; only a widget of this screen is followed.
        const CWidget* widget = OwnWidget(param1);
        if (!widget) widget = OwnWidget(param2);
        if (widget) {
            m_activatedId = widget->GetID();
            // Only the id kReplayAgainId raises the positive interrupt; another widget of this
            // screen, whatever its id, raises the negative one.
            SetInterrupt(m_activatedId == kReplayAgainId ? INTERRUPT_POSITIVE : INTERRUPT_NEGATIVE);
        }
        // The event counts as handled even when neither parameter is a widget of this screen, so
        // the base does not get to see it.
        return 1;
    }
    // The screen has no caption whose close button would turn the back key into
    // a widget's back: it takes the key itself, or a player could not leave it
    // but through its button.
    case EVENT_UI_BACK:
    case EVENT_WIDGET_BACK: SetInterrupt(INTERRUPT_NEGATIVE); return 1;
    default: break;
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}
