// PNG encoding with libpng into memory.
#include "png_writer.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include <png.h>

namespace stallora::artbake {

namespace {
// libpng calls this with each piece of encoded output. The io pointer is the address of
// encodePng's string, registered through png_set_write_fn.
void appendData(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}
// Needed although empty: with a null flush function libpng uses its default, which treats the io
// pointer as a FILE*.
void flushNothing(png_structp) {}
}  // namespace

std::string encodePng(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);

  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng: out of memory");
  }
  // Allocated before setjmp, because an error jump would skip the destructor of a buffer built
  // after it.
  std::vector<std::uint8_t> row(std::size_t(w) * 4);
  // The direct call returns 0 and goes on; a later libpng error jumps back here with a nonzero
  // value and becomes an exception.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng: encoding failed");
  }
  png_set_write_fn(png, &out, appendData, flushNothing);
  // Fast settings: the files are rebuilt often and stay small enough.
  png_set_compression_level(png, 2);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    // Rows lie stride bytes apart, which can be more than w * 4, so the offset is added before the
    // cast.
    const auto* src = reinterpret_cast<const std::uint32_t*>(pixels + std::size_t(y) * stride);
    for (int x = 0; x < w; ++x) {
      // Cairo keeps premultiplied ARGB in native words; PNG wants straight RGBA.
      std::uint32_t p = src[x];
      std::uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // Alpha 0 would divide by zero and 255 needs no change. Adding a / 2 rounds to nearest: red
      // 64 at alpha 128 gives 16384 / 128 = 128.
      if (a != 0 && a != 255) {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
      }
      std::uint8_t* d = &row[std::size_t(x) * 4];
      d[0] = std::uint8_t(r);
      d[1] = std::uint8_t(g);
      d[2] = std::uint8_t(b);
      d[3] = std::uint8_t(a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace stallora::artbake
