/*
 * Runs the first menu: builds its look, reads icon presses and drawn strokes, and plays the 3D
 * landscape behind the buttons. Pointer and touch events that the base menu leaves alone feed a
 * stroke, and both an icon press and a recognised stroke raise the same positive interrupt as an
 * activated item. getSelection then tells the caller which icon or item was meant. The scene has
 * its own life cycle: CreateResources loads it, HandleUpdate advances it, preRender draws it, and
 * ReleaseScene frees it from both ReleaseResources and the destructor.
 */
#include "game/frontend/CRK_MainMenuScreen.h"

#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvNode.h"
#include "game/CGameApp.h"
#include "game/CRK_MenuTools.h"
#include "game/CRootNode.h"
#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/animation/AnimationTransition.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "game/hunt/HKWorld.h"

#include "graphics/device/ICGraphics.h"
#include "graphics/device/ICRenderSurface.h"
#include "ui/UIEvents.h"

#include <cmath>
#include <new>
#include <cstdint>

namespace {

const char kWorldClip[] = "world";
// The landscape's groups marked for culling carry this user parameter above 0.
const char kCullParameter[] = "cull";
const float kCullScale = 1.0f;
const char kGoClip[] = "go1";
// Images made with linear magnification; the other kept ones take the default.
const bool kLinear[5] = {true, false, false, true, true};

// Visitor for enumSceneTree in PrepareCullList. Starting at -1 means that an object whose
// parameter is not written fails the test and stays out of the list.
void CollectCulled(const Object3D& child, Vector<Object3D>& list) {
    int cull = -1;
    HKHelper::getUserParameter(child, kCullParameter, &cull);
    if (cull > 0) list.addElement(child);
}

}  // namespace

// Screen rectangles as x, y, width, height. gestureStart counts both edges as inside, so x = 424
// lies in both icons (385 + 39 = 424) and the first one wins.
const CRK_MainMenuScreen::IconArea CRK_MainMenuScreen::MAINMENU_ICON_AREA[ICON_COUNT] = {{385, 269, 39, 39},
                                                                                           {424, 269, 39, 39}};
// Parallel to MAINMENU_ICON_AREA: the index of the area that was hit picks the id here.
const int CRK_MainMenuScreen::ICON_TEXT_IDS[ICON_COUNT] = {0x21FF03CF, 0x21FF052A};
// Corners in a unit box with y growing downwards, in drawing order. analyzeGesture stretches them
// to the stroke's box and walks them as a path, so the order matters as much as the values.
const float CRK_MainMenuScreen::GESTURE_TEMPLATE_X[TEMPLATE_POINTS] = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
const float CRK_MainMenuScreen::GESTURE_TEMPLATE_Y[TEMPLATE_POINTS] = {0.0f, 1.0f, 0.0f, 1.0f, 0.0f};

// This body runs after the base menu's constructor, so the right-hand placement set here replaces
// the centred one set there.
CRK_MainMenuScreen::CRK_MainMenuScreen() {
    m_classId = kClassId;
    m_width = 200;
    m_height = 100;
    m_placement = PLACE_RIGHT | PLACE_SHRINK | PLACE_GROW;
    m_itemAlignment = ALIGN_RIGHT;
    m_itemFont = 2;
    m_itemMarginX = 2;
    m_itemMarginY = 1;
    m_separators = 1;
    setState(STATE_SHOWN);
    for (int i = 0; i < TEMPLATE_POINTS; ++i) {
        m_templateX.addElement(GESTURE_TEMPLATE_X[i]);
        m_templateY.addElement(GESTURE_TEMPLATE_Y[i]);
    }
    // kLinear is read with the same index as kKeptImages, so the two arrays must keep the same
    // order and length.
    for (int i = 0; i < 5; ++i) m_images[i] = CRK_FrontendUtil::CreateImage(kKeptImages[i], kLinear[i]);
}

// The kept images live from constructor to destructor, while the scene may already have gone
// through ReleaseResources. ReleaseScene nulls its pointers, so deleting them a second time does
// nothing.
CRK_MainMenuScreen::~CRK_MainMenuScreen() {
    for (int i = 0; i < 5; ++i) CRK_FrontendUtil::ReleaseImage(kKeptImages[i], m_images[i]);
    CRK_FrontendUtil::ReleaseImage(kSceneImage, m_pSceneImage);
    ReleaseScene();
}

void CRK_MainMenuScreen::Activate() {
    CRK_MenuScreen::Activate();
    // An icon chosen on an earlier visit would otherwise still win in getSelection over the
    // focused item.
    m_selectedIcon = -1;
}

// --- the gesture ---

void CRK_MainMenuScreen::gestureStart(float x, float y) {
    m_strokeX.removeAllElements();
    m_strokeY.removeAllElements();
    m_scaledX.removeAllElements();
    m_scaledY.removeAllElements();
    gestureMove(x, y);
    m_strokeInProgress = 1;
    for (int i = 0; i < ICON_COUNT; ++i) {
        const IconArea& a = MAINMENU_ICON_AREA[i];
        if (x >= a.x && x <= a.x + a.w && y >= a.y && y <= a.y + a.h) {
            m_selectedIcon = i;
            SetInterrupt(INTERRUPT_POSITIVE);
            return;
        }
    }
}

void CRK_MainMenuScreen::gestureMove(float x, float y) {
    if (!m_strokeInProgress) return;
    m_strokeX.addElement(x);
    m_strokeY.addElement(y);
}

// Adds the release point before judging, so the end of the stroke counts too. A release without a
// stroke in progress is ignored, and a stroke that does not match raises no interrupt.
void CRK_MainMenuScreen::gestureEnd(float x, float y) {
    if (!m_strokeInProgress) return;
    gestureMove(x, y);
    m_strokeInProgress = 0;
    if (analyzeGesture()) {
        m_gestureRecognised = 1;
        SetInterrupt(INTERRUPT_POSITIVE);
    }
}

// Fits the template to the stroke's bounding box, then lets each of the four segments in turn take
// the next run of points lying within MAX_GESTURE_ERROR of its line. The stroke matches only if
// every segment takes at least one point and none is left over. Strokes drawn in another order
// fail because the points are consumed in the order they were drawn.
bool CRK_MainMenuScreen::analyzeGesture() {
    // The smaller size keeps each index valid in both vectors.
    const int count = m_strokeX.size() < m_strokeY.size() ? m_strokeX.size() : m_strokeY.size();
    if (count < 1 || m_templateX.size() < 2) return false;
    float minX = m_strokeX[0], maxX = minX, minY = m_strokeY[0], maxY = minY;
    for (int j = 1; j < count; ++j) {
        minX = std::fmin(minX, m_strokeX[j]);
        maxX = std::fmax(maxX, m_strokeX[j]);
        minY = std::fmin(minY, m_strokeY[j]);
        maxY = std::fmax(maxY, m_strokeY[j]);
    }
    const float w = maxX - minX;
    const float h = maxY - minY;
    // Each side must reach 50 pixels. This also keeps the segment lengths used as divisors below
    // above zero, and the negated form rejects NaN as well.
    if (!(w >= MIN_GESTURE_SIZE) || !(h >= MIN_GESTURE_SIZE)) return false;
    m_scaledX.removeAllElements();
    m_scaledY.removeAllElements();
    // For a stroke spanning x 100 to 200 and y 50 to 150, the corners become (100,50), (100,150),
    // (200,50), (200,150) and (100,50).
    for (int i = 0; i < m_templateX.size(); ++i) {
        m_scaledX.addElement(w * m_templateX[i] + minX);
        m_scaledY.addElement(h * m_templateY[i] + minY);
    }
    if (m_scaledX.size() != m_templateX.size() || m_scaledY.size() != m_templateY.size()) return false;
    // First point not yet taken by a segment. Near a corner the earlier segment takes as many
    // points as it can, and the next one begins with the first point that is too far away.
    int start = 0;
    for (int k = 0; k + 1 < m_scaledX.size(); ++k) {
        const float x0 = m_scaledX[k], y0 = m_scaledY[k];
        const float dx = m_scaledX[k + 1] - x0;
        const float dy = m_scaledY[k + 1] - y0;
        // The cross product divided by this length is the distance to the endless line through the
        // segment. On a left edge at x = 100, a point at x = 125 is 25 away and passes, while one
        // at x = 135 is 35 away and ends the run.
        const float length = std::sqrt(dx * dx + dy * dy);
        if (start >= count) return false;
        int j = start;
        // The template's segments all have length (a box of 50 x 50 or more).
        while (j < count && std::fabs(dx * (y0 - m_strokeY[j]) - dy * (x0 - m_strokeX[j])) / length <= MAX_GESTURE_ERROR)
            ++j;
        if (j == start) return false;
        start = j;
    }
    return start >= count;
}

// The base menu sees the event first, so activation and back never reach the gesture code. Handled
// pointer and touch events still return 0, so they are not reported as consumed.
int CRK_MainMenuScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (CRK_MenuScreen::HandleEvent(id, param1, param2)) return 1;
    const uint32_t p = static_cast<uint32_t>(param2);
    float x = 0, y = 0;
    switch (id) {
    case EVENT_POINTER_PRESSED:
    case EVENT_POINTER_DRAGGED:
    case EVENT_POINTER_RELEASED:
        x = static_cast<float>(p & 0xFFFF);
        y = static_cast<float>(p >> 16);
        break;
    case EVENT_TOUCH_DOWN:
    case EVENT_TOUCH_MOVE:
    case EVENT_TOUCH_UP:
        // Touch events pack x and y in 14 bits each, while pointer events use 16 bits each. A
        // touch at (424, 280) arrives as 280 * 16384 + 424 = 4587944.
        x = static_cast<float>(p & 0x3FFF);
        y = static_cast<float>((p >> 14) & 0x3FFF);
        break;
    default: return 0;
    }
    if (id == EVENT_POINTER_PRESSED || id == EVENT_TOUCH_DOWN)
        gestureStart(x, y);
    else if (id == EVENT_POINTER_DRAGGED || id == EVENT_TOUCH_MOVE)
        gestureMove(x, y);
    else
        gestureEnd(x, y);
    return 0;
}

// An icon takes precedence over the focused item. Callers have to tell a text id, such as
// 0x21FF03CF, from a small item index.
int CRK_MainMenuScreen::getSelection() const {
    if (m_selectedIcon >= 0 && m_selectedIcon < ICON_COUNT) return ICON_TEXT_IDS[m_selectedIcon];
    return getCurrentInteractableWidgetNumber();
}

// --- the scene ---

void CRK_MainMenuScreen::CreateResources() {
    CRK_MenuScreen::CreateResources();
    if (!m_pSceneImage) m_pSceneImage = CRK_FrontendUtil::CreateImage(kSceneImage, false);
    CVelmor* velmor = CVelmor::GetInstance();
    // A world that is already loaded is kept, so calling this again does not build a second scene
    // over the first.
    if (!velmor || !m_world.isNull()) return;
    // The loader hands over the root with one reference, which the World adds to.
    const QueryInterface root(velmor->LoadM3GResource(kSceneResource));
    m_world = World(root);
    if (m_world.isNull()) return;
    HKHelper::CreateAnimatableObject(m_world, &m_pAnimatable, kBindingResource);
    if (m_pAnimatable) m_pTransition = new AnimationTransition(m_pAnimatable, nullptr);
    HKHelper::LoadAnims(m_animations, kAnimationsResource);
    // The transition exists only if the animatable object was created; without it the landscape is
    // loaded but no clip is started.
    if (m_pTransition) {
        m_pTransition->startAnimation(kWorldClip, m_animations, 1.0f, true, 0, 1.0f);
        m_pTransition->startAnimation(kGoClip, m_animations, 1.0f, true, 0, 1.0f);
    }
    SkvHandle* camera = nullptr;
    if (world_getActiveCamera(m_world.get(), &camera) == 0 && camera) {
        const Camera active{QueryInterface(camera)};
        m_pCulling = new FrustumCulling(active);
        m_pCulling->SetPlaneEnable(FrustumCulling::PLANE_RIGHT, true);
        m_pCulling->SetPlaneEnable(FrustumCulling::PLANE_LEFT, true);
        m_pCulling->SetPlaneEnable(FrustumCulling::PLANE_NEAR, true);
        m_pCulling->UpdatePlanes();
    }
}

void CRK_MainMenuScreen::ReleaseScene() {
    // The transition stops and frees the clips' instances before their object goes.
    delete m_pTransition;
    m_pTransition = nullptr;
    delete m_pAnimatable;
    m_pAnimatable = nullptr;
    SAFE_DELETE_VECTOR(m_animations);
    SAFE_DELETE_VECTOR(m_cullList);
    delete m_pCulling;
    m_pCulling = nullptr;
    // CreateResources loads the scene only while the world is null, so this reset is what lets it
    // be loaded again.
    m_world = World();
}

void CRK_MainMenuScreen::ReleaseResources() {
    CRK_MenuScreen::ReleaseResources();
    CRK_FrontendUtil::ReleaseImage(kSceneImage, m_pSceneImage);
    ReleaseScene();
}

// Appends to the list without clearing it, so a second call would add each group twice. Marked
// objects that are not groups are skipped. ReleaseScene frees the spheres.
void CRK_MainMenuScreen::PrepareCullList(int) {
    if (m_world.isNull()) return;
    Vector<Object3D> marked;
    HKHelper::enumSceneTree(m_world, marked, CollectCulled);
    for (int i = 0; i < marked.size(); ++i) {
        const Group group(marked.elementAt(i));
        if (group.isNull()) continue;
        CullSphere* sphere = new (std::nothrow) CullSphere(group, kCullScale);
        if (sphere) m_cullList.addElement(sphere);
    }
}

// Time is advanced first, then the fades, and animate comes last so that it applies the state of
// this frame.
int CRK_MainMenuScreen::HandleUpdate(int elapsedMs) {
    if (m_pAnimatable) m_pAnimatable->advanceTime(static_cast<float>(elapsedMs));
    if (m_pTransition) {
        // The fades count in 20.12 milliseconds; a long pause is held to what fits.
        const int64_t step = static_cast<int64_t>(elapsedMs) * 4096;
        // A 16 ms frame gives 65536. From 524288 ms on the product exceeds INT32_MAX and is
        // clamped, and a negative time becomes 0. The 64-bit product keeps the multiplication
        // itself from overflowing.
        m_pTransition->update(step > INT32_MAX ? INT32_MAX : (step < 0 ? 0 : static_cast<int>(step)));
    }
    if (m_pAnimatable) m_pAnimatable->animate();
    if (m_pCulling)
        for (int i = 0; i < m_cullList.size(); ++i) {
            const CullSphere& sphere = *m_cullList[i];
            node_setRenderingEnable(sphere.group.get(), m_pCulling->CheckVisibility(sphere) ? 1 : 0);
        }
    return 1;
}

void CRK_MainMenuScreen::preRender() { RenderWorldBehind(m_world); }

void CRK_MainMenuScreen::paintBackground(int x, int y, int w, int h) {
    CRK_MenuScreen::paintBackground(x, y, w, h);
    // Entry 0 is the icon strip. It is drawn at x = 349, so the first touch area at 385 begins 36
    // pixels into it, at the same y.
    CRK_MenuTools::DrawImageAt(m_images[0], kIconStripX, kIconStripY);
}
