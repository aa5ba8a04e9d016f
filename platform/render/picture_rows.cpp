#include "platform/render/picture_rows.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <png.h>
#endif

namespace stallora::platform {

namespace {

// The whole file decoded by the image library, handed out by rows.
class WholePicture final : public PictureRows {
public:
    static std::unique_ptr<PictureRows> open(const std::string& path, std::string& error) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) {
            error = IMG_GetError();
            return nullptr;
        }
        if (loaded->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(loaded)) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
            if (!argb) {
                error = SDL_GetError();
                return nullptr;
            }
            loaded = argb;
        }
        return std::unique_ptr<PictureRows>(new WholePicture(loaded));
    }
    ~WholePicture() override { SDL_FreeSurface(surface_); }

    const std::uint32_t* next() override {
        if (row_ >= height_) return nullptr;
        return reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(surface_->pixels) +
                                                      std::ptrdiff_t(row_++) * surface_->pitch);
    }

private:
    explicit WholePicture(SDL_Surface* s) : surface_(s) {
        width_ = s->w;
        height_ = s->h;
    }
    SDL_Surface* surface_;
    int row_ = 0;
};

#if !defined(__EMSCRIPTEN__)
// A PNG decoded by libpng one row at a time. libpng reports errors by a long jump: every call into
// it sits in a function that holds no object with a destructor.
class PngRows final : public PictureRows {
public:
    // Nothing when the file is not a PNG that can be read by rows (`error` then says why, or is
    // empty when the file should be read whole instead).
    static std::unique_ptr<PngRows> open(const std::string& path, std::string& error) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            error = "cannot open " + path + ": " + std::strerror(errno);
            return nullptr;
        }
        std::unique_ptr<PngRows> rows(new PngRows(file));
        switch (rows->start()) {
            case Start::Ready: return rows;
            case Start::Interlaced: return nullptr;
            case Start::Failed: error = rows->message_; return nullptr;
        }
        return nullptr;
    }
    ~PngRows() override {
        png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
        std::fclose(file_);
    }

    const std::uint32_t* next() override {
        if (failed_ || row_ >= height_) return nullptr;
        if (!readRow()) {
            failed_ = true;
            error_ = message_;
            return nullptr;
        }
        ++row_;
        return buffer_.data();
    }

private:
    enum class Start { Ready, Interlaced, Failed };

    explicit PngRows(std::FILE* file) : file_(file) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (png_) info_ = png_create_info_struct(png_);
    }

    static void onError(png_structp png, png_const_charp text) {
        auto* self = static_cast<PngRows*>(png_get_error_ptr(png));
        std::snprintf(self->message_, sizeof self->message_, "%s", text);
        png_longjmp(png, 1);
    }
    static void onWarning(png_structp, png_const_charp) {}

    // Reads the header and asks libpng for 8-bit BGRA bytes, which are 0xAARRGGBB words on
    // a little-endian machine: palettes expanded, grey made colour, a missing alpha made opaque.
    Start start() {
        if (!png_ || !info_) {
            std::snprintf(message_, sizeof message_, "out of memory");
            return Start::Failed;
        }
        if (setjmp(png_jmpbuf(png_))) return Start::Failed;
        png_init_io(png_, file_);
#if defined(PNG_IGNORE_ADLER32)
        // Every chunk's CRC is still checked; the zlib stream's own sum is a second check of the
        // same bytes that costs a sixth of the decoding.
        png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
        png_read_info(png_, info_);
        png_uint_32 w = png_get_image_width(png_, info_), h = png_get_image_height(png_, info_);
        if (png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE) return Start::Interlaced;
        if (w > 0x7fffff || h > 0x7fffff) {
            std::snprintf(message_, sizeof message_, "picture too large (%u x %u)", unsigned(w), unsigned(h));
            return Start::Failed;
        }
        png_set_expand(png_);
        png_set_strip_16(png_);
        png_set_gray_to_rgb(png_);
        png_set_bgr(png_);
        png_set_add_alpha(png_, 0xff, PNG_FILLER_AFTER);
        png_read_update_info(png_, info_);
        if (png_get_rowbytes(png_, info_) != png_size_t(w) * 4) {
            std::snprintf(message_, sizeof message_, "unexpected pixel format");
            return Start::Failed;
        }
        width_ = int(w);
        height_ = int(h);
        return Start::Ready;
    }

    bool readRow() {
        if (buffer_.size() != std::size_t(width_)) buffer_.resize(std::size_t(width_));
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_row(png_, reinterpret_cast<png_bytep>(buffer_.data()), nullptr);
        return true;
    }

    std::FILE* file_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::vector<std::uint32_t> buffer_;
    int row_ = 0;
    bool failed_ = false;
    char message_[160] = "";
};
#endif

}  // namespace

std::unique_ptr<PictureRows> PictureRows::open(const std::string& path, std::string& error) {
#if !defined(__EMSCRIPTEN__) && SDL_BYTEORDER == SDL_LIL_ENDIAN
    std::string why;
    if (auto rows = PngRows::open(path, why)) return rows;
    if (!why.empty()) {
        // Not a PNG libpng takes: the image library may still read it (another format).
        if (auto whole = WholePicture::open(path, error)) return whole;
        if (error.empty()) error = why;
        return nullptr;
    }
#endif
    return WholePicture::open(path, error);
}

}  // namespace stallora::platform
