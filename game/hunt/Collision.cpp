/*
 * Keeps a list of rectangles in absolute coordinates and one box around them in step: appending
 * widens the box, clearing resets both, and moving shifts both by the same amount. Each test first
 * rejects on the box, then scans the list until one rectangle answers, so a box that lagged behind
 * the list would hide hits.
 */
#include "game/hunt/Collision.h"

#include "graphics/render2d/CTextParser.h"

namespace {

bool Contains(const CRectangle& r, int x, int y) {
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

bool Overlap(const CRectangle& a, const CRectangle& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

CRectangle Union(const CRectangle& a, const CRectangle& b) {
    const int left = a.x < b.x ? a.x : b.x;
    const int top = a.y < b.y ? a.y : b.y;
    const int right = a.x + a.width > b.x + b.width ? a.x + a.width : b.x + b.width;
    const int bottom = a.y + a.height > b.y + b.height ? a.y + a.height : b.y + b.height;
    // Worked out in int and narrowed only here: x 0, width 10 joined with x 20, width 10 gives x
    // 0, width 30, gap included.
    return CRectangle(static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right - left),
                      static_cast<int16_t>(bottom - top));
}

}  // namespace

Collision::Collision() : m_x(0), m_y(0) {}

Collision::~Collision() {}

bool Collision::checkCollision(int x, int y) const {
    if (m_rects.size() == 0 || !Contains(m_bounds, x, y)) return false;
    for (int i = 0; i < m_rects.size(); ++i)
        if (Contains(m_rects.elementAt(i), x, y)) return true;
    return false;
}

bool Collision::checkCollision(const Collision& other) const {
    if (m_rects.size() == 0 || other.m_rects.size() == 0 || !Overlap(m_bounds, other.m_bounds)) return false;
    for (int i = 0; i < m_rects.size(); ++i)
        for (int j = 0; j < other.m_rects.size(); ++j)
            if (Overlap(m_rects.elementAt(i), other.m_rects.elementAt(j))) return true;
    return false;
}

void Collision::append(const Collision& other, int, int) {
    for (int i = 0; i < other.m_rects.size(); ++i) append(other.m_rects.elementAt(i), 0, 0);
}

void Collision::append(const CRectangle& rect, int dx, int dy) {
    const CRectangle moved(static_cast<int16_t>(rect.x + dx), static_cast<int16_t>(rect.y + dy), rect.width,
                           rect.height);
    // The first rectangle is the bounds; growing an empty bounds would take in
    // the origin.
    const int before = m_rects.size();
    m_rects.addElement(moved);
    // An unchanged size means the rectangle was not stored, so the bounds must not grow for it.
    if (m_rects.size() == before) return;
    m_bounds = before == 0 ? moved : Union(m_bounds, moved);
}

// The position is kept, so the next SetPosition still moves newly appended rectangles by the
// difference from it.
void Collision::clear() {
    m_rects.removeAllElements();
    m_bounds = CRectangle();
}

void Collision::SetPosition(int x, int y) {
    // Only the difference is added: going from 10 to 25 shifts by 15, and repeating the call
    // shifts by 0.
    const int dx = x - m_x;
    const int dy = y - m_y;
    for (int i = 0; i < m_rects.size(); ++i) {
        CRectangle& r = m_rects.elementAt(i);
        r.x = static_cast<int16_t>(r.x + dx);
        r.y = static_cast<int16_t>(r.y + dy);
    }
    m_bounds.x = static_cast<int16_t>(m_bounds.x + dx);
    m_bounds.y = static_cast<int16_t>(m_bounds.y + dy);
    m_x = x;
    m_y = y;
    // Runs last, so an override finds rectangles, bounds and position already updated.
    onSetPosition();
}

void Collision::Draw() const {
    const CDrawUtil::eDrawFrameFlags allSides = static_cast<CDrawUtil::eDrawFrameFlags>(0);
    for (int i = 0; i < m_rects.size(); ++i) CDrawUtil::DrawFrame(m_rects.elementAt(i), kRectColour, 1, allSides);
    CDrawUtil::DrawFrame(m_bounds, kBoundsColour, 1, allSides);
}
