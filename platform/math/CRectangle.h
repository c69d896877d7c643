#pragma once
// The integer screen rectangle: widget bounds, clips, touch areas. It covers x to
// x + width - 1 and y to y + height - 1; sums are formed in 32 bits and stored
// back in 16.
#include <cstdint>

class CRectangle {
public:
    CRectangle() : x(0), y(0), width(0), height(0) {}
    CRectangle(int16_t x_, int16_t y_, int16_t w, int16_t h) : x(x_), y(y_), width(w), height(h) {}

    // Moves (keeping the size) inside bounds with margin to spare; the left and top
    // edges win when it does not fit.
    void FitToRect(const CRectangle& bounds, int16_t margin);
    void Combine(const CRectangle& other);
    void Subtract(const CRectangle& other);
    // Touching edges count as overlap.
    bool Intersects(const CRectangle& other) const;
    bool Contains(const CRectangle& other) const;
    // Clips this rectangle to other, one axis at a time.
    void Clip(const CRectangle& other);

    bool operator==(const CRectangle& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const CRectangle& o) const { return !(*this == o); }

    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
};

class CRectUtil {
public:
    // 1 when the point is inside; the right and bottom edges are outside.
    static int HitTest(const CRectangle& r, int px, int py);
    // The overlap, or (0, 0, 0, 0) when there is none.
    static CRectangle Intersect(const CRectangle& a, const CRectangle& b);
    // Band index of count equal horizontal bands.
    static CRectangle Line(const CRectangle& r, int index, int count);
    static CRectangle Inset(const CRectangle& r, int16_t n);
    static int GetWidth(const CRectangle& r) { return r.width; }
    static int GetHeight(const CRectangle& r) { return r.height; }
};
