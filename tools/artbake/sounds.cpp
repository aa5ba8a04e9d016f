// Sound effects and the street loop.
#include "sounds.h"

#include <cmath>

#include "mp3_encoder.h"
#include "random.h"

namespace stallora::artbake {

namespace {
Samples noiseBurst(double seconds, std::uint64_t seed, double hz, double q, double decay) {
  Samples s = whiteNoise(seconds, seed);
  bandPass(s, hz, q);
  attackDecay(s, 0.002, decay);
  return s;
}
double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }
}  // namespace

Samples tapSound() {
  Samples s = tone(1750, 0.06, {1, 0.3});
  attackDecay(s, 0.001, 0.012);
  mixInto(s, noiseBurst(0.02, 1, 4000, 1.5, 0.004), 0, 0.5);
  fadeEdges(s, 0, 0.005);
  normalise(s, 0.7);
  return s;
}

Samples chopSound() {
  Samples s = silence(0.3);
  Samples thud = tone(95, 0.2, {1, 0.5, 0.2});
  attackDecay(thud, 0.002, 0.05);
  mixInto(s, thud, 0, 0.9);
  mixInto(s, noiseBurst(0.15, 2, 2500, 0.8, 0.03), 0, 1.2);
  mixInto(s, noiseBurst(0.08, 3, 6000, 2, 0.01), 0, 0.5);
  fadeEdges(s, 0, 0.02);
  normalise(s, 0.85);
  return s;
}

Samples fryingFoodSound() {
  // The hiss of food in hot oil, with crackles, strongest at once and fading.
  const double len = 1.6;
  Samples s = whiteNoise(len, 4);
  highPass(s, 2500);
  attackDecay(s, 0.01, 0.7);
  Random rnd(5);
  for (int i = 0; i < 60; ++i) {
    double at = rnd.uniform() * len * 0.9;
    Samples crack = noiseBurst(0.02, 100 + i, 3000 + rnd.uniform() * 4000, 3, 0.003);
    mixInto(s, crack, at, 1.5 * std::exp(-at / 0.8));
  }
  fadeEdges(s, 0.005, 0.2);
  normalise(s, 0.8);
  return s;
}

Samples stirSound() {
  Samples s = silence(0.7);
  Samples scrape = whiteNoise(0.35, 6);
  bandPass(scrape, 1800, 2);
  fadeEdges(scrape, 0.05, 0.15);
  mixInto(s, scrape, 0, 0.8);
  Samples clang = partials({{820, 0.6}, {2140, 0.35}, {3570, 0.2}}, 0.5);
  attackDecay(clang, 0.001, 0.12);
  mixInto(s, clang, 0.02, 0.5);
  Samples sizzle = whiteNoise(0.7, 7);
  highPass(sizzle, 3000);
  attackDecay(sizzle, 0.05, 0.3);
  mixInto(s, sizzle, 0, 0.5);
  fadeEdges(s, 0, 0.05);
  normalise(s, 0.8);
  return s;
}

Samples fireOffSound() {
  // The gas knob's click, then the flame's whoosh dying away.
  Samples s = silence(0.6);
  mixInto(s, noiseBurst(0.03, 8, 3500, 4, 0.004), 0, 1);
  Samples whoosh = whiteNoise(0.5, 9);
  lowPass(whoosh, 700);
  attackDecay(whoosh, 0.01, 0.12);
  mixInto(s, whoosh, 0.02, 2.5);
  fadeEdges(s, 0, 0.05);
  normalise(s, 0.75);
  return s;
}

Samples bottleOpenSound() {
  Samples s = silence(0.9);
  Samples pop = tone(320, 0.06, {1, 0.4});
  attackDecay(pop, 0.001, 0.015);
  mixInto(s, pop, 0, 1);
  mixInto(s, noiseBurst(0.05, 10, 1200, 1, 0.01), 0, 0.8);
  Samples fizz = whiteNoise(0.8, 11);
  highPass(fizz, 5000);
  attackDecay(fizz, 0.02, 0.25);
  mixInto(s, fizz, 0.03, 0.6);
  fadeEdges(s, 0, 0.1);
  normalise(s, 0.8);
  return s;
}

Samples eatingSound() {
  // Three munches with a pleased hum.
  Samples s = silence(1.1);
  for (int i = 0; i < 3; ++i) {
    mixInto(s, noiseBurst(0.12, 12 + i, 900 + i * 150, 1.2, 0.035), 0.005 + i * 0.3, 1);
    mixInto(s, noiseBurst(0.06, 20 + i, 2500, 2, 0.01), 0.02 + i * 0.3, 0.5);
  }
  Samples hum = tone(190, 0.5, {1, 0.5, 0.25});
  fadeEdges(hum, 0.08, 0.25);
  mixInto(s, hum, 0.6, 0.25);
  fadeEdges(s, 0, 0.05);
  normalise(s, 0.8);
  return s;
}

Samples toastSound() {
  // Two glasses clinking.
  Samples s = silence(1.3);
  for (int i = 0; i < 2; ++i) {
    double base = i ? 2480 : 2650;
    Samples clink = partials({{base, 0.6}, {base * 2.32, 0.3}, {base * 3.9, 0.15}}, 1.2);
    attackDecay(clink, 0.0005, 0.35);
    mixInto(s, clink, i * 0.07, 0.7);
  }
  fadeEdges(s, 0, 0.1);
  normalise(s, 0.7);
  return s;
}

Samples wrongSound() {
  // Two low buzzes.
  Samples s = silence(0.6);
  for (int i = 0; i < 2; ++i) {
    Samples buzz = square(110, 0.2);
    mixInto(buzz, square(117, 0.2), 0, 0.8);
    lowPass(buzz, 2200);
    fadeEdges(buzz, 0.005, 0.02);
    mixInto(s, buzz, i * 0.27, 0.6);
  }
  normalise(s, 0.7);
  return s;
}

Samples cockroachSound() {
  // A crunch and a wet squish.
  Samples s = silence(0.4);
  mixInto(s, noiseBurst(0.05, 30, 3200, 1.5, 0.008), 0, 1);
  Samples squish = whiteNoise(0.3, 31);
  lowPass(squish, 900);
  for (std::size_t i = 0; i < squish.size(); ++i) {
    double t = double(i) / kSampleRate;
    squish[i] = float(squish[i] * (1 + 0.8 * std::sin(2 * M_PI * (60 - t * 120) * t)));
  }
  attackDecay(squish, 0.01, 0.08);
  mixInto(s, squish, 0.02, 3);
  fadeEdges(s, 0, 0.05);
  normalise(s, 0.8);
  return s;
}

Samples streetLoop() {
  const double len = kStreetLoopSeconds, tail = 2;
  // Ambience: the low rumble of the street and the murmur of voices, made a little longer and
  // crossfaded into its own start so it has no seam.
  Samples rumble = whiteNoise(len + tail, 40);
  lowPass(rumble, 180);
  lowPass(rumble, 180);
  normalise(rumble, 0.18);
  Samples voices = whiteNoise(len + tail, 41);
  bandPass(voices, 650, 1.2);
  for (std::size_t i = 0; i < voices.size(); ++i) {
    double t = double(i) / kSampleRate;
    double syllables = 0.5 + 0.5 * std::sin(2 * M_PI * 3.1 * t) * std::sin(2 * M_PI * 0.37 * t);
    voices[i] = float(voices[i] * syllables);
  }
  normalise(voices, 0.12);
  mixInto(rumble, voices, 0, 1);
  Samples mix = loopSeamless(rumble, len, tail);

  // The tune: a pentatonic melody over a soft bass, 120 beats a minute, 16 bars of 2 s. Notes
  // that ring past the end wrap around to the start, so the loop joins cleanly.
  const double beat = 0.5;
  const int melody[] = {72, 74, 76, 79, 76, 74, 72, 69, 72, 74, 76, 81, 79, 76, 74, 76,
                        79, 81, 79, 76, 74, 72, 74, 76, 72, 69, 67, 69, 72, 74, 72, 0};
  const int bass[] = {48, 45, 41, 43};
  for (int i = 0; i < 64; ++i) {
    int note = melody[i % 32];
    if (i % 2 == 1 && note != 0 && (i / 2) % 4 != 3) {
      // On the off beats of the second half, a lighter echo of the tune.
      note += 12;
    }
    if (note != 0) {
      // A plucked tune, like a street musician's string across the road.
      Samples n = pluck(midiHz(note), 1.0, 200 + std::uint64_t(i));
      lowPass(n, 3500);
      fadeEdges(n, 0.002, 0.15);
      mixInto(mix, n, i * beat, i % 2 ? 0.16 : 0.24, true);
    }
  }
  // Now and then a wok clangs at a stall down the street.
  for (int i = 0; i < 6; ++i) {
    Samples clang = partials({{640, 0.5}, {1710, 0.3}, {2930, 0.15}}, 0.6);
    attackDecay(clang, 0.001, 0.15);
    mixInto(mix, clang, 2.75 + i * 5.0, 0.05, true);
  }
  for (int bar = 0; bar < 16; ++bar) {
    Samples b = tone(midiHz(bass[bar % 4]), 1.9, {1, 0.5});
    attackDecay(b, 0.02, 0.7);
    fadeEdges(b, 0, 0.2);
    mixInto(mix, b, bar * 2.0, 0.12, true);
  }
  normalise(mix, 0.7);
  return mix;
}

}  // namespace stallora::artbake
