#pragma once
// The five bitmap fonts of the application, built on first use from a pair of
// resources (the glyph image and the metrics record) and cached until freed.
#include "platform/core/CSingleton.h"

#include <cstdint>

class CGraphicFont;

class CFontMgr : public CSingleton {
public:
    static constexpr int kFontCount = 5;
    struct FontInfo {
        uint32_t metricsId;
        uint32_t imageId;
    };
    static const FontInfo kTableGameFontInfo[kFontCount];

    // Enters the manager in the singleton table.
    CFontMgr();
    // Frees all five fonts.
    ~CFontMgr() override;

    // The manager in the singleton table, else a new one; null without memory.
    static CFontMgr* GetInstance();

    // The cached font, else a new one; null for an index outside 0-4 or when a
    // resource of the pair is missing (the slot stays empty).
    CGraphicFont* GetFont(int index);
    // Releases the font's image resource and deletes the font.
    void FreeFont(int index);
    void ReloadFonts();

private:
    CGraphicFont* BuildFont(int index);

    CGraphicFont* m_fonts[kFontCount] = {};
};
