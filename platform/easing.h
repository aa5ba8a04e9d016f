// Easing curves for tweens: pure functions from progress t in [0, 1] to eased progress.
#pragma once

namespace stallora::platform {

using Easing = double (*)(double t);

namespace easing {
double linear(double t);
// Exponential: slow start, fast finish (inExpo) and fast start, slow finish (outExpo).
double inExpo(double t);
double outExpo(double t);
}  // namespace easing

}  // namespace stallora::platform
