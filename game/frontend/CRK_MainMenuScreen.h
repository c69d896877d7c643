#pragma once
// The shell's first screen: a menu of text buttons at the right edge over an
// animated 3D landscape, two touch icons in a strip at the bottom (options and
// help), and a stroke drawn on the screen in the shape of the template (down the
// left side, up across to the top right, down the right side and back across to
// the top left) that answers like the focused item's activation.
#include "engine3d/host/CVelmor.h"
#include "game/frontend/CRK_WidgetScreen.h"
#include "game/hunt/FrustumCulling.h"
#include "platform/io/Vector.h"

class AnimatableVelmorObject;
class AnimationImpl;
class AnimationTransition;

class CRK_MainMenuScreen : public CRK_MenuScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_MainMenuScreen", 0);
    static constexpr float MIN_GESTURE_SIZE = 50.0f;
    static constexpr float MAX_GESTURE_ERROR = 30.0f;
    struct IconArea {
        int x, y, w, h;
    };
    enum { ICON_COUNT = 2, TEMPLATE_POINTS = 5 };
    static const IconArea MAINMENU_ICON_AREA[ICON_COUNT];
    // What each icon answers through getSelection: options and help.
    static const int ICON_TEXT_IDS[ICON_COUNT];
    static const float GESTURE_TEMPLATE_X[TEMPLATE_POINTS];
    static const float GESTURE_TEMPLATE_Y[TEMPLATE_POINTS];

    static constexpr int kSceneResource = 0x03000300;
    static constexpr int kBindingResource = 0x0300026A;
    static constexpr int kAnimationsResource = 0x0300052D;
    static constexpr uint32_t kIconStripImage = 699;
    static constexpr int kIconStripX = 349;
    static constexpr int kIconStripY = 269;
    static constexpr uint32_t kSceneImage = 269;
    // Made with the screen and kept, as the pack has them; only the strip is drawn.
    static constexpr uint32_t kKeptImages[5] = {699, 905, 614, 1076, 1095};

    CRK_MainMenuScreen();
    ~CRK_MainMenuScreen() override;

    void Activate() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    int HandleUpdate(int elapsedMs) override;
    void CreateResources() override;
    void ReleaseResources() override;
    void paintBackground(int x, int y, int w, int h) override;
    void preRender() override;
    // The text id of the pressed icon (options or help), else the focused item's
    // index.
    int getSelection() const override;

    void gestureStart(float x, float y);
    void gestureMove(float x, float y);
    void gestureEnd(float x, float y);
    // Whether the stroke follows the template's four segments in order.
    bool analyzeGesture();

    int getSelectedIcon() const { return m_selectedIcon; }
    bool isStrokeInProgress() const { return m_strokeInProgress != 0; }
    bool isGestureRecognised() const { return m_gestureRecognised != 0; }
    int getStrokePointCount() const { return m_strokeX.size(); }
    const World& getWorld() const { return m_world; }
    AnimationTransition* getTransition() const { return m_pTransition; }
    // Puts a cull sphere of every group the world marks for culling into the list
    // that the update switches by the view. Nothing calls it: the landscape is
    // drawn whole.
    void PrepareCullList(int);
    int getCullCount() const { return m_cullList.size(); }

private:
    void ReleaseScene();

    Vector<float> m_templateX;
    Vector<float> m_templateY;
    Vector<float> m_scaledX;
    Vector<float> m_scaledY;
    Vector<float> m_strokeX;
    Vector<float> m_strokeY;
    unsigned char m_strokeInProgress = 0;
    unsigned char m_gestureRecognised = 0;
    int m_selectedIcon = -1;

    World m_world;
    AnimatableVelmorObject* m_pAnimatable = nullptr;
    AnimationTransition* m_pTransition = nullptr;
    Vector<AnimationImpl*> m_animations;
    FrustumCulling* m_pCulling = nullptr;
    Vector<CullSphere*> m_cullList;

    ICRenderSurface* m_images[5] = {};
    ICRenderSurface* m_pSceneImage = nullptr;
};
