/*
 * Turns finger drags and taps into the position of an aim, a shot there and a pan of the camera.
 * InitImpl has to run first, since it loads the image and takes the sizes that the limits and the
 * drawn rectangle are worked out from. Pointer events then move the aim or fire, UpdateImpl
 * rebuilds the rectangle from the aim and turns the camera, and DrawImpl draws at that rectangle.
 */
#include "game/animals/CRK_BRCursor.h"

#include "game/animation/AnimationMath.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "game/hunt/HKCamera.h"
#include "game/hunt/HuntLinks.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CResourceManager.h"

namespace {

// The image is drawn half as large again as it is.
const float kImageScale = 1.5f;

}  // namespace

CRK_BRCursor::CRK_BRCursor() : m_image(nullptr), m_imageWidth(0), m_imageHeight(0), m_pressed(0), m_moved(0) {}

CRK_BRCursor::~CRK_BRCursor() { ReleaseImage(); }

void CRK_BRCursor::ReleaseImage() {
    // The pointer tells whether a load is still to be released, so calling this twice releases
    // once. The application may already be gone at teardown, in which case just the pointer is
    // cleared.
    if (!m_image) return;
    if (CResourceManager* manager = CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr)
        manager->ReleaseResource(static_cast<unsigned>(kImageId));
    m_image = nullptr;
}

void CRK_BRCursor::InitImpl() {
    if (!m_image) {
        ICRenderSurface* image = nullptr;
        if (HKHelper::LoadImageSurface(&image, kImageId, false)) m_image = image;
    }
    CRK_FrontendUtil::ImageSize(m_image, m_imageWidth, m_imageHeight);
    const int W = ScreenWidth();
    const int H = ScreenHeight();
    // The limits are given in whole pixels but the position in 1/4096 of a pixel: a screen 480
    // wide starts the aim at 240 * 4096 = 983040.
    setConstraints(m_imageWidth / 2, m_imageHeight / 2, W - m_imageWidth / 2, H - m_imageHeight / 2);
    setPosition(W / 2 * 4096, H / 2 * 4096, true);
    PlaceRect();
}

void CRK_BRCursor::PlaceRect() {
    const int w = static_cast<int>(static_cast<float>(m_imageWidth) * kImageScale);
    const int h = static_cast<int>(static_cast<float>(m_imageHeight) * kImageScale);
    // Centres the enlarged image on the aim. An image 40 wide is drawn 60 wide, so an aim at 240
    // puts the left edge at 210.
    m_rect = CRectangle(static_cast<int16_t>(GetAimX() - w / 2), static_cast<int16_t>(GetAimY() - h / 2),
                        static_cast<int16_t>(w), static_cast<int16_t>(h));
}

void CRK_BRCursor::onPointerPressed(int, int) {
    m_pressed = 1;
    m_moved = 0;
}

void CRK_BRCursor::onPointerMove(int, int, int dx, int dy) {
    if (!m_pressed) return;
    // The finger's step is added to the aim, so the aim does not jump to where the finger touches.
    setTargetAndTime(AnimAdd(m_x, dx), AnimAdd(m_y, dy), 1);
    m_moved = 1;
}

void CRK_BRCursor::onPointerReleased() {
    // Read before m_pressed is cleared. A single move event since the press rules the tap out.
    const bool tap = m_pressed && !m_moved;
    m_pressed = 0;
    if (tap && FireButtonMode() == 0) onFire();
}

void CRK_BRCursor::onPointerBreak() {
    m_pressed = 0;
    m_moved = 0;
}

void CRK_BRCursor::onFire() { HuntLinks::Get()->Shot(GetAimX(), GetAimY()); }

void CRK_BRCursor::UpdateImpl(int) {
    PlaceRect();
    const int W = ScreenWidth();
    HKCamera* camera = HuntLinks::Get()->GetCamera();
    // The camera takes a fraction of the screen width: an aim at 120 of 480 gives 0.25.
    if (camera && W > 0) camera->setHorOrientation(static_cast<float>(GetAimX()) / static_cast<float>(W));
}

void CRK_BRCursor::DrawImpl() {
    HKHelper::DrawImageScaled(m_image, kImageScale, kImageScale, m_rect.x, m_rect.y, 1.0f, 0, 0, 0.0f, 0);
}
