// Sound building blocks.
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "mp3_encoder.h"
#include "random.h"

namespace stallora::artbake {

namespace {
// Negative times count as zero, and a fraction of a sample is dropped.
std::size_t samplesOf(double seconds) { return std::size_t(std::max(0.0, seconds) * kSampleRate); }
}  // namespace

Samples silence(double seconds) { return Samples(samplesOf(seconds), 0.0f); }

// The destination never grows. Without wrap whatever runs past its end is cut off; with wrap, a 1
// s note at 31.5 s in a 32 s loop puts its second half at the start.
void mixInto(Samples& dst, const Samples& src, double at, double gain, bool wrap) {
  std::size_t start = samplesOf(at);
  for (std::size_t i = 0; i < src.size(); ++i) {
    std::size_t j = start + i;
    if (j >= dst.size()) {
      // The empty check also guards the remainder below from dividing by zero.
      if (!wrap || dst.empty()) break;
      j %= dst.size();
    }
    dst[j] += float(src[i] * gain);
  }
}

// The same seed gives the same noise, so a sound can be made again identically.
Samples whiteNoise(double seconds, std::uint64_t seed) {
  Random rnd(seed);
  Samples s(samplesOf(seconds));
  for (float& v : s) v = float(rnd.signedUniform());
  return s;
}

Samples tone(double hz, double seconds, std::initializer_list<double> amps) {
  Samples s(samplesOf(seconds));
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kSampleRate, v = 0;
    int k = 1;
    // k is the harmonic's number, counted up once per amplitude. The sum can pass 1, so callers
    // scale the result afterwards.
    for (double a : amps) v += a * std::sin(2 * M_PI * hz * k++ * t);
    s[i] = float(v);
  }
  return s;
}

Samples partials(std::initializer_list<std::pair<double, double>> freqAmp, double seconds) {
  Samples s(samplesOf(seconds));
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kSampleRate, v = 0;
    // Higher partials die sooner, as in struck metal: one at 900 Hz falls to 1/e in 1 s, one at
    // 1800 Hz in half that.
    for (auto [f, a] : freqAmp) v += a * std::sin(2 * M_PI * f * t) * std::exp(-t * f / 900.0);
    s[i] = float(v);
  }
  return s;
}

Samples square(double hz, double seconds) {
  Samples s(samplesOf(seconds));
  for (std::size_t i = 0; i < s.size(); ++i) {
    double phase = std::fmod(hz * double(i) / kSampleRate, 1.0);
    s[i] = phase < 0.5 ? 0.6f : -0.6f;
  }
  return s;
}

Samples pluck(double hz, double seconds, std::uint64_t seed, double damping) {
  Samples s(samplesOf(seconds));
  // The delay line is a whole number of samples long, so the pitch is rounded slightly. It needs
  // two samples for the average below.
  std::size_t period = std::max<std::size_t>(2, std::size_t(kSampleRate / hz));
  // The tiny extra time keeps truncation from losing a sample, and the resize fixes the exact
  // length in any case.
  Samples ring = whiteNoise(double(period) / kSampleRate + 1e-9, seed);
  ring.resize(period, 0.0f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::size_t j = i % period, k = (i + 1) % period;
    s[i] = ring[j];
    // Averaging neighbours on each pass wears away the high frequencies first, and damping below 1
    // makes the whole ring fade.
    ring[j] = float(damping * 0.5 * (ring[j] + ring[k]));
  }
  return s;
}

void attackDecay(Samples& s, double attack, double decayTime) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kSampleRate;
    // The two parts meet at 1 when t equals attack. With 0.002 and 0.05 the level is about 0.37 at
    // 0.052 s. An attack of zero never reaches the division.
    double env = t < attack ? t / attack : std::exp(-(t - attack) / decayTime);
    s[i] = float(s[i] * env);
  }
}

void fadeEdges(Samples& s, double fadeIn, double fadeOut) {
  std::size_t in = samplesOf(fadeIn), out = samplesOf(fadeOut);
  // The outermost samples become exactly 0, which avoids clicks. Fades longer than the buffer stop
  // at its end, and where both overlap they multiply.
  for (std::size_t i = 0; i < in && i < s.size(); ++i) s[i] = float(s[i] * double(i) / in);
  for (std::size_t i = 0; i < out && i < s.size(); ++i) s[s.size() - 1 - i] = float(s[s.size() - 1 - i] * double(i) / out);
}

void lowPass(Samples& s, double hz) {
  // One-pole smoothing: y moves a fraction a of the way to each sample. It is a gentle slope, so
  // running it twice cuts more sharply.
  double a = 1 - std::exp(-2 * M_PI * hz / kSampleRate), y = 0;
  for (float& v : s) v = float(y += a * (v - y));
}

void highPass(Samples& s, double hz) {
  double a = 1 - std::exp(-2 * M_PI * hz / kSampleRate), y = 0;
  for (float& v : s) {
    // y follows the low frequencies as in lowPass, and what remains after subtracting it is the
    // high part.
    y += a * (v - y);
    v = float(v - y);
  }
}

void bandPass(Samples& s, double hz, double q) {
  // A biquad band-pass (constant peak gain).
  double w = 2 * M_PI * hz / kSampleRate, alpha = std::sin(w) / (2 * q);
  // b1 is zero for this filter, so it has no term below. A larger q gives a narrower band; q must
  // not be zero.
  double b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (float& v : s) {
    double x = v, y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    v = float(y);
  }
}

void normalise(Samples& s, double peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  // Scales quiet buffers up as well as loud ones down. Silence is left alone, as there is no peak
  // to divide by.
  if (m > 0) for (float& v : s) v = float(v * peak / m);
}

// The start begins as the sample that follows the loop's last one, longer[n], so playback runs on
// across the join. Over the crossfade it blends back into the buffer's own start. A source shorter
// than the loop is padded with silence.
Samples loopSeamless(const Samples& longer, double seconds, double crossfade) {
  std::size_t n = samplesOf(seconds), w = samplesOf(crossfade);
  Samples out(longer.begin(), longer.begin() + std::ptrdiff_t(std::min(n, longer.size())));
  out.resize(n, 0.0f);
  for (std::size_t i = 0; i < w && n + i < longer.size(); ++i) {
    double t = double(i) / w;
    out[i] = float(out[i] * t + longer[n + i] * (1 - t));
  }
  return out;
}

}  // namespace stallora::artbake
