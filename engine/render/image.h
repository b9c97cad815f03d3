#pragma once
// PNG files to and from in-memory RGBA images.
#include <string>

#include "engine/render/render_types.h"

namespace engine {

// Loads a PNG (or any format SDL_image reads) as RGBA8. On failure returns false with
// "path: reason" in error.
bool LoadImageFile(const std::string& path, Image& out, std::string& error);
bool SavePng(const Image& image, const std::string& path, std::string& error);

}  // namespace engine
