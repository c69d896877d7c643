#pragma once
// Shader objects of the graphics interface. This platform has none: the factory
// always answers null, and the 2D renderer accepts and ignores shaders.
#include "graphics/device/ICRenderSurface.h"

class ICShader : public ICGraphicsResource {
public:
    static constexpr uint32_t kClassId = CStringToKey("ICShader", 0);

    ICShader() : ICGraphicsResource(kClassId) {}
    ~ICShader() override {}

    // Always null.
    static ICShader* CreateInstance(ICGraphics::Abstraction abstraction);
};
