// The class families of the C interface: the size of each interface table and the
// public class id it stands for. A family's table initialiser and create operation
// are filled in here when the family joins the engine.
#include "engine3d/runtime/CkvSystem.h"
#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvCompositingMode.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/appearance/CkvStageset.h"
#include "engine3d/appearance/CkvTexture2D.h"
#include "engine3d/geometry/CkvMorphingMesh.h"
#include "engine3d/geometry/CkvSkinnedMesh.h"
#include "engine3d/geometry/CkvTriangleStripArray.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/loader/CkvArchive.h"
#include "engine3d/loader/CkvLoader.h"
#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/scene/CkvAnimationController.h"
#include "engine3d/scene/CkvAnimationTrack.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvFog.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvKeyframeSequence.h"
#include "engine3d/scene/CkvLight.h"
#include "engine3d/scene/CkvRayIntersection.h"
#include "engine3d/scene/CkvSprite.h"
#include "engine3d/scene/CkvTransform.h"

SkvFamily g_kvFamilies[KV_FAMILY_COUNT] = {
    {29, 1, &animationcontroller_initialiseVtable, &animationcontroller_create},  // AnimationController
    {24, 2, &animationtrack_initialiseVtable, &animationtrack_create},            // AnimationTrack
    {31, 3, &appearance_initialiseVtable, &appearance_create},  // Appearance
    {35, 4, &background_initialiseVtable, &background_create},  // Background
    {51, 5, &camera_initialiseVtable, &camera_create},  // Camera
    {34, 6, &compositingmode_initialiseVtable, &compositingmode_create},  // CompositingMode
    {28, 7, &fog_initialiseVtable, &fog_create},  // Fog
    {33, 8, &graphics3d_initialiseVtable, &graphics3d_create},  // Graphics3D
    {52, 9, &group_initialiseVtable, &group_create},  // Group
    {31, 10, &image2d_initialiseVtable, &image2d_create},  // Image2D (also plasma and compressed images)
    {32, 12, &keyframesequence_initialiseVtable, &keyframesequence_create},  // KeyframeSequence
    {60, 13, &light_initialiseVtable, &light_create},  // Light
    {8, 14, &loader_initialiseVtable, &loader_create},  // Loader
    {25, 15, &material_initialiseVtable, &material_create},  // Material
    {53, 16, &mesh_initialiseVtable, &mesh_create},  // Mesh
    {59, 17, &morphingmesh_initialiseVtable, &morphingmesh_create},  // MorphingMesh
    {31, 20, &polygonmode_initialiseVtable, &polygonmode_create},  // PolygonMode
    {12, 21, &rayintersection_initialiseVtable, &rayintersection_create},  // RayIntersection
    {59, 22, &skinnedmesh_initialiseVtable, &skinnedmesh_create},  // SkinnedMesh
    {57, 23, &sprite3d_initialiseVtable, &sprite3d_create},  // Sprite3D
    {37, 24, &stageset_initialiseVtable, &stageset_create},  // Stageset
    {45, 25, &texture2d_initialiseVtable, &texture2d_create},  // Texture2D
    {17, 26, &transform_initialiseVtable, &transform_create},  // Transform
    {23, 28, &trianglestriparray_initialiseVtable, &trianglestriparray_create},  // TriangleStripArray
    {27, 29, &vertexarray_initialiseVtable, &vertexarray_create},  // VertexArray
    {30, 30, &vertexbuffer_initialiseVtable, &vertexbuffer_create},  // VertexBuffer
    {56, 31, &world_initialiseVtable, &world_create},  // World
    {7, 100, &archive_initialiseVtable, &archive_create},  // Archive
    {4, 101, &archivemember_initialiseVtable, &archivemember_create},  // ArchiveMember
};
