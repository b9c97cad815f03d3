/*
 * Turns strings into white textures and keeps them in a map keyed by size, weight, alignment and
 * text. Get does the work: on a miss it finds or opens the font, renders through SDL_ttf, copies
 * the pixels into an Image and gives that to the backend. Measure goes through Get, so measuring a
 * string caches it as well. Each use stamps the entry with the current frame, and EndFrame
 * advances that count and drops stale entries, so a returned Entry pointer is good only until its
 * entry is evicted.
 */
#include "engine/render/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
// Strings not drawn for this many frames give their textures back.
constexpr long kKeepFrames = 120;
}  // namespace

struct TextCache::Font {
    TTF_Font* font = nullptr;
    ~Font() {
        if (font) TTF_CloseFont(font);
    }
};

std::string FontPath(FontWeight weight) {
    const char* dir = std::getenv("NILO_FONT_DIR");
    // A variable that is set but empty counts as unset.
    std::string base = dir && *dir ? dir : "/usr/share/fonts/truetype/dejavu";
    return base + (weight == FontWeight::Bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

TextCache::TextCache(RenderBackend& backend) : backend_(backend) {
    if (TTF_Init() != 0) {
        error_ = std::string("text: cannot start SDL_ttf (") + TTF_GetError() + ")";
        return;
    }
    // Set only once TTF_Init has succeeded: the destructor then calls TTF_Quit just for a start
    // that worked, and FontFor opens nothing before it.
    ttfReady_ = true;
    // Open one font now so a missing file shows at start-up, not at the first string.
    if (!FontFor(16, FontWeight::Regular)) return;
}

TextCache::~TextCache() {
    for (auto& [key, cached] : entries_)
        if (cached.entry.texture != kNoTexture) backend_.DestroyTexture(cached.entry.texture);
    entries_.clear();
    // Cleared by hand because members are destroyed after this body, and the fonts must be closed
    // before TTF_Quit.
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

bool TextCache::Ok(std::string* error) const {
    if (error) *error = error_;
    return error_.empty();
}

TextCache::Font* TextCache::FontFor(int pixelSize, FontWeight weight) {
    if (!ttfReady_ || pixelSize <= 0) return nullptr;
    // Size and weight share one number: size 16 gives 32 for regular and 33 for bold, so no two
    // pairs collide.
    long key = pixelSize * 2L + (weight == FontWeight::Bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    std::string path = FontPath(weight);
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        // Nothing is stored for a failed open, so the next call tries again, while Ok stays false
        // from here on.
        error_ = "text: cannot open font " + path + " (" + TTF_GetError() + ")";
        return nullptr;
    }
    // Light hinting keeps glyph shapes true while snapping stems to pixels: crisp at small sizes.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    auto owned = std::make_unique<Font>();
    owned->font = font;
    Font* raw = owned.get();
    fonts_[key] = std::move(owned);
    return raw;
}

static int WrapAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        default: return TTF_WRAPPED_ALIGN_LEFT;
    }
}

PixelSize TextCache::Measure(std::string_view text, int pixelSize, FontWeight weight, TextAlign align) {
    const Entry* e = Get(text, pixelSize, weight, align);
    return e ? e->size : PixelSize{};
}

const TextCache::Entry* TextCache::Get(std::string_view text, int pixelSize, FontWeight weight, TextAlign align) {
    if (text.empty()) return nullptr;
    char size[16];
    const int sizeLength = std::snprintf(size, sizeof size, "%d", pixelSize);
    // The key for bold, centred "Hi" at size 24 is "24b1:Hi". The text comes last, so whatever it
    // contains cannot be mistaken for the other parts.
    key_.assign(size, static_cast<size_t>(std::max(sizeLength, 0)));
    key_ += weight == FontWeight::Bold ? 'b' : 'r';
    key_ += static_cast<char>('0' + static_cast<int>(align));
    key_ += ':';
    key_ += text;
    auto it = entries_.find(key_);
    if (it != entries_.end()) {
        it->second.lastUsedFrame = frame_;
        return &it->second.entry;
    }
    Font* font = FontFor(pixelSize, weight);
    if (!font) return nullptr;
    // SDL_ttf reads up to a terminating zero, which a string_view does not promise.
    std::string owned(text);
    Cached cached;
    cached.lastUsedFrame = frame_;
    bool multiline = owned.find('\n') != std::string::npos;
    if (std::strcmp(backend_.Name(), "null") == 0) {
        // Nothing is drawn: the size is all anyone can ask for.
        int w = 0, h = 0;
        // Only a single line can be sized without rendering it; a string with line breaks goes on
        // and takes its size from the rendered surface.
        if (!multiline) {
            TTF_SizeUTF8(font->font, owned.c_str(), &w, &h);
            cached.entry.size = {w, h};
            return &entries_.emplace(key_, cached).first->second.entry;
        }
    }
    SDL_Color white{255, 255, 255, 255};
    // Alignment is a setting of the font, which strings of other alignments share, so it is set
    // again before each render.
    TTF_SetFontWrappedAlign(font->font, WrapAlign(align));
    SDL_Surface* surface = multiline ? TTF_RenderUTF8_Blended_Wrapped(font->font, owned.c_str(), white, 0)
                                     : TTF_RenderUTF8_Blended(font->font, owned.c_str(), white);
    if (!surface) return nullptr;
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, four to a pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return nullptr;
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface row may be padded: pitch can be larger than width times
    // 4, while the Image is tightly packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.rgba[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    cached.entry.size = {image.width, image.height};
    cached.entry.texture = backend_.CreateTexture(image);
    return &entries_.emplace(key_, cached).first->second.entry;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With a limit of 120, a string last used in frame 10 is kept through frame 130 and
        // dropped when the count reaches 131.
        if (frame_ - it->second.lastUsedFrame > kKeepFrames) {
            if (it->second.entry.texture != kNoTexture) backend_.DestroyTexture(it->second.entry.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
