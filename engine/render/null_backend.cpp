// The backend for tests and benchmarks: it keeps just enough state (texture sizes, the bound
// target) for callers to behave as with a real one, and draws nothing.
#include <unordered_map>

#include "engine/render/render_backend.h"

namespace engine {

namespace {

// Textures and render targets are both just an id with a size in one map, so SetTarget accepts
// either kind. The drawing calls do nothing, while the size and target queries answer from what
// was created and bound.
class NullBackend final : public RenderBackend {
public:
    NullBackend(int width, int height) : screen_{width, height} {}

    const char* Name() const override { return "null"; }
    bool ConsumesGeometry() const override { return false; }
    PixelSize ScreenSize() const override { return screen_; }
    PixelSize TargetSize() const override { return target_ == kNoTexture ? screen_ : TextureSize(target_); }
    void Clear(const Color&) override {}
    void SetClip(const PixelRect*) override {}
    void DrawGeometry(std::span<const Vertex>, std::span<const int>, TextureId) override {}
    void DrawTexture(TextureId, float, float, float, float, const Color&) override {}
    TextureId CreateTexture(const Image& image) override {
        return image.Empty() ? kNoTexture : Keep({image.width, image.height});
    }
    TextureId CreateRenderTarget(int width, int height) override {
        return width <= 0 || height <= 0 ? kNoTexture : Keep({width, height});
    }
    void DestroyTexture(TextureId texture) override {
        // Without this, destroying the bound target would leave target_ on an id whose size is
        // gone, and TargetSize would return the default size instead of the screen's.
        if (target_ == texture) target_ = kNoTexture;
        sizes_.erase(texture);
    }
    // An unknown or destroyed id gives a default PixelSize, not an error.
    PixelSize TextureSize(TextureId texture) const override {
        auto it = sizes_.find(texture);
        return it == sizes_.end() ? PixelSize{} : it->second;
    }
    bool SetTarget(TextureId target) override {
        // A refused id leaves the previous target bound.
        if (target != kNoTexture && !sizes_.count(target)) return false;
        target_ = target;
        return true;
    }
    TextureId CurrentTarget() const override { return target_; }
    // There are no pixels to read, so this reports failure and leaves the image alone.
    bool ReadPixels(Image&) override { return false; }
    void Present() override {}

private:
    // Ids count upwards and are not handed out again after DestroyTexture, so a stale id cannot
    // come to mean a newer texture.
    TextureId Keep(PixelSize size) {
        TextureId id = nextId_++;
        sizes_[id] = size;
        return id;
    }
    PixelSize screen_;
    std::unordered_map<TextureId, PixelSize> sizes_;
    TextureId nextId_ = 1;
    TextureId target_ = kNoTexture;
};

}  // namespace

std::unique_ptr<RenderBackend> CreateNullBackend(int width, int height) {
    return std::make_unique<NullBackend>(width, height);
}

}  // namespace engine
