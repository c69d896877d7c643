#pragma once
// Bitmap fonts. One image holds the glyphs; the metrics say where each glyph sits
// in it, how it is placed against the pen and how far the pen moves. CFont is the
// abstract font that the word wrapper, the widgets and the head-up display use;
// CGraphicFont parses the metrics, measures text and paints it glyph by glyph
// through the 2D renderer.
#include <stdint.h>

#include "platform/core/CClass.h"

class ICRenderSurface;

class CFont : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CFont", 0);

    // Token types of GetTokenType.
    enum TokenType {
        Token_Normal = 0,
        Token_End = 1,
        Token_Space = 2,
        Token_Tab = 3,
        Token_Newline = 4,
        // The line may end just after it (hyphen-minus, commercial at).
        Token_BreakAfter = 5,
    };

    explicit CFont(uint32_t classId = kClassId) : CClass(classId) {}
    ~CFont() override {}

    // Height of a line of text in pixels.
    virtual int GetFontHeight() const = 0;
    virtual int GetMinLineSpacing() const = 0;
    // Width of the text that fits in maxWidth (-1 no limit); length -1 means up
    // to the NUL; *fitCount (when given) receives the characters that fit.
    virtual int MeasureTextWidth(const char* text, int length, int maxWidth, int* fitCount) const = 0;
    // Advance of one character, spacing not included.
    virtual int GetWidth(char c) const = 0;
    // Clip width and height (-1 none) count from x and from the line's top.
    virtual void PaintText(const char* text, int length, int x, int y, int clipWidth, int clipHeight) const = 0;

    // The word-wrapping class of a character; the same for every font.
    static int GetTokenType(char c);
};

class CGraphicFont : public CFont {
public:
    static constexpr uint32_t kClassId = CStringToKey("CGraphicFont", 0);

    // The metrics header, kept as read.
    static constexpr unsigned kHeaderSize = 12;
    // Encoding whose tables start with a code string.
    static constexpr int kEncodingCodeString = 2;

    struct Glyph {
        // Only the low byte takes part in lookups.
        uint16_t code;
        int16_t imageX;
        int16_t imageY;
        int8_t width;
        int8_t height;
        int8_t xOffset;
        int8_t yOffset;
        int8_t advance;
        uint8_t unused;
    };

    struct Control {
        uint16_t code;
        uint8_t unused;
        int8_t advance;
    };

    CGraphicFont() : CFont(kClassId) {}
    ~CGraphicFont() override { Destroy(); }
    CGraphicFont(const CGraphicFont&) = delete;
    CGraphicFont& operator=(const CGraphicFont&) = delete;

    // The glyph image; not owned.
    void SetFontImage(ICRenderSurface* image) { m_pImage = image; }
    ICRenderSurface* GetFontImage() const { return m_pImage; }

    // Replaces the metrics. Metrics shorter than their header, tables or code
    // strings that run past the bytes given, and a code string shorter than its
    // table are refused: the font is then left without metrics, as after Destroy.
    void ParseFontMetrics(const unsigned char* bytes, unsigned int length);
    // Frees the metrics; the image stays.
    void Destroy();
    bool HasMetrics() const { return m_pHeader != nullptr; }

    const Glyph* GetChar(char c) const;
    const Control* GetControlChar(char c) const;

    int GetFontHeight() const override;
    int GetMinLineSpacing() const override;
    int MeasureTextWidth(const char* text, int length, int maxWidth, int* fitCount) const override;
    int GetWidth(char c) const override;
    void PaintText(const char* text, int length, int x, int y, int clipWidth, int clipHeight) const override;

    int GetEncoding() const { return m_pHeader ? static_cast<int8_t>(m_pHeader[0]) : 0; }
    int GetHeight() const { return m_pHeader ? static_cast<int8_t>(m_pHeader[5]) : 0; }
    // Added after every character (may be negative).
    int GetSpacing() const { return m_pHeader ? static_cast<int8_t>(m_pHeader[6]) : 0; }
    int GetGlyphCount() const;
    int GetControlCount() const;

private:
    ICRenderSurface* m_pImage = nullptr;
    // Owned copies.
    unsigned char* m_pHeader = nullptr;
    Glyph* m_pGlyphs = nullptr;
    Control* m_pControls = nullptr;
};
