// A picture file read a row at a time, top to bottom, in 0xAARRGGBB words with straight alpha:
// making a frame of a large sheet needs only the rows it lies in, so the file is never held whole
// (a 4040 × 7600 sheet is 117 MiB decoded; one of its rows is 16 KiB). A file that cannot be read
// by rows (an interlaced PNG, or any file in a build without libpng) is decoded whole and handed
// out a row at a time all the same. Safe on any thread; one reader belongs to one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace stallora::platform {

class PictureRows {
public:
    // Nothing (with `error` set) when the file cannot be opened as a picture.
    static std::unique_ptr<PictureRows> open(const std::string& path, std::string& error);
    virtual ~PictureRows() = default;

    int width() const { return width_; }
    int height() const { return height_; }
    // The next row (width() words, valid until the next call), or nullptr after the last row or
    // when the file breaks off (then error() says why).
    virtual const std::uint32_t* next() = 0;
    const std::string& error() const { return error_; }

protected:
    int width_ = 0, height_ = 0;
    std::string error_;
};

}  // namespace stallora::platform
