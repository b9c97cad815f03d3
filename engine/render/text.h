#pragma once
// Text drawn with SDL2_ttf and the DejaVu fonts. Strings are rendered once, white, at their exact
// pixel size and kept as textures; colour comes from the tint when drawn, so a colour change costs
// nothing and text stays crisp (it is copied 1:1 to whole pixels).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/render_backend.h"

namespace engine {

enum class FontWeight { Regular, Bold };
enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float size = 24;  // pixels on screen (world-space text converts its units to pixels first)
    Color color{1, 1, 1, 1};
    FontWeight weight = FontWeight::Regular;
    TextAlign align = TextAlign::Left;
};

// Where the font files are: /usr/share/fonts/truetype/dejavu unless NILO_FONT_DIR says otherwise.
std::string FontPath(FontWeight weight);

class TextCache {
public:
    struct Entry {
        TextureId texture = kNoTexture;
        PixelSize size;
    };

    explicit TextCache(RenderBackend& backend);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False, with the reason, when the font files cannot be opened.
    bool Ok(std::string* error = nullptr) const;

    // Pixel size of a (possibly multi-line) string; {0, 0} for empty text or without fonts.
    PixelSize Measure(std::string_view text, int pixelSize, FontWeight weight, TextAlign align = TextAlign::Left);
    // The cached white texture of a string (lines aligned as asked). Returns nullptr for empty
    // text or without fonts. On the null backend no texture is made, only the size.
    const Entry* Get(std::string_view text, int pixelSize, FontWeight weight, TextAlign align = TextAlign::Left);

    // Frees strings not drawn for a while; the frame loop calls this once a frame.
    void EndFrame();
    size_t CachedStrings() const { return entries_.size(); }

private:
    struct Font;
    Font* FontFor(int pixelSize, FontWeight weight);

    struct Cached {
        Entry entry;
        long lastUsedFrame = 0;
    };

    RenderBackend& backend_;
    bool ttfReady_ = false;
    std::string error_;
    std::unordered_map<long, std::unique_ptr<Font>> fonts_;
    std::unordered_map<std::string, Cached> entries_;
    std::string key_;  // the lookup key, rebuilt in place so a cached string costs no allocation
    long frame_ = 0;
};

}  // namespace engine
