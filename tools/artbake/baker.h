// Bakes the manifest into an asset folder: every picture at 1x, @2x and @4x, every sound as MP3,
// the data files and "manifest.json". Files whose bytes would not change are left untouched.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <cairo.h>

#include "manifest.h"

namespace stallora::artbake {

struct BakeReport {
  int written = 0;
  int unchanged = 0;
  double seconds = 0;
  // The slowest files, with their seconds, slowest first.
  std::vector<std::pair<std::string, double>> slowest;
};

// Draws every frame of a picture at the given scale into a new surface (the caller destroys it).
cairo_surface_t* renderPicture(const Asset& asset, int scale);
// The bytes of one output file: the PNG of a picture at a scale, the MP3 of a sound, or the data.
std::string bakeFile(const Asset& asset, int scale);

// Writes the bytes unless the file already holds exactly them; true when written.
bool writeIfChanged(const std::filesystem::path& file, const std::string& bytes);

BakeReport bakeAll(const std::filesystem::path& outDir, unsigned threads = 0);

}  // namespace stallora::artbake
