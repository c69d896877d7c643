#pragma once
// The stand-in application's test screen: the demo pack's test picture and its
// texts in each of the five fonts, drawn through the 2D renderer, so that a first
// run shows the 2D graphics at work. The menu and the 3D world replace it later.
#include "platform/core/CClass.h"

#include <cstdint>

class CGraphicFont;
class CResource;
class CResourceManager;
class ICGraphics2d;

class CTestScreen : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CTestScreen", 0);
    static constexpr int kFontCount = 5;
    // The test picture's render-surface record.
    static constexpr uint32_t kPicture = 1200;
    // The texts are members of the pack's second text aggregate, from id 1.
    static constexpr uint32_t kFirstText = 0x21020001u;
    // The demo pack's texts of this screen, in its second text aggregate.
    enum eText { TEXT_TITLE, TEXT_SUBTITLE, TEXT_PANGRAM, TEXT_PARAGRAPH, TEXT_ACCENTS, TEXT_PRESS_KEY, TEXT_COUNT };

    CTestScreen() : CClass(kClassId) {}
    ~CTestScreen() override { Destroy(); }
    CTestScreen(const CTestScreen&) = delete;
    CTestScreen& operator=(const CTestScreen&) = delete;

    // Takes the fonts from the font manager and the picture and the texts from the
    // manager; what the pack lacks is left out of the screen. 1 when at least one
    // font and the picture were found.
    int Init(CResourceManager& manager);
    // Releases everything Init took from the manager, which must still exist; the
    // fonts stay the font manager's.
    void Destroy();

    // Draws the screen over the whole logical screen; RenderBegin has run.
    void Render(ICGraphics2d& g, int logicalWidth, int logicalHeight) const;

private:
    const char* Text(eText text) const;

    CResourceManager* m_pManager = nullptr;
    CGraphicFont* m_fonts[kFontCount] = {};
    CResource* m_pPicture = nullptr;
    CResource* m_texts[TEXT_COUNT] = {};
};
