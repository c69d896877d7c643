#pragma once
// Word wrapping: lays a text out for a font and a width into lines, each a start
// index and a length into the text.
#include <stdint.h>

#include "platform/core/CClass.h"
#include "platform/io/CVector.h"

class CFont;

class CTextParser : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CTextParser", 0);

    CTextParser() : CClass(kClassId) {}
    ~CTextParser() override {}
    CTextParser(const CTextParser&) = delete;
    CTextParser& operator=(const CTextParser&) = delete;

    // 0, or the vector's error code when a line could not be added (the lines made
    // so far stay).
    int Parse();
    // The length of the line starting at start when fit characters fit.
    int ParseLine(int start, int fit) const;

    int GetNumLines() const { return m_numLines; }
    // 0 for a line index at or beyond the number of lines.
    int GetNumCharsForLine(int line) const;
    int GetIndexForLine(int line) const;
    // Null without text.
    const char* GetTextPtrForLine(int line) const;
    void ReleaseMemory();

    // Set directly by the user before Parse; neither is owned.
    const CFont* m_pFont = nullptr;
    const char* m_pText = nullptr;
    int m_width = 0;

private:
    // A line of a text shorter than 65,536 characters is one entry, start << 16 |
    // length. Lines of a longer text may start and run beyond 16 bits: each is
    // then two entries, its start and its length, so that only such texts pay for
    // the wider form.
    int AddLine(int start, int length);
    int GetEntry(int line, int part) const;

    int m_numLines = 0;
    bool m_wideLines = false;
    CVector m_lines;
};

class CRectangle;
class ICRenderSurface;

// Drawing helpers over the 2D renderer singleton; they keep no state.
class CDrawUtil {
public:
    enum eDrawFrameFlags : int {
        NoTop = 1,
        NoBottom = 2,
        NoLeft = 4,
        NoRight = 8,
    };

    // The rectangle or polygon of the two corner vertices in one a8r8g8b8 colour;
    // primitive is an ICGraphics2d::Primitive.
    static void Fill(int x0, int y0, int x1, int y1, unsigned int argb, unsigned int primitive);
    // Up to four bars of the given thickness inside the rectangle.
    static void DrawFrame(const CRectangle& rect, unsigned int argb, int thickness, eDrawFrameFlags flags);
    // Repeats the surface from (x0, y0) right and down to (x1, y1), cutting the
    // last column and row.
    static void RenderImageTiled(ICRenderSurface* surface, int x0, int y0, int x1, int y1);
};
