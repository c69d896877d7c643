#pragma once
// Sine, exponential and logarithm made of additions, multiplications, divisions
// and exact operations (floor, ldexp, frexp) only. Each of those is correctly
// rounded on every IEEE machine, while the C library's transcendental functions
// may differ in the last bit between libraries and architectures: the pack's
// sounds come out byte for byte the same wherever mksound runs.
namespace mksound {
namespace dm {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;

// sin(2 pi x): x in cycles, so that oscillator phases need no large arguments.
double SinCycles(double x);
double CosCycles(double x);
double Exp(double x);
// Natural logarithm of x > 0 (x <= 0 gives -1e300).
double Log(double x);
// 2 to the power x.
double Pow2(double x);
// tan(pi x) for x in [0, 0.5): the warped cutoff of a digital filter.
double TanHalfCycles(double x);

}  // namespace dm
}  // namespace mksound
