/*
 * Runs the trip map on which the hunter walks between groups of animals. Slot 0 of m_elements is
 * the hunter and the slots after it are the groups, an order that drawing, picking and the saved
 * record rely on. HandleEvent feeds pointer input to m_gestures, and HandleUpdate turns the
 * resulting gestures into movement and advances the clock while the hunter walks. Reaching a
 * group's tracks raises an interrupt for the hunt. Serialize writes the map's state, and
 * DeSerialize rebuilds it and settles the hunt just ended. Images must be loaded before groups are
 * made, because groups receive their footprint surfaces when constructed.
 */
#include "game/hunt/CGPSMapScreen.h"

#include "game/CGameData.h"
#include "game/CRK_SoundManager.h"
#include "game/data/CAchievements.h"
#include "game/data/CRK_GameData.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/CRK_UnlocksMgr.h"
#include "game/data/GamePlayManager.h"
#include "game/data/GameResources.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "game/hunt/CBitmapLoader.h"
#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/resource/CBinary.h"
#include "platform/resource/CRandGen.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"
#include "platform/resource/DataOutputStream.h"
#include "platform/resource/JDataInputStream.h"
#include "ui/CUtility.h"

#include <cstdio>
#include <cstring>

// Runs parallel to m_images: the surface at index i was loaded from the id at index i, and
// ReleaseResources releases it by that same id. Code elsewhere looks images up by id through
// Image, so the order here matters only for keeping the two arrays in step.
const int CGPSMapScreen::kImageIds[15] = {
    HKAnimal::kFootprintImage, HKAnimal::kBloodFootprintImage, IMAGE_SHIELD_DOE, IMAGE_SHIELD_BUCK,
    IMAGE_SHIELD_MOOSE, IMAGE_SHIELD_ANTELOPE, IMAGE_SHIELD_TURKEY, IMAGE_SHIELD_BEAR, IMAGE_SHIELD_BLACK_BEAR,
    IMAGE_SHIELD_BIG_HORN, IMAGE_SHIELD_EMPTY, IMAGE_SHIELD_FRAME, IMAGE_CLOCK_BAR, IMAGE_CLOCK_SLIDER,
    IMAGE_KILL_MARK};

namespace {

// Must equal the length of both kImageIds and m_images, since the load, release and lookup loops
// are bounded by it.
const int kImageCount = 15;
// Positions are fixed point with 12 fraction bits, so 4096 is one pixel.
const int32_t kOne = 4096;
const unsigned kCentred = HKHelper::ANCHOR_ADD_HALF_WIDTH | HKHelper::ANCHOR_ADD_HALF_HEIGHT;
const unsigned kBottomCentre = HKHelper::ANCHOR_ADD_HALF_WIDTH | HKHelper::ANCHOR_ADD_HEIGHT;
const unsigned kRightEdge = HKHelper::ANCHOR_ADD_WIDTH;
// The clock bar's slider runs 10 pixels inside each end of the bar.
const int kClockBarInset = 10;
const int kClockBarTop = 10;
// The shields stand 19 pixels in from the right edge, in the frame's height less 45.
const int kShieldX = 19;
const int kShieldFrameMargin = 45;
const int kShieldTop = 15;
// At most this many groups: their indices and count are bytes of the record,
// with 255 meaning none.
const int kMaxGroups = 254;
// Draws for a group with room before an animal goes to the first such group.
const int kMaxGroupDraws = 64;

// Drops the fraction, rounding towards zero: 10240 (2.5 pixels) gives 2.
int Whole(int32_t fixed) { return fixed / kOne; }

// Null until the applet exists, so callers test the result before loading or releasing.
CResourceManager* Resources() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }

GamePlayManager* Manager() { return HKHelper::GetGamePlayManager(); }

// Points into the manager's own player data: callers must not delete it, and must expect null when
// there is no manager.
CRK_GameDayData* DayRecord() {
    GamePlayManager* manager = Manager();
    return manager ? &manager->GetPlayerData().GetGameDayData() : nullptr;
}

// Falls back to the lower bound when there is no generator, so the result is still usable as a
// group count or a countdown.
int RandRange(int lo, int hi) {
    CRandGen* r = CRandGen::GetInstance();
    return r ? static_cast<int>(r->GetRandRange(static_cast<uint32_t>(lo), static_cast<uint32_t>(hi))) : lo;
}

// Gives 0 for an empty range, so a caller using the result as an index must first know that its
// list has an element.
int RandBelow(int n) {
    CRandGen* r = CRandGen::GetInstance();
    return r && n > 0 ? static_cast<int>(r->GetRand(static_cast<uint32_t>(n))) : 0;
}

// Division rounded up, for positive arguments: 10 animals in groups of 4 give (10 + 4 - 1) / 4 = 3
// groups.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The text with its first "%d" replaced by the number; the pack's text is never
// taken as a format.
void FormatNumber(const char* text, int number, CStrWChar& out) {
    // The output is emptied before the text is read, so the text must not be the output's own
    // buffer. A null text or a failed allocation leaves it empty.
    out.ReleaseMemory();
    if (!text) return;
    const char* at = std::strstr(text, "%d");
    if (!at) {
        out = text;
        return;
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", number);
    CStrWChar head;
    const int n = static_cast<int>(at - text);
    // The part before the marker is copied out because it has no terminator of its own. For "Get
    // %d points" and 500, n is 4, the copy is "Get ", then "500" is added and then " points",
    // which starts two characters after the marker.
    char* copy = static_cast<char*>(np_malloc(n + 1));
    if (!copy) return;
    std::memcpy(copy, text, static_cast<size_t>(n));
    copy[n] = '\0';
    out = copy;
    np_free(copy);
    out.Concatenate(digits);
    out.Concatenate(at + 2);
}

// The free function of the hunt that ends a trip: the day's score becomes the
// last hunt score, then the trip record is finished.
void FinishTrip(GamePlayManager& manager) {
    if (CGameData* game = CGameData::GetInstance()) game->m_lastHuntScore = manager.GetGDScores();
    manager.FinishGame(false);
}

}  // namespace

// Starts with an empty map: the clock is at the start of the day and m_elements has no hunter
// until CreateGPSElements or DeSerialize adds one. The kills come from the day record, not from
// the map's own record.
CGPSMapScreen::CGPSMapScreen()
    : m_clock(0),
      m_gpsTimeMs(kDefaultGpsTimeMs),
      m_shieldLimit(kShieldLimit),
      m_huntedGroup(kNoGroup),
      m_killsShown(0),
      m_afternoonTipShown(false),
      m_lateTipShown(false),
      m_pAnimalForReplay(nullptr),
      m_pGroupUnderHunter(nullptr),
      m_huntStarted(false),
      m_soundCountdown(0),
      m_pMask(nullptr),
      m_pBackground(nullptr),
      m_backgroundId(0),
      m_maskId(0),
      m_resourcesCreated(false),
      m_infoLine(kInfoLineWidth) {
    for (ICRenderSurface*& image : m_images) image = nullptr;
    if (const HKHelper* helper = HKHelper::GetInstance()) {
        // A walk time of 0 (or a missing key) would divide the clock's step by 0.
        const int configured = helper->GetMainConfig().GetIntegerValueByToken("ACTUAL_GPS_TIME_MS");
        if (configured > 0) m_gpsTimeMs = configured;
    }
    // A random first delay keeps the first animal sound from coming at a fixed moment of the walk.
    m_soundCountdown = RandRange(kSoundCountdownMin, kSoundCountdownMax);
    if (GamePlayManager* manager = Manager()) {
        CRK_GameDayData& day = manager->GetPlayerData().GetGameDayData();
        day.GetAnimalsData().GetKilledAnimals(m_kills, false);
        // The order of m_kills decides which shield slot shows which animal, and
        // GetPressedAnimalShield returns an index into the same list.
        CRK_AnimalsData::SortAnimalsByTimestamp(m_kills);
        // Held to 255 because the record stores it in one byte. When a saved map is read,
        // DeSerialize replaces this with the count saved earlier, which is how a kill made since
        // then is noticed.
        m_killsShown = m_kills.size() < 255 ? m_kills.size() : 255;
        // A full row of shields ends the trip here. The list is cut to the number of slots, which
        // does not affect the achievements, as CheckForAchievements fetches its own list of kills.
        if (m_kills.size() >= kShieldLimit) {
            m_kills.setSize(kShieldLimit);
            FinishTrip(*manager);
            CheckForAchievements();
        }
    }
    if (CApplet::m_pCore) CApplet::m_pCore->SetTickRate(kTickRate);
    // Registers this screen with the helper, which is where GetPlayerFPos finds it. The destructor
    // undoes this.
    if (HKHelper* helper = HKHelper::GetInstance()) helper->initGame(nullptr, this);
}

CGPSMapScreen::~CGPSMapScreen() {
    // The elements go before the images, because the groups were given the footprint surfaces that
    // ReleaseResources hands back.
    DeleteElements();
    ReleaseResources();
    // m_clock counts from the start of the hunting day, so the start time is added to give the
    // trip its time of day.
    if (GamePlayManager* manager = Manager()) manager->SetHuntingTripTimeMS(m_clock + kDayStartMs);
    // The game context must not keep a screen that is gone.
    if (HKHelper* helper = HKHelper::GetInstance())
        if (HKHelper::GetMapScreen() == this) helper->initGame(HKHelper::getCVelmorGame(), nullptr);
}

// The list owns its elements. m_pGroupUnderHunter points at one of them, so it is cleared here
// rather than left pointing at a deleted group.
void CGPSMapScreen::DeleteElements() {
    for (int i = 0; i < m_elements.size(); ++i) delete m_elements.elementAt(i);
    m_elements.removeAllElements();
    m_pGroupUnderHunter = nullptr;
}

// The cast holds because both places that fill the list add the hunter first. Null means the list
// has not been filled yet.
HKPlayer* CGPSMapScreen::GetPlayer() const {
    return m_elements.size() > 0 ? static_cast<HKPlayer*>(m_elements.elementAt(0)) : nullptr;
}

// Takes a group number from 0, one less than the slot in m_elements: group 0 is in slot 1.
// m_huntedGroup, by contrast, holds the slot itself.
HKAnimal* CGPSMapScreen::GetGroup(int index) const {
    if (index < 0 || index + 1 >= m_elements.size()) return nullptr;
    return static_cast<HKAnimal*>(m_elements.elementAt(index + 1));
}

// Null both for an id not in the table and for an image that failed to load, so callers that need
// a size start from 0.
ICRenderSurface* CGPSMapScreen::Image(int id) const {
    for (int i = 0; i < kImageCount; ++i)
        if (kImageIds[i] == id) return m_images[i];
    return nullptr;
}

// Answers for the screen registered with the helper and gives the position in fixed point with the
// fraction removed: 10000 becomes 2 * 4096 = 8192. Without a screen or hunter it returns false and
// leaves x and y untouched.
bool CGPSMapScreen::GetPlayerFPos(int32_t& x, int32_t& y) {
    const CGPSMapScreen* map = HKHelper::GetMapScreen();
    const HKPlayer* hunter = map ? map->GetPlayer() : nullptr;
    if (!hunter) return false;
    x = Whole(hunter->GetX()) * kOne;
    y = Whole(hunter->GetY()) * kOne;
    return true;
}

// --- resources ---

void CGPSMapScreen::CreateResources() {
    // A second call must not load again, since ReleaseResources releases each image once.
    if (m_resourcesCreated) return;
    CSoftkeyScreen::CreateResources();
    m_resourcesCreated = true;
    const CRK_GameDayData* day = DayRecord();
    int location = day ? day->GetLocation() : 0;
    int weather = day ? day->GetWeatherVariant() : 0;
    // Location and weather index the resource tables below, so a value outside their ranges falls
    // back to the first entry instead of reading past the table.
    if (location < 0 || location >= GameResources::kLocationCount) location = 0;
    if (weather < 0 || weather >= GameResources::kWeatherCount) weather = 0;
    // The backgrounds lie in rows of three per location: location 2 with weather 1 takes entry 2 *
    // 3 + 1 = 7. The mask on the next line has one entry per location, whatever the weather.
    m_backgroundId = static_cast<int>(GameResources::CRK_GPS_MAP_LOCATION_BG_RESOURCES[location * 3 + weather]);
    m_maskId = static_cast<int>(GameResources::CRK_GPS_MAP_LOCATION_MASK_RESOURCES[location]);

    if (CResourceManager* resources = Resources()) {
        CResource* resource = nullptr;
        const unsigned id = static_cast<unsigned>(m_maskId);
        // The mask is optional. If the resource is absent, is not binary data or does not load as
        // a bitmap, m_pMask stays null and GetLocationIdx answers area 0.
        if (resources->CreateResource(id, &resource) && resource) {
            const CBinary* bytes =
                resource->GetClassId() == CResourceBinary::kClassId ? static_cast<const CBinary*>(resource->GetData())
                                                                    : nullptr;
            if (bytes && bytes->GetData() && bytes->GetSize() > 0) {
                CArrayInputStream stream;
                stream.Open(bytes->GetData(), bytes->GetSize());
                m_pMask = new CBitmapLoader();
                if (!m_pMask->Load(&stream)) {
                    delete m_pMask;
                    m_pMask = nullptr;
                }
            }
            // The reader keeps copies of what it needs.
            resources->ReleaseResource(id);
        }
    }
    // A failed load is stored as null, so ReleaseResources does not release an image that was
    // never obtained.
    if (!HKHelper::LoadImageSurface(&m_pBackground, m_backgroundId, false)) m_pBackground = nullptr;
    for (int i = 0; i < kImageCount; ++i)
        if (!HKHelper::LoadImageSurface(&m_images[i], kImageIds[i], false)) m_images[i] = nullptr;

    // A day that already carries map data gets neither new groups nor the goal message, as its map
    // comes from the record. For a new day the groups are made only now, after the images they
    // take.
    if (day && day->GetGPSMapDataLength() > 0) return;
    CreateGPSElements();
    const CRK_UnlocksMgr* unlocks = GetUnlockMgr();
    const CRK_Unlocks* level = unlocks && day ? unlocks->findUnlock(day->GetLocation(), day->GetDifficulty()) : nullptr;
    CStrWChar text;
    CUtility::GetString(text, kGoalText);
    CStrWChar goal;
    FormatNumber(text.GetBuffer(), level ? level->GetPointsNeeded() : 0, goal);
    ShowInfo(goal.GetBuffer(), kGoalTextMs);
}

// Does nothing unless CreateResources ran, so the destructor may call it after an earlier release.
// Images are given back by id, and the pointers are cleared either way.
void CGPSMapScreen::ReleaseResources() {
    if (!m_resourcesCreated) return;
    CSoftkeyScreen::ReleaseResources();
    delete m_pMask;
    m_pMask = nullptr;
    CResourceManager* resources = Resources();
    if (resources && m_pBackground) resources->ReleaseResource(static_cast<unsigned>(m_backgroundId));
    m_pBackground = nullptr;
    for (int i = 0; i < kImageCount; ++i) {
        if (resources && m_images[i]) resources->ReleaseResource(static_cast<unsigned>(kImageIds[i]));
        m_images[i] = nullptr;
    }
    m_resourcesCreated = false;
}

void CGPSMapScreen::Build() {
    CSoftkeyScreen::Build();
    SetTransparent(1);
}

// Splits the living animals into a random number of groups. The hunter is added first to take slot
// 0, so without a manager or animals the list holds just the hunter, and HandleUpdate then ends
// the day because there are no groups.
void CGPSMapScreen::CreateGPSElements() {
    DeleteElements();
    HKPlayer* hunter = new HKPlayer();
    m_elements.addElement(hunter);
    GamePlayManager* manager = Manager();
    if (!manager) return;
    CRK_AnimalsData& animals = manager->GetPlayerData().GetGameDayData().GetAnimalsData();
    Vector<AnimalInstance*> alive;
    animals.GetAliveAnimals(alive);
    const int n = alive.size();
    // A trip without living animals has no group to meet.
    if (n == 0) return;
    // Bounds below 1 would divide by 0.
    const int minimum = animals.GetGroupMinimum() > 0 ? animals.GetGroupMinimum() : 1;
    const int maximum = animals.GetGroupMaximum() > minimum ? animals.GetGroupMaximum() : minimum;
    // The bounds on the number of groups. With 10 animals and groups of 2 to 4, lo is 3 and hi is
    // 5: fewer than 3 groups could not hold them all, and more than 5 would leave a group empty
    // after the first deal.
    int lo = CeilDiv(n, maximum);
    int hi = CeilDiv(n, minimum);
    if (lo < 1) lo = 1;
    if (hi < lo) hi = lo;
    int g = RandRange(lo, hi);
    if (g > kMaxGroups) g = kMaxGroups;

    Vector<HKAnimal*> groups;
    for (int k = 0; k < g; ++k) {
        HKAnimal* group = new HKAnimal(Image(HKAnimal::kFootprintImage), Image(HKAnimal::kBloodFootprintImage));
        groups.addElement(group);
        m_elements.addElement(group);
    }
    // First each group in turn is dealt up to the minimum. With 9 animals, a minimum of 2 and 5
    // groups, the last group gets one. The index next carries on into the loop below, so no animal
    // is bound twice.
    int next = 0;
    for (int k = 0; k < g && next < n; ++k)
        for (int j = 0; j < minimum && next < n; ++j) groups.elementAt(k)->BindAnimalToGroup(alive.elementAt(next++));
    // The animals left over go to randomly drawn groups that are still below the maximum. With 10
    // animals, 3 groups and a minimum of 2, four are left to spread this way. The number of draws
    // is bounded so that full groups cannot keep the loop running.
    for (; next < n; ++next) {
        HKAnimal* chosen = nullptr;
        for (int draw = 0; draw < kMaxGroupDraws && !chosen; ++draw) {
            HKAnimal* group = groups.elementAt(RandBelow(g));
            if (group->GetAnimalsCount() < maximum) chosen = group;
        }
        // Unlucky draws (or groups capped in number and all full): the first
        // group with room, else the smallest.
        for (int k = 0; k < g && !chosen; ++k)
            if (groups.elementAt(k)->GetAnimalsCount() < maximum) chosen = groups.elementAt(k);
        for (int k = 0; k < g && !chosen; ++k) {
            HKAnimal* group = groups.elementAt(k);
            if (!chosen || group->GetAnimalsCount() < chosen->GetAnimalsCount()) chosen = group;
        }
        chosen->BindAnimalToGroup(alive.elementAt(next));
    }
    const CRK_UnlocksMgr* unlocks = GetUnlockMgr();
    // With the deer call unlocked, the groups that contain deer take the hunter as their target.
    // Serialize keeps this as a flag after each group.
    if (unlocks && unlocks->IsEquipmentUnlocked(GamePlayTypes::EQUIP_DEER_CALL))
        for (int k = 0; k < g; ++k)
            if (groups.elementAt(k)->HasAnimalType(AnimalInstance::ANIMAL_DEER)) groups.elementAt(k)->SetGroupAsTarget(hunter);
}

// --- the day ---

int CGPSMapScreen::AreaOfColour(uint32_t argb) {
    const int b = static_cast<int>(argb & 0xFF);
    const int g = static_cast<int>((argb >> 8) & 0xFF);
    const int r = static_cast<int>((argb >> 16) & 0xFF);
    if (r >= g && r >= b) return 0;
    if (g > r && g > b) return 1;
    return 2;
}

int CGPSMapScreen::GetLocationIdx() const {
    const HKPlayer* hunter = GetPlayer();
    if (!m_pMask || !hunter) return 0;
    // The mask reader answers 0 (area 0) outside its pixels.
    const int area = AreaOfColour(m_pMask->GetPixelARGB(Whole(hunter->GetX()), Whole(hunter->GetY())));
    return area >= 0 && area < GamePlayTypes::AREA_COUNT ? area : 0;
}

// Slot 0 is skipped because the cast to a group would be wrong for the hunter. Where groups
// overlap, the one earliest in the list wins.
HKAnimal* CGPSMapScreen::PickAnimal(int x, int y, bool newestOnly) const {
    for (int i = 1; i < m_elements.size(); ++i) {
        HKAnimal* group = static_cast<HKAnimal*>(m_elements.elementAt(i));
        if (group->CheckLayout(x, y, newestOnly)) return group;
    }
    return nullptr;
}

// Gives the bottom centre of a shield slot, the point drawing and hit testing share. With a frame
// 345 high, a limit of 5 and a screen 400 high, step is (345 - 45) / 5 = 60, and slot 0 ends at 60
// + 27 + 15 = 102, slot 1 at 162.
void CGPSMapScreen::GetShieldBottomPosition(int index, int& x, int& y) const {
    const HKHelper* helper = HKHelper::GetInstance();
    const int W = helper ? helper->GetScreenWidth() : 0;
    const int H = helper ? helper->GetScreenHeight() : 0;
    unsigned fw = 0, fh = 0;
    if (ICRenderSurface* frame = Image(IMAGE_SHIELD_FRAME)) frame->GetWidthAndHeight(fw, fh);
    const int frameHeight = static_cast<int>(fh);
    const int limit = m_shieldLimit > 0 ? m_shieldLimit : kShieldLimit;
    const int step = (frameHeight - kShieldFrameMargin) / limit;
    x = W - kShieldX;
    y = (index + 1) * step + (H - frameHeight) / 2 + kShieldTop;
}

int CGPSMapScreen::GetPressedAnimalShield(int x, int y) const {
    // The buck shield's size serves as the touch area for every slot. If that image is missing the
    // area is empty and no shield can be pressed.
    unsigned w = 0, h = 0;
    if (ICRenderSurface* buck = Image(IMAGE_SHIELD_BUCK)) buck->GetWidthAndHeight(w, h);
    // Only slots that hold a kill respond, so a tap on an empty shield counts as a tap on the map.
    // The right and bottom edges are exclusive.
    for (int i = 0; i < m_kills.size() && i < m_shieldLimit; ++i) {
        int bx = 0, by = 0;
        GetShieldBottomPosition(i, bx, by);
        const int left = bx - static_cast<int>(w / 2);
        const int top = by - static_cast<int>(h);
        if (x >= left && x < left + static_cast<int>(w) && y >= top && y < by) return i;
    }
    return -1;
}

void CGPSMapScreen::ShowInfo(const char* text, int ms) {
    if (!text || !*text) return;
    m_infoLine.Append(nullptr, text, ms, CRK_FrontendUtil::GetFont(1), CRK_InfoLineMgr::IL_TEXT_BLOCK,
                      CRK_ScoreWidget::CAPTION_PLAIN);
}

void CGPSMapScreen::ShowInfoText(int textId, int ms) {
    CStrWChar text;
    CUtility::GetString(text, textId);
    ShowInfo(text.GetBuffer(), ms);
}

// Each tip shows once per trip, since its flag is saved with the record. The first needs the hour
// to be past kAfternoonHour, while the second starts in the hour kLateHour itself.
void CGPSMapScreen::CheckTips() {
    const int hour = GetHour();
    if (!m_afternoonTipShown && hour > kAfternoonHour) {
        m_afternoonTipShown = true;
        ShowInfoText(kAfternoonTipText, kTipMs);
    }
    if (!m_lateTipShown && hour >= kLateHour) {
        m_lateTipShown = true;
        ShowInfoText(kLateTipText, kTipMs);
    }
}

// m_huntStarted keeps HandleUpdate from raising the same contact again while the hunter is still
// on this group's tracks. It is reset once he walks with no group under him.
void CGPSMapScreen::ShowModalDialog() {
    if (HKPlayer* hunter = GetPlayer()) hunter->Stop();
    m_huntStarted = true;
    SetInterrupt(INTERRUPT_CONTACT);
}

int CGPSMapScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    // The base class sees every event first. For the pointer events below its answer is replaced
    // by 1, and for others it is passed on.
    const int handled = CSoftkeyScreen::HandleEvent(id, param1, param2);
    const uint32_t p = static_cast<uint32_t>(param2);
    switch (id) {
    // Touch events pack x and y into 14 bits each, so x 100 and y 200 arrive as 200 * 16384 + 100.
    // The pointer events further down use 16 bits each, so the two kinds need different masks.
    case EVENT_TOUCH_DOWN: m_gestures.Press(static_cast<int>(p & 0x3FFF), static_cast<int>((p >> 14) & 0x3FFF)); break;
    case EVENT_TOUCH_MOVE: m_gestures.Move(static_cast<int>(p & 0x3FFF), static_cast<int>((p >> 14) & 0x3FFF)); break;
    case EVENT_POINTER_PRESSED: m_gestures.Press(static_cast<int>(p & 0xFFFF), static_cast<int>(p >> 16)); break;
    case EVENT_POINTER_DRAGGED: m_gestures.Move(static_cast<int>(p & 0xFFFF), static_cast<int>(p >> 16)); break;
    case EVENT_TOUCH_UP:
    case EVENT_POINTER_RELEASED: m_gestures.Release(); break;
    case EVENT_TOUCH_CANCEL: m_gestures.Break(); break;
    default: return handled;
    }
    return 1;
}

void CGPSMapScreen::HandleGestures() {
    HKPlayer* hunter = GetPlayer();
    PointerEventController::Gesture gesture;
    // Empties the queue, as several gestures may have completed since the last update.
    while (m_gestures.PopGesture(gesture)) {
        switch (gesture.kind) {
        case PointerEventController::GESTURE_TAP:
        case PointerEventController::GESTURE_DOUBLE_TAP: {
            // Shields are tested before the map, so a tap on a kill opens its replay and does not
            // also send the hunter walking there.
            const int shield = GetPressedAnimalShield(gesture.x, gesture.y);
            if (shield >= 0) {
                m_pAnimalForReplay = m_kills.elementAt(shield);
                SetInterrupt(INTERRUPT_REPLAY);
            } else if (hunter) {
                hunter->moveTo(gesture.x, gesture.y);
            }
            break;
        }
        case PointerEventController::GESTURE_DRAG:
            if (hunter) hunter->moveTo(gesture.x + gesture.dx, gesture.y + gesture.dy);
            break;
        case PointerEventController::GESTURE_LONG_PRESS:
            // Looks at all of a group's tracks (newestOnly is false), whereas contact in
            // HandleUpdate requires the newest.
            if (HKAnimal* group = PickAnimal(gesture.x, gesture.y, false)) {
                CStrWChar text;
                group->GetTextInfo(text);
                ShowInfo(text.GetBuffer(), kTipMs);
            }
            break;
        }
    }
}

int CGPSMapScreen::HandleUpdate(int elapsedMs) {
    CSoftkeyScreen::HandleUpdate(elapsedMs);
    m_infoLine.update(elapsedMs);
    m_gestures.Update(elapsedMs);
    // Gestures are handled before the hunter moves, so a new target already counts in this update.
    HandleGestures();
    HKPlayer* hunter = GetPlayer();
    if (!hunter) return 1;
    hunter->Update(elapsedMs);
    CheckTips();
    // Time passes on the map only while the hunter walks: the clock, the sounds, contact and the
    // groups all stand still with him.
    if (hunter->isMoving()) {
        // Scales real time so that m_gpsTimeMs of walking spans the whole day: with 60000, an
        // update of 30 ms advances the clock by kDayMs / 2000. The product is formed in 64 bits
        // because it can outgrow 32.
        const int64_t step = static_cast<int64_t>(elapsedMs) * kDayMs / m_gpsTimeMs;
        const int64_t clock = m_clock + step;
        // The clock stops exactly at kDayMs, the largest value DeSerialize accepts and the end of
        // the slider's run.
        if (clock > kDayMs - 1) {
            m_clock = kDayMs;
            SetInterrupt(INTERRUPT_DAY_OVER);
        } else {
            m_clock = static_cast<int>(clock);
        }
        m_soundCountdown -= elapsedMs;
        if (m_soundCountdown <= 0) {
            m_soundCountdown = RandRange(kSoundCountdownMin, kSoundCountdownMax);
            // The sound comes from a random group that is not visible. If every group is visible,
            // nothing sounds and the new countdown simply runs.
            Vector<HKAnimal*> hidden;
            for (int i = 0; i < GetGroupCount(); ++i)
                if (!GetGroup(i)->IsGroupVisible()) hidden.addElement(GetGroup(i));
            if (hidden.size() > 0) hidden.elementAt(RandBelow(hidden.size()))->MakeSound();
        }
        HKAnimal* group = PickAnimal(Whole(hunter->GetX()), Whole(hunter->GetY()), true);
        m_pGroupUnderHunter = group;
        if (group && !m_huntStarted) {
            // Stores the slot in m_elements, so the first group is 1. DeSerialize uses it after
            // the hunt to find the same group, which works because groups are saved and read back
            // in list order.
            m_huntedGroup = m_elements.indexOf(group);
            if (CRK_GameDayData* day = DayRecord()) day->SetArea(GetLocationIdx());
            ShowModalDialog();
            Vector<int> ids;
            group->GetGroupAnimalIds(ids, true);
            if (GamePlayManager* manager = Manager()) manager->SetAnimalsForHunt(ids);
            // Returning here leaves the groups where they were at the moment of contact.
            return 1;
        }
        if (!group) m_huntStarted = false;
        // The map's time runs while the hunter walks: so do the groups.
        for (int i = 1; i < m_elements.size(); ++i) m_elements.elementAt(i)->Update(elapsedMs);
    }
    // Checked even while the hunter stands, so a map left without groups ends the day without
    // another step.
    if (GetGroupCount() == 0) SetInterrupt(INTERRUPT_DAY_OVER);
    return 1;
}

// --- drawing ---

void CGPSMapScreen::DrawText(const CFont* font, const char* text, int centreX, int y) const {
    if (!font || !text || !*text) return;
    const int n = static_cast<int>(std::strlen(text));
    // Measured first so that the text can be centred on the given x.
    const int w = font->MeasureTextWidth(text, n, -1, nullptr);
    font->PaintText(text, n, centreX - w / 2, y, -1, -1);
}

int CGPSMapScreen::ShieldImageOf(const AnimalInstance* animal) const {
    // A null animal is treated as having no type and falls to the empty shield. Deer are split by
    // category, with CATEGORY_0 shown as the doe.
    switch (animal ? animal->getType() : AnimalInstance::ANIMAL_NONE) {
    case AnimalInstance::ANIMAL_DEER:
        return animal->getCategory() == AnimalInstance::CATEGORY_0 ? IMAGE_SHIELD_DOE : IMAGE_SHIELD_BUCK;
    case AnimalInstance::ANIMAL_MOOSE: return IMAGE_SHIELD_MOOSE;
    case AnimalInstance::ANIMAL_ANTELOPE: return IMAGE_SHIELD_ANTELOPE;
    case AnimalInstance::ANIMAL_TURKEY: return IMAGE_SHIELD_TURKEY;
    case AnimalInstance::ANIMAL_BEAR: return IMAGE_SHIELD_BEAR;
    case AnimalInstance::ANIMAL_BLACK_BEAR: return IMAGE_SHIELD_BLACK_BEAR;
    case AnimalInstance::ANIMAL_BIG_HORN: return IMAGE_SHIELD_BIG_HORN;
    default: return IMAGE_SHIELD_EMPTY;
    }
}

int CGPSMapScreen::HandleRender() {
    unsigned char& frameOpen = CRK_FrontendUtil::FrameOpenFlag();
    // Opens the frame only if no one has, and closes it at the end only in that case, so this can
    // also draw inside a caller's frame.
    const bool opened = !frameOpen;
    if (opened) RenderBegin();
    const HKHelper* helper = HKHelper::GetInstance();
    const int W = helper ? helper->GetScreenWidth() : 0;
    const int H = helper ? helper->GetScreenHeight() : 0;
    if (ICGraphics2d* g = ICGraphics2d::GetInstance()) g->LoadIdentity();

    HKHelper::DrawImage(m_pBackground, 0, 0, 1.0f, 0, 0, 0.0f, 0);
    // Drawn from last to first so that the hunter in slot 0 lands on top of the groups.
    for (int i = m_elements.size() - 1; i >= 0; --i) m_elements.elementAt(i)->Draw();
    for (int i = 0; i < m_killMarks.size(); ++i)
        HKHelper::DrawImage(Image(IMAGE_KILL_MARK), m_killMarks[i].x, m_killMarks[i].y, 1.0f, 0, 0, 0.0f,
                            kBottomCentre);

    // The clock.
    unsigned bw = 0, bh = 0, sw = 0, sh = 0;
    ICRenderSurface* bar = Image(IMAGE_CLOCK_BAR);
    ICRenderSurface* slider = Image(IMAGE_CLOCK_SLIDER);
    if (bar) bar->GetWidthAndHeight(bw, bh);
    if (slider) slider->GetWidthAndHeight(sw, sh);
    int span = static_cast<int>(bw) - 2 * kClockBarInset;
    int x0 = (W - span) / 2;
    if (span > W) {
        span = W;
        x0 = 0;
    }
    HKHelper::DrawImage(bar, x0, kClockBarTop, 1.0f, 0, 0, 0.0f, 0);
    // Maps the clock onto the bar. For a bar 220 wide on a screen 320 wide, span is 200 and x0 is
    // 60, so at half the day the slider stands at 60 + 10 + 100 = 170. The product needs 64 bits.
    const int sx = x0 + kClockBarInset + static_cast<int>(static_cast<int64_t>(m_clock) * span / kDayMs);
    const int sy = static_cast<int>(bh) / 2 + kClockBarTop;
    HKHelper::DrawImage(slider, sx, sy, 1.0f, 0, 0, 0.0f, kCentred);

    // The shields.
    ICRenderSurface* frame = Image(IMAGE_SHIELD_FRAME);
    unsigned fw = 0, fh = 0;
    if (frame) frame->GetWidthAndHeight(fw, fh);
    HKHelper::DrawImage(frame, W, (H - static_cast<int>(fh)) / 2, 1.0f, 0, 0, 0.0f, kRightEdge);
    for (int i = 0; i < m_shieldLimit; ++i) {
        int x = 0, y = 0;
        GetShieldBottomPosition(i, x, y);
        // Slots beyond the kills are drawn empty, so the row shows how many remain.
        const int id = i < m_kills.size() ? ShieldImageOf(m_kills.elementAt(i)) : IMAGE_SHIELD_EMPTY;
        HKHelper::DrawImage(Image(id), x, y, 1.0f, 0, 0, 0.0f, kBottomCentre);
    }

    // The time of day under the slider.
    char time[16];
    std::snprintf(time, sizeof time, "%d:%02d", GetHour(), GetMinute());
    const CGraphicFont* font = CRK_FrontendUtil::GetFont(0);
    const int timeY = sy + static_cast<int>(sh) / 2 - 8;
    DrawText(font, time, sx, timeY);
    const HKPlayer* hunter = GetPlayer();
    if (hunter && !hunter->isMoving() && font) {
        // The line under the time: with the game's fonts (taller than 8 pixels)
        // the time less 16 plus a line would put it over the time.
        CStrWChar standing;
        CUtility::GetString(standing, kStandingText);
        DrawText(font, standing.GetBuffer(), sx, timeY + font->GetFontHeight());
    }

    m_infoLine.draw();
    m_root.SetDirty();
    // The base class draws last, placing its softkeys over the map.
    CSoftkeyScreen::HandleRender();
    if (opened) RenderEnd();
    return 1;
}

void CGPSMapScreen::GetScreenShot(ICRenderSurface* surface) {
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (g && surface) g->Draw(*surface, ICGraphics2d::Flip_None, nullptr);
}

// --- the day's end ---

void CGPSMapScreen::ShowAchievement(int id) {
    CRK_PlayerData* player = GetPlayerData();
    // The day record is told only when OnReach returns false; a true answer ends it here.
    if (!player || !player->GetAchievements().OnReach(id)) return;
    if (CRK_GameDayData* day = DayRecord()) day->OnAchievementReach(id);
}

// Judges the whole day from its record, independently of the map's elements, so the constructor
// can call it before there are any.
void CGPSMapScreen::CheckForAchievements() {
    GamePlayManager* manager = Manager();
    if (!manager) return;
    CRK_GameDayData& day = manager->GetPlayerData().GetGameDayData();
    const Vector<AnimalInstance*>& all = day.GetAnimalsData().GetAnimals();
    Vector<AnimalInstance*> killed;
    day.GetAnimalsData().GetKilledAnimals(killed, false);

    // The trip time is minutes since midnight x 1000: 600 is ten o'clock.
    if (day.GetHuntingTripTimeInMinutes() < 600) ShowAchievement(CAchievements::ACHIEVEMENT_EARLY_DAY);
    // Starts false for a day without animals, which would otherwise pass the loop untouched.
    bool allIdentified = all.size() > 0;
    bool woundedAlive = false;
    for (int i = 0; i < all.size(); ++i) {
        const AnimalInstance* a = all.elementAt(i);
        if (!a->isIdentified()) allIdentified = false;
        // Wounded means still alive but below the starting health, so a dead animal does not count
        // against the achievement.
        if (a->getHealth() >= 1 && a->getHealth() < a->getStartHealth()) woundedAlive = true;
    }
    if (allIdentified) ShowAchievement(CAchievements::ACHIEVEMENT_ALL_IDENTIFIED);
    if (day.GetNoBloodTrail() && !woundedAlive) ShowAchievement(CAchievements::ACHIEVEMENT_NO_BLOOD_TRAIL);
    Vector<AnimalInstance*> heaviest = all;
    CRK_AnimalsData::SortAnimalsByWeight(heaviest);
    bool heaviestKilled = heaviest.size() > 0;
    // With fewer than three animals, all of them must be killed: a day with two needs both.
    for (int i = 0; i < heaviest.size() && i < 3; ++i)
        if (!heaviest.elementAt(i)->isKilled()) heaviestKilled = false;
    if (heaviestKilled) ShowAchievement(CAchievements::ACHIEVEMENT_THREE_HEAVIEST);
    // Black bears are a separate type and do not count as the bear here. The special zone result
    // needs at least one kill, and one kill outside such a zone cancels it.
    bool deer = false, moose = false, bear = false, special = killed.size() > 0;
    for (int i = 0; i < killed.size(); ++i) {
        const AnimalInstance* a = killed.elementAt(i);
        deer = deer || a->getType() == AnimalInstance::ANIMAL_DEER;
        moose = moose || a->getType() == AnimalInstance::ANIMAL_MOOSE;
        bear = bear || a->getType() == AnimalInstance::ANIMAL_BEAR;
        if (!a->isSpecialZone()) special = false;
    }
    if (deer && moose && bear) ShowAchievement(CAchievements::ACHIEVEMENT_DEER_MOOSE_BEAR);
    if (special) ShowAchievement(CAchievements::ACHIEVEMENT_SPECIAL_ZONE_DAY);
    if (day.GetDifficulty() == GamePlayTypes::DIFF_LEVEL_M) {
        const CRK_UnlocksMgr* unlocks = GetUnlockMgr();
        const CRK_Unlocks* level = unlocks ? unlocks->findUnlock(day.GetLocation(), day.GetDifficulty()) : nullptr;
        const int location = day.GetLocation();
        // The score must exceed the goal: with 500 points needed, 500 is not enough and 501 is.
        // The ids are computed by adding the location, so these achievements must stay consecutive
        // and in location order.
        if (level && manager->GetGDScores() > level->GetPointsNeeded() && location >= 0 &&
            location < GamePlayTypes::LOCATION_COUNT)
            ShowAchievement(CAchievements::ACHIEVEMENT_MASTER_AMERICAN_MIDWEST + location);
    }
}

// --- the record ---

void CGPSMapScreen::Serialize(DataOutputStream& out) {
    out.writeInt(m_clock);
    out.writeByte(static_cast<unsigned char>(m_shieldLimit));
    out.writeByte(static_cast<unsigned char>(m_huntedGroup));
    out.writeByte(static_cast<unsigned char>(m_killsShown));
    // The count and the loop use the same capped number, so the fields after the marks stay
    // aligned even if there are more than 255.
    const int marks = m_killMarks.size() < 255 ? m_killMarks.size() : 255;
    out.writeByte(static_cast<unsigned char>(marks));
    for (int i = 0; i < marks; ++i) {
        out.writeInt(m_killMarks[i].x);
        out.writeInt(m_killMarks[i].y);
    }
    out.writeByte(m_afternoonTipShown ? 1 : 0);
    out.writeByte(m_lateTipShown ? 1 : 0);
    const int groups = GetGroupCount() < kMaxGroups ? GetGroupCount() : kMaxGroups;
    out.writeByte(static_cast<unsigned char>(groups));
    HKPlayer* hunter = GetPlayer();
    if (hunter) {
        hunter->Serialize(out);
    } else {
        out.writeInt(0);
        out.writeInt(0);
    }
    for (int i = 0; i < groups; ++i) {
        HKAnimal* group = GetGroup(i);
        group->Serialize(out);
        // Saves whether the group targets the hunter as a flag, since a pointer would mean nothing
        // once the elements are rebuilt.
        out.writeByte(hunter && group->GetTargetGroup() == hunter ? 1 : 0);
    }
}

// Rebuilds the map from the layout written by Serialize, limiting values that could do harm later.
// It hands the footprint images to the groups, so it belongs after CreateResources.
void CGPSMapScreen::DeSerialize(JDataInputStream& in) {
    const int clock = in.readInt();
    // Keeps the slider on its bar and the trip time within the day whatever the record holds.
    m_clock = clock < 0 ? 0 : (clock > kDayMs ? kDayMs : clock);
    // A limit of 0 would divide the shields' spacing by 0.
    const int limit = static_cast<uint8_t>(in.readByte());
    m_shieldLimit = limit >= 1 && limit <= kShieldLimit ? limit : kShieldLimit;
    // The cast keeps the byte in 0 to 255 even if the stream returns it signed, so slot 200 does
    // not come back as -56.
    m_huntedGroup = static_cast<uint8_t>(in.readByte());
    m_killsShown = static_cast<uint8_t>(in.readByte());
    m_killMarks.removeAllElements();
    const int marks = static_cast<uint8_t>(in.readByte());
    for (int i = 0; i < marks; ++i) {
        Point p;
        p.x = in.readInt();
        p.y = in.readInt();
        m_killMarks.addElement(p);
    }
    m_afternoonTipShown = in.readByte() != 0;
    m_lateTipShown = in.readByte() != 0;
    const int groups = static_cast<uint8_t>(in.readByte());
    DeleteElements();
    HKPlayer* hunter = new HKPlayer();
    m_elements.addElement(hunter);
    hunter->DeSerialize(in);
    for (int i = 0; i < groups && i < kMaxGroups; ++i) {
        // A record cut short ends the groups rather than make empty ones.
        if (in.available() < HKAnimal::kMinRecordBytes + 1) break;
        HKAnimal* group = new HKAnimal(Image(HKAnimal::kFootprintImage), Image(HKAnimal::kBloodFootprintImage));
        group->DeSerialize(in);
        if (in.readByte() == 1) group->SetGroupAsTarget(hunter);
        m_elements.addElement(group);
    }

    // The group of the hunt just ended, once.
    const int hunted = m_huntedGroup;
    // Cleared before the result is settled, so saving and reading the map again does not settle
    // the same hunt twice. The no-group value fails the range check below, as the list holds at
    // most the hunter and 254 groups.
    m_huntedGroup = kNoGroup;
    if (hunted < 1 || hunted >= m_elements.size()) return;
    HKAnimal* group = static_cast<HKAnimal*>(m_elements.elementAt(hunted));
    GamePlayManager* manager = Manager();
    const int killed =
        manager ? manager->GetPlayerData().GetGameDayData().GetAnimalsData().GetKilledAnimalsCount(false) : 0;
    // Compares the day's kills with the count saved before the hunt. However many were killed, the
    // hunt adds one mark: going from 1 to 3 puts a single mark where the group stood. This must
    // precede the catch-up below, which can move the group.
    if (killed > m_killsShown) {
        m_killsShown = killed < 255 ? killed : 255;
        m_killMarks.addElement(Point{Whole(group->GetX()), Whole(group->GetY())});
    }
    // A group with survivors loses its old steps and is then run forward in small updates, laying
    // fresh tracks away from the contact. Blood footprints also cost the day its no blood trail
    // achievement.
    if (group->HasLivingMember()) {
        group->ClearSteps();
        if (group->UseBloodFootPrints())
            if (CRK_GameDayData* day = DayRecord()) day->SetNoBloodTrail(false);
        for (int i = 0; i < kCatchUpSteps; ++i) group->Update(kCatchUpStepMs);
    } else {
        // With no survivors the group leaves the map, and later groups move down one slot. That is
        // harmless because m_huntedGroup has already been cleared.
        m_elements.removeElementAt(hunted);
        delete group;
    }
}
