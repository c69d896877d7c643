/*
 * Runs one hunt as a state machine. OnCreateState sets a state up with its messages, timer and
 * screen, and OnStateInterrupt picks the next state when the timer runs out or the state's screen
 * has been answered. HandleUpdate moves the parts the current state lets move, HandleRender draws
 * the scene, the HUD, the state's node and the softkeys in that order, and HandleEvent turns
 * touches into HUD buttons and cursor moves. A shot passes from Shot to the animals, and its
 * outcome comes back as hints, recoil, achievements and the weapon's own state. Much of this rests
 * on m_stateTimer, where a negative value means that no timer runs.
 */
#include "game/hunt/CVelmorGame.h"

#include "game/CGameData.h"
#include "game/COptionsMgr.h"
#include "game/CRK_SoundManager.h"
#include "game/animals/AnimalInstance.h"
#include "game/animals/IAnimal.h"
#include "game/data/CRK_AnimalsData.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/ConfigReader.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "game/frontend/CRK_ProgressionScreens.h"
#include "game/frontend/CRK_ShootSummaryScreen.h"
#include "game/frontend/CRK_WidgetScreen.h"
#include "game/hunt/HKAimCursor.h"
#include "game/hunt/HKCamera.h"
#include "game/hunt/HKCursor.h"
#include "game/hunt/HKScopeCursor.h"
#include "game/hunt/HKWorld.h"
#include "game/hunt/Weapon.h"

#include "engine3d/render/CkvGraphics3D.h"
#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "graphics/device/ICGraphics.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/resource/CRandGen.h"
#include "platform/resource/CResourceManager.h"
#include "ui/CUtility.h"

#include <cstdio>
#include <new>

const char CVelmorGame::kFadeInImageName[] = "gps_scr_shot";
// Replaceable hooks: while the loader is null LoadScene asks the engine, while the replay hook is
// null the replay state has only a plain node, and while the achievement hook is null the built-in
// pop-up is used.
CVelmorGame::SceneLoaderFn CVelmorGame::sm_sceneLoader = nullptr;
CVelmorGame::ReplayScreenFn CVelmorGame::sm_replayScreen = nullptr;
CVelmorGame::AchievementScreenFn CVelmorGame::sm_achievementScreen = nullptr;

namespace {

typedef GamePlayTypes G;

// Values of the static magFilter, the same as OpenGL's GL_LINEAR and GL_NEAREST.
const uint32_t kLinearFilter = 9729;
const uint32_t kNearestFilter = 9728;
// Must be negative: HandleUpdate treats 0 as a running timer that ends at the next update with
// time elapsed.
const int kTimerOff = -1;

GamePlayManager* Manager() { return HKHelper::GetGamePlayManager(); }

// Without a manager the type is NONE, which no branch below asks for, so a state choice then takes
// its default.
int GameType() {
    const GamePlayManager* manager = Manager();
    return manager ? manager->GetGameType() : G::GAME_TYPE_NONE;
}

bool IsLearnToPlay() { return GameType() == G::GAME_TYPE_LEARN_TO_PLAY; }

// The pointer events carry (y << 16) | x, the touch events 14 bits each.
void PointerPosition(uintptr_t param, int& x, int& y) {
    // For example 3276900 is (50 << 16) | 100 and gives x 100, y 50.
    const uint32_t p = static_cast<uint32_t>(param);
    x = static_cast<int>(p & 0xFFFF);
    y = static_cast<int>(p >> 16);
}

void TouchPosition(uintptr_t param, int& x, int& y) {
    const uint32_t p = static_cast<uint32_t>(param);
    x = static_cast<int>(p & 0x3FFF);
    // The second mask drops the bits above the two 14-bit fields. For example 819300 is (50 << 14)
    // | 100 and gives x 100, y 50.
    y = static_cast<int>((p >> 14) & 0x3FFF);
}

// Strictly between dead and unhurt: with a start health of 100, a health of 40 is wounded, while
// 100 and 0 are not.
bool IsWounded(const AnimalInstance* record) {
    return record->getHealth() > 0 && record->getHealth() < record->getStartHealth();
}

// The HUD's pop-up and message lines keep their own copies of the text.
const char* Text(const CStrWChar& text) { return text.GetBuffer() ? text.GetBuffer() : ""; }

ParticleSystem* HuntParticles(CVelmorGame* game) { return game ? &game->GetParticleSystem() : nullptr; }

// Plain function handed to the summary screen as a hook, so that the screen can ask for the bonus
// round's kills; with no hunt the list stays as it was.
void BonusRoundKilled(CVelmorGame* game, Vector<AnimalInstance*>& out) {
    if (game) game->GetBonusRoundKilledAnimals(out);
}

}  // namespace

// An installed loader replaces the engine entirely: its result is returned even when it is null,
// with no second try through CVelmor.
SkvHandle* CVelmorGame::LoadScene(uint32_t resourceId) {
    if (sm_sceneLoader) return sm_sceneLoader(resourceId);
    CVelmor* velmor = CVelmor::GetInstance();
    return velmor ? velmor->LoadM3GResource(resourceId) : nullptr;
}

// The score is copied to the game data before the manager finishes the game, so m_lastHuntScore
// holds the score as it stood at the end of the hunt.
void FinishGame() {
    GamePlayManager* manager = Manager();
    if (!manager) return;
    if (CGameData* data = CGameData::GetInstance()) data->m_lastHuntScore = manager->GetGDScores();
    manager->FinishGame(false);
}

// --- construction ---

CVelmorGame::CVelmorGame(ICRenderSurface* fadeInImage, int cameraIndex)
    : m_stateTimer(kTimerOff),
      m_camera(nullptr),
      m_hkWorld(nullptr),
      m_cursor(nullptr),
      m_aimCursor(nullptr),
      m_scopeCursor(nullptr),
      m_waitScopeReturn(0),
      m_pressed(0),
      m_lastX(0),
      m_lastY(0),
      m_built(0),
      m_modelGiven{},
      m_cameraConfig(nullptr),
      m_fadeInImage(fadeInImage),
      m_fadeInTimeLeft(kFadeInMs),
      m_cameraIndex(static_cast<int8_t>(cameraIndex < -1 ? -1 : (cameraIndex > INT8_MAX ? INT8_MAX : cameraIndex))),
      m_achievement(-1),
      m_summaryState(STATE_SUMMARY),
      m_bonusRound(0),
      m_ambientTimer(1),
      m_learnToPlayTimedOut(0),
      m_shootingDisabled(0),
      m_scopeUsed(0),
      m_steadyUsed(0),
      m_huntingClock(0),
      m_locationAnimationsId(-1),
      m_worldBindingId(-1) {
    m_animals.setGrowthStep(8);
    // From here on the helper and the links lead to this object, so other hunt code can reach it
    // while the scene is still unbuilt; m_built tells the update and event code whether there is a
    // scene.
    if (HKHelper* helper = HKHelper::GetInstance()) helper->initGame(this, nullptr);
    HuntLinks::Set(this);
    HuntLinks::SetHUD(&m_hud);
    ParticleSystem::SetHuntParticleSystemFn(HuntParticles);
    CRK_ShootSummaryScreen::SetBonusRoundKilledAnimalsFn(BonusRoundKilled);
    // The filter is a static shared by the texture surfaces, so it is linear just while the
    // softkeys are set and goes to nearest right after, whatever it was before.
    CRenderSurface_OGLES_Texture::magFilter = kLinearFilter;
    m_softkeys.SetSoftkeys(0, kRightSoftkey, 1, 1);
    CRenderSurface_OGLES_Texture::magFilter = kNearestFilter;
}

CVelmorGame::~CVelmorGame() {
    // The screens on the stack go first: they may still ask for the hunt.
    ClearStates();
    CleanUp();
    m_loadingBank.Release();
    // Each link is cleared only if it still points at this hunt, so a hunt that was constructed
    // meanwhile keeps its own links.
    if (HuntLinks::Get() == this) HuntLinks::Set(nullptr);
    if (HuntLinks::GetHUD() == &m_hud) HuntLinks::SetHUD(nullptr);
    if (HKHelper::getCVelmorGame() == this) HKHelper::GetInstance()->initGame(nullptr, nullptr);
}

// --- the node ---

int CVelmorGame::Start() {
    if (CApplet::m_pCore) CApplet::m_pCore->SetTickRate(kTickRateMs);
    CStateMachineNode::Start();
    m_softkeys.Start();
    Build();
    // The choice of the first real state is left to STATE_CHOOSE, whose zero timer hands over to
    // OnStateInterrupt during a later update.
    ChangeState(STATE_CHOOSE, TRANSITION_REPLACE);
    return 0;
}

void CVelmorGame::Stop() {
    CStateMachineNode::Stop();
    m_softkeys.Stop();
    m_loadingBank.Release();
}

void CVelmorGame::Build() { m_softkeys.SetTransparent(1); }

// Hides the HUD but first stacks whether it was shown, because these calls nest. If a dialog opens
// over a shown HUD, 1 is stacked; if the node is then deactivated, 0 is stacked. Activating takes
// the 0 and leaves the HUD hidden, and closing the dialog takes the 1 and shows it.
void CVelmorGame::DeactivateScene() {
    m_hudShownStack.addElement(m_hud.IsShown() ? 1 : 0);
    m_hud.Hide(true);
    if (m_cursor) m_cursor->PointerBreak();
}

// Undoes the latest DeactivateScene. With nothing stacked the HUD stays as it is.
void CVelmorGame::ActivateScene() {
    if (m_hudShownStack.size() > 0) {
        const uint8_t shown = m_hudShownStack.lastElement();
        m_hudShownStack.removeElementAt(m_hudShownStack.size() - 1);
        if (shown) m_hud.Show();
    }
    // The touch is broken off on the way back too, so a press begun over a dialog does not go on
    // as an aiming drag.
    if (m_cursor) m_cursor->PointerBreak();
}

void CVelmorGame::Activate() {
    CStateMachineNode::Activate();
    ActivateScene();
}

void CVelmorGame::Deactivate() {
    // The reverse order of Activate: the scene is put away while the node is still active.
    DeactivateScene();
    CStateMachineNode::Deactivate();
}

// --- states ---

int CVelmorGame::OnCreateState(CNode** out, int stateId) {
    // A state has no timer unless its case below sets one, so a timer left over from the state
    // before cannot end the new one.
    m_stateTimer = kTimerOff;
    CNode* node = nullptr;
    GamePlayManager* manager = Manager();
    switch (stateId) {
    // Zero is enough to leave the state: the next update with time elapsed takes the timer below
    // zero, and OnStateInterrupt then chooses by game type.
    case STATE_CHOOSE: m_stateTimer = 0; break;
    case STATE_INTRO:
        // The intro has no timer of its own; HandleUpdate sets it to 0 once the world's intro has
        // finished.
        if (GameType() == G::GAME_TYPE_QUICK_GAME || GameType() == G::GAME_TYPE_HUNTING_TRIP) {
            AppendMessage(kIntroText1, kIntroText1Ms, kMessageKind);
            AppendMessage(kIntroText2, kIntroText2Ms, kMessageKind);
        }
        break;
    case STATE_GET_READY:
        m_stateTimer = kGetReadyMs;
        AppendMessage(kGetReadyText, kGetReadyMs, kMessageKind);
        break;
    case STATE_BUILD:
    case STATE_BUILD_LEARN_TO_PLAY:
        // A new scene starts with the ammo restored and outside the bonus round; m_bonusRound
        // decides whether GetBonusRoundKilledAnimals reports anything.
        if (manager) manager->RestoreAmmo();
        m_bonusRound = 0;
        CreateScene(false);
        m_stateTimer = 0;
        break;
    case STATE_TIME_OUT: {
        // Paired with the ActivateScene in OnStateInterrupt when the player does not choose to
        // leave.
        DeactivateScene();
        CRK_ModalScreen* dialog = new CRK_ModalScreen();
        if (dialog) {
            dialog->setTitle(kTimeOutTitle);
            dialog->setText(kTimeOutText);
            dialog->setButtons(kYesText, kNoText);
        }
        node = dialog;
        break;
    }
    case STATE_LEARN_TO_PLAY_HUNTING:
        m_hud.Show();
        m_hud.InitReticuleHints();
        break;
    case STATE_HUNTING: m_hud.Show(); break;
    case STATE_REPLAY:
        // The replay ends by this time limit even if its screen is never answered. With no hook,
        // no manager or no kill the state still lasts this long, with a plain node.
        m_stateTimer = kReplayMs;
        if (sm_replayScreen && manager) {
            Vector<AnimalInstance*> killed;
            manager->GetAnimalsData().GetKilledAnimals(killed, true);
            // The replay shows the record that comes first after the sort, so the sort has to come
            // before elementAt(0).
            CRK_AnimalsData::SortAnimalsByTimestamp(killed);
            if (killed.size() > 0) node = sm_replayScreen(killed.elementAt(0));
        }
        break;
    case STATE_ACHIEVEMENT:
        DeactivateScene();
        // The installed hook decides alone: if it returns null, the built-in pop-up is not tried,
        // and the zero timer below ends the state.
        if (sm_achievementScreen) {
            node = sm_achievementScreen(m_achievement);
        } else if (CRK_AchievementScreen* popUp = new CRK_AchievementScreen()) {
            popUp->setAchievement(m_achievement);
            node = popUp;
        }
        // Without a pop-up there is nothing to wait for.
        if (!node) m_stateTimer = 0;
        break;
    case STATE_BONUS_SET_UP:
        // The hunt's scene is taken down before the bonus round is built, as both use the same
        // members for animals, camera and cursors.
        CleanUp();
        m_bonusRound = 1;
        CreateBonusRound();
        m_stateTimer = 0;
        break;
    case STATE_BONUS_ROUND:
        m_hud.SetBonusMode(true);
        m_hud.Show();
        break;
    case STATE_BONUS_SUMMARY:
        // The game is finished before the summary screen is made, so the screen is built on the
        // final result. The animals stay in place, since the screen can ask for the round's kills
        // through the hook.
        FinishGame();
        if (CRK_PlayerData* player = GetPlayerData()) player->IncUsageCounter(CRK_PlayerData::COUNTER_QUICK_GAMES_FINISHED);
        DeactivateScene();
        node = new CRK_ShootSummaryScreen(CRK_ShootSummaryScreen::SUMMARY_BONUS_ROUND);
        m_hud.SetBonusMode(false);
        break;
    case STATE_SUMMARY:
        DeactivateScene();
        node = new CRK_ShootSummaryScreen(CRK_ShootSummaryScreen::SUMMARY_HUNT);
        break;
    case STATE_TRIP_SUMMARY:
        if (CRK_PlayerData* player = GetPlayerData()) player->IncUsageCounter(CRK_PlayerData::COUNTER_TRIPS_FINISHED);
        FinishGame();
        DeactivateScene();
        node = new CRK_ShootSummaryScreen(CRK_ShootSummaryScreen::SUMMARY_TRIP_DAY);
        break;
    case STATE_GAME_SUMMARY:
        DeactivateScene();
        node = new CRK_ShootSummaryScreen(CRK_ShootSummaryScreen::SUMMARY_QUICK_GAME);
        break;
    default: break;
    }
    // A screen that could not be made leaves the state with a plain node.
    *out = node ? node : new CNode();
    return *out ? 0 : 1;
}

// Shared by the summaries of the hunt, the trip day and the quick game. A positive answer asks for
// the replay, any other answer ends the hunt by raising its own interrupt for the owner, and 0
// means no answer yet.
void CVelmorGame::OnSummaryInterrupt(int stateId, CNode* node) {
    const int interrupt = node ? node->GetInterrupt() : 0;
    if (interrupt == INTERRUPT_POSITIVE) {
        if (node) node->ClearInterrupt();
        // Remembered so that the end of STATE_REPLAY leads back to the same summary the player
        // came from. A game that starts straight with the replay uses the constructor's value,
        // STATE_SUMMARY.
        m_summaryState = stateId;
        ChangeState(STATE_REPLAY_START, TRANSITION_REPLACE);
    } else if (interrupt != 0) {
        if (node) node->ClearInterrupt();
        SetInterrupt(INTERRUPT_POSITIVE);
    }
}

// Also called by HandleUpdate when a timer runs out, so the node may be there without an interrupt
// set; the cases that need an answer read it and do nothing on 0.
void CVelmorGame::OnStateInterrupt(int stateId, CNode* node) {
    switch (stateId) {
    case STATE_CHOOSE:
        switch (GameType()) {
        case G::GAME_TYPE_BONUS_ROUND: ChangeState(STATE_BONUS_SET_UP, TRANSITION_REPLACE); break;
        case G::GAME_TYPE_LEARN_TO_PLAY: ChangeState(STATE_BUILD_LEARN_TO_PLAY, TRANSITION_REPLACE); break;
        case G::GAME_TYPE_REPLAY: ChangeState(STATE_REPLAY_START, TRANSITION_REPLACE); break;
        default: ChangeState(STATE_BUILD, TRANSITION_REPLACE); break;
        }
        break;
    case STATE_INTRO:
        // Learn to play goes through its hint state first, and other games through the get-ready
        // pause; both paths then meet in STATE_HUNTING.
        ChangeState(IsLearnToPlay() ? STATE_LEARN_TO_PLAY_HUNTING : STATE_GET_READY, TRANSITION_GOTO);
        break;
    case STATE_GET_READY:
    case STATE_LEARN_TO_PLAY_HUNTING: ChangeState(STATE_HUNTING, TRANSITION_GOTO); break;
    case STATE_BUILD:
    case STATE_BUILD_LEARN_TO_PLAY: ChangeState(STATE_INTRO, TRANSITION_GOTO); break;
    case STATE_TIME_OUT: {
        const int interrupt = node ? node->GetInterrupt() : 0;
        if (node) node->ClearInterrupt();
        if (interrupt == INTERRUPT_POSITIVE) {
            // Yes ends the whole hunt: the interrupt is raised on this node, and the state itself
            // is not changed.
            SetInterrupt(INTERRUPT_POSITIVE);
        } else if (interrupt != 0) {
            // Any other answer resumes play. The dialog was pushed over the hunting state, so
            // popping it returns there with the HUD as it was before.
            ActivateScene();
            ChangeState(0, TRANSITION_POP);
        }
        break;
    }
    case STATE_REPLAY: ChangeState(m_summaryState, TRANSITION_REPLACE); break;
    case STATE_ACHIEVEMENT:
        if (node) node->ClearInterrupt();
        // The pop-up was pushed by ShowAchievement in the middle of play, so it is popped rather
        // than replaced, and ActivateScene balances the DeactivateScene of its creation.
        m_achievement = -1;
        PopState();
        ActivateScene();
        break;
    case STATE_BONUS_SET_UP: ChangeState(STATE_BONUS_ROUND, TRANSITION_GOTO); break;
    case STATE_BONUS_SUMMARY:
        if (node) node->ClearInterrupt();
        ChangeState(STATE_GAME_SUMMARY, TRANSITION_REPLACE);
        break;
    case STATE_SUMMARY:
    case STATE_TRIP_SUMMARY:
    case STATE_GAME_SUMMARY: OnSummaryInterrupt(stateId, node); break;
    default:
        if (node) node->ClearInterrupt();
        break;
    }
}

// Only the two states in which shots count are unpaused; the learn-to-play hint state counts as
// paused although its scene moves.
bool CVelmorGame::IsGamePaused() {
    const int state = GetState();
    return state != STATE_HUNTING && state != STATE_BONUS_ROUND;
}

// --- the frame ---

int CVelmorGame::HandleUpdate(int elapsedMs) {
    const int dt = elapsedMs;
    CStateMachineNode::HandleUpdate(dt);
    // The softkeys are marked dirty before their update because the 3D scene is drawn again
    // underneath them each frame.
    m_softkeys.GetRoot().SetDirty();
    m_softkeys.HandleUpdate(dt);

    if (m_stateTimer >= 0) {
        m_stateTimer -= dt;
        if (m_stateTimer < 0) {
            // Switched off before the interrupt is handled, so that a timer set by the next state
            // is kept. The early return leaves the new state's own work to the next update.
            m_stateTimer = kTimerOff;
            OnStateInterrupt(GetState(), GetActiveNode());
            return 0;
        }
    }

    if (m_built) {
        m_hud.update(dt);
        AmbientSoundsUpdate(dt);
    }

    switch (GetState()) {
    case STATE_INTRO:
        // Clamped at 0 because HandleRender divides the time left by kFadeInMs to get the image's
        // strength.
        m_fadeInTimeLeft -= dt;
        if (m_fadeInTimeLeft < 0) m_fadeInTimeLeft = 0;
        UpdateAnimals(dt);
        UpdateEnvironment(dt, true);
        // Negative progress means that the intro is over. The zero timer then ends the state at
        // the next update; with no world there is nothing to wait for.
        if (!m_hkWorld || m_hkWorld->GetIntroProgress() < 0.0f) m_stateTimer = 0;
        break;
    case STATE_TIME_OUT:
    case STATE_BONUS_SUMMARY:
    case STATE_SUMMARY:
    case STATE_TRIP_SUMMARY:
    // Behind a dialog or a summary the world and the particles go on, but the camera and the
    // animals stand still.
    case STATE_GAME_SUMMARY: UpdateEnvironment(dt, false); break;
    case STATE_LEARN_TO_PLAY_HUNTING:
        HuntingUpdate(dt);
        // HuntingUpdate may have pushed the time-out dialog, so the state is asked again. The test
        // for a stopped timer lets the message through once instead of at each update while the
        // delay runs.
        if (!m_hud.HasHints() && m_stateTimer < 0 && GetState() == STATE_LEARN_TO_PLAY_HUNTING) {
            m_stateTimer = kLearnToPlayDoneMs;
            AppendMessage(kGetReadyText, kLearnToPlayDoneMs, kMessageKind);
        }
        break;
    case STATE_HUNTING:
        m_softkeys.GetRoot().SetDirty();
        HuntingUpdate(dt);
        break;
    case STATE_REPLAY_START:
        // Passes straight on to the wait state, and the HUD is hidden for the replay.
        ChangeState(STATE_REPLAY_WAIT, TRANSITION_GOTO);
        m_hud.Hide(true);
        break;
    case STATE_REPLAY_WAIT:
        // The last shot's camera effect is played to its end before the replay; world and animals
        // are not updated meanwhile. Without a camera the replay starts at once.
        if (m_camera) m_camera->Update(dt);
        m_particles.Update(static_cast<float>(dt));
        if (!m_camera || !m_camera->IsShotEffectInProgress()) ChangeState(STATE_REPLAY, TRANSITION_GOTO);
        break;
    case STATE_ACHIEVEMENT: UpdateEnvironment(dt, true); break;
    case STATE_BONUS_ROUND:
        m_softkeys.GetRoot().SetDirty();
        UpdateEnvironment(dt, true);
        if (m_cursor) m_cursor->update(dt);
        // The round ends when UpdateAnimals reports that no animal is left in play.
        if (UpdateAnimals(dt)) ChangeState(STATE_BONUS_SUMMARY, TRANSITION_REPLACE);
        break;
    case STATE_GET_READY:
    case STATE_BUILD:
    case STATE_BUILD_LEARN_TO_PLAY:
    // The scene already lives in these states, but HuntingUpdate keeps the cursor still in them,
    // since it checks for the hunting states itself.
    case STATE_BONUS_SET_UP: HuntingUpdate(dt); break;
    default: break;
    }
    return 0;
}

void CVelmorGame::UpdateEnvironment(int dt, bool withCamera) {
    if (m_hkWorld) m_hkWorld->update(static_cast<float>(dt));
    if (withCamera && m_camera) m_camera->Update(dt);
    m_particles.Update(static_cast<float>(dt));
}

// Updates the animals and returns whether each of them is over; an empty list counts as over. The
// loop does not stop at the first live animal, because the rest still need their update.
bool CVelmorGame::UpdateAnimals(int dt) {
    // The animals are placed, scaled and culled by the view without its sway.
    if (m_camera) m_camera->SetIgnoreWanderFlag(true);
    // Tagging follows the cursor's tag point and happens in STATE_HUNTING alone, so neither the
    // bonus round nor the intro tags anything.
    const bool tag = GetState() == STATE_HUNTING && m_cursor;
    bool over = true;
    for (int i = 0; i < m_animals.size(); ++i) {
        IAnimal* animal = m_animals.elementAt(i);
        animal->Update(static_cast<float>(dt));
        if (tag) animal->Tag(m_cursor->GetTagX(), m_cursor->GetTagY());
        if (!animal->isOver()) over = false;
    }
    // The flag must be cleared again before drawing, or the visible view would lose its sway as
    // well.
    if (m_camera) m_camera->SetIgnoreWanderFlag(false);
    return over;
}

// Gives the same answer as UpdateAnimals without moving anything, for HuntingUpdate, which skips
// the animals during a shot effect.
bool CVelmorGame::AllAnimalsOver() const {
    for (int i = 0; i < m_animals.size(); ++i)
        if (!m_animals.elementAt(i)->isOver()) return false;
    return true;
}

void CVelmorGame::HuntingUpdate(int dt) {
    Weapon* weapon = CurrentWeapon();
    // After a shot through the scope the view stays in the scope until the weapon is ready again,
    // and only then do the HUD and the cursor go back to the plain aim.
    if (m_waitScopeReturn && weapon && weapon->IsReadyToMakeShot()) {
        m_hud.ReturnFromScopeMode();
        SetCursor(m_aimCursor);
        m_waitScopeReturn = 0;
    }

    m_huntingClock += dt;
    // The flag makes the time-out a single event: the clock stays above the limit, so without it
    // the dialog would be pushed again at each later update.
    if (IsLearnToPlay() && m_huntingClock > kLearnToPlayTimeOutMs && !m_learnToPlayTimedOut) {
        m_learnToPlayTimedOut = 1;
        ChangeState(STATE_TIME_OUT, TRANSITION_PUSH);
    }

    // Read before UpdateEnvironment moves the camera, so the weapon, cursor and animals are held
    // for the whole update in which the effect runs out.
    const bool shotEffect = m_camera && m_camera->IsShotEffectInProgress();
    UpdateEnvironment(dt, true);
    if (!shotEffect) {
        if (weapon) weapon->Update(dt);
        // Asked again here because the time-out above may have changed it, and the cursor must not
        // move behind the dialog.
        const int state = GetState();
        if (m_cursor && (state == STATE_LEARN_TO_PLAY_HUNTING || state == STATE_HUNTING)) m_cursor->update(dt);
        UpdateAnimals(dt);
    }

    const int type = GameType();
    // Only quick games and trips end this way, and both conditions are needed: the last animal may
    // be over while the HUD still has something to finish.
    if ((type == G::GAME_TYPE_QUICK_GAME || type == G::GAME_TYPE_HUNTING_TRIP) && GetState() == STATE_HUNTING &&
        m_hud.isOver() && AllAnimalsOver())
        ChangeState(STATE_SUMMARY, TRANSITION_REPLACE);
}

// Alternates between two phases. While the timer is positive it counts down to a randomly chosen
// sound; at 0 it waits until none of the ambient sounds plays and then draws a new random delay.
// The constructor's 1 makes the first sound come almost at once.
void CVelmorGame::AmbientSoundsUpdate(int dt) {
    if (m_ambientTimer > 0) {
        m_ambientTimer -= dt;
        if (m_ambientTimer <= 0) {
            m_ambientTimer = 0;
            CRK_SoundManager::Play(kFirstAmbientSound +
                                   static_cast<int>(CRandGen::GetInstance()->GetRand(kAmbientSoundCount)));
        }
        return;
    }
    for (int i = 0; i < kAmbientSoundCount; ++i)
        if (CRK_SoundManager::IsPlaying(kFirstAmbientSound + i)) return;
    m_ambientTimer = static_cast<int>(CRandGen::GetInstance()->GetRandRange(kAmbientMinDelayMs, kAmbientMaxDelayMs));
}

// --- drawing ---

void CVelmorGame::RenderEnvironment() {
    HKHelper* helper = HKHelper::GetInstance();
    CVelmor* velmor = CVelmor::GetInstance();
    CVelmorGraphics3D* graphics3D = velmor ? velmor->GetGraphics3D() : nullptr;
    ICGraphics* graphics = ICGraphics::GetInstance();
    // The check comes before the first begin or bind, so an early return never leaves one of the
    // pairs below half open.
    if (m_world.isNull() || !graphics3D || !graphics) return;
    if (helper) helper->BeginRender3DGraphics();
    graphics3D->BindTarget(graphics->GetTargetSurface(), nullptr, 1, 0);
    graphics3d_renderWorld(graphics3D->GetHandle(), m_world.get());
    graphics3D->ReleaseTarget();
    if (helper) helper->EndRender3DGraphics();
}

int CVelmorGame::HandleRender() {
    const int state = GetState();
    switch (state) {
    // These states choose or build the scene, so nothing is drawn, and 0 tells the caller so.
    case STATE_CHOOSE:
    case STATE_BUILD:
    case STATE_BUILD_LEARN_TO_PLAY:
    case STATE_BONUS_SET_UP: return 0;
    case STATE_INTRO:
        RenderEnvironment();
        if (m_fadeInImage && m_fadeInTimeLeft > 0)
            HKHelper::DrawImage(m_fadeInImage, 0, 0, static_cast<float>(m_fadeInTimeLeft) / kFadeInMs, 0, 0, 0.0f, 0);
        break;
    case STATE_LEARN_TO_PLAY_HUNTING:
    case STATE_HUNTING:
        RenderEnvironment();
        // Once shooting is disabled the reticule and the HUD disappear, but only with the aim
        // cursor in hand: a scope still open stays until HuntingUpdate has left it.
        if (m_shootingDisabled && m_cursor && m_cursor == m_aimCursor) {
            m_cursor->Hide();
            m_hud.Hide(true);
        } else if (m_cursor && (m_hud.IsShown() || m_hud.IsScopeMode())) {
            m_cursor->draw();
        }
        break;
    case STATE_BONUS_ROUND:
        RenderEnvironment();
        if (m_cursor) m_cursor->draw();
        break;
    default: RenderEnvironment(); break;
    }
    m_hud.draw();
    CStateMachineNode::HandleRender();
    m_softkeys.HandleRender();
    return 1;
}

// --- events ---

int CVelmorGame::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    // The state's own screen gets the event first, and the softkeys see just what it did not take.
    const int taken = CStateMachineNode::HandleEvent(id, param1, param2);
    if (!m_built) return taken;
    const int state = GetState();
    if (!taken && state != STATE_CHOOSE && m_softkeys.HandleEvent(id, param1, param2)) return 1;
    // While learn to play's hints show, the hunt takes no input.
    if (m_hud.HasHints()) return 0;

    int x = 0, y = 0;
    switch (id) {
    case EVENT_POINTER_RELEASED:
    case EVENT_TOUCH_UP:
    case EVENT_TOUCH_CANCEL:
        m_pressed = 0;
        m_lastX = m_lastY = 0;
        if ((state == STATE_HUNTING || state == STATE_BONUS_ROUND) && m_cursor) m_cursor->PointerReleased();
        break;
    case EVENT_TOUCH_MOVE:
    case EVENT_POINTER_DRAGGED:
        // A drag counts only after a press seen here. The travel is measured from the last point:
        // a press at 100, 50 and a drag to 112, 47 give 12 and -3.
        if (!m_pressed) break;
        if (id == EVENT_TOUCH_MOVE)
            TouchPosition(param2, x, y);
        else
            PointerPosition(param2, x, y);
        if (m_cursor) m_cursor->PointerMove(x, y, x - m_lastX, y - m_lastY);
        m_lastX = x;
        m_lastY = y;
        break;
    case EVENT_ACCELEROMETER: {
        const COptionsMgr* options = COptionsMgr::GetInstance();
        // Tilting needs no finger on the screen, so this case checks the option and not m_pressed.
        if (m_cursor && options && options->GetTiltAiming()) {
            m_cursor->processAccelerometerEvent(static_cast<uint32_t>(param1), static_cast<uint32_t>(param2));
            m_cursor->PointerMove(0, 0, 0, 0);
        }
        break;
    }
    case EVENT_POINTER_PRESSED:
    case EVENT_TOUCH_DOWN:
        if (id == EVENT_TOUCH_DOWN)
            TouchPosition(param2, x, y);
        else
            PointerPosition(param2, x, y);
        if (state == STATE_HUNTING || state == STATE_BONUS_ROUND) {
            // The HUD gets the press first, and the cursor hears of it only if no button was hit,
            // so pressing fire does not also move the aim.
            switch (m_hud.PointerPressed(x, y)) {
            case GamePlayHUD::BUTTON_SCOPE_ON:
                if (m_scopeCursor && m_aimCursor) {
                    // The scope opens on the point the reticule aimed at, so the position is set
                    // before the cursors are switched.
                    m_scopeCursor->setPosition(static_cast<float>(m_aimCursor->GetAimX()),
                                               static_cast<float>(m_aimCursor->GetAimY()), true);
                    SetCursor(m_scopeCursor);
                }
                if (IsLearnToPlay()) m_hud.InitScopeHints();
                break;
            case GamePlayHUD::BUTTON_SCOPE_OFF:
                SetCursor(m_aimCursor);
                if (IsLearnToPlay()) m_hud.InitReticuleHints();
                break;
            case GamePlayHUD::BUTTON_FIRE:
                if (m_cursor) m_cursor->Fire();
                break;
            case GamePlayHUD::BUTTON_NONE:
                if (m_cursor) m_cursor->PointerPressed(x, y);
                break;
            default: break;
            }
        }
        // Set in the other states as well, so a finger already down when play begins can drag from
        // its last point without a jump.
        m_pressed = 1;
        m_lastX = x;
        m_lastY = y;
        break;
    default: break;
    }
    return 0;
}

void CVelmorGame::SetCursor(HKCursor* cursor) {
    if (m_cursor) m_cursor->DeInit();
    if (cursor == m_cursor) return;
    // The old cursor is closed before the new one is opened, and null leaves the hunt without a
    // cursor; hence the null checks at its uses.
    m_cursor = cursor;
    if (m_cursor) m_cursor->Init();
}

// --- the shot ---

Weapon* CVelmorGame::CurrentWeapon() const {
    // Asked of the manager at each use and not kept, so a change of weapon takes effect at once;
    // callers must expect null.
    GamePlayManager* manager = Manager();
    return manager ? manager->GetCurWeapon() : nullptr;
}

void CVelmorGame::Shot(int x, int y) {
    // Set by HuntingShot once a trip day has too many kills; from then on the trigger gives only
    // this sound.
    if (m_shootingDisabled) {
        CRK_SoundManager::Play(kSoundShootingDisabled);
        return;
    }
    const int state = GetState();
    if (state == STATE_BONUS_ROUND)
        BonusRoundShot(x, y);
    else if (state == STATE_HUNTING)
        HuntingShot(x, y);
}

// Each animal is tried even after a hit, so one shot can strike several. No weapon takes part, so
// there is no ammo or reloading to wait for.
void CVelmorGame::BonusRoundShot(int x, int y) {
    bool hit = false;
    for (int i = 0; i < m_animals.size(); ++i)
        if (m_animals.elementAt(i)->shot(x, y)) hit = true;
    if (!hit) CRK_SoundManager::Play(kSoundBonusMiss);
    if (m_camera) m_camera->Shot(kRecoilDegrees, kRecoilMs);
}

void CVelmorGame::HuntingShot(int x, int y) {
    Weapon* weapon = CurrentWeapon();
    if (!weapon) return;
    if (!weapon->IsReadyToMakeShot()) {
        // The weapon is still told of the trigger when it is not ready, but no animal is tested
        // and the camera gets no recoil.
        weapon->MakeShot();
        return;
    }
    // The weapon can be ready again before HuntingUpdate has left the scope; a shot in that gap is
    // dropped without being passed to the weapon.
    if (m_waitScopeReturn) return;

    GamePlayManager* manager = Manager();
    const bool learnToPlay = IsLearnToPlay();
    bool hit = false;
    for (int i = 0; i < m_animals.size(); ++i) {
        IAnimal* animal = m_animals.elementAt(i);
        // Animals already over are skipped, so a body cannot be hit again and bring a second kill
        // hint. The loop goes on after a hit, so one bullet can strike several animals.
        if (animal->isOver() || !animal->shot(x, y)) continue;
        hit = true;
        AnimalInstance* record = animal->getAnimalInstance();
        if (!record) continue;
        if (record->isKilled()) {
            const CStrWChar description = record->getShortDescription();
            const CStrWChar points = CUtility::GetString(kPointsText);
            char line[256];
            // The two strings are held in locals because Text only borrows their buffers. With the
            // texts Buck and points and a score of 250 the line reads "Buck, 250 points."; a
            // longer line is cut to fit the buffer.
            std::snprintf(line, sizeof line, "%s, %i %s.", Text(description), record->getScores(), Text(points));
            CStrWChar text;
            text.Concatenate(line);
            AppendHint(record, CRK_ScoreWidget::CAPTION_KILLED, text);
            // The comparison is strict, so reaching the limit does not stop the shooting; with a
            // limit of 3 it would be the count of 4.
            if (GameType() == G::GAME_TYPE_HUNTING_TRIP && manager &&
                manager->GetAnimalsData().GetKilledAnimalsCount(false) > kTripDayKillLimit)
                m_shootingDisabled = 1;
        } else if (IsWounded(record) && !learnToPlay) {
            AppendHint(nullptr, CRK_ScoreWidget::CAPTION_HIT, record->getShortDescription());
        }
    }
    if (m_camera) m_camera->Shot(kRecoilDegrees, kRecoilMs);
    // HuntingUpdate sees this flag and closes the scope when the weapon is next ready.
    if (m_hud.IsScopeMode()) m_waitScopeReturn = 1;
    if (learnToPlay) {
        if (!hit) AppendMessage(kMissText, kLearnToPlayMissMs, kMessageKind);
    } else if (CRK_PlayerData* player = GetPlayerData()) {
        // Told of misses as well as hits; learn to play is left out altogether.
        if (player->CheckDeadeyeOnShotAnimal(hit)) ShowAchievement(kDeadeyeAchievement);
    }
    // Comes last, when the hits, hints and achievement are settled. A pop-up pushed just above
    // does not keep the weapon from registering the shot.
    weapon->MakeShot();
}

// --- messages ---

void CVelmorGame::AppendHint(AnimalInstance* record, int captionKind, const CStrWChar& text) {
    m_hud.AppendInfoLine(record, Text(text), kHintMs, CRK_FrontendUtil::GetFont(kMessageFont),
                         CRK_InfoLineMgr::IL_SCORE, static_cast<CRK_ScoreWidget::caption_t>(captionKind));
}

bool CVelmorGame::HasHint(AnimalInstance* record, int captionKind, const CStrWChar& text) {
    // The time, font and line type must stay the same as in AppendHint, or a hint that it added
    // might not be found here.
    return m_hud.HasMessage(record, Text(text), kHintMs, CRK_FrontendUtil::GetFont(kMessageFont),
                            CRK_InfoLineMgr::IL_SCORE, static_cast<CRK_ScoreWidget::caption_t>(captionKind));
}

void CVelmorGame::AppendMessage(int textId, int ms, int kind) {
    const CStrWChar text = CUtility::GetString(textId);
    m_hud.AppendInfoLine(nullptr, Text(text), ms, CRK_FrontendUtil::GetFont(kMessageFont),
                         static_cast<CRK_InfoLineMgr::il_type_t>(kind), CRK_ScoreWidget::CAPTION_PLAIN);
}

void CVelmorGame::ShowAnimalDescriptionLine(AnimalInstance* record, int ms) {
    if (!record) return;
    const CStrWChar text = record->getDescription();
    m_hud.AppendInfoLine(record, Text(text), ms, CRK_FrontendUtil::GetFont(kMessageFont),
                         CRK_InfoLineMgr::IL_MOVING_LINE, CRK_ScoreWidget::CAPTION_PLAIN);
}

void CVelmorGame::ShowAchievement(int type) {
    CRK_PlayerData* player = GetPlayerData();
    // OnReach decides whether there is something to show; on false the hunt goes on undisturbed.
    if (!player || !player->GetAchievements().OnReach(type)) return;
    // Stored before the state change, since OnCreateState reads it to fill the pop-up.
    m_achievement = type;
    ChangeState(STATE_ACHIEVEMENT, TRANSITION_PUSH);
}

int CVelmorGame::GetCurLocationBonusPts() {
    if (!m_cameraConfig) return 0;
    // Two digits, so that spot 10 reads its own key.
    char key[32];
    // The index counts from 0 and the keys from 1: index 0 reads LOCATION_01_BONUS_PTS and index 9
    // reads LOCATION_10_BONUS_PTS.
    std::snprintf(key, sizeof key, "LOCATION_%02d_BONUS_PTS", m_cameraIndex + 1);
    return m_cameraConfig->GetIntegerValueByToken(key);
}

// Appends to the caller's list without emptying it, and adds nothing outside the bonus round. The
// records still belong to their animals.
void CVelmorGame::GetBonusRoundKilledAnimals(Vector<AnimalInstance*>& out) {
    if (!m_bonusRound) return;
    for (int i = 0; i < m_animals.size(); ++i) {
        AnimalInstance* record = m_animals.elementAt(i)->getAnimalInstance();
        if (record && record->isKilled()) out.addElement(record);
    }
}

// --- the weapon, the player and the tuning ---

int CVelmorGame::GetWeaponType() {
    const Weapon* weapon = CurrentWeapon();
    return weapon ? weapon->GetType() : Weapon::WEAPON_NONE;
}

// Like the other weapon queries here, gives a neutral value without a weapon: no sway, no range,
// neither ready nor reloading.
float CVelmorGame::GetWanderAmount() {
    const Weapon* weapon = CurrentWeapon();
    return weapon ? weapon->GetWanderAmount() : 0.0f;
}

int CVelmorGame::GetWanderTimeX() {
    const Weapon* weapon = CurrentWeapon();
    return weapon ? weapon->GetWanderTimeXMS() : 0;
}

int CVelmorGame::GetWanderTimeY() {
    const Weapon* weapon = CurrentWeapon();
    return weapon ? weapon->GetWanderTimeYMS() : 0;
}

bool CVelmorGame::IsWeaponReady() {
    const Weapon* weapon = CurrentWeapon();
    return weapon && weapon->IsReadyToMakeShot();
}

// Not the opposite of IsWeaponReady: without a weapon both are false.
bool CVelmorGame::IsWeaponReloading() {
    const Weapon* weapon = CurrentWeapon();
    return weapon && weapon->IsReloading();
}

float CVelmorGame::GetWeaponEffectiveRange() {
    const Weapon* weapon = CurrentWeapon();
    return weapon ? weapon->GetEffectiveRange() : 0.0f;
}

float CVelmorGame::GetSkillLevelCoef(int skill) {
    const CRK_PlayerData* player = GetPlayerData();
    return player ? player->GetSkillLevelCoef(skill) : 0.0f;
}

// With no unlock data the equipment counts as locked.
bool CVelmorGame::IsEquipmentUnlocked(int equipment) {
    const CRK_UnlocksMgr* unlocks = GetUnlockMgr();
    return unlocks && unlocks->IsEquipmentUnlocked(equipment);
}

int CVelmorGame::GetSteadyReduceWanderCoef() {
    const HKHelper* helper = HKHelper::GetInstance();
    return helper ? helper->GetMainConfig().GetIntegerValueByToken("STEADY_REDUCE_WANDER_COEF") : 0;
}

int CVelmorGame::GetTripodReduceWanderCoef() {
    const HKHelper* helper = HKHelper::GetInstance();
    return helper ? helper->GetMainConfig().GetIntegerValueByToken("TRIPOD_REDUCE_WANDER_COEF") : 0;
}

// --- the loading screen ---

void CVelmorGame::GetResourcesForLoadingScreen(CResBank& bank) {
    Vector<uint32_t> keys;
    const GamePlayManager* manager = Manager();
    for (int kind = 0; manager && kind < G::LOCATION_RES_COUNT; ++kind) {
        const int id = manager->GetLocationResId(kind);
        // An id of 0 or less means that the location has no resource of this kind.
        if (id > 0) keys.addElement(static_cast<uint32_t>(id));
    }
    if (GameType() == G::GAME_TYPE_BONUS_ROUND) {
        // The bonus round uses this one key in place of the hunt's animals and weapon pictures.
        keys.addElement(0x551);
    } else {
        Vector<AnimalInstance*> animals;
        if (GamePlayManager* m = Manager()) m->GetAnimalsData().GetAnimalsForHunt(animals, true);
        for (int i = 0; i < animals.size(); ++i) {
            const uint32_t id = static_cast<uint32_t>(animals.elementAt(i)->getAnimationsFileId());
            bool listed = false;
            // Animals can share an animations file, so a key is added once: ids 70, 70 and 71 add
            // just 70 and 71. The comparison covers the location's keys too.
            for (int k = 0; k < keys.size(); ++k) listed = listed || keys.elementAt(k) == id;
            if (!listed) keys.addElement(id);
        }
        const int type = GetWeaponType();
        const int images[] = {GetAimScopeImageId(),
                              HKScopeCursor::kPinImageId,
                              HKScopeCursor::kDotImageId,
                              HKScopeCursor::kArrowImageId,
                              GetAimImageId(),
                              GetAimCrossImageId(),
                              Weapon::GetWeaponImageResId(type),
                              Weapon::GetWeaponBulletOnImageResId(type),
                              Weapon::GetWeaponBulletOffImageResId(type),
                              GamePlayHUD::kSteadyFullImageId,
                              GamePlayHUD::kSteadyUsedImageId};
        for (int id : images)
            if (id > 0) keys.addElement(static_cast<uint32_t>(id));
    }
    bank.Create(keys.data(), keys.size());
}
