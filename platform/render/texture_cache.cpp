#include "platform/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/log.h"
#include "platform/render/assets.h"

namespace stallora::platform {

TextureCache::~TextureCache() { clear(); }

const TextureCache::Entry* TextureCache::picture(const std::string& plainFile, double contentScale) {
    // Kept under the name of the file drawn, so a change of language draws the other variant.
    const std::string file = localisedPictureName(plainFile);
    if (auto it = entries_.find(file); it != entries_.end()) return &it->second;
    if (missing_.count(file)) return nullptr;
    auto resolved = findPicture(file, contentScale);
    SDL_Surface* surface = resolved ? IMG_Load(resolved->path.c_str()) : nullptr;
    if (!surface) {
        missing_[file] = true;
        consoleLineOnce("picture:" + file, resolved ? "picture: cannot read " + file + ": " + IMG_GetError()
                                                    : "picture: missing " + file);
        return nullptr;
    }
    return adopt(file, surface, resolved->scale);
}

const TextureCache::Entry* TextureCache::adopt(const std::string& key, SDL_Surface* surface, double scale) {
    release(key);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    Entry entry{texture, surface->w, surface->h, scale};
    SDL_FreeSurface(surface);
    if (!texture) {
        consoleLineOnce("texture:" + key, "picture: cannot make a texture of " + key + ": " + SDL_GetError());
        missing_[key] = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    missing_.erase(key);
    return &entries_.emplace(key, entry).first->second;
}

void TextureCache::release(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    entries_.erase(it);
}

void TextureCache::clear() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
    entries_.clear();
    missing_.clear();
}

std::size_t TextureCache::memoryBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, e] : entries_) bytes += std::size_t(e.pixelWidth) * std::size_t(e.pixelHeight) * 4;
    return bytes;
}

}  // namespace stallora::platform
