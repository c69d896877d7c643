/*
 * Draws a page from top to bottom: the framed picture and the title, a rule, sample texts in four
 * fonts, and a prompt band at the foot. Init collects borrowed fonts and resources held through
 * the manager; Render only reads them and skips a missing picture or font. The height of each
 * block pushes the running y down, so a missing font closes the gap instead of leaving a hole.
 */
#include "game/CTestScreen.h"

#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "platform/math/CRectangle.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"
#include "platform/text/CStrWChar.h"
#include "ui/CFontMgr.h"

namespace {

const unsigned kBand = 0xFF2C4A66u;
const unsigned kFrame = 0xFFE0C060u;
const int kMargin = 10;

}  // namespace

int CTestScreen::Init(CResourceManager& manager) {
    // Lets Init run again: the old resources go back to their manager, and no font of an earlier
    // run survives in a slot that the loop skips.
    Destroy();
    m_pManager = &manager;
    // The fonts are the font manager's, which the menu shares; a font without
    // metrics is left out.
    CFontMgr* fontMgr = CFontMgr::GetInstance();
    int fonts = 0;
    for (int i = 0; i < kFontCount; ++i) {
        CGraphicFont* font = fontMgr ? fontMgr->GetFont(i) : nullptr;
        if (!font || !font->HasMetrics()) continue;
        m_fonts[i] = font;
        ++fonts;
    }
    manager.CreateResource(kPicture, &m_pPicture);
    if (m_pPicture && !m_pPicture->GetData()) manager.ReleaseResource(&m_pPicture);
    // The ids run in eText order, so TEXT_ACCENTS, the value 4, reads 0x21020005; reordering the
    // enum would mix up the texts. A missing text does not change the result.
    for (int i = 0; i < TEXT_COUNT; ++i) manager.CreateResource(kFirstText + static_cast<uint32_t>(i), &m_texts[i]);
    return fonts > 0 && m_pPicture ? 1 : 0;
}

void CTestScreen::Destroy() {
    for (CGraphicFont*& font : m_fonts) font = nullptr;
    if (m_pManager) {
        if (m_pPicture) m_pManager->ReleaseResource(&m_pPicture);
        for (CResource*& text : m_texts)
            if (text) m_pManager->ReleaseResource(&text);
    }
    // With the pointers null, a second Destroy, such as the destructor's after an explicit one,
    // releases nothing.
    for (CResource*& text : m_texts) text = nullptr;
    m_pPicture = nullptr;
    m_pManager = nullptr;
}

const char* CTestScreen::Text(eText text) const {
    const CResource* resource = m_texts[text];
    const CStrWChar* string = resource ? static_cast<const CStrWChar*>(resource->GetData()) : nullptr;
    // A missing text becomes an empty string, so the font and the parser are not handed null.
    return string && string->GetBuffer() ? string->GetBuffer() : "";
}

void CTestScreen::Render(ICGraphics2d& g, int width, int height) const {
    // The frame's own clear is the background. The picture sits in a frame at the
    // top right, beside the title.
    int headerBottom = kMargin;
    ICRenderSurface* picture = m_pPicture ? static_cast<ICRenderSurface*>(m_pPicture->GetData()) : nullptr;
    if (picture) {
        unsigned int w = 0;
        unsigned int h = 0;
        picture->GetWidthAndHeight(w, h);
        // With a width of 320 and a picture of 64 by 48, x is 246, the frame starts at 244, 8 and
        // measures 68 by 52, and the header ends at 58.
        const int x = width - kMargin - static_cast<int>(w);
        CDrawUtil::DrawFrame(CRectangle(static_cast<int16_t>(x - 2), static_cast<int16_t>(kMargin - 2),
                                        static_cast<int16_t>(w + 4), static_cast<int16_t>(h + 4)),
                             kFrame, 2, CDrawUtil::eDrawFrameFlags(0));
        g.PushTransform();
        // Translate takes 16.16 fixed point, hence the shifts. The push and pop keep the offset
        // away from the text that follows.
        g.Translate(x << 16, kMargin << 16);
        g.Draw(*picture, ICGraphics2d::Flip_None, nullptr);
        g.PopTransform();
        headerBottom = kMargin + static_cast<int>(h);
    }

    // The glyph images carry alpha: the renderer blends by the source format.
    g.Enable(ICGraphics2d::ConfigStateBasedOnSrcFormat);
    const int textWidth = width - 2 * kMargin;
    if (const CGraphicFont* title = m_fonts[4]) {
        title->PaintText(Text(TEXT_TITLE), -1, kMargin, kMargin, -1, -1);
        if (kMargin + title->GetFontHeight() > headerBottom) headerBottom = kMargin + title->GetFontHeight();
    }
    int y = headerBottom + 6;
    // Fill takes edges, not a size: a header that ends at 58 puts the rule from 64 to 66 and the
    // first text line at 72.
    CDrawUtil::Fill(kMargin, y, width - kMargin, y + 2, kBand, ICGraphics2d::Primitive_Rectangles);
    y += 8;

    // A few lines in each remaining font, wrapped to the screen's width.
    const struct {
        int font;
        eText text;
    } lines[] = {{2, TEXT_SUBTITLE}, {1, TEXT_PANGRAM}, {3, TEXT_ACCENTS}, {0, TEXT_PARAGRAPH}};
    for (const auto& line : lines) {
        const CGraphicFont* font = m_fonts[line.font];
        if (!font) continue;
        CTextParser parser;
        parser.m_pFont = font;
        parser.m_pText = Text(line.text);
        parser.m_width = textWidth;
        parser.Parse();
        for (int i = 0; i < parser.GetNumLines(); ++i) {
            font->PaintText(parser.GetTextPtrForLine(i), parser.GetNumCharsForLine(i), kMargin, y, -1, -1);
            y += font->GetFontHeight();
        }
        y += 4;
    }

    // The prompt, centred at the bottom on a band.
    if (const CGraphicFont* prompt = m_fonts[3]) {
        const char* text = Text(TEXT_PRESS_KEY);
        const int h = prompt->GetFontHeight();
        const int top = height - kMargin - h;
        const int textWidthPx = prompt->MeasureTextWidth(text, -1, -1, nullptr);
        // Painted last, so the band covers body text that runs this far down. At a height of 240
        // with a font 16 high, top is 214 and the band spans 210 to 234.
        CDrawUtil::Fill(0, top - 4, width, top + h + 4, kBand, ICGraphics2d::Primitive_Rectangles);
        prompt->PaintText(text, -1, (width - textWidthPx) / 2, top, -1, -1);
    }
    g.Disable(ICGraphics2d::ConfigStateBasedOnSrcFormat);
}
