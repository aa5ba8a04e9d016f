/*
 * Encodes a surface as PNG into a string in memory, through an SDL stream that can only be written
 * to, and then hands the finished bytes to storage in one call. A surface that fails to encode
 * therefore never reaches the file at the path.
 */
#include "platform/render/png_file.h"

#include <SDL_image.h>

#include "platform/storage/file_io.h"

namespace stallora::platform {

namespace {

// An SDL stream that appends what is written to a string.
Sint64 sizeOf(SDL_RWops*) { return -1; }
Sint64 seekIn(SDL_RWops*, Sint64, int) { return -1; }
size_t readFrom(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t writeTo(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    // SDL counts items here, not bytes; a result below `count` would be taken as a failed write.
    return count;
}
int closeStream(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

std::optional<std::string> encodePng(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    std::string bytes;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return std::nullopt;
    rw->size = sizeOf;
    rw->seek = seekIn;
    rw->read = readFrom;
    rw->write = writeTo;
    rw->close = closeStream;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream only borrows `bytes`, so it has to be closed before this function returns.
    rw->hidden.unknown.data1 = &bytes;
    // The last argument closes (and frees) the stream.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0 || bytes.empty()) return std::nullopt;
    return bytes;
}

std::string writePngFile(SDL_Surface* surface, const std::string& path) {
    auto bytes = encodePng(surface);
    if (!bytes) return std::string("the picture could not be encoded (") + SDL_GetError() + ")";
    int error = storage::writeWholeFile(path, *bytes);
    return error == 0 ? std::string() : storage::describeError(error);
}

}  // namespace stallora::platform
