// The manifest: every picture, sound and data file the game names, with its size, frame grid and
// what it shows, and the function that makes it. One table (manifest.cpp) is the contract.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

namespace stallora::artbake {

enum class AssetKind { Picture, Sound, Data };

// Draws frame `frame` (0-based) of a picture into the rectangle (0, 0)-(frameWidth, frameHeight),
// in game units.
using Painter = std::function<void(cairo_t* cr, int frame)>;
// Synthesises a sound as mono samples in -1..1 at kSampleRate.
using Synth = std::function<std::vector<float>()>;
// Writes the content of a data file.
using DataMaker = std::function<std::string()>;

// A named frame list of a sheet (1-based frames, as the game's sequences use them).
struct Sequence {
  std::string name;
  std::vector<int> frames;
  int durationMs = 0;
  bool loop = true;
};

struct Asset {
  std::string path;  // "images/wok.png", "sound/chop.mp3"
  AssetKind kind = AssetKind::Picture;
  std::string shows;
  // Pictures: the frame size (the whole picture when frames == 1), the number of frames and,
  // where the game gives one, the sheet size. Frames run left to right, then top to bottom, as
  // many to a row as fit the sheet's width.
  int frameWidth = 0, frameHeight = 0;
  int frames = 1;
  int sheetWidth = 0, sheetHeight = 0;
  std::vector<Sequence> sequences;
  Painter paint;
  Synth synth;
  DataMaker data;

  int columns() const;
  int rows() const;
  int width() const;   // of the whole file at 1x
  int height() const;
  bool isSheet() const { return frames > 1; }
};

// The three resolutions every picture is drawn at; the suffix goes before ".png".
struct Resolution {
  int scale;
  const char* suffix;
};
inline constexpr Resolution kResolutions[] = {{1, ""}, {2, "@2x"}, {4, "@4x"}};

const std::vector<Asset>& manifest();
const Asset* findAsset(const std::string& path);
// "images/wok.png" at scale 2 -> "images/wok@2x.png".
std::string scaledPath(const std::string& path, int scale);
// The manifest as JSON, the file "manifest.json" the game and the tests read.
std::string manifestJson();

}  // namespace stallora::artbake
