// Small readers the baker's tests share: whole files, PNG sizes and decoded pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <cairo.h>

namespace stallora::artbake::testing {

inline const std::filesystem::path kAssets = STALLORA_ASSET_DIR;

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PngSize {
  int width = -1, height = -1;
};

// The size from the PNG header (signature, then the IHDR chunk).
inline PngSize pngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) return {};
  auto be32 = [&](std::size_t at) {
    return int((std::uint8_t(bytes[at]) << 24) | (std::uint8_t(bytes[at + 1]) << 16) |
               (std::uint8_t(bytes[at + 2]) << 8) | std::uint8_t(bytes[at + 3]));
  };
  return {be32(16), be32(20)};
}

// A decoded PNG; the caller destroys it.
inline cairo_surface_t* loadPng(const std::filesystem::path& p) {
  return cairo_image_surface_create_from_png(p.c_str());
}

}  // namespace stallora::artbake::testing
