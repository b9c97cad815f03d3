/*
 * Converts between image files and tightly packed RGBA bytes, with SDL surfaces as the form in
 * between. Loading reads the whole file, decodes it from memory and converts it to one pixel
 * format. Saving goes the other way, with MemoryWriter collecting the encoder's output before any
 * of it reaches the disk. Both directions free their surfaces on success and on failure.
 */
#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "engine/core/file_read.h"
#include "engine/storage/durable_file.h"

namespace engine {

namespace {

// An SDL stream that appends everything written to it to a byte buffer.
struct MemoryWriter {
    // The stream keeps a bare pointer to bytes, so the vector must outlive it. The callbacks are
    // lambdas without captures because SDL stores plain function pointers; they find the vector
    // through data1.
    static SDL_RWops* Open(std::vector<std::uint8_t>& bytes) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->hidden.unknown.data1 = &bytes;
        rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(Buffer(r).size()); };
        rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
            // Only "where am I" is asked of a stream that is only appended to.
            if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END))
                return static_cast<Sint64>(Buffer(r).size());
            return SDL_SetError("a memory writer cannot seek");
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t count) -> size_t {
            auto* p = static_cast<const std::uint8_t*>(data);
            Buffer(r).insert(Buffer(r).end(), p, p + size * count);
            // SDL counts items here, not bytes: 3 items of 4 bytes append 12 bytes and return 3. A
            // lower number would mean a short write.
            return count;
        };
        rw->close = [](SDL_RWops* r) -> int {
            SDL_FreeRW(r);
            return 0;
        };
        return rw;
    }
    static std::vector<std::uint8_t>& Buffer(SDL_RWops* r) {
        return *static_cast<std::vector<std::uint8_t>*>(r->hidden.unknown.data1);
    }
};

}  // namespace

bool LoadImageFile(const std::string& path, Image& out, std::string& error) {
    std::vector<std::uint8_t> file;
    std::string why;
    if (ReadRegularFile(path, kMaxAssetFileSize, file, why) != FileReadStatus::Ok) {
        error = why;
        return false;
    }
    // The stream reads from file without copying it, so file must stay alive until decoding ends.
    // The final 1 makes SDL_image close the stream.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
    if (!loaded) {
        error = path + ": " + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = path + ": " + SDL_GetError();
        return false;
    }
    // Nothing is written to out before this point, so a failed load leaves the caller's image as
    // it was.
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Surface rows may be padded, so pitch can exceed width * 4, while out.rgba has no gaps. At
    // width 3, row 2 lands at byte 24 whatever the pitch.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool SavePng(const Image& image, const std::string& path, std::string& error) {
    if (image.Empty()) {
        error = path + ": nothing to save (empty image)";
        return false;
    }
    // The surface borrows the image's pixels instead of copying them, so it must be freed while
    // image is still alive.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = path + ": " + SDL_GetError();
        return false;
    }
    // SDL_image does not report a failed write (a full disk gives a truncated file and success), so
    // the PNG is made in memory and written with checked writes to a temporary file, then renamed.
    std::vector<std::uint8_t> png;
    SDL_RWops* out = MemoryWriter::Open(png);
    const int rc = out ? IMG_SavePNG_RW(surface, out, 1) : -1;
    SDL_FreeSurface(surface);
    if (rc != 0) {
        error = path + ": " + IMG_GetError();
        return false;
    }
    FileResult written = WriteFileDurably(path, png);
    if (!written.ok) {
        error = "the screenshot was not saved: " + written.error;
        return false;
    }
    return true;
}

}  // namespace engine
