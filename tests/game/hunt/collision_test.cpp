// Hit rectangles: points and sets against the bounds and each rectangle, edges
// inside; moving the set; adding sets.
#include "game/hunt/Collision.h"

#include <gtest/gtest.h>

namespace {

// Counts calls of the position hook; the two appends in the test below must not add to the count.
class Moved : public Collision {
public:
    void onSetPosition() override { ++moves; }
    int moves = 0;
};

TEST(Collision, PointsOnAnyEdgeAreInside) {
    Collision c;
    EXPECT_FALSE(c.checkCollision(0, 0));
    c.append(CRectangle(10, 20, 30, 40), 0, 0);
    // The offset 5 is added to x, so this one spans 105 to 115 with both ends inside: 115 hits,
    // 116 misses.
    c.append(CRectangle(100, 20, 10, 10), 5, 0);
    const struct {
        int x, y;
        bool hit;
    } cases[] = {
        {10, 20, true},  {40, 60, true},   {41, 60, false},  {40, 61, false}, {9, 30, false},
        {25, 40, true},  {105, 20, true},  {115, 30, true},  {116, 30, false},
        // Inside the bounds, between the two rectangles.
        {70, 25, false},
    };
    for (const auto& p : cases) EXPECT_EQ(c.checkCollision(p.x, p.y), p.hit) << p.x << ", " << p.y;
    // The bounds run from x 10 to 115, hence the width 105.
    EXPECT_EQ(c.getBounds(), CRectangle(10, 20, 105, 40));
}

TEST(Collision, SetsCollideWhenSomeRectanglesMeet) {
    Collision a;
    a.append(CRectangle(0, 0, 10, 10), 0, 0);
    a.append(CRectangle(50, 0, 10, 10), 0, 0);
    Collision touching;
    // Shares just the corner point (10, 10) with the first rectangle of a, which is enough for a
    // hit.
    touching.append(CRectangle(10, 10, 5, 5), 0, 0);
    Collision between;
    // Lies within the bounds of a, x 0 to 60, but meets neither rectangle.
    between.append(CRectangle(20, 0, 20, 10), 0, 0);
    Collision empty;
    EXPECT_TRUE(a.checkCollision(touching));
    EXPECT_TRUE(touching.checkCollision(a));
    EXPECT_FALSE(a.checkCollision(between));
    EXPECT_FALSE(a.checkCollision(empty));

    // Another set is taken as it stands; the offset is not applied to it.
    Collision joined;
    joined.append(a, 100, 100);
    EXPECT_EQ(joined.getCount(), 2);
    EXPECT_TRUE(joined.checkCollision(55, 5));
    joined.clear();
    EXPECT_EQ(joined.getCount(), 0);
    EXPECT_EQ(joined.getBounds(), CRectangle());
    EXPECT_FALSE(joined.checkCollision(0, 0));
}

TEST(Collision, SettingThePositionMovesEveryRectangleByTheChange) {
    Moved c;
    c.append(CRectangle(0, 0, 10, 10), 0, 0);
    c.SetPosition(30, 40);
    c.append(CRectangle(-40, -22, 80, 45), 30, 40);
    // The change is 70 in x, counted from the last position: the first rectangle goes from x 30 to
    // 100, the second from -10 to 60.
    c.SetPosition(100, 40);
    EXPECT_EQ(c.moves, 2);
    EXPECT_EQ(c.getRect(0), CRectangle(100, 40, 10, 10));
    EXPECT_EQ(c.getRect(1), CRectangle(60, 18, 80, 45));
    EXPECT_FALSE(c.checkCollision(5, 5));
    EXPECT_TRUE(c.checkCollision(100, 40));
    EXPECT_EQ(c.getBounds().x, 60);
}

}  // namespace
