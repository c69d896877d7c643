#pragma once
// The one door from the screen framework to the 3D engine: on a focus loss every
// state machine asks the engine wrapper's Graphics3D object to drop the engine's
// GL textures and buffer objects, which the engine creates again when they are
// next drawn.
class CEngineLink {
public:
    // Calls graphics3d_clearBuffers on the wrapper's Graphics3D handle, when the
    // wrapper exists and holds one.
    static void ClearEngineBuffers();

    // Calls of ClearEngineBuffers since the last reset; read by tests.
    static int GetClearCount() { return sm_clearCount; }
    static void ResetClearCount() { sm_clearCount = 0; }

private:
    static int sm_clearCount;
};
