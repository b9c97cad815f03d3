// The two backends that draw through an SDL_Renderer: a window, and a software renderer over an
// RGBA surface in memory. They share everything but how the renderer is made.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/render_backend.h"
#include "engine/render/software_triangles.h"

namespace engine {

// DrawGeometry passes our vertex array to SDL through a reinterpret_cast, without converting it.
// These checks stop the build if the size or the colour and texture coordinate offsets drift
// apart.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

class SdlRendererBackend : public RenderBackend {
public:
    ~SdlRendererBackend() override { Release(); }

    PixelSize ScreenSize() const override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return {w, h};
    }

    PixelSize TargetSize() const override {
        return target_ == kNoTexture ? ScreenSize() : TextureSize(target_);
    }

    void Clear(const Color& color) override {
        Flush();
        SDL_SetRenderDrawColor(renderer_, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                               ColorByte(color.a));
        if (hasClip_) {
            // SDL_RenderClear ignores the clip rectangle; a camera clears only its viewport.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_Rect r{clip_.x, clip_.y, clip_.w, clip_.h};
            SDL_RenderFillRect(renderer_, &r);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        } else {
            SDL_RenderClear(renderer_);
        }
    }

    void SetClip(const PixelRect* clip) override {
        if (clip ? !(hasClip_ && clip_ == *clip) : hasClip_) Flush();
        hasClip_ = clip != nullptr;
        if (clip) {
            clip_ = *clip;
            SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
            SDL_RenderSetClipRect(renderer_, &r);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
    }

    void DrawGeometry(std::span<const Vertex> vertices, std::span<const int> indices,
                      TextureId texture) override {
        if (vertices.empty()) return;
        if (hasClip_ && clip_.Empty()) return;  // SDL treats an empty clip as "no clip"
        if (snapToPixels_) {
            // SDL's software rasteriser truncates corners to whole pixels, which shifts every
            // shape up and left and bends small arcs; rounding first makes the error symmetric.
            snapped_.assign(vertices.begin(), vertices.end());
            for (Vertex& v : snapped_) v.x = std::round(v.x), v.y = std::round(v.y);
            vertices = snapped_;
            // On the screen, plain triangles are filled straight into its pixels, exactly as SDL
            // would have filled them (software_triangles.h).
            if (texture == kNoTexture && directTriangles_ && target_ == kNoTexture &&
                triangles_.Draw(renderer_, ScreenSurface(), hasClip_ ? &clip_ : nullptr, vertices, indices))
                return;
        } else if (texture == kNoTexture) {
            Gather(vertices, indices);
            return;
        }
        Flush();
        SDL_RenderGeometry(renderer_, Find(texture), reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                           static_cast<int>(vertices.size()), indices.empty() ? nullptr : indices.data(),
                           static_cast<int>(indices.size()));
    }

    void DrawTexture(TextureId texture, float x, float y, float w, float h, const Color& tint) override {
        SDL_Texture* t = Find(texture);
        if (!t || (hasClip_ && clip_.Empty())) return;
        Flush();
        SDL_SetTextureColorMod(t, ColorByte(tint.r), ColorByte(tint.g), ColorByte(tint.b));
        SDL_SetTextureAlphaMod(t, ColorByte(tint.a));
        SDL_FRect dst{x, y, w, h};
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    }

    // Returns kNoTexture for an empty image or when SDL fails. SDL copies the pixels, so the image
    // need not outlive the call.
    TextureId CreateTexture(const Image& image) override {
        if (image.Empty()) return kNoTexture;
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           image.width, image.height);
        if (!t) return kNoTexture;
        // The last argument is the length of a row in bytes, four per pixel: an image 50 pixels
        // wide has rows of 200 bytes.
        SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return Keep(t);
    }

    TextureId CreateRenderTarget(int width, int height) override {
        if (width <= 0 || height <= 0) return kNoTexture;
        Flush();
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           width, height);
        if (!t) return kNoTexture;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // A new target starts transparent, not with whatever memory it got.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, t);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetRenderTarget(renderer_, previous);
        ReapplyClip();
        return Keep(t);
    }

    void DestroyTexture(TextureId texture) override {
        auto it = textures_.find(texture);
        if (it == textures_.end()) return;
        // Leaves the target before it is freed, so neither SDL nor target_ refers to a destroyed
        // texture. Drawing then goes to the screen, with no clip.
        if (target_ == texture) SetTarget(kNoTexture);
        SDL_DestroyTexture(it->second);
        textures_.erase(it);
    }

    PixelSize TextureSize(TextureId texture) const override {
        SDL_Texture* t = Find(texture);
        if (!t) return {};
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return {w, h};
    }

    bool SetTarget(TextureId target) override {
        SDL_Texture* t = nullptr;
        if (target != kNoTexture) {
            t = Find(target);
            if (!t) return false;
        }
        Flush();
        if (SDL_SetRenderTarget(renderer_, t) != 0) return false;
        target_ = target;
        SetClip(nullptr);
        return true;
    }

    TextureId CurrentTarget() const override { return target_; }

    bool ReadPixels(Image& out) override {
        Flush();
        PixelSize size = TargetSize();
        out.width = size.w;
        out.height = size.h;
        out.rgba.assign(static_cast<size_t>(size.w) * size.h * 4, 0);
        // Reads the whole target, whatever clip is set.
        SDL_Rect all{0, 0, size.w, size.h};
        return SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), size.w * 4) == 0;
    }

    void Present() override {
        Flush();
        SDL_RenderPresent(renderer_);
    }

protected:
    // Textures first, then the renderer that owns them. Derived classes call this before freeing
    // the window or surface under the renderer.
    void Release() {
        for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture);
        textures_.clear();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    // Plain triangles drawn one after another with nothing between them go to SDL as one call:
    // a GPU driver sets up every call, which cost Mesa's as much as the pixels. Opaque ones are
    // sent with blending off, which gives the same pixels without reading the target's.
    void Gather(std::span<const Vertex> vertices, std::span<const int> indices) {
        const bool opaque = std::all_of(vertices.begin(), vertices.end(), [](const Vertex& v) { return v.a == 255; });
        if (!gatheredIndices_.empty() && opaque != gatheredOpaque_) Flush();
        gatheredOpaque_ = opaque;
        const int base = static_cast<int>(gathered_.size());
        gathered_.insert(gathered_.end(), vertices.begin(), vertices.end());
        if (indices.empty())
            for (int i = 0; i < static_cast<int>(vertices.size()); ++i) gatheredIndices_.push_back(base + i);
        else
            for (int i : indices) gatheredIndices_.push_back(base + i);
    }
    // Sends what Gather holds; called before anything else reaches SDL.
    void Flush() {
        if (gatheredIndices_.empty()) return;
        if (gatheredOpaque_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer_, nullptr, reinterpret_cast<const SDL_Vertex*>(gathered_.data()),
                           static_cast<int>(gathered_.size()), gatheredIndices_.data(),
                           static_cast<int>(gatheredIndices_.size()));
        if (gatheredOpaque_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        gathered_.clear();
        gatheredIndices_.clear();
    }
    // The pixels SDL's software renderer draws the screen into (nullptr: none to reach).
    virtual SDL_Surface* ScreenSurface() { return nullptr; }
    void Adopt(SDL_Renderer* renderer) {
        renderer_ = renderer;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info;
        snapToPixels_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::strcmp(info.name, "software") == 0;
    }
    SDL_Renderer* renderer_ = nullptr;
    bool snapToPixels_ = false;  // SDL's software renderer draws
    bool directTriangles_ = true;

private:
    SDL_Texture* Find(TextureId id) const {
        if (id == kNoTexture) return nullptr;
        auto it = textures_.find(id);
        return it == textures_.end() ? nullptr : it->second;
    }
    // Ids count up from 1 and are not reused after a destroy, so a stale id finds nothing instead
    // of somebody else's texture.
    TextureId Keep(SDL_Texture* t) {
        TextureId id = nextId_++;
        textures_[id] = t;
        return id;
    }
    void ReapplyClip() {
        if (hasClip_) SetClip(&clip_);
        else SetClip(nullptr);
    }

    std::vector<Vertex> snapped_;
    SoftwareTriangles triangles_;
    std::vector<Vertex> gathered_;
    std::vector<int> gatheredIndices_;
    bool gatheredOpaque_ = false;
    std::unordered_map<TextureId, SDL_Texture*> textures_;
    TextureId nextId_ = 1;
    TextureId target_ = kNoTexture;
    // clip_ has a meaning only while this is true.
    bool hasClip_ = false;
    PixelRect clip_;
};

class SoftwareBackend final : public SdlRendererBackend {
public:
    SoftwareBackend(int width, int height, SoftwareTriangleFill fill) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) Adopt(SDL_CreateSoftwareRenderer(surface_));
        directTriangles_ = fill == SoftwareTriangleFill::Direct;
    }
    ~SoftwareBackend() override {
        Release();
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool Ok() const { return renderer_ != nullptr; }
    const char* Name() const override { return "software"; }
    void Present() override {}  // the framebuffer is the result; nothing to show

protected:
    SDL_Surface* ScreenSurface() override { return surface_; }

private:
    SDL_Surface* surface_ = nullptr;
};

class WindowBackend final : public SdlRendererBackend, public WindowControl {
public:
    ~WindowBackend() override {
        Release();
        if (window_) SDL_DestroyWindow(window_);
        // SDL counts the starts of a subsystem, so this must match a successful start in Open and
        // is skipped if there was none.
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(const WindowOptions& options, std::string& error) {
        // SDL reads these from the environment when video starts: the window's class (X11) or
        // app id (Wayland) names the menu entry. A value the user set stays.
        if (!options.appId.empty()) {
            SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
            SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no display: cannot start video (") + SDL_GetError() + ")";
            return false;
        }
        initialised_ = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        // These drivers start without an error even where there is no display, so the check above
        // does not catch them.
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            error = std::string("no display: SDL video driver '") + driver +
                    "' shows no window (set DISPLAY, or run --headless)";
            return false;
        }
        // Asks SDL about the displays, so it can run only once video has started.
        const WindowPlacement place = ChoosePlacement(options);
        Uint32 flags = SDL_WINDOW_SHOWN;
        if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (place.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // In full screen the windowed size is what SDL returns to when it ends.
        window_ = SDL_CreateWindow(
            options.title.c_str(), place.hasPosition ? place.x : SDL_WINDOWPOS_CENTERED,
            place.hasPosition ? place.y : SDL_WINDOWPOS_CENTERED, place.width, place.height, flags);
        if (!window_) {
            error = std::string("no display: cannot open a window (") + SDL_GetError() + ")";
            return false;
        }
        // Remembered now because a window that opens in full screen has no windowed position or
        // size to ask for later; Placement returns this one instead.
        windowed_ = place;
        Uint32 rflags = SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, rflags);
        // If no renderer offers render targets and the wanted vsync, any renderer is accepted, so
        // the window still opens.
        if (!renderer) renderer = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer) {
            error = std::string("cannot create a renderer for the window (") + SDL_GetError() + ")";
            return false;
        }
        Adopt(renderer);
        // After the renderer: making one may recreate the window, which forgets the limit.
        SDL_SetWindowMinimumSize(window_, kMinimumWindowSize.w, kMinimumWindowSize.h);
        return true;
    }

    const char* Name() const override { return "window"; }

protected:
    // The window's own surface, which SDL's software renderer draws the screen into.
    SDL_Surface* ScreenSurface() override { return snapToPixels_ ? SDL_GetWindowSurface(window_) : nullptr; }

public:

    void SetFullscreen(bool on) override {
        // The windowed place must be read before the switch, since afterwards SDL reports the
        // full-screen one. When already in full screen the earlier record is kept.
        if (on && !IsFullscreen()) windowed_ = Placement();
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    bool IsFullscreen() const override {
        // The desktop flag includes the bit of ordinary full screen, so a non-zero result covers
        // both kinds.
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }
    void SetVSync(bool on) override { SDL_RenderSetVSync(renderer_, on ? 1 : 0); }
    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

    // Tells where the window is, in a form that can be passed back through WindowOptions. In full
    // screen it gives the remembered windowed place with the fullscreen flag on, so leaving full
    // screen after a restart still has a sensible size.
    WindowPlacement Placement() const override {
        if (IsFullscreen()) {
            WindowPlacement p = windowed_;
            p.fullscreen = true;
            return p;
        }
        WindowPlacement p;
        SDL_GetWindowPosition(window_, &p.x, &p.y);
        SDL_GetWindowSize(window_, &p.width, &p.height);
        // A new window is placed by its frame's corner: keeping the frame's, not the drawable
        // area's, stops the window creeping down by a title bar at every start.
        int top = 0, left = 0;
        // With the drawable area at (100, 130), a left border of 1 and a title bar of 30, the
        // result is (99, 100). If SDL cannot tell the borders, the position stays that of the
        // drawable area.
        if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) p.x -= left, p.y -= top;
        p.hasPosition = true;
        return p;
    }

private:
    // The usable area of every display (the first is the primary), for sizing and placing.
    static std::vector<PixelRect> UsableAreas() {
        std::vector<PixelRect> areas;
        const int displays = SDL_GetNumVideoDisplays();
        for (int i = 0; i < displays; ++i) {
            SDL_Rect r;
            // Falls back to the full bounds when the usable ones are unknown. A display that gives
            // neither is left out, so the list can be empty.
            if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
                areas.push_back({r.x, r.y, r.w, r.h});
        }
        return areas;
    }

    // An explicit size wins over a saved placement, and that over a size fitted to the first
    // display. Both dimensions must be positive to count: 800 by 0 falls through to the next
    // choice.
    static WindowPlacement ChoosePlacement(const WindowOptions& options) {
        const std::vector<PixelRect> areas = UsableAreas();
        WindowPlacement p;
        if (options.width > 0 && options.height > 0) {
            p.width = options.width;
            p.height = options.height;
        } else if (options.placement) {
            p = FitPlacementToDisplays(*options.placement, areas);
        } else {
            const PixelSize size =
                areas.empty() ? PixelSize{1280, 720} : FitWindowToDisplay({areas[0].w, areas[0].h});
            p.width = size.w;
            p.height = size.h;
        }
        // Either source can ask for full screen; leaving the option off does not cancel a saved
        // full-screen placement.
        p.fullscreen = p.fullscreen || options.fullscreen;
        return p;
    }

    SDL_Window* window_ = nullptr;
    // The last known windowed place, for use while in full screen. In windowed mode it may be out
    // of date, and Placement asks SDL instead.
    WindowPlacement windowed_;
    bool initialised_ = false;
};

}  // namespace

std::unique_ptr<RenderBackend> CreateSoftwareBackend(int width, int height, SoftwareTriangleFill fill) {
    auto backend = std::make_unique<SoftwareBackend>(width, height, fill);
    if (!backend->Ok()) return nullptr;
    return backend;
}

// On failure returns null with the reason in error; destroying the backend on the way out undoes
// whatever Open had done.
std::unique_ptr<RenderBackend> CreateWindowBackend(const WindowOptions& options, std::string& error) {
    auto backend = std::make_unique<WindowBackend>();
    if (!backend->Open(options, error)) return nullptr;
    return backend;
}

// WindowControl is a separate base of WindowBackend, so only a dynamic_cast can get there from
// RenderBackend. The result is null for a backend without a window, and it is owned by the
// backend.
WindowControl* AsWindow(RenderBackend& backend) { return dynamic_cast<WindowControl*>(&backend); }

// Saves whichever target is current, so a render target left set is what ends up in the file. Both
// a failed read and a failed save return false.
bool SaveScreenshot(RenderBackend& backend, const std::string& path, std::string& error) {
    Image image;
    if (!backend.ReadPixels(image)) {
        error = path + ": the " + std::string(backend.Name()) + " backend has no pixels to save";
        return false;
    }
    return SavePng(image, path, error);
}

}  // namespace engine
