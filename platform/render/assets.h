// The asset search path: pictures and sounds are looked up first in an override folder
// (--assets DIR), then in the build's asset folder. A picture may have "@2x" and "@4x" files
// drawn at two and four times its size (the smallest that holds the pixels wanted is used);
// pictures that carry words have a variant per language ("images/zhtw/tutorial1.png" for
// "images/tutorial1.png").
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace stallora::platform {

// Folders searched in order; by default only the build's asset folder.
void setAssetFolders(std::vector<std::string> folders);
const std::vector<std::string>& assetFolders();
std::vector<std::string> defaultAssetFolders(const std::string& overrideFolder = "");

// The full path of an asset ("sound/tapsound.mp3"), or nothing when no folder has it.
std::optional<std::string> findAsset(const std::string& name);

// The language whose picture variants are drawn: while it is "zhtw", "images/zhtw/NAME" is
// drawn for "images/NAME" where that file exists, so callers keep the plain names. The game sets
// it from the saved language; a code that is not 1 to 8 lower-case letters means none.
void setAssetLanguage(const std::string& lang);
const std::string& assetLanguage();
// The picture drawn for `name` in the current language: its variant, or the name itself.
std::string localisedPictureName(const std::string& name);

struct ResolvedPicture {
    std::string path;
    double scale = 1;  // 1, 2 or 4: pixels of the file per picture unit
};
// The file to make the picture from at `pixelsPerUnit`, in the current language: the smallest
// of the plain, "@2x" and "@4x" files that has at least that many pixels, else the largest there is.
std::optional<ResolvedPicture> findPicture(const std::string& name, double pixelsPerUnit);
// "images/a.png" -> "images/a@2x.png".
std::string pictureVariantName(const std::string& name, const std::string& suffix);

struct PictureSize {
    double width = 0, height = 0;
};
// The picture's size in units (the 1x file's pixels), read from the PNG header; in the current
// language.
std::optional<PictureSize> pictureSize(const std::string& name);

}  // namespace stallora::platform
