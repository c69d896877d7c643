/*
 * Lets the default layer be set to hardware alone, and drops the application's cached device
 * pointer when that very device is destroyed.
 */
#include "graphics/device/CGraphicsAbstract.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"

static_assert(ICGraphics::kSingletonKey == CStringToKey("ICGraphics", 0), "device singleton key");

void CGraphicsAbstract::SetDefaultActiveAbstractionLayer(Abstraction layer) {
    // Other layers are ignored silently and the earlier value stays.
    if (layer == Hardware) m_defaultLayer = layer;
}

CGraphicsSingleton::~CGraphicsSingleton() {
    CApp* app = CApplet::m_pApp;
    if (app && app->m_pGraphics == static_cast<ICGraphics*>(this)) app->m_pGraphics = nullptr;
}
