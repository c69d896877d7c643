#pragma once
// The hunt's game context: one object, made by the 3D engine's wrapper when the
// engine starts and deleted when it stops. It owns the game-play manager and the
// main configuration, keeps the clock every timer of the game reads and the screen
// size, and offers the helpers the game uses everywhere: user ids from names, user
// parameters of scene objects, point and vector transforms, projection, alignment,
// the loading of keyframe animations and of animatable objects over engine groups,
// the 3D pass inside a 2D frame and 2D drawing with rotation, scale and alpha.
#include "engine3d/host/CVelmor.h"
#include "game/data/ConfigReader.h"
#include "game/data/GamePlayManager.h"
#include "platform/math/CMatrix2d.h"
#include "platform/math/CRectangle.h"
#include "platform/resource/DataOutputStream.h"

#include <cstdint>

class AnimatableVelmorObject;
class AnimationImpl;
class CFont;
class CGPSMapScreen;
class CVelmorGame;
class ICRenderSurface;

class HKHelper {
public:
    // Flags of DrawImage: the anchor moves by the whole or half the scaled size.
    enum {
        ANCHOR_ADD_WIDTH = 4,
        ANCHOR_ADD_HEIGHT = 8,
        ANCHOR_ADD_HALF_WIDTH = 16,
        ANCHOR_ADD_HALF_HEIGHT = 32
    };
    enum camera_size_update_type_t { CAMERA_SIZE_ASPECT = 0, CAMERA_SIZE_ASPECT_ONLY = 1, CAMERA_SIZE_KEEP_WIDTH = 2 };
    enum antialiasing_side_type_t { ANTIALIASING_SIDE_LEFT = 0, ANTIALIASING_SIDE_RIGHT = 1 };
    // The device orientation the game context asks for when it starts.
    static constexpr int kStartOrientation = 4;
    static constexpr float kMinVisibleAlpha = 0.01f;
    static constexpr float kOpaqueAlpha = 0.99f;
    // The MIME key of the surfaces CreateSurface makes (software and hardware
    // targetable).
    static constexpr uint32_t kSurfaceMime = 0x59F4BC42u;

    HKHelper();
    ~HKHelper();
    HKHelper(const HKHelper&) = delete;
    HKHelper& operator=(const HKHelper&) = delete;

    // Loads the game-play file.
    void init();
    // Remembers the hunt and the map screen and takes the screen size.
    void initGame(CVelmorGame* game, CGPSMapScreen* mapScreen);

    static HKHelper* GetInstance() { return m_Instance; }
    static GamePlayManager* GetGamePlayManager() { return m_Instance ? &m_Instance->m_gamePlayManager : nullptr; }
    static CVelmorGame* getCVelmorGame() { return m_Instance ? m_Instance->m_pGame : nullptr; }
    // The trip map registered by initGame; null when none is.
    static CGPSMapScreen* GetMapScreen() { return m_Instance ? m_Instance->m_pMapScreen : nullptr; }
    const ConfigReader& GetMainConfig() const { return m_config; }
    int GetScreenWidth() const { return m_screenWidth; }
    int GetScreenHeight() const { return m_screenHeight; }

    // The clock: the wall-clock time of the start plus the time the module has
    // run, in ms. The sum wraps; every reader takes differences.
    static int GetTimeInMillis();

    // The engine user id of a name (the id scene nodes, clips and channels carry).
    static int32_t getVelmorID(const char* name);

    // The user parameter as a new NUL-terminated string (np_free it) in *out; *out
    // is left alone when the object has no such parameter.
    static void getUserParameter(const Object3D& object, int id, char** out);
    static void getUserParameter(const Object3D& object, int id, float* out);
    // Truncated from the float; -1 when the parameter is absent.
    static void getUserParameter(const Object3D& object, int id, int* out);
    static void getUserParameter(const Object3D& object, const char* name, char** out);
    static void getUserParameter(const Object3D& object, const char* name, float* out);
    static void getUserParameter(const Object3D& object, const char* name, int* out);

    // The clips of the pack's animation stream appended to the vector; false (the
    // vector as it was) when the pack has no such data or the stream is damaged.
    static bool LoadAnims(Vector<AnimationImpl*>& out, int resourceId);
    // A new animatable object over the group, bound by the pack's binding stream,
    // in *out (the caller owns it); false (*out untouched) for a null group, a
    // binding the pack lacks or a damaged one.
    static bool CreateAnimatableObject(const Group& group, AnimatableVelmorObject** out, int bindingId);
    // Both of the above; true when both succeeded (each is done either way).
    static bool createAnimObjAndLoadAnims(const Group& group, AnimatableVelmorObject** out,
                                          Vector<AnimationImpl*>& anims, int bindingId, int animsId);

    // (x, y, z, 1) through the transform, without the division by w.
    static void TransformPoint(const Transform& transform, vlmVector3D& v);
    // (x, y, z, 0) through the transform.
    static void TransformVector(const Transform& transform, vlmVector3D& v);
    // The translation column of the matrix.
    static vlmVector3D GetPosition(const Transform& transform);
    // With the 20.12 square root.
    static float GetVectorLength(const vlmVector3D& v);
    static float InvSqrt(float x);
    static float sqrt(float x) { return x * InvSqrt(x); }

    // From the node's origin to the world point, in world coordinates of the
    // current hunt's world.
    void GetVectorInWCSFromNodeToPoint(const Node& node, const vlmVector3D& point, vlmVector3D& out);
    // The direction from the node to the world point in the axes of its parent.
    void GetVectorFromNodeToWCSPoint(const Node& node, const vlmVector3D& point, vlmVector3D& out);
    // The 20.12 degrees by which b's origin lies off the reference direction,
    // seen from a in a's xy plane; negative on the one side. 0 when b stands on
    // a's z axis.
    int GetAngle(const Node& a, const Node& b, const vlmVector3D& reference);
    // Turns the node so that its y axis (flag false) or its -z axis (flag true)
    // points along the direction, in the frame of the reference. A zero direction
    // or one along z leaves the node as it is.
    static void AlignToVector(const vlmVector3D& direction, const Node& node, const Node& reference, bool flag);

    // The camera-space point through the camera's projection: screen fractions x
    // right and y down, and the projected depth; (0, 0, depth) for a point behind
    // the camera or beyond its far plane.
    void ProjectPoint(const vlmVector3D& point, vlmVector3D& out, const Camera& camera);
    // A point of the pick ray through screen fractions (sx, sy) in camera space.
    static vlmVector3D GetPointOnNear(float sx, float sy, const Camera& camera);
    // The world point a pick hit.
    void getIntersectionCoordsInWCS(const RayIntersection& ray, const Group& group, const World& world,
                                    vlmVector3D& out);
    typedef void (*EnumCallback)(const Object3D& child, Vector<Object3D>& list);
    // Every descendant, depth first; a group is entered before the callback sees it.
    static void enumSceneTree(const Group& group, Vector<Object3D>& list, EnumCallback callback);
    static void SetCameraSize(const Camera& camera, int width, int height, camera_size_update_type_t type);

    // The 3D pass of a 2D frame: closes the frame (keeping the 2D transform and
    // clip) so that a world can be drawn, then reopens it.
    void BeginRender3DGraphics();
    void EndRender3DGraphics();

    // Draws the surface in absolute logical pixels at (x, y), turned by angle
    // degrees about the anchor; nothing below alpha 0.01, opaque from 0.99.
    static void DrawImage(ICRenderSurface* surface, int x, int y, float alpha, int anchorX, int anchorY, float angle,
                          unsigned flags);
    static void DrawImageScaled(ICRenderSurface* surface, float scaleX, float scaleY, int x, int y, float alpha,
                                int anchorX, int anchorY, float angle, unsigned flags);
    // Blends what follows with the constant alpha (0.0 to 1.0 only).
    static void PushAlphaBlend(float alpha);
    static void PopAlphaBlend();
    static int GetAlphaBlendDepth() { return m_alpha_blend_stack_pos; }
    static void DrawCircle(int cx, int cy, int radius, int colour, bool filled);
    static void DrawAntialiasedLine(int x0, int y0, int x1, int y1, int colour, int edgeColour,
                                    antialiasing_side_type_t side, bool blend);
    // The colour darkened towards black by (1 - shade) of its largest channel.
    static int getShadedColor(int rgb, int shade);
    static int GetTextWidth(const char* text, const CFont* font);
    // The image resource's surface in *out; false when the pack has no such image.
    // With bilinear set, the texture is made with linear magnification.
    static bool LoadImageSurface(ICRenderSurface** out, int resourceId, bool bilinear);
    // A new render-surface resource under the name's handle; null on failure.
    static ICRenderSurface* CreateSurface(const char* name, short width, short height);
    static int sign(int x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

    bool IsBilinear() const { return m_bilinear; }

private:
    Transform m_transform;
    RayIntersection m_rayIntersection;
    DataOutputStream m_stream;
    CVelmorGame* m_pGame;
    CGPSMapScreen* m_pMapScreen;
    int m_screenWidth;
    int m_screenHeight;
    GamePlayManager m_gamePlayManager;
    CMatrix2d m_matrix;
    CMatrix2d m_savedMatrix;
    CVector2d m_savedTranslation;
    CRectangle m_savedClip;
    ConfigReader m_config;
    int32_t m_startTime;
    bool m_bilinear;

    static HKHelper* m_Instance;
    static int m_alpha_blend_stack_pos;
};

// The current game's type and records, through the game context.
int GetGameType();
CRK_PlayerData* GetPlayerData();
// The record of the current game type, and the player's unlock graph.
CRK_BasicGameData* GetGameData();
CRK_UnlocksMgr* GetUnlockMgr();
// True while an image asking for bilinear filtering is being loaded.
bool UseBilinearFiltering();
