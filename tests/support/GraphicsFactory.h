#pragma once
// A resource factory singleton that knows the graphics wrappers besides the
// platform's own types, for tests whose application factory does not (yet) map
// the graphics keys. The resource manager asks the singleton first.
#include "graphics/render2d/CResourceRenderSurface.h"
#include "platform/resource/CResourceFactory.h"

class GraphicsFactory : public CResourceFactory {
public:
    int CreateResource(unsigned mimeKey, CResource** out) override {
        CResource* r = CreateGraphicsResource(mimeKey);
        if (!r) r = CResourceFactory::CreateResource(mimeKey);
        if (out) *out = r;
        return r ? 1 : 0;
    }
};
