// The award pop-up and the list of achievements.
#include "game/CRK_SoundManager.h"
#include "game/data/CAchievements.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_ProgressionScreens.h"
#include "game/frontend/CRK_ScreenParts.h"
#include "game/hunt/Weapon.h"

#include "ui/CUtility.h"
#include "ui/UIEvents.h"

#include <cstdio>
#include <cstring>

using namespace screen_parts;

// Copies the text, putting the next number in place of each %d, %i or %u and a single percent sign
// in place of %%. "%d of %d" with {3, 13} gives "3 of 13". Once the numbers are used up, further
// conversions stay in the text as they are, and a null text gives an empty string.
CStrWChar CRK_FormatNumbers(const char* text, const int* numbers, int count) {
    CStrWChar out;
    if (!text) return out;
    const size_t n = std::strlen(text);
    // The text goes over in runs between the conversions.
    size_t runStart = 0;
    int next = 0;
    const auto flush = [&](size_t end) {
        if (end <= runStart) return;
        // Concatenate gets a NUL-terminated string, so a run is copied out in pieces of at most 63
        // bytes; a run of 100 goes over as 63 and 37.
        char piece[64];
        for (size_t at = runStart; at < end;) {
            const size_t take = end - at < sizeof piece - 1 ? end - at : sizeof piece - 1;
            std::memcpy(piece, text + at, take);
            piece[take] = 0;
            out.Concatenate(piece);
            at += take;
        }
    };
    // Stops one short of the end because each test reads two characters; a lone percent sign at
    // the very end stays in the last run and is written by the final flush.
    for (size_t i = 0; i + 1 < n; ++i) {
        if (text[i] != '%') continue;
        const char c = text[i + 1];
        if (c == '%') {
            // The run is flushed with the first percent sign included and the next run starts
            // after the second, so exactly one is kept.
            flush(i + 1);
            runStart = i + 2;
            ++i;
        } else if ((c == 'd' || c == 'i' || c == 'u') && next < count) {
            flush(i);
            char number[16];
            // The number is printed as a signed int whichever letter the text used; 16 bytes hold
            // the longest, -2147483648, with its NUL.
            std::snprintf(number, sizeof number, "%d", numbers[next++]);
            out.Concatenate(number);
            runStart = i + 2;
            ++i;
        }
    }
    flush(n);
    return out;
}

// --- CRK_AchievementScreen ---

const uint32_t CRK_AchievementScreen::ACHIEVEMENT_IMAGES[13] = {312, 315, 314, 317, 316, 319, 318,
                                                                310, 309, 1146, 475, 1195, 1360};
const uint32_t CRK_AchievementScreen::EQUIPMENT_IMAGES[5] = {1318, 459, 424, 794, 1169};
const uint32_t CRK_AchievementScreen::WEAPON_IMAGES[10] = {372, 724, 1342, 377, 373, 357, 524, 357, 357, 357};

namespace {

// Looks up a picture id and gives 0 for an index outside the table, with N taken from the array
// itself. The negative test has to come before the cast, which would turn -1 into a huge size. Of
// the 13 achievement images, index 12 gives 1360 and 13 gives 0.
template <size_t N>
uint32_t ImageOf(const uint32_t (&table)[N], int index) {
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : 0;
}

}  // namespace

CRK_AchievementScreen::CRK_AchievementScreen() {
    m_classId = kClassId;
    m_width = kWidth;
    m_height = kHeight;
    m_placement = PLACE_DEFAULT;
    // The sound starts with the construction of the screen, before a setter has told it what was
    // awarded.
    CRK_SoundManager::Play(kAwardSound, false);
}

// Each of the four setters selects the kind and stores only the values that kind needs. Build
// reads them, so one must be called before it; after several calls the last one decides.
void CRK_AchievementScreen::setAchievement(int id) {
    m_kind = KIND_ACHIEVEMENT;
    m_achievement = id;
    m_width = kWidth;
}

void CRK_AchievementScreen::setEquipment(int type) {
    m_kind = KIND_EQUIPMENT;
    m_equipment = type;
    m_width = kWidth;
}

void CRK_AchievementScreen::setLevel(int location, int difficulty) {
    m_kind = KIND_LEVEL;
    m_location = location;
    m_difficulty = difficulty;
    m_width = kWidth;
}

// The only setter that widens the screen; the others put kWidth back, so a screen set to another
// kind doesn't keep the weapon width.
void CRK_AchievementScreen::setWeapon(int type) {
    m_kind = KIND_WEAPON;
    m_weapon = type;
    // The weapons' pictures are the widest.
    m_width = kWeaponWidth;
}

// Chooses a picture and a name by the kind, stacks them in a table of two rows and puts the OK
// button below. The base Build runs last, when both layout widgets are set.
void CRK_AchievementScreen::Build() {
    CUIWidget* picture = nullptr;
    CStrWChar text;
    switch (m_kind) {
    case KIND_ACHIEVEMENT: {
        picture = Picture(*this, ImageOf(ACHIEVEMENT_IMAGES, m_achievement));
        // The name and the description come from one call; the pop-up shows just the name.
        CStrWChar description;
        CAchievements::GetNameAndDescription(m_achievement, text, description);
        break;
    }
    case KIND_EQUIPMENT:
        picture = Picture(*this, ImageOf(EQUIPMENT_IMAGES, m_equipment));
        GamePlayManager::GetEquipmentName(m_equipment, text);
        break;
    case KIND_LEVEL: {
        // A level has no single image id here: the level widget itself serves as the picture, made
        // non-interactive because it is only for show.
        CRK_LevelDiffWidget* level = own(new CRK_LevelDiffWidget());
        if (level) {
            level->setLevel(m_location, m_difficulty);
            level->SetInteractable(0);
        }
        picture = level;
        CUtility::GetString(text, kLevelText);
        break;
    }
    case KIND_WEAPON: {
        picture = Picture(*this, ImageOf(WEAPON_IMAGES, m_weapon));
        // A negative resource id means there is no name to load, and the line then stays empty.
        const int name = Weapon::GetWeaponNameResId(m_weapon);
        if (name >= 0) CUtility::GetString(text, name);
        break;
    }
    case KIND_NONE: break;
    }
    CRK_TableWidget* table = Table(*this, 2, 1);
    CRK_RedLineWidget* line = own(new CRK_RedLineWidget());
    if (line) {
        // The buffer of a string that was never filled can be null, as with KIND_NONE, so an empty
        // literal stands in for it.
        line->setText(text.GetBuffer() ? text.GetBuffer() : "");
        line->SetInteractable(0);
    }
    if (table) {
        table->setWidget(picture, 0, 0);
        table->setWidget(line, 1, 0);
    }
    setLayoutWidget(table, LAYOUT_BODY);
    setLayoutWidget(OkButton(*this, kOkText, -1), LAYOUT_BOTTOM);
    CRK_WidgetScreen::Build();
}

// An activated widget and either back event all end in the same negative interrupt, since the
// pop-up offers no choice; other events go to the base screen.
int CRK_AchievementScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (id == EVENT_WIDGET_ACTIVATED || id == EVENT_WIDGET_BACK || id == EVENT_UI_BACK) {
        SetInterrupt(INTERRUPT_NEGATIVE);
        return 1;
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}

// --- CRK_AchievementsScreen ---

CRK_AchievementsScreen::CRK_AchievementsScreen() {
    m_classId = kClassId;
    m_width = 240;
    m_height = 260;
    m_placement = PLACE_DEFAULT;
    m_keepUpDownKeys = 1;
}

// Builds one scrolling list: a caption with the awarded and total counts, then for each
// achievement a picture beside its name and description. Without a player the count is 0 and each
// record gets the not-awarded picture.
void CRK_AchievementsScreen::Build() {
    const CRK_PlayerData* player = GetPlayerData();
    const CAchievements* achievements = player ? &player->GetAchievements() : nullptr;
    const int numbers[2] = {achievements ? achievements->GetAwarded().size() : 0, CAchievements::ACHIEVEMENTS_COUNT};
    const CStrWChar format = CUtility::GetString(kCaptionText);
    m_caption = CRK_FormatNumbers(format.GetBuffer(), numbers, 2);
    setCaptionText(m_caption.GetBuffer() ? m_caption.GetBuffer() : "", true);

    m_pPage = Page(*this, true);
    for (int a = 0; a < CAchievements::ACHIEVEMENTS_COUNT; ++a) {
        // Spacers go between records, so the first has none above it.
        if (a > 0) {
            CSpacerWidget* spacer = createSpacerWidget(kSpacerHeight);
            if (m_pPage && spacer) m_pPage->Add(spacer);
        }
        // Awarded means no longer available.
        const bool awarded = achievements && CAchievements::IsValidId(a) && !achievements->isAvailable(a);
        CStrWChar name, description;
        CAchievements::GetNameAndDescription(a, name, description);
        // The name stands over the description in a table of its own, which becomes the right-hand
        // cell of the record.
        CRK_TableWidget* texts = Table(*this, 2, 1);
        if (texts) {
            texts->setWidget(Text(*this, name.GetBuffer(), kTextFont, ALIGN_LEFT), 0, 0);
            texts->setWidget(Text(*this, description.GetBuffer(), kTextFont, ALIGN_LEFT), 1, 0);
        }
        CRK_TableWidget* record = Table(*this, 1, 2);
        if (record) {
            record->setWidget(Picture(*this, awarded ? kAwardedImage : kNotAwardedImage, kImageInset), 0, 0);
            record->setWidget(texts, 0, 1);
            record->addShrinkedColumn(0);
            // The record carries the achievement's id as its widget id.
            record->SetID(a);
            if (m_pPage) m_pPage->Add(record);
        }
    }
    setLayoutWidget(m_pPage, LAYOUT_BODY);
    setLayoutWidget(OkButton(*this, kOkText, -1), LAYOUT_BOTTOM);
    CRK_WidgetScreen::Build();
}

// The OK button and the back event of a widget both raise the negative interrupt; unlike the
// pop-up, this screen leaves EVENT_UI_BACK to the base class.
int CRK_AchievementsScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (id == EVENT_WIDGET_ACTIVATED || id == EVENT_WIDGET_BACK) {
        SetInterrupt(INTERRUPT_NEGATIVE);
        return 1;
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}
