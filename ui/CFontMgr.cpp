/*
 * Builds bitmap fonts on demand and caches them by index. GetFont goes to BuildFont only for an
 * empty slot, and BuildFont loads the glyph image and the metrics through the application's
 * resource manager and joins them in one CGraphicFont. The image resource stays held for as long
 * as the font lives; FreeFont gives it back. A font pointer is good only until FreeFont or
 * ReloadFonts reaches its slot, so callers must fetch it again after that.
 */
#include "ui/CFontMgr.h"

#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "graphics/render2d/CGraphicFont.h"
#include "platform/android/KavLog.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CBinary.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"

#include <GLES/gl.h>

// Each row holds the metrics id first, then the image id; the row number is the index GetFont
// takes.
const CFontMgr::FontInfo CFontMgr::kTableGameFontInfo[kFontCount] = {
    {0x03000268, 696}, {0x03000469, 1070}, {0x030002CC, 835}, {0x03000157, 1050}, {0x03000371, 503}};

namespace {

CResourceManager* Manager() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }

}  // namespace

CFontMgr::CFontMgr() : CSingleton(SINGLETON_FONT_MGR) {}

CFontMgr::~CFontMgr() {
    for (int i = 0; i < kFontCount; ++i) FreeFont(i);
}

CFontMgr* CFontMgr::GetInstance() {
    if (CSingleton* found = CSingleton::GetFromSingletonTable(SINGLETON_FONT_MGR)) return static_cast<CFontMgr*>(found);
    if (!CApplet::m_pApp || !CApplet::m_pApp->m_pSingletonTable) return nullptr;
    return new CFontMgr();
}

CGraphicFont* CFontMgr::GetFont(int index) {
    if (index < 0 || index >= kFontCount) return nullptr;
    if (!m_fonts[index]) m_fonts[index] = BuildFont(index);
    return m_fonts[index];
}

CGraphicFont* CFontMgr::BuildFont(int index) {
    CResourceManager* manager = Manager();
    if (!manager) return nullptr;
    const FontInfo& info = kTableGameFontInfo[index];
    CGraphicFont* font = new CGraphicFont();
    if (!font) return nullptr;

    // Glyphs are filtered linearly when scaled; every other image stays nearest.
    CRenderSurface_OGLES_Texture::magFilter = GL_LINEAR;
    CResource* image = nullptr;
    manager->CreateResource(info.imageId, &image);
    // The filter is a static shared by the texture class, so it goes back to nearest before
    // anything else is created.
    CRenderSurface_OGLES_Texture::magFilter = GL_NEAREST;
    CResource* metrics = nullptr;
    manager->CreateResource(info.metricsId, &metrics);

    ICRenderSurface* surface = image ? static_cast<ICRenderSurface*>(image->GetData()) : nullptr;
    const CBinary* bytes = metrics ? static_cast<const CBinary*>(metrics->GetData()) : nullptr;
    // Either half may have loaded alone, so whichever did is released here; when both are missing
    // the log names the image.
    if (!surface || !bytes) {
        KavLog_Print(KAVLOG_ERROR, "font %d: resource %s missing", index, surface ? "metrics" : "image");
        if (image) manager->ReleaseResource(info.imageId);
        if (metrics) manager->ReleaseResource(info.metricsId);
        delete font;
        return nullptr;
    }
    font->SetFontImage(surface);
    font->ParseFontMetrics(bytes->GetData(), bytes->GetSize());
    // The metrics are needed only for parsing, while the image must stay held because the font was
    // given its surface.
    manager->ReleaseResource(info.metricsId);
    return font;
}

void CFontMgr::FreeFont(int index) {
    if (index < 0 || index >= kFontCount || !m_fonts[index]) return;
    if (CResourceManager* manager = Manager()) manager->ReleaseResource(kTableGameFontInfo[index].imageId);
    delete m_fonts[index];
    m_fonts[index] = nullptr;
}

void CFontMgr::ReloadFonts() {
    for (int i = 0; i < kFontCount; ++i) {
        // Slots never asked for stay empty; a font that fails to rebuild leaves null, and the next
        // GetFont tries again.
        if (!m_fonts[i]) continue;
        FreeFont(i);
        m_fonts[i] = BuildFont(i);
    }
}
