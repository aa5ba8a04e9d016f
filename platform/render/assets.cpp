/*
 * Turns plain asset names into file paths and picture sizes by trying each folder in order, and
 * remembers every answer, misses included. A picture request first passes through
 * localisedPictureName, which may swap in the current language's variant, and the resulting name
 * then goes to findAsset, with or without a scale suffix. The folder list, the language and three
 * caches are function-local statics shared by all calls, with no locking here. Changing the
 * folders empties all three caches, while changing the language empties only the name mapping.
 */
#include "platform/render/assets.h"
#include "platform/storage/install_paths.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>

namespace stallora::platform {

namespace {
std::vector<std::string>& folders() {
    static std::vector<std::string> list = defaultAssetFolders();
    return list;
}
// A stored nullopt means the name was looked for and not found, so a file added later stays unseen
// until setAssetFolders clears the map.
std::map<std::string, std::optional<std::string>>& foundCache() {
    static std::map<std::string, std::optional<std::string>> cache;
    return cache;
}
// Keyed by the localised name, so entries of different languages don't collide and a language
// change can leave them in place.
std::map<std::string, std::optional<PictureSize>>& sizeCache() {
    static std::map<std::string, std::optional<PictureSize>> cache;
    return cache;
}
std::string& language() {
    static std::string lang;
    return lang;
}
// Plain name to the name drawn in the current language; emptied when the language changes.
std::map<std::string, std::string>& localCache() {
    static std::map<std::string, std::string> cache;
    return cache;
}
constexpr const char* kPictureFolder = "images/";

// The code becomes a folder name, so it must be a plain word.
bool plainLanguageCode(const std::string& lang) {
    // The empty check is needed because all_of is true for an empty range.
    if (lang.empty() || lang.size() > 8) return false;
    return std::all_of(lang.begin(), lang.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::optional<PictureSize> readPngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (header[i] != kSignature[i]) return std::nullopt;
    auto be32 = [&](int at) {
        return (std::uint32_t(header[at]) << 24) | (std::uint32_t(header[at + 1]) << 16) |
               (std::uint32_t(header[at + 2]) << 8) | std::uint32_t(header[at + 3]);
    };
    // The width is the big-endian number at byte 16 and the height the one at byte 20, so 24 bytes
    // are enough. Bytes 00 00 02 80 give 2 * 256 + 128 = 640.
    return PictureSize{double(be32(16)), double(be32(20))};
}
}  // namespace

std::vector<std::string> defaultAssetFolders(const std::string& overrideFolder) {
    std::vector<std::string> list;
    if (!overrideFolder.empty()) list.push_back(overrideFolder);
    // An installed game's own assets come before the build tree's.
    if (auto data = storage::installedDataFolder()) list.push_back((*data / "assets").string());
#ifdef STALLORA_ASSET_DIR
    list.push_back(STALLORA_ASSET_DIR);
#endif
    return list;
}

void setAssetFolders(std::vector<std::string> list) {
    folders() = std::move(list);
    // Every cached answer, localised names included, came from searching the old folders.
    foundCache().clear();
    sizeCache().clear();
    localCache().clear();
}

void setAssetLanguage(const std::string& lang) {
    // A rejected code becomes the empty string, which switches variants off instead of keeping the
    // previous language.
    std::string code = plainLanguageCode(lang) ? lang : "";
    if (code == language()) return;
    language() = std::move(code);
    localCache().clear();
#ifdef __EMSCRIPTEN__
    // The page's own screens (loading, errors) speak the language the game last used.
    web::rememberLanguage(language());
#endif
}

const std::string& assetLanguage() { return language(); }

std::string localisedPictureName(const std::string& name) {
    const std::string& lang = language();
    std::string_view folder(kPictureFolder);
    // A name shorter than the folder prefix compares unequal and comes back unchanged, so the
    // substr below always starts within the name.
    if (lang.empty() || name.compare(0, folder.size(), folder) != 0) return name;
    auto& cache = localCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string variant = std::string(folder) + lang + "/" + name.substr(folder.size());
    // With "zhtw", "images/a.png" becomes "images/zhtw/a.png". Finding that file or its "@2x" form
    // is enough; otherwise the plain name is cached as the answer.
    bool exists = findAsset(variant) || findAsset(pictureVariantName(variant, "@2x"));
    return cache.emplace(name, exists ? variant : name).first->second;
}

const std::vector<std::string>& assetFolders() { return folders(); }

std::optional<std::string> findAsset(const std::string& name) {
    auto& cache = foundCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::optional<std::string> found;
    // Names are relative to the asset folders; anything that climbs out of them is not an asset.
    std::filesystem::path rel(name);
    bool safe = !name.empty() && rel.is_relative();
    // Any ".." part rejects the name, even one such as "a/../b" that would end up inside the
    // folder.
    for (const auto& part : rel)
        if (part == "..") safe = false;
    if (safe) {
        for (const auto& folder : folders()) {
            std::filesystem::path p = std::filesystem::path(folder) / rel;
            std::error_code ec;
            // The error_code overload reports a folder that can't be read as a miss instead of
            // throwing, and the search moves on to the next folder.
            if (std::filesystem::is_regular_file(p, ec)) {
                found = p.string();
                break;
            }
        }
    }
    cache.emplace(name, found);
    return found;
}

std::string pictureVariantName(const std::string& name, const std::string& suffix) {
    auto dot = name.rfind('.');
    auto slash = name.rfind('/');
    // A dot before the last slash belongs to a folder name, so "a.b/c" has no extension and the
    // suffix goes at the end.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

std::optional<ResolvedPicture> findPicture(const std::string& plainName, double pixelsPerUnit) {
    const std::string name = localisedPictureName(plainName);
    // The smallest file with at least the pixels wanted (a rounding hair short counts), else the
    // largest there is.
    static constexpr std::pair<const char*, double> kVariants[] = {{"", 1}, {"@2x", 2}, {"@4x", 4}};
    std::optional<ResolvedPicture> largest;
    for (auto [suffix, scale] : kVariants) {
        auto p = findAsset(*suffix ? pictureVariantName(name, suffix) : name);
        if (!p) continue;
        largest = ResolvedPicture{*p, scale};
        // At 2.001 pixels per unit the threshold is about 1.999, so "@2x" is taken. At 2.5 it is
        // about 2.498, so the loop goes on to "@4x" and keeps "@2x" only if that is absent.
        if (scale >= pixelsPerUnit * (1 - 1e-3)) break;
    }
    return largest;
}

std::optional<PictureSize> pictureSize(const std::string& plainName) {
    const std::string name = localisedPictureName(plainName);
    auto& cache = sizeCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::optional<PictureSize> size;
    if (auto p = findAsset(name)) {
        size = readPngSize(*p);
    } else if (auto p2 = findAsset(pictureVariantName(name, "@2x"))) {
        // Halving brings the "@2x" pixels back to picture units: 300 x 200 gives 150 x 100. An
        // unreadable header leaves the size empty, and that is cached too.
        if ((size = readPngSize(*p2))) size = PictureSize{size->width / 2, size->height / 2};
    }
    cache.emplace(name, size);
    return size;
}

}  // namespace stallora::platform
