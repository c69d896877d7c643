#pragma once
// A set of screen rectangles for 2D hit tests (the HUD's buttons): points and
// other sets are tested against the set's bounding rectangle first, then against
// each rectangle. Edges count as inside.
#include "platform/io/Vector.h"
#include "platform/math/CRectangle.h"

class Collision {
public:
    Collision();
    virtual ~Collision();

    virtual bool checkCollision(const Collision& other) const;
    virtual bool checkCollision(int x, int y) const;
    // Adds the other's rectangles as they stand (the offset is not applied).
    virtual void append(const Collision& other, int x, int y);
    // Adds the rectangle moved by (dx, dy).
    virtual void append(const CRectangle& rect, int dx, int dy);
    virtual void clear();
    // Every rectangle framed in magenta and the bounding rectangle in white.
    virtual void Draw() const;
    virtual void onSetPosition() {}

    // Moves every rectangle by the change of position.
    void SetPosition(int x, int y);

    int getCount() const { return m_rects.size(); }
    const CRectangle& getRect(int index) const { return m_rects.elementAt(index); }
    const CRectangle& getBounds() const { return m_bounds; }
    int getX() const { return m_x; }
    int getY() const { return m_y; }

    static constexpr unsigned kRectColour = 0xFFFF00FFu;
    static constexpr unsigned kBoundsColour = 0xFFFFFFFFu;

private:
    Vector<CRectangle> m_rects;
    CRectangle m_bounds;
    int m_x;
    int m_y;
};
