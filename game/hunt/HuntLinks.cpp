/*
 * Holds the two global pointers through which hunt code reaches its scene and its HUD, and the
 * default answers that need more than a constant. The links and the HUD are installed separately,
 * so replacing one leaves the other in place. The defaults call the virtual getters, so a subclass
 * that overrides only GetWeaponType or GetAnimationSet also changes the answers built on them.
 */
#include "game/hunt/HuntLinks.h"

#include "game/hunt/GamePlayHUD.h"
#include "game/animation/Animation.h"
#include "game/hunt/Weapon.h"

#include <cfloat>

namespace {

HuntLinks* g_links = nullptr;

// The aiming images by weapon type: the blow gun, the X-rifle and the pistol
// have their own; every other weapon shares one set.
struct AimImages {
    int aim;
    int cross;
    int scope;
};

// Values follow the order of the struct's fields: type 7 gives aim 381, cross 606 and scope 735.
AimImages ImagesOf(int weaponType) {
    switch (weaponType) {
        case 9: return {723, 352, 1372};
        case 7: return {381, 606, 735};
        case 8: return {443, 444, 694};
        default: return {732, 497, 388};
    }
}

}  // namespace

HuntLinks* HuntLinks::Get() {
    // Built on the first call and kept until the program ends, so callers need no null check on
    // Get itself.
    static HuntLinks standIn;
    return g_links ? g_links : &standIn;
}

void HuntLinks::Set(HuntLinks* links) { g_links = links; }

int HuntLinks::GetAimImageId() { return ImagesOf(GetWeaponType()).aim; }
int HuntLinks::GetAimCrossImageId() { return ImagesOf(GetWeaponType()).cross; }
int HuntLinks::GetAimScopeImageId() { return ImagesOf(GetWeaponType()).scope; }

namespace {

GamePlayHUD* g_hud = nullptr;

}  // namespace

void HuntLinks::SetHUD(GamePlayHUD* hud) { g_hud = hud; }
GamePlayHUD* HuntLinks::GetHUD() { return g_hud; }
bool HuntLinks::IsSteadyActive() { return g_hud && g_hud->IsSteadyActive(); }
void HuntLinks::SetSteadyButtonPosition(int x, int y) {
    if (g_hud) g_hud->SetSteadyButtonPosition(x, y);
}

AnimationImpl* HuntLinks::GetAnimationByName(const char* name, int resourceId) {
    const Vector<AnimationImpl*>* set = GetAnimationSet(resourceId);
    // A missing set or a null name gives null before any lookup.
    return set && name ? AnimationImpl::getAnimationByName(name, *set) : nullptr;
}

float HuntLinks::GetWeaponEffectiveRange() { return FLT_MAX; }
bool HuntLinks::IsWeaponSilent() { return Weapon::IsSilent(GetWeaponType()); }
