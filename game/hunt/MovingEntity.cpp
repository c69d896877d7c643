/*
 * Moves a point towards a target, either at a speed per second or over a set time, and keeps it
 * within optional edges. Positions, speeds and edges are 20.12 fixed point, with 4096 to the
 * pixel. The setters choose the mode and target, and update takes one step per frame until
 * isTargetReached says the move is over. A step that crosses an edge is pulled back, stops the
 * movement and is reported through onConstraintReached.
 */
#include "game/hunt/MovingEntity.h"

#include "game/animation/AnimationMath.h"
#include "platform/math/CRectangle.h"
#include "platform/math/Fixed.h"

namespace {

const int32_t kFixedOne = 4096;
const float kFixedScale = 4096.0f;
const int kMsPerSecond = 1000;

int32_t ToFixed(float pixels) {
    const float v = pixels * kFixedScale;
    if (!(v == v)) return 0;
    if (v >= 2147483647.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

int32_t Magnitude(int32_t v) { return v < 0 ? -v : v; }

}  // namespace

MovingEntity::MovingEntity()
    : m_x(0),
      m_y(0),
      m_startX(0),
      m_startY(0),
      m_targetX(0),
      m_targetY(0),
      m_left(0),
      m_top(0),
      m_right(0),
      m_bottom(0),
      m_speedX(0),
      m_speedY(0),
      m_duration(0),
      m_elapsed(0),
      m_constraintMask(0),
      m_mode(MODE_IDLE) {}

MovingEntity::~MovingEntity() {}

// A hook for subclasses; the argument combines the CONSTRAINT_ bits of the edges that were hit.
void MovingEntity::onConstraintReached(int) {}

// Without alsoTarget the old target stays, and a timed move begins again from here with its whole
// duration ahead.
void MovingEntity::setPosition(int32_t x, int32_t y, bool alsoTarget) {
    m_x = m_startX = x;
    m_y = m_startY = y;
    if (alsoTarget) {
        m_targetX = x;
        m_targetY = y;
    }
    m_elapsed = 0;
}

void MovingEntity::move(int32_t dx, int32_t dy, bool alsoTarget) {
    setPosition(AnimAdd(m_x, dx), AnimAdd(m_y, dy), alsoTarget);
}

// A move by nothing that makes the current position the target. The mode and the speeds are kept.
void MovingEntity::stop() { move(0, 0, true); }

void MovingEntity::setTargetAndTime(int32_t x, int32_t y, int ms) {
    m_mode = MODE_BY_TIME;
    m_duration = ms;
    m_targetX = x;
    m_targetY = y;
    m_startX = m_x;
    m_startY = m_y;
    m_elapsed = 0;
}

// The target is left alone and still limits each step, so an entity whose target is its own
// position stays put.
void MovingEntity::setSpeed(int32_t sx, int32_t sy) {
    m_mode = MODE_BY_SPEED;
    m_speedX = sx;
    m_speedY = sy;
}

void MovingEntity::setTargetAndSpeed(int32_t x, int32_t y, int32_t speed) {
    m_mode = MODE_BY_SPEED;
    m_targetX = x;
    m_targetY = y;
    m_startX = m_x;
    m_startY = m_y;
    if (x == m_x && y == m_y) return;
    const int32_t dx = AnimSub(x, m_x);
    const int32_t dy = AnimSub(y, m_y);
    const int32_t length = Fixed::sqrt(AnimAdd(AnimMul(dx, dx), AnimMul(dy, dy)));
    // A square that wrapped (a distance of about 724 pixels and more) has no root:
    // the speeds stay as they were rather than divide by 0.
    if (length <= 0) return;
    // The ratio of speed to distance, in 20.12. For a target 30 and 40 pixels away at 100 pixels a
    // second, the length is 50 and k is 8192 (2.0), giving speeds of 60 and 80. The product is
    // 64-bit because it passes 32 bits from 128 pixels a second.
    const int32_t k = static_cast<int32_t>((static_cast<int64_t>(speed) * kFixedOne) / length);
    m_speedX = AnimMul(dx, k);
    m_speedY = AnimMul(dy, k);
}

// The argument type selects the unit: setSpeed(5, 0) means 5/4096 of a pixel a second,
// setSpeed(5.0f, 0.0f) means 5 pixels.
void MovingEntity::setPosition(float x, float y, bool alsoTarget) { setPosition(ToFixed(x), ToFixed(y), alsoTarget); }

void MovingEntity::move(float dx, float dy, bool alsoTarget) { move(ToFixed(dx), ToFixed(dy), alsoTarget); }

void MovingEntity::setSpeed(float sx, float sy) { setSpeed(ToFixed(sx), ToFixed(sy)); }

void MovingEntity::setTargetAndSpeed(float x, float y, float speed) {
    setTargetAndSpeed(ToFixed(x), ToFixed(y), ToFixed(speed));
}

// Takes whole pixels. The products are 32-bit, so an edge has to lie within 524287 pixels of 0.
// The position is not corrected here.
void MovingEntity::setConstraints(int left, int top, int right, int bottom) {
    m_left = left * kFixedOne;
    m_top = top * kFixedOne;
    m_right = right * kFixedOne;
    m_bottom = bottom * kFixedOne;
    m_constraintMask = CONSTRAINT_TOP | CONSTRAINT_RIGHT | CONSTRAINT_BOTTOM | CONSTRAINT_LEFT;
}

// The far edges are allowed positions: x 10 with width 100 lets the point reach 110.
void MovingEntity::setConstraints(const CRectangle& rect) {
    setConstraints(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
}

// With keep, the vertical edges already in force stay in force; without it, only left and right
// are checked from now on.
void MovingEntity::setConstraintsHorizontal(int left, int right, bool keep) {
    m_left = left * kFixedOne;
    m_right = right * kFixedOne;
    const uint8_t sides = CONSTRAINT_LEFT | CONSTRAINT_RIGHT;
    m_constraintMask = keep ? static_cast<uint8_t>(m_constraintMask | sides) : sides;
}

void MovingEntity::setConstraintsVertical(int top, int bottom, bool keep) {
    m_top = top * kFixedOne;
    m_bottom = bottom * kFixedOne;
    const uint8_t sides = CONSTRAINT_TOP | CONSTRAINT_BOTTOM;
    m_constraintMask = keep ? static_cast<uint8_t>(m_constraintMask | sides) : sides;
}

// A point exactly on an edge is within it, and sides missing from the mask are not compared.
bool MovingEntity::checkConstraints(int32_t x, int32_t y) const {
    if (m_constraintMask == 0) return true;
    if ((m_constraintMask & CONSTRAINT_LEFT) && x < m_left) return false;
    if ((m_constraintMask & CONSTRAINT_RIGHT) && x > m_right) return false;
    if ((m_constraintMask & CONSTRAINT_TOP) && y < m_top) return false;
    if (m_constraintMask & CONSTRAINT_BOTTOM) return y <= m_bottom;
    return true;
}

// With constraints, the move ends at the exact target or once the point is outside the edges.
// Without them, the sign of each speed tells from which side the target is approached, and one
// axis arriving is enough; an axis with speed 0 is left out.
bool MovingEntity::isTargetReached() const {
    if (m_constraintMask != 0) {
        if (m_x == m_targetX && m_y == m_targetY) return true;
        return !checkConstraints();
    }
    return (m_speedX > 0 && m_x >= m_targetX) || (m_speedX < 0 && m_targetX >= m_x) ||
           (m_speedY > 0 && m_y >= m_targetY) || (m_speedY < 0 && m_targetY >= m_y);
}

void MovingEntity::update(int dt) {
    if (m_mode == MODE_IDLE || isTargetReached()) return;
    int32_t stepX = 0;
    int32_t stepY = 0;
    if (m_mode == MODE_BY_SPEED) {
        // Widened: a fast point in a long frame (300 ms) overflows 32 bits.
        stepX = static_cast<int32_t>(static_cast<int64_t>(dt) * m_speedX / kMsPerSecond);
        stepY = static_cast<int32_t>(static_cast<int64_t>(dt) * m_speedY / kMsPerSecond);
        const int32_t restX = AnimSub(m_targetX, m_x);
        const int32_t restY = AnimSub(m_targetY, m_y);
        // Cutting the step to the remaining distance lands exactly on the target instead of
        // swinging past it. At 60 pixels a second, 16 ms give a step of 3932, but with half a
        // pixel left the step is 2048.
        if (Magnitude(stepX) > Magnitude(restX)) stepX = restX;
        if (Magnitude(stepY) > Magnitude(restY)) stepY = restY;
    } else {
        m_elapsed += dt;
        // A duration of 0 arrives at once rather than divide by it.
        if (m_elapsed > m_duration || m_duration <= 0) {
            m_elapsed = m_duration;
            stepX = AnimSub(m_targetX, m_x);
            stepY = AnimSub(m_targetY, m_y);
        } else {
            // The fraction of the time gone, in 20.12. After 100 of 400 ms f is 1024, so an
            // 80-pixel move stands at 20 pixels. Working from the start position each frame keeps
            // rounding from adding up.
            const int32_t f =
                static_cast<int32_t>((static_cast<int64_t>(m_elapsed) * kFixedOne) / m_duration);
            stepX = AnimSub(AnimAdd(m_startX, AnimMul(f, AnimSub(m_targetX, m_startX))), m_x);
            stepY = AnimSub(AnimAdd(m_startY, AnimMul(f, AnimSub(m_targetY, m_startY))), m_y);
        }
    }
    // A frame without movement skips the edge check, so it can't report an edge.
    if (stepX == 0 && stepY == 0) return;
    m_x = AnimAdd(m_x, stepX);
    m_y = AnimAdd(m_y, stepY);
    correctPositionByConstraints();
}

// Opposite corners are handled by testing each side on its own, so one step into a corner reports
// two bits together.
void MovingEntity::correctPositionByConstraints() {
    int hit = 0;
    if ((m_constraintMask & CONSTRAINT_LEFT) && m_x < m_left) {
        m_x = m_left;
        if (m_targetX < m_left) m_targetX = m_left;
        hit |= CONSTRAINT_LEFT;
    }
    if ((m_constraintMask & CONSTRAINT_RIGHT) && m_x > m_right) {
        m_x = m_right;
        if (m_targetX > m_right) m_targetX = m_right;
        hit |= CONSTRAINT_RIGHT;
    }
    if ((m_constraintMask & CONSTRAINT_TOP) && m_y < m_top) {
        m_y = m_top;
        if (m_targetY < m_top) m_targetY = m_top;
        hit |= CONSTRAINT_TOP;
    }
    if ((m_constraintMask & CONSTRAINT_BOTTOM) && m_y > m_bottom) {
        m_y = m_bottom;
        if (m_targetY > m_bottom) m_targetY = m_bottom;
        hit |= CONSTRAINT_BOTTOM;
    }
    if (hit == 0) return;
    // Stopping ends the motion on both axes, even if only one edge was hit. It comes before the
    // hook so that a new target set there isn't overwritten.
    stop();
    onConstraintReached(hit);
}
