/*
 * Builds a font the first time its index is asked for and hands out the same object from then on.
 * A slot is filled only after both resources have loaded and the metrics have been parsed, so a
 * failed index is tried again on the next call.
 */
#include "support/TestFontMgr.h"

#include "graphics/render2d/CGraphicFont.h"
#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CBinary.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"

#include <GLES/gl.h>

const TestFontMgr::FontInfo TestFontMgr::kTableGameFontInfo[kFontCount] = {
    {0x03000268, 696}, {0x03000469, 1070}, {0x030002CC, 835}, {0x03000157, 1050}, {0x03000371, 503}};

TestFontMgr::~TestFontMgr() {
    CResourceManager* manager = CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr;
    for (int i = 0; i < kFontCount; ++i) {
        // The font goes first, since it was given the surface that belongs to the image resource
        // released next.
        delete m_fonts[i];
        if (m_images[i] && manager) manager->ReleaseResource(&m_images[i]);
    }
}

CGraphicFont* TestFontMgr::GetFont(int index) {
    if (index < 0 || index >= kFontCount) return nullptr;
    if (m_fonts[index]) return m_fonts[index];
    CResourceManager* manager = CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr;
    if (!manager) return nullptr;
    CGraphicFont* font = new CGraphicFont();
    if (!font) return nullptr;

    // magFilter is a static shared by the texture class, so it is linear only while the glyph
    // image is created and GL_NEAREST again before anything else is made.
    CRenderSurface_OGLES_Texture::magFilter = GL_LINEAR;
    CResource* image = nullptr;
    manager->CreateResource(m_table[index].imageId, &image);
    CRenderSurface_OGLES_Texture::magFilter = GL_NEAREST;
    CResource* metrics = nullptr;
    manager->CreateResource(m_table[index].metricsId, &metrics);
    ICRenderSurface* surface = image ? static_cast<ICRenderSurface*>(image->GetData()) : nullptr;
    CBinary* bytes = metrics ? static_cast<CBinary*>(metrics->GetData()) : nullptr;
    // One resource may have loaded without the other, so each is released on its own.
    if (!surface || !bytes) {
        if (image) manager->ReleaseResource(&image);
        if (metrics) manager->ReleaseResource(&metrics);
        delete font;
        return nullptr;
    }
    font->SetFontImage(surface);
    font->ParseFontMetrics(bytes->GetData(), bytes->GetSize());
    manager->ReleaseResource(&metrics);
    m_fonts[index] = font;
    m_images[index] = image;
    return font;
}
