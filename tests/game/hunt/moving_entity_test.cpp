// The hunt's moving points: moves by time and by speed, the constraints that stop
// them, and the tilt filter whose position the cursors follow.
#include "game/hunt/CRK_Accelerometer.h"
#include "game/hunt/MovingEntity.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

int32_t Px(double pixels) { return static_cast<int32_t>(pixels * 4096.0); }

class Recording : public MovingEntity {
public:
    void onConstraintReached(int mask) override {
        reports.push_back(mask);
    }
    std::vector<int> reports;
};

TEST(MovingEntity, AByTimeMoveReachesItsTargetExactlyWhenTheTimeIsUp) {
    MovingEntity e;
    EXPECT_EQ(e.getMode(), MovingEntity::MODE_IDLE);
    e.setPosition(Px(10), Px(20), true);
    e.setTargetAndTime(Px(17), Px(13), 3);
    e.update(1);
    EXPECT_NEAR(e.getX(), Px(10 + 7.0 / 3), 2);
    EXPECT_NEAR(e.getY(), Px(20 - 7.0 / 3), 4);
    e.update(1);
    EXPECT_NE(e.getX(), Px(17));
    e.update(1);
    EXPECT_EQ(e.getX(), Px(17));
    EXPECT_EQ(e.getY(), Px(13));
    // Past the duration it stays where it arrived.
    e.update(5);
    EXPECT_EQ(e.getX(), Px(17));

    // One long frame past the duration lands exactly; so does a duration of 0.
    e.setTargetAndTime(Px(-3), Px(4), 40);
    e.update(300);
    EXPECT_EQ(e.getX(), Px(-3));
    EXPECT_EQ(e.getY(), Px(4));
    e.setTargetAndTime(Px(8), Px(8), 0);
    e.update(0);
    EXPECT_EQ(e.getX(), Px(8));
    EXPECT_EQ(e.getY(), Px(8));
}

TEST(MovingEntity, AByTimeMoveOfNoTimeAtAllWaits) {
    MovingEntity e;
    e.setTargetAndTime(Px(5), Px(5), 1);
    e.update(0);
    EXPECT_EQ(e.getX(), 0);
    e.update(1);
    EXPECT_EQ(e.getX(), Px(5));
}

TEST(MovingEntity, ASpeedTowardsATargetPointsAtItAndStopsOnIt) {
    MovingEntity e;
    e.setTargetAndSpeed(Px(30), Px(40), Px(100));
    // 100 pixels per second along (3, 4) / 5.
    EXPECT_NEAR(e.getSpeedX(), Px(60), Px(0.5));
    EXPECT_NEAR(e.getSpeedY(), Px(80), Px(0.5));
    e.update(100);
    EXPECT_NEAR(e.getX(), Px(6), Px(0.05));
    EXPECT_NEAR(e.getY(), Px(8), Px(0.05));
    // A step longer than the rest of the way ends on the target.
    e.update(1000);
    EXPECT_EQ(e.getX(), Px(30));
    EXPECT_EQ(e.getY(), Px(40));
    EXPECT_TRUE(e.isTargetReached());

    // A target on the point itself keeps the speeds.
    const int32_t sx = e.getSpeedX();
    e.setTargetAndSpeed(Px(30), Px(40), Px(5));
    EXPECT_EQ(e.getSpeedX(), sx);
}

TEST(MovingEntity, ATargetBehindTheSpeedCountsAsReachedAtOnce) {
    const struct {
        int32_t sx, sy, tx, ty;
    } cases[] = {
        {Px(10), 0, Px(-5), 0}, {Px(-10), 0, Px(5), 0}, {0, Px(10), 0, Px(-5)}, {0, Px(-10), 0, Px(5)}};
    for (const auto& c : cases) {
        MovingEntity e;
        e.setTargetAndSpeed(c.tx, c.ty, 0);
        e.setSpeed(c.sx, c.sy);
        EXPECT_TRUE(e.isTargetReached()) << c.sx << " " << c.sy;
        e.update(500);
        EXPECT_EQ(e.getX(), 0);
        EXPECT_EQ(e.getY(), 0);
    }
}

TEST(MovingEntity, ALongFrameAtHighSpeedDoesNotWrap) {
    MovingEntity e;
    e.setTargetAndSpeed(Px(700), 0, 0);
    // 2000 pixels per second for 300 ms: beyond 32 bits in 20.12 before the division.
    e.setSpeed(Px(2000), 0);
    e.update(300);
    EXPECT_EQ(e.getX(), Px(600));
}

TEST(MovingEntity, AFarTargetLeavesTheSpeedsRatherThanDivideByZero) {
    MovingEntity e;
    e.setSpeed(Px(1), Px(1));
    // The float variant takes pixels. The squared distance of 2000 pixels does not fit 20.12.
    e.setTargetAndSpeed(2000.0f, 2000.0f, 100.0f);
    EXPECT_EQ(e.getMode(), MovingEntity::MODE_BY_SPEED);
    e.update(10);
}

TEST(MovingEntity, HittingAConstraintStopsThereAndReportsTheSide) {
    const struct {
        double tx, ty;
        int side;
        double x, y;
    } cases[] = {
        {150, 50, MovingEntity::CONSTRAINT_RIGHT, 100, 50},
        {-20, 50, MovingEntity::CONSTRAINT_LEFT, 0, 50},
        {50, -1, MovingEntity::CONSTRAINT_TOP, 50, 0},
        {50, 300, MovingEntity::CONSTRAINT_BOTTOM, 50, 100},
        {200, 200, MovingEntity::CONSTRAINT_RIGHT | MovingEntity::CONSTRAINT_BOTTOM, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        Recording e;
        e.setConstraints(0, 0, 100, 100);
        e.setPosition(Px(50), Px(50), true);
        e.setTargetAndTime(Px(c.tx), Px(c.ty), 1);
        e.update(5);
        EXPECT_EQ(e.getX(), Px(c.x));
        EXPECT_EQ(e.getY(), Px(c.y));
        // Stopped: the target is where it stands.
        EXPECT_EQ(e.getTargetX(), e.getX());
        EXPECT_EQ(e.getTargetY(), e.getY());
        EXPECT_EQ(e.reports, std::vector<int>{c.side});
    }
}

TEST(MovingEntity, ConstraintsTestOnlyTheirSidesWithEdgesInside) {
    MovingEntity e;
    EXPECT_TRUE(e.checkConstraints(Px(-1000), Px(1000)));
    e.setConstraints(0, 0, 100, 100);
    EXPECT_TRUE(e.checkConstraints(Px(100), Px(100)));
    EXPECT_TRUE(e.checkConstraints(0, 0));
    EXPECT_FALSE(e.checkConstraints(Px(100) + 1, Px(50)));
    EXPECT_FALSE(e.checkConstraints(Px(50), Px(100) + 1));
    EXPECT_FALSE(e.checkConstraints(-1, Px(50)));
    e.setConstraintsHorizontal(10, 20, false);
    EXPECT_EQ(e.getConstraintMask(), MovingEntity::CONSTRAINT_LEFT | MovingEntity::CONSTRAINT_RIGHT);
    EXPECT_TRUE(e.checkConstraints(Px(15), Px(-500)));
    e.setConstraintsVertical(0, 5, true);
    EXPECT_EQ(e.getConstraintMask(), 15);
    EXPECT_FALSE(e.checkConstraints(Px(15), Px(6)));
    // With constraints, standing outside them counts as arrived.
    e.setPosition(Px(50), Px(2), false);
    e.setTargetAndTime(Px(15), Px(2), 10);
    EXPECT_TRUE(e.isTargetReached());
    e.update(10);
    EXPECT_EQ(e.getX(), Px(50));
}

// Three signed 21-bit axes at bits 0, 21 and 42, as the platform packs them.
void Feed(CRK_Accelerometer& a, int32_t vertical, int32_t horizontal, int32_t third = 0) {
    const uint64_t mask = (1u << 21) - 1;
    const uint64_t packed = (static_cast<uint64_t>(vertical) & mask) |
                            (static_cast<uint64_t>(horizontal) & mask) << 21 |
                            (static_cast<uint64_t>(third) & mask) << 42;
    a.processAccelerationEvent(static_cast<uint32_t>(packed), static_cast<uint32_t>(packed >> 32));
}

TEST(TiltFilter, SamplesAreClampedAndTheAveragesSettleAfterTwentySamples) {
    CRK_Accelerometer a;
    // Vertical a quarter of g; horizontal far beyond half, of the other sign; the
    // third axis at its most negative leaves both alone.
    for (int i = 1; i <= 19; ++i) {
        Feed(a, 16384, -(1 << 20), -(1 << 20));
        EXPECT_FLOAT_EQ(a.getAverageX(), -0.5f * i / 20) << i;
        EXPECT_FLOAT_EQ(a.getAverageY(), 0.25f * i / 20) << i;
    }
    Feed(a, 16384, -(1 << 20));
    EXPECT_FLOAT_EQ(a.getAverageX(), -0.5f);
    EXPECT_FLOAT_EQ(a.getAverageY(), 0.25f);
    Feed(a, 16384, -(1 << 20));
    EXPECT_FLOAT_EQ(a.getAverageX(), -0.5f);
    // Level again: the old samples leave the ring one by one.
    for (int i = 0; i < 20; ++i) Feed(a, 0, 0);
    EXPECT_FLOAT_EQ(a.getAverageX(), 0.0f);
    EXPECT_FLOAT_EQ(a.getAverageY(), 0.0f);
}

TEST(TiltFilter, FullTiltMovesThreeHundredPixelsASecond) {
    CRK_Accelerometer a;
    for (int i = 0; i < 20; ++i) Feed(a, -(1 << 17), 1 << 17);
    a.setPos(10.0f, 10.0f);
    for (int i = 0; i < 10; ++i) a.update(100);
    EXPECT_NEAR(a.getX(), 310.0f, 0.01f);
    EXPECT_NEAR(a.getY(), -290.0f, 0.01f);
}

}  // namespace
