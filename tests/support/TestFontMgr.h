#pragma once
// What the bitmap fonts rely on of the UI toolkit's font manager, for tests until
// that manager exists: GetFont builds each of five fonts once from a pair of
// resources (the glyph image as a render surface, made with linear magnification,
// and the metrics as a binary resource, released once parsed) through the
// application's resource manager, and keeps it.
#include <cstdint>

class CGraphicFont;
class CResource;

class TestFontMgr {
public:
    static constexpr int kFontCount = 5;
    struct FontInfo {
        uint32_t metricsId;
        uint32_t imageId;
    };
    // The game's table: {metrics, image} per font.
    static const FontInfo kTableGameFontInfo[kFontCount];

    explicit TestFontMgr(const FontInfo* table = kTableGameFontInfo) : m_table(table) {}
    // Deletes the fonts and releases their images.
    ~TestFontMgr();
    TestFontMgr(const TestFontMgr&) = delete;
    TestFontMgr& operator=(const TestFontMgr&) = delete;

    // Null for an index outside 0-4, when the font cannot be allocated, or when a
    // resource of the pair is missing (the slot then stays empty).
    CGraphicFont* GetFont(int index);

private:
    const FontInfo* m_table;
    CGraphicFont* m_fonts[kFontCount] = {};
    CResource* m_images[kFontCount] = {};
};
