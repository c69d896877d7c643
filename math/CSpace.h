#pragma once

// Where a point or shape lies against a plane, a 2D line or a closed volume.
class CSpace {
public:
    enum Relativity {
        // The positive side: in front of a plane, inside a frustum, clockwise of a
        // 2D line.
        Front = 1,
        // On the plane or line, or straddling it.
        On = 2,
        // The negative side; outside a frustum.
        Behind = 3
    };
};
