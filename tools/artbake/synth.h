// Sound building blocks: seeded noise, tones, envelopes and simple filters over sample buffers.
#pragma once

#include <cstdint>
#include <vector>

namespace stallora::artbake {

using Samples = std::vector<float>;

Samples silence(double seconds);
// Adds `src` into `dst` from `at` seconds on, scaled by `gain` (wrapping around when `wrap`).
void mixInto(Samples& dst, const Samples& src, double at, double gain = 1, bool wrap = false);
Samples whiteNoise(double seconds, std::uint64_t seed);
// A tone with harmonics: amplitudes of partials 1, 2, 3... of `hz`.
Samples tone(double hz, double seconds, std::initializer_list<double> partials = {1});
// Inharmonic partials (bells, glass, metal), each as frequency and amplitude.
Samples partials(std::initializer_list<std::pair<double, double>> freqAmp, double seconds);
Samples square(double hz, double seconds);
// A plucked string (Karplus-Strong): seeded noise in a delay line that softens as it rings.
Samples pluck(double hz, double seconds, std::uint64_t seed, double damping = 0.996);
// Envelopes multiply in place.
void attackDecay(Samples& s, double attack, double decayTime);  // exponential decay constant
void fadeEdges(Samples& s, double fadeIn, double fadeOut);
void lowPass(Samples& s, double hz);
void highPass(Samples& s, double hz);
void bandPass(Samples& s, double hz, double q);
void normalise(Samples& s, double peak);
// Makes a buffer loop without a seam: the tail beyond `seconds` is crossfaded into the start.
Samples loopSeamless(const Samples& longer, double seconds, double crossfade);

}  // namespace stallora::artbake
