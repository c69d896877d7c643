/*
 * Moves, merges, clips and tests rectangles held as a 16-bit corner and size. Edges are computed
 * as int, so x + width cannot overflow on the way, and S16 then keeps the low 16 bits of what is
 * stored. CRectangle's changing methods work in place, while CRectUtil leaves its arguments alone
 * and returns new values.
 */
#include "platform/math/CRectangle.h"

#include "platform/io/CGenUtil.h"

namespace {
inline int16_t S16(int v) { return static_cast<int16_t>(v); }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
}  // namespace

void CRectangle::FitToRect(const CRectangle& bounds, int16_t margin) {
    const int right = bounds.x + bounds.width - margin;
    const int bottom = bounds.y + bounds.height - margin;
    // The far edges are handled first so that the near ones can overrule them. With bounds 0 to
    // 100, margin 10 and width 90, x becomes 0 here and then 10 below.
    if (x + width > right)
        x = S16(right - width);
    if (y + height > bottom)
        y = S16(bottom - height);
    if (x < bounds.x + margin)
        x = S16(bounds.x + margin);
    if (y < bounds.y + margin)
        y = S16(bounds.y + margin);
}

void CRectangle::Combine(const CRectangle& other) {
    // An empty rectangle must not stretch the union with its corner, and an empty receiver simply
    // becomes the other. Merging x 0, width 10 with x 20, width 5 gives x 0, width 25, the gap
    // included.
    if (other.width == 0 || other.height == 0)
        return;
    if (width == 0 || height == 0) {
        *this = other;
        return;
    }
    const int nx = Min(x, other.x);
    const int ny = Min(y, other.y);
    const int right = Max(x + width, other.x + other.width);
    const int bottom = Max(y + height, other.y + other.height);
    x = S16(nx);
    y = S16(ny);
    width = S16(right - nx);
    height = S16(bottom - ny);
}

void CRectangle::Subtract(const CRectangle& other) {
    if (other.x < x) {
        const int d = x - other.x;
        x = S16(x + d);
        width = S16(width - d);
    } else if (other.x > x) {
        width = S16(width - other.width);
    } else if (other.y < y) {
        const int d = y - other.y;
        y = S16(y + d);
        height = S16(height - d);
    } else if (other.y > y) {
        height = S16(height - other.height);
    }
}

bool CRectangle::Intersects(const CRectangle& other) const {
    // x 0 with width 10 meets x 10 here, although CRectUtil::Intersect returns an empty rectangle
    // for that pair.
    const bool onX = x < other.x ? x + width >= other.x : other.x + other.width >= x;
    const bool onY = y < other.y ? y + height >= other.y : other.y + other.height >= y;
    return onX && onY;
}

bool CRectangle::Contains(const CRectangle& other) const {
    return other.x >= x && other.y >= y && other.x + other.width <= x + width &&
           other.y + other.height <= y + height;
}

void CRectangle::Clip(const CRectangle& other) {
    CGenUtil::ClipRegionToRegion(other.x, other.width, x, width);
    CGenUtil::ClipRegionToRegion(other.y, other.height, y, height);
}

int CRectUtil::HitTest(const CRectangle& r, int px, int py) {
    return (r.x <= px && px < r.x + r.width && r.y <= py && py < r.y + r.height) ? 1 : 0;
}

CRectangle CRectUtil::Intersect(const CRectangle& a, const CRectangle& b) {
    const int left = Max(a.x, b.x);
    const int top = Max(a.y, b.y);
    const int right = Min(a.x + a.width, b.x + b.width);
    const int bottom = Min(a.y + a.height, b.y + b.height);
    if (left < right && top < bottom)
        return CRectangle(S16(left), S16(top), S16(right - left), S16(bottom - top));
    return CRectangle();
}

CRectangle CRectUtil::Line(const CRectangle& r, int index, int count) {
    // No bands means a band of no height rather than a division by zero.
    const int h = count > 0 ? r.height / count : 0;
    // The division remainder belongs to no band: height 100 in 3 gives bands of 33 at offsets 0,
    // 33 and 66, leaving the last row out. index is not checked against count.
    return CRectangle(r.x, S16(r.y + index * h), r.width, S16(h));
}

// The corner moves by n even when the size runs out: width 10 inset by 6 gives x + 6 and width 0.
CRectangle CRectUtil::Inset(const CRectangle& r, int16_t n) {
    const int twice = S16(n * 2);
    return CRectangle(S16(r.x + n), S16(r.y + n), S16(Max(r.width - twice, 0)), S16(Max(r.height - twice, 0)));
}
