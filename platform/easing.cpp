#include "platform/easing.h"

#include <cmath>

namespace stallora::platform::easing {

double linear(double t) { return t; }

// Both expo curves meet 0 and 1 exactly at the ends, so a finished tween lands on its target.
double inExpo(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::pow(2.0, 10.0 * (t - 1.0));
}

double outExpo(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return 1.0 - std::pow(2.0, -10.0 * t);
}

}  // namespace stallora::platform::easing
