#include "tools/mksound/DetMath.h"

#include <cmath>

namespace mksound {
namespace dm {

namespace {

// Taylor series of sin r for |r| <= pi / 2: the terms past r^19 are below 1e-17.
double SinSeries(double r) {
    const double r2 = r * r;
    double term = r;
    double sum = r;
    for (int n = 1; n <= 9; ++n) {
        term *= -r2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

}  // namespace

double SinCycles(double x) {
    // Into [-0.5, 0.5] cycles, then folded into [-0.25, 0.25] by sin(pi - a) = sin a.
    double r = x - std::floor(x + 0.5);
    if (r > 0.25) r = 0.5 - r;
    if (r < -0.25) r = -0.5 - r;
    return SinSeries(r * (2 * kPi));
}

double CosCycles(double x) { return SinCycles(x + 0.25); }

double Exp(double x) {
    if (x < -700) return 0;
    if (x > 700) x = 700;
    const double k = std::floor(x / kLn2 + 0.5);
    const double r = x - k * kLn2;  // |r| <= 0.35
    double term = 1;
    double sum = 1;
    for (int n = 1; n <= 16; ++n) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

double Log(double x) {
    if (!(x > 0)) return -1e300;
    int e = 0;
    double m = std::frexp(x, &e);  // m in [0.5, 1)
    if (m < 0.70710678118654752) {
        m *= 2;
        --e;
    }
    // log m = 2 atanh s with |s| <= 0.172.
    const double s = (m - 1) / (m + 1);
    const double s2 = s * s;
    double term = s;
    double sum = s;
    for (int n = 3; n <= 31; n += 2) {
        term *= s2;
        sum += term / n;
    }
    return 2 * sum + e * kLn2;
}

double Pow2(double x) { return Exp(x * kLn2); }

double TanHalfCycles(double x) { return SinCycles(x / 2) / CosCycles(x / 2); }

}  // namespace dm
}  // namespace mksound
