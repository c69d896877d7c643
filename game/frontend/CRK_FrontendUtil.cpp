/*
 * Shared helpers that wrap the application's managers: images are loaded and given back by
 * resource id, and sizes, fonts, easing and the frame flag are handed out from one place. A
 * surface from CreateImage is held until ReleaseImage is called with the same id. Where the
 * application, a manager or the graphics device is absent, the helpers fall back to null, a zero
 * size or a local flag.
 */
#include "game/frontend/CRK_FrontendUtil.h"

#include "game/CGameApp.h"
#include "game/data/HKHelper.h"

#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "graphics/device/ICGraphics.h"
#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CResourceRenderSurface.h"
#include "platform/core/CApplet.h"
#include "platform/math/CMathFixed.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"
#include "ui/CFontMgr.h"

#include <GLES/gl.h>

namespace {

CResourceManager* Manager() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }

unsigned char sm_standInFrameFlag = 0;

}  // namespace

ICRenderSurface* CRK_FrontendUtil::CreateImage(uint32_t id, bool linear) {
    CResourceManager* manager = Manager();
    if (!manager || id == 0) return nullptr;
    // The texture takes its filter when it is made, that is while it loads.
    if (linear) CRenderSurface_OGLES_Texture::magFilter = GL_LINEAR;
    CResource* resource = nullptr;
    const bool created = manager->CreateResource(id, &resource) && resource;
    // The filter is a static shared by all textures, so it is put back before the result is
    // checked; a failed load would otherwise leave it linear.
    if (linear) CRenderSurface_OGLES_Texture::magFilter = GL_NEAREST;
    if (!created) return nullptr;
    if (resource->GetClassId() != CResourceRenderSurface::kClassId || !resource->GetData()) {
        // The resource was already taken when its type proves wrong, so it has to be given back.
        manager->ReleaseResource(id);
        return nullptr;
    }
    return static_cast<ICRenderSurface*>(resource->GetData());
}

void CRK_FrontendUtil::ReleaseImage(uint32_t id, ICRenderSurface*& image) {
    if (!image) return;
    if (CResourceManager* manager = Manager()) manager->ReleaseResource(id);
    image = nullptr;
}

void CRK_FrontendUtil::ImageSize(ICRenderSurface* image, int& w, int& h) {
    unsigned uw = 0, uh = 0;
    if (image) image->GetWidthAndHeight(uw, uh);
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
}

void CRK_FrontendUtil::GetScreenSize(int& w, int& h) {
    if (const HKHelper* helper = HKHelper::GetInstance()) {
        w = helper->GetScreenWidth();
        h = helper->GetScreenHeight();
        // Both sides must be positive; otherwise the target's size overwrites them.
        if (w > 0 && h > 0) return;
    }
    GetTargetSize(w, h);
}

void CRK_FrontendUtil::GetTargetSize(int& w, int& h) {
    ICGraphics* device = ICGraphics::GetInstance();
    ImageSize(device ? device->GetTargetSurface() : nullptr, w, h);
}

int CRK_FrontendUtil::EaseFraction(int ms, int duration) {
    if (duration <= 0 || ms >= duration) return 0x10000;
    if (ms <= 0) return 0;
    // Halfway through, the angle is 180 degrees, the sine 0 and the result 0x8000. The product is
    // formed in 64 bits because it can exceed 32 before the division.
    const int32_t angle = CMathFixed::Degrees_90 +
                          static_cast<int32_t>(static_cast<int64_t>(ms) * CMathFixed::Degrees_180 / duration);
    return (0x10000 - CMathFixed::Sin(angle)) / 2;
}

CGraphicFont* CRK_FrontendUtil::GetFont(int index) {
    CFontMgr* fonts = CFontMgr::GetInstance();
    return fonts ? fonts->GetFont(index) : nullptr;
}

unsigned char& CRK_FrontendUtil::FrameOpenFlag() {
    CGameApp* app = CGameApp::GetInstance();
    return app ? app->m_renderPassFlag : sm_standInFrameFlag;
}
