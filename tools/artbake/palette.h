// The game's colours in one table, from the art direction, and small colour arithmetic.
#pragma once

#include <cstdint>

namespace stallora::artbake {

// Holds a colour as four doubles, nominally 0..1, and derives tints from it; each function returns
// a new Rgb and leaves its source alone. The palette constants are built through hex at compile
// time, and drawing code takes its outlines and highlights from them.
struct Rgb {
  double r = 0, g = 0, b = 0, a = 1;

  constexpr Rgb withAlpha(double alpha) const { return {r, g, b, alpha}; }
  // Interpolates alpha along with the colour: t = 0 gives this colour, t = 1 gives o. Nothing
  // clamps t.
  constexpr Rgb mix(Rgb o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
  }
  // The outline colour of a fill: a darker shade of it, never pure black.
  constexpr Rgb darker(double f = 0.62) const { return {r * f, g * f, b * f, a}; }
  // The white carries this colour's own alpha, so opacity stays put; by default a channel of 0.2
  // becomes 0.2 + 0.8 * 0.35 = 0.48.
  constexpr Rgb lighter(double t = 0.35) const { return mix({1, 1, 1, a}, t); }
};

// 0xD8432E gives r = 216 / 255, about 0.85. Bits above the low 24 are ignored.
constexpr Rgb hex(std::uint32_t v, double alpha = 1) {
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0, alpha};
}

namespace palette {
inline constexpr Rgb backdrop = hex(0x95B933);
inline constexpr Rgb night = hex(0x1E2A44), nightMid = hex(0x2D3A5E), nightLight = hex(0x46507A);
inline constexpr Rgb bulb = hex(0xFFD36B), warm = hex(0xFFB347), cream = hex(0xFFF4D6);
inline constexpr Rgb red = hex(0xD8432E), redDark = hex(0xB23424), redLight = hex(0xF26B4F);
inline constexpr Rgb steelDark = hex(0x5A6270), steel = hex(0x8C95A3), steelLight = hex(0xC9D0DA);
inline constexpr Rgb woodDark = hex(0xA86B3C), wood = hex(0xC98B55), woodLight = hex(0xE3B57E);
inline constexpr Rgb clamShell = hex(0xF2E2C4), clamDark = hex(0x9C7A5B);
inline constexpr Rgb crab = hex(0xE0552D), lobster = hex(0xC8372D), shrimp = hex(0xF59A6B);
inline constexpr Rgb rice = hex(0xFFF8E6), noodle = hex(0xF3C766), soy = hex(0x7A4A22);
inline constexpr Rgb onion = hex(0x6DBE45);
inline constexpr Rgb burnt = hex(0x2B211C), burntLight = hex(0x4A3A30);
inline constexpr Rgb white = hex(0xFFFFFF), textOutline = hex(0x1E2A44);
inline constexpr Rgb button = hex(0xF26B4F), buttonPressed = hex(0xB23424);
inline constexpr Rgb gold = hex(0xF2C14E), goldDark = hex(0xB8862B);
inline constexpr Rgb beerGreen = hex(0x3E8E4A), beerAmber = hex(0xE8A33A), foam = hex(0xFFFDF2);
inline constexpr Rgb raw = hex(0xF4D9CF);  // pale wet shine of raw seafood
}  // namespace palette

}  // namespace stallora::artbake
