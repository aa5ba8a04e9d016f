// Picture textures of one SDL renderer, loaded on first use and kept; reports the texture memory
// in use. Missing pictures are reported once and remembered as missing.
#pragma once

#include <cstddef>
#include <map>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace stallora::platform {

class TextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int pixelWidth = 0, pixelHeight = 0;
        double scale = 1;  // pixels per picture unit
    };

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture's texture for drawing at `contentScale`, or nullptr when it is missing or
    // unreadable (logged once).
    const Entry* picture(const std::string& file, double contentScale);
    // Puts a surface under a name of its own ("capture:screen"); replaces an earlier one.
    const Entry* adopt(const std::string& key, SDL_Surface* surface, double scale);
    void release(const std::string& key);
    void clear();

    // Bytes of texture memory held (4 bytes a pixel).
    std::size_t memoryBytes() const;
    std::size_t size() const { return entries_.size(); }

private:
    SDL_Renderer* renderer_;
    std::map<std::string, Entry> entries_;
    std::map<std::string, bool> missing_;
};

}  // namespace stallora::platform
