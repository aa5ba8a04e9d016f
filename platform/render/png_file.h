// Writing a surface as a PNG file, with every write checked: a screenshot that cannot be written
// (a full disk, a device that refuses bytes) is a failure, never an empty file reported as done.
#pragma once

#include <optional>
#include <string>

#include <SDL.h>

namespace stallora::platform {

// The PNG bytes of the surface, or nothing when it cannot be encoded.
std::optional<std::string> encodePng(SDL_Surface* surface);
// Empty when written, else why not.
std::string writePngFile(SDL_Surface* surface, const std::string& path);

}  // namespace stallora::platform
