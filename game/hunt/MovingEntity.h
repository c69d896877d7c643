#pragma once
// A point of the screen that moves towards a target, either so as to arrive after
// a given time or at a given speed, inside optional rectangular constraints. The
// hunt's cursors are made of them. Coordinates are 20.12 pixels.
#include <cstdint>

class CRectangle;

class MovingEntity {
public:
    // Sides of the constraints.
    enum { CONSTRAINT_TOP = 1, CONSTRAINT_RIGHT = 2, CONSTRAINT_BOTTOM = 4, CONSTRAINT_LEFT = 8 };
    enum { MODE_IDLE = -1, MODE_BY_TIME = 0, MODE_BY_SPEED = 1 };

    MovingEntity();
    virtual ~MovingEntity();

    // The sides that were hit (bits of the constraint mask).
    virtual void onConstraintReached(int mask);
    virtual void update(int dt);

    // Position and start become (x, y), the target too when asked; elapsed 0.
    void setPosition(int32_t x, int32_t y, bool alsoTarget);
    void move(int32_t dx, int32_t dy, bool alsoTarget);
    void stop();
    void setTargetAndTime(int32_t x, int32_t y, int ms);
    // Speeds in 20.12 pixels per second.
    void setSpeed(int32_t sx, int32_t sy);
    // Towards the target at the speed (20.12 pixels per second).
    void setTargetAndSpeed(int32_t x, int32_t y, int32_t speed);
    // The same in pixels (and pixels per second).
    void setPosition(float x, float y, bool alsoTarget);
    void move(float dx, float dy, bool alsoTarget);
    void setSpeed(float sx, float sy);
    void setTargetAndSpeed(float x, float y, float speed);

    // In whole pixels.
    void setConstraints(int left, int top, int right, int bottom);
    void setConstraints(const CRectangle& rect);
    void setConstraintsHorizontal(int left, int right, bool keep);
    void setConstraintsVertical(int top, int bottom, bool keep);
    void clearConstraints() { m_constraintMask = 0; }

    bool checkConstraints(int32_t x, int32_t y) const;
    bool checkConstraints() const { return checkConstraints(m_x, m_y); }
    bool isTargetReached() const;

    int32_t getX() const { return m_x; }
    int32_t getY() const { return m_y; }
    int32_t getTargetX() const { return m_targetX; }
    int32_t getTargetY() const { return m_targetY; }
    int32_t getSpeedX() const { return m_speedX; }
    int32_t getSpeedY() const { return m_speedY; }
    int getMode() const { return m_mode; }
    int getConstraintMask() const { return m_constraintMask; }

protected:
    void correctPositionByConstraints();

    int32_t m_x;
    int32_t m_y;
    int32_t m_startX;
    int32_t m_startY;
    int32_t m_targetX;
    int32_t m_targetY;
    int32_t m_left;
    int32_t m_top;
    int32_t m_right;
    int32_t m_bottom;
    int32_t m_speedX;
    int32_t m_speedY;
    int m_duration;
    int m_elapsed;
    uint8_t m_constraintMask;
    int8_t m_mode;
};
