/*
 * Moves the animal groups and the hunter over the GPS map and keeps the footprints the groups
 * leave. Positions, speeds and angles (in degrees) are 20.12 fixed point, while the constraint
 * box, the hit checks and drawing use whole pixels. A group walks step by step: on reaching its
 * target it leaves a print if it is visible, rebuilds its hit boxes and picks the next target.
 * Members are held by id and looked up on each use, so speed, visibility and text follow the
 * animals' current health and tags. Serialize and DeSerialize have to keep the same field order.
 */
#include "game/hunt/HKGPSElement.h"

#include "game/CRK_SoundManager.h"
#include "game/animation/AnimationMath.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/CRK_UnlocksMgr.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/hunt/CGPSMapScreen.h"
#include "game/math/MathLib.h"
#include "graphics/device/ICRenderSurface.h"
#include "platform/math/Fixed.h"
#include "platform/resource/CRandGen.h"
#include "platform/resource/DataOutputStream.h"
#include "platform/resource/JDataInputStream.h"
#include "platform/resource/CResourceManager.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "ui/CUtility.h"

#include <cstdint>

namespace {

const int32_t kOne = 4096;
const float kScale = 4096.0f;
const int32_t kFullTurn = 360 * kOne;
const int32_t kHalfTurn = 180 * kOne;
// A wander step is drawn again in any direction until it stays in the box; a
// box too small for any 15-pixel step ends the draws after this many.
const int kMaxStepDraws = 100;

// To whole pixels, rounding towards zero.
int Whole(int32_t fixed) { return fixed / kOne; }
int32_t FromWhole(int pixels) { return static_cast<int32_t>(pixels) * kOne; }

// Casting NaN or an out-of-range float to an integer is undefined in C++, so NaN gives 0 and both
// ends saturate. The upper test needs >= because INT32_MAX has no exact float and the literal
// rounds up to 2^31.
int32_t Truncate(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

CRandGen* Random() { return CRandGen::GetInstance(); }

// lo to hi inclusive, on 32-bit values that may be negative.
int32_t RandRange(int32_t lo, int32_t hi) {
    CRandGen* r = Random();
    // Without a generator, or when the range holds no more than one value, the answer is lo.
    // Negative bounds travel as unsigned bit patterns and the result is cast back.
    if (!r || hi <= lo) return lo;
    return static_cast<int32_t>(r->GetRandRange(static_cast<uint32_t>(lo), static_cast<uint32_t>(hi)));
}

CRK_AnimalsData* Animals() {
    GamePlayManager* manager = HKHelper::GetGamePlayManager();
    return manager ? &manager->GetAnimalsData() : nullptr;
}

bool Alive(const AnimalInstance* a) { return a && a->getHealth() >= 1; }

// Heaviest first in member order; with identified only the tagged ones count.
AnimalInstance* Heaviest(const HKAnimal& group, bool identifiedOnly) {
    CRK_AnimalsData* animals = Animals();
    if (!animals) return nullptr;
    AnimalInstance* best = nullptr;
    const Vector<int>& ids = group.GetMemberIds();
    for (int i = 0; i < ids.size(); ++i) {
        AnimalInstance* a = animals->GetAnimalById(ids.elementAt(i));
        if (!Alive(a) || (identifiedOnly && !a->isIdentified())) continue;
        // The strict comparison keeps the earlier member when two weigh the same. The result is
        // null when no living member qualifies, and callers have to check for it.
        if (!best || a->getWeightFixed() > best->getWeightFixed()) best = a;
    }
    return best;
}

void PlaySound(int sound, bool onlyIfSilent) { CRK_SoundManager::Play(sound, onlyIfSilent); }

ICRenderSurface* LoadImage(int id, bool bilinear) {
    ICRenderSurface* surface = nullptr;
    return HKHelper::LoadImageSurface(&surface, id, bilinear) ? surface : nullptr;
}

void ReleaseImage(int id, ICRenderSurface*& surface) {
    // The pointer marks whether this element still holds the resource, so a second call returns
    // here and the id is released once per load.
    if (!surface) return;
    surface = nullptr;
    CResourceManager* resources = CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr;
    if (resources) resources->ReleaseResource(static_cast<unsigned>(id));
}

}  // namespace

// --- HKGPSElement ---

HKGPSElement::HKGPSElement() {}

HKGPSElement::~HKGPSElement() {}

bool HKGPSElement::CheckLayout(int, int, bool) { return false; }

void HKGPSElement::GetConstraintBox(int& left, int& top, int& right, int& bottom) {
    const HKHelper* helper = HKHelper::GetInstance();
    const int w = helper ? helper->GetScreenWidth() : 0;
    const int h = helper ? helper->GetScreenHeight() : 0;
    left = kBoxLeft;
    top = kBoxTop;
    right = w - kBoxRightMargin;
    bottom = h - kBoxBottomMargin;
}

void HKGPSElement::ApplyConstraints() {
    int l, t, r, b;
    GetConstraintBox(l, t, r, b);
    m_move.setConstraints(l, t, r, b);
}

void HKGPSElement::Update(int dt) {
    // The element's step runs before the movement, so a target reached in this frame is acted on
    // in the next one. A print added by the step is already aged by dt below.
    UpdateImpl(dt);
    m_move.update(dt);
    // Counting down lets a print be removed without skipping the one that would slide into its
    // place.
    for (int i = m_footprints.size() - 1; i >= 0; --i) {
        FootPrint& f = m_footprints.elementAt(i);
        f.life -= dt;
        if (f.life < 1) m_footprints.removeElementAt(i);
    }
}

void HKGPSElement::pushPointToTrack(int32_t x, int32_t y, int32_t angle, int32_t life) {
    while (m_footprints.size() > kMaxFootprints - 1) m_footprints.removeElementAt(m_footprints.size() - 1);
    // Index 0 is the newest print. Drawing, the newest-only hit check and the saved order rely on
    // that, and the oldest prints were dropped from the end to make room.
    m_footprints.insertElementAt(FootPrint{x, y, angle, life}, 0);
}

void HKGPSElement::WriteFootprints(DataOutputStream& out) const {
    const int n = m_footprints.size() < 255 ? m_footprints.size() : 255;
    out.writeByte(static_cast<unsigned char>(n));
    for (int i = 0; i < n; ++i) {
        const FootPrint& f = m_footprints.elementAt(i);
        out.writeInt(f.x);
        out.writeInt(f.y);
        out.writeInt(f.angle);
        out.writeInt(f.life);
    }
}

void HKGPSElement::ReadFootprints(JDataInputStream& in) {
    m_footprints.removeAllElements();
    // The count is a byte of 0-255; only the ten newest are kept.
    const int n = static_cast<uint8_t>(in.readByte());
    for (int i = 0; i < n; ++i) {
        FootPrint f;
        f.x = in.readInt();
        f.y = in.readInt();
        f.angle = in.readInt();
        f.life = in.readInt();
        // Surplus prints are still read field by field, so that the stream ends up at the next
        // field. Of 12 stored prints the last two, which are the oldest, are dropped.
        if (m_footprints.size() < kMaxFootprints) m_footprints.addElement(f);
    }
}

// --- HKAnimal ---

HKAnimal::HKAnimal(ICRenderSurface* footprint, ICRenderSurface* bloodFootprint)
    : m_heading(0),
      m_speed(kDefaultSpeed),
      m_pFootprintImage(footprint),
      m_pBloodFootprintImage(bloodFootprint),
      m_notYetSeen(true),
      m_hiddenAtLastStep(true),
      m_pTargetGroup(nullptr),
      m_stepsToNextApproach(0) {
    // The box has to be set before the first target is drawn, because initTarget tests its points
    // against it. No members are bound yet, so the first step runs at the unhurt speed.
    ApplyConstraints();
    initTarget(true);
}

HKAnimal::~HKAnimal() {}

// The animal is looked up afresh each time and may be null when the data or the id is not there,
// so callers test the result.
AnimalInstance* HKAnimal::Member(int index) const {
    CRK_AnimalsData* animals = Animals();
    return animals ? animals->GetAnimalById(m_memberIds.elementAt(index)) : nullptr;
}

void HKAnimal::BindAnimalToGroup(const AnimalInstance* animal) {
    if (animal) m_memberIds.addElement(animal->getId());
}

void HKAnimal::GetGroupAnimalIds(Vector<int>& out, bool aliveOnly) const {
    out.removeAllElements();
    for (int i = 0; i < m_memberIds.size(); ++i)
        if (!aliveOnly || Alive(Member(i))) out.addElement(m_memberIds.elementAt(i));
}

bool HKAnimal::HasAnimalType(int type) const {
    for (int i = 0; i < m_memberIds.size(); ++i) {
        const AnimalInstance* a = Member(i);
        // Dead members count here too, unlike in HasLivingMember.
        if (a && a->getType() == type) return true;
    }
    return false;
}

bool HKAnimal::HasLivingMember() const {
    for (int i = 0; i < m_memberIds.size(); ++i)
        if (Alive(Member(i))) return true;
    return false;
}

bool HKAnimal::UseBloodFootPrints() const {
    for (int i = 0; i < m_memberIds.size(); ++i) {
        const AnimalInstance* a = Member(i);
        // Only a living member below its starting health counts as wounded; one that has died no
        // longer does. The answer also raises the group's speed and keeps it visible at any
        // distance.
        if (Alive(a) && a->getHealth() < a->getStartHealth()) return true;
    }
    return false;
}

int32_t HKAnimal::GetSpeed() const {
    // A damaged record's speed would stop the group, and the step time divides
    // by it.
    const int32_t speed = m_speed > 0 ? m_speed : kDefaultSpeed;
    // A wounded group moves half as fast again: a speed of 163840 (40 in 20.12) becomes 245760
    // (60).
    return UseBloodFootPrints() ? Truncate(static_cast<float>(speed) * 1.5f) : speed;
}

AnimalInstance* HKAnimal::GetTaggedAnimal() const { return Heaviest(*this, true); }

AnimalInstance* HKAnimal::GetBiggestOne() const { return Heaviest(*this, false); }

bool HKAnimal::IsGroupVisible() const {
    int32_t hx = 0, hy = 0;
    if (CGPSMapScreen::GetPlayerFPos(hx, hy)) {
        // The squares need 64 bits. For offsets of 30 and 40 pixels (122880 and 163840) the sum
        // shifted by 12 is 10240000, which is 2500 in 20.12, and its root is 204800, or 50 pixels.
        // The cap makes anything beyond about 724 pixels read as that distance.
        const int64_t dx = static_cast<int64_t>(GetX()) - hx;
        const int64_t dy = static_cast<int64_t>(GetY()) - hy;
        // The 20.12 square of the distance, kept to the int range.
        int64_t squared = (dx * dx + dy * dy) >> 12;
        if (squared > INT32_MAX) squared = INT32_MAX;
        const int32_t d = Fixed::sqrt(static_cast<int32_t>(squared));
        if (static_cast<int64_t>(HKPlayer::GetVisualRange()) * kOne >= d) return true;
    }
    // Out of range, or with no player position known, a wounded or tagged group still counts as
    // visible.
    return UseBloodFootPrints() || IsGroupTagged();
}

void HKAnimal::GetTextInfo(CStrWChar& out) const {
    // Emptied first, so that a group with no living member leaves an empty text. A tagged animal
    // gets its full description, an untagged group only the short one of its heaviest member.
    out.ReleaseMemory();
    if (const AnimalInstance* tagged = GetTaggedAnimal()) {
        out = tagged->getDescription();
        return;
    }
    const AnimalInstance* biggest = GetBiggestOne();
    if (!biggest) return;
    CStrWChar trail;
    CUtility::GetString(trail, kTrailText);
    out = biggest->getShortDescription();
    out.Concatenate(" ");
    out.Concatenate(trail.GetBuffer());
}

// The heading may drift past a full turn in either direction, and the remainder brings it back. A
// heading of 90 degrees is stored as -90, and Draw's added 270 turns that into 180, so a print is
// drawn at the heading plus 90.
int32_t HKAnimal::FootprintAngle() const { return m_heading % kFullTurn - kHalfTurn; }

void HKAnimal::MakeSound() {
    PlaySound(SOUND_CALL, false);
    // This print is left whether or not the group is in sight.
    pushPointToTrack(GetX(), GetY(), FootprintAngle(), kFootprintLife);
}

void HKAnimal::ClearSteps() {
    m_boxes.clear();
    m_footprints.removeAllElements();
}

void HKAnimal::RefreshCollisions() {
    // Rebuilt from the whole list, so m_boxes matches the prints as they stood at the last
    // finished step or load, not after every frame's ageing.
    m_boxes.clear();
    const CRectangle box(kBoxOffset, kBoxOffset, kBoxSize, kBoxSize);
    for (int i = 0; i < m_footprints.size(); ++i) {
        const FootPrint& f = m_footprints.elementAt(i);
        m_boxes.append(box, Whole(f.x), Whole(f.y));
    }
}

bool HKAnimal::CheckLayout(int x, int y, bool newestOnly) {
    if (m_footprints.size() == 0) return false;
    const CRectangle box(kBoxOffset, kBoxOffset, kBoxSize, kBoxSize);
    Collision probe;
    probe.append(box, x, y);
    if (!newestOnly) return m_boxes.checkCollision(probe);
    // The newest print is tested from the list itself, not from m_boxes, so it counts even before
    // the boxes are rebuilt.
    Collision newest;
    const FootPrint& f = m_footprints.elementAt(0);
    newest.append(box, Whole(f.x), Whole(f.y));
    return newest.checkCollision(probe);
}

void HKAnimal::initTarget(bool first) {
    // Counted only while there is a group to approach. A drawn value of 2 gives two wander steps
    // (1, then 0) and an approach at -1; a value of 0 makes the very next step an approach.
    if (m_pTargetGroup) --m_stepsToNextApproach;
    int32_t lo, hi, startX, startY;
    if (first) {
        int l, t, r, b;
        GetConstraintBox(l, t, r, b);
        m_move.setPosition(FromWhole(RandRange(l, r)), FromWhole(RandRange(t, b)), true);
        lo = 0;
        hi = kFullTurn;
    } else if (m_pTargetGroup && m_stepsToNextApproach < 0) {
        // An approach step: towards a point near the target.
        m_stepsToNextApproach = RandRange(0, kMaxStepsBetweenApproaches);
        // Drawing from 0 and subtracting the spread gives an offset from -kApproachSpread to
        // +kApproachSpread.
        const int ox = RandRange(0, 2 * kApproachSpread) - kApproachSpread;
        const int oy = RandRange(0, 2 * kApproachSpread) - kApproachSpread;
        const int px = Whole(GetX()), py = Whole(GetY());
        const int tx = Whole(m_pTargetGroup->GetX()), ty = Whole(m_pTargetGroup->GetY());
        const float dx = static_cast<float>(tx + ox - px);
        const float dy = static_cast<float>(ty + oy - py);
        // With no distance to cover there is no direction to divide out. No new target is set, and
        // the next frame comes back here through UpdateImpl.
        if (dx == 0.0f && dy == 0.0f) return;
        const float length =
            static_cast<float>(Fixed::sqrt(Truncate((dx * dx + dy * dy) * kScale))) * (1.0f / kScale);
        if (length == 0.0f) return;
        // For an offset of 30 and 40 pixels the length is 50 and the direction 0.6 and 0.8, so a
        // 15-pixel step goes 9 and 12 pixels at a heading of about 53.13 degrees.
        const float ux = dx / length, uy = dy / length;
        float degrees;
        // ArcTan of a ratio covers only the half plane with positive ux, and a zero ux cannot be
        // divided by. For -30 and 40 it gives -53.13, and less 180 that is -233.13, the same
        // direction as 126.87.
        if (ux == 0.0f)
            degrees = uy > 0.0f ? 90.0f : -90.0f;
        else if (ux > 0.0f)
            degrees = MathLib::ArcTan(uy / ux);
        else
            degrees = MathLib::ArcTan(uy / ux) - 180.0f;
        m_heading = Truncate(degrees * kScale);
        m_move.setTargetAndSpeed(AnimAdd(FromWhole(px), Truncate(ux * kStepPixels * kScale)),
                                 AnimAdd(FromWhole(py), Truncate(uy * kStepPixels * kScale)), GetSpeed());
        return;
    } else {
        // A wandering group keeps roughly to its course, turning at most kWanderTurn degrees to
        // either side.
        lo = AnimSub(m_heading, kWanderTurn * kOne);
        hi = AnimAdd(m_heading, kWanderTurn * kOne);
    }
    startX = GetX();
    startY = GetY();
    int32_t a = 0, qx = startX, qy = startY;
    for (int draw = 0;; ++draw) {
        a = RandRange(lo, hi);
        // The cosine is already 20.12, so a whole number of pixels multiplies it directly: at 60
        // degrees it is 2048, and a 15-pixel step moves 30720, or 7.5 pixels.
        qx = AnimAdd(startX, kStepPixels * Fixed::cos(a));
        qy = AnimAdd(startY, kStepPixels * Fixed::sin(a));
        if (m_move.checkConstraints(qx, qy)) break;
        if (draw >= kMaxStepDraws) {
            // No step of the box's size fits: the nearest point of the box.
            int l, t, r, b;
            GetConstraintBox(l, t, r, b);
            qx = Clamp(qx, FromWhole(l), FromWhole(r));
            qy = Clamp(qy, FromWhole(t), FromWhole(b));
            break;
        }
        // The course led out of the box, so further draws may take any direction; otherwise a
        // group facing the edge could never turn back.
        lo = 0;
        hi = kFullTurn;
    }
    // The time is inverse to the speed, so a wounded group's step takes about two thirds as long.
    // GetSpeed never answers with the zero or negative speed of a damaged record, which matters
    // for this division.
    m_move.setTargetAndTime(qx, qy, kStepTimeNumerator / GetSpeed());
    m_heading = a;
}

void HKAnimal::UpdateImpl(int) {
    if (!m_move.isTargetReached()) return;
    const bool visible = IsGroupVisible();
    if (visible) {
        // The first sighting sounds once in the group's life, since the flag is saved with it.
        // Later the other sound plays only when the group was hidden at its previous step, not at
        // each visible one.
        if (m_notYetSeen) {
            PlaySound(SOUND_FIRST_SEEN, false);
            m_notYetSeen = false;
        } else if (m_hiddenAtLastStep) {
            PlaySound(SOUND_SEEN_AGAIN, false);
        }
        // Only a group in sight leaves prints of its step.
        pushPointToTrack(GetX(), GetY(), FootprintAngle(), kFootprintLife);
    }
    m_hiddenAtLastStep = !visible;
    // The order matters: the print above uses the heading of the step just made, the boxes then
    // take that print in, and only then does initTarget change the heading.
    RefreshCollisions();
    initTarget(false);
}

void HKAnimal::Draw() {
    ICRenderSurface* image = UseBloodFootPrints() ? m_pBloodFootprintImage : m_pFootprintImage;
    if (!image || !m_pFootprintImage) return;
    unsigned w = 0, h = 0;
    // The plain image's size sets the offsets for both kinds of print.
    m_pFootprintImage->GetWidthAndHeight(w, h);
    const int ax = static_cast<int>(w - w / 3);
    const int ay = static_cast<int>(h / 2);
    // Oldest first, so that newer prints lie on top. Opacity falls evenly with the remaining life:
    // at half of it 0.475.
    for (int i = m_footprints.size() - 1; i >= 0; --i) {
        const FootPrint& f = m_footprints.elementAt(i);
        const float alpha = static_cast<float>(f.life) * 0.95f / static_cast<float>(kFootprintLife);
        const float angle = static_cast<float>(Whole(f.angle) + 270);
        HKHelper::DrawImage(image, Whole(f.x), Whole(f.y), alpha, -ax, ay, angle, 0);
        HKHelper::DrawImage(image, Whole(f.x), Whole(f.y), alpha, ax, ay, angle, 0);
    }
}

void HKAnimal::Serialize(DataOutputStream& out) {
    out.writeByte(m_notYetSeen ? 1 : 0);
    out.writeByte(m_hiddenAtLastStep ? 1 : 0);
    out.writeInt(m_move.getX());
    out.writeInt(m_move.getY());
    out.writeInt(m_move.getTargetX());
    out.writeInt(m_move.getTargetY());
    out.writeInt(m_move.getElapsed());
    out.writeInt(m_move.getDuration());
    out.writeInt(m_heading);
    out.writeInt(m_speed);
    // A byte holds the count: a group never has more members than that.
    const int n = m_memberIds.size() < 255 ? m_memberIds.size() : 255;
    out.writeByte(static_cast<unsigned char>(n));
    for (int i = 0; i < n; ++i) out.writeInt(m_memberIds.elementAt(i));
    WriteFootprints(out);
}

void HKAnimal::DeSerialize(JDataInputStream& in) {
    m_notYetSeen = in.readByte() != 0;
    m_hiddenAtLastStep = in.readByte() != 0;
    const int32_t x = in.readInt();
    const int32_t y = in.readInt();
    const int32_t tx = in.readInt();
    const int32_t ty = in.readInt();
    int32_t elapsed = in.readInt();
    const int32_t duration = in.readInt();
    m_move.setPosition(x, y, true);
    m_move.setTargetAndTime(tx, ty, duration);
    if (elapsed < 0) elapsed = 0;
    if (elapsed > 0) m_move.update(elapsed);
    m_heading = in.readInt();
    m_speed = in.readInt();
    m_memberIds.removeAllElements();
    // The cast keeps counts above 127 from turning negative when the byte is read as signed.
    const int n = static_cast<uint8_t>(in.readByte());
    for (int i = 0; i < n; ++i) m_memberIds.addElement(in.readInt());
    ReadFootprints(in);
    // The boxes are not stored; they are derived again from the prints just read.
    RefreshCollisions();
}

// --- HKPlayer ---

HKPlayer::HKPlayer()
    : m_pHunterImage(nullptr),
      m_pPathDotImage(nullptr),
      m_pVisualRangeImage(nullptr),
      m_pTargetImage(nullptr),
      m_standing(true) {
    ApplyConstraints();
    const HKHelper* helper = HKHelper::GetInstance();
    const int w = helper ? helper->GetScreenWidth() : 0;
    const int h = helper ? helper->GetScreenHeight() : 0;
    m_move.setPosition(FromWhole(w / 2), FromWhole(h / 2), true);
    CreateResources();
}

HKPlayer::~HKPlayer() { ReleaseResources(); }

void HKPlayer::CreateResources() {
    // Only images not yet held are loaded, so repeated calls do not take a resource twice.
    if (!m_pHunterImage) m_pHunterImage = LoadImage(kHunterImage, false);
    if (!m_pPathDotImage) m_pPathDotImage = LoadImage(kPathDotImage, false);
    if (!m_pVisualRangeImage) m_pVisualRangeImage = LoadImage(kVisualRangeImage, true);
    if (!m_pTargetImage) m_pTargetImage = LoadImage(kTargetImage, false);
}

void HKPlayer::ReleaseResources() {
    ReleaseImage(kHunterImage, m_pHunterImage);
    ReleaseImage(kPathDotImage, m_pPathDotImage);
    ReleaseImage(kVisualRangeImage, m_pVisualRangeImage);
    ReleaseImage(kTargetImage, m_pTargetImage);
}

int32_t HKPlayer::GetSpeed() {
    const CRK_PlayerData* player = GetPlayerData();
    const float coef = player ? player->GetSkillLevelCoef(CRK_PlayerData::SKILL_ENDURANCE) : 0.0f;
    // 122880 is 30 in 20.12. A coefficient of 0.5 gives 184320, or 45; without player data the
    // speed stays at 30.
    return Truncate(122880.0f * coef + 122880.0f);
}

int HKPlayer::GetVisualRange() {
    const CRK_PlayerData* player = GetPlayerData();
    const float coef = player ? player->GetSkillLevelCoef(CRK_PlayerData::SKILL_TRACKING) : 0.0f;
    const CRK_UnlocksMgr* unlocks = GetUnlockMgr();
    const float k = unlocks && unlocks->IsEquipmentUnlocked(GamePlayTypes::EQUIP_BINOCULARS)
                        ? CRK_UnlocksMgr::BINOCULARS_COEF
                        : 1.0f;
    // In whole pixels: 60 without skill, 80 at a coefficient of 0.5, then multiplied by the
    // binoculars' factor once they are unlocked.
    return Truncate((coef * 40.0f + 60.0f) * k);
}

void HKPlayer::moveTo(int x, int y) {
    int l, t, r, b;
    GetConstraintBox(l, t, r, b);
    const int32_t tx = Clamp(FromWhole(x), FromWhole(l), FromWhole(r));
    const int32_t ty = Clamp(FromWhole(y), FromWhole(t), FromWhole(b));
    // The speed is fixed when the order is given, so a changed skill takes effect with the next
    // one.
    m_move.setTargetAndSpeed(tx, ty, GetSpeed());
}

void HKPlayer::UpdateImpl(int) {
    if (!isMoving()) {
        m_standing = true;
    } else if (m_standing) {
        // The sound belongs to the change from standing to walking; a new target given on the way
        // does not start it again.
        m_standing = false;
        PlaySound(SOUND_WALK, true);
    }
}

void HKPlayer::Draw() {
    const unsigned centred = HKHelper::ANCHOR_ADD_HALF_WIDTH | HKHelper::ANCHOR_ADD_HALF_HEIGHT;
    const int x = Whole(GetX()), y = Whole(GetY());
    HKHelper::DrawImage(m_pHunterImage, x, y, 1.0f, 0, 0, 0.0f, centred);
    // The image is scaled so that its diameter spans twice the visual range, the same radius that
    // IsGroupVisible tests.
    const float s = static_cast<float>(2 * GetVisualRange()) / kRangeImageDiameter;
    HKHelper::DrawImageScaled(m_pVisualRangeImage, s, s, x, y, 1.0f, 0, 0, 0.0f, centred);
    const float dx = static_cast<float>(m_move.getTargetX() - GetX()) / kScale;
    const float dy = static_cast<float>(m_move.getTargetY() - GetY()) / kScale;
    const int n = Truncate(HKHelper::sqrt(dx * dx + dy * dy)) / kPathDotSpacing;
    // Dots fill only the inner points, as the hunter and the target mark the ends: n of 4 puts
    // them at a quarter, half and three quarters. For n of 0 or 1 the loop does not run, so
    // nothing is divided by zero.
    for (int k = 1; k < n; ++k) {
        const float f = static_cast<float>(k) / static_cast<float>(n);
        HKHelper::DrawImage(m_pPathDotImage, x + Truncate(dx * f), y + Truncate(dy * f), 1.0f, 0, 0, 0.0f, centred);
    }
    HKHelper::DrawImage(m_pTargetImage, Whole(m_move.getTargetX()), Whole(m_move.getTargetY()), 1.0f, 0, 0, 0.0f,
                        centred);
}

void HKPlayer::Serialize(DataOutputStream& out) {
    // Saving ends the walk of the live hunter as well, which is why a position alone is enough to
    // restore him.
    Stop();
    out.writeInt(GetX());
    out.writeInt(GetY());
}

void HKPlayer::DeSerialize(JDataInputStream& in) {
    const int32_t x = in.readInt();
    const int32_t y = in.readInt();
    m_move.setPosition(x, y, true);
    m_standing = true;
}
