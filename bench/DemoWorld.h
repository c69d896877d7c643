#pragma once
// The frame benchmark's 3D world: the pack's demo scene, loaded once and drawn
// every frame with its camera turning slowly around the figure.
#include <cstdint>

#include "engine3d/host/CVelmor.h"

class ICRenderSurface;

class DemoWorld {
public:
    // The demo pack's scene resource (a CBinary scene file, its images embedded).
    static constexpr uint32_t kSceneResource = 0x00000C80u;
    // The camera goes once round the world in this time.
    static constexpr int kTurnMs = 40000;

    // Loads the scene (once) and gives it its background; 1 when a world is held.
    static int Load();
    // Advances the world's animations and the camera's turn.
    static void Update(int elapsedMs);
    // Renders the world into the surface (the frame's target), before the 2D drawing.
    static void Render(ICRenderSurface* target);
    // Lets go of the scene; safe without a Load.
    static void Free();
    // The loaded world (empty before a Load).
    static World GetWorld();
};
