#pragma once
// The 32 named layers objects live on. Physics derives its collision filters from these and the
// collision matrix it keeps; scene files may name a layer instead of giving its number.
#include <string>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static const std::string& Name(int layer);
    static void SetName(int layer, const std::string& name);
    // -1 when no layer has that name.
    static int FromName(const std::string& name);
    static unsigned Mask(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
    // Mask of the named layers; unknown names contribute nothing.
    static unsigned MaskOf(std::initializer_list<const char*> names);
    static void ResetToDefaults();
};

// A layer mask set by a designer: an integer, or a list of layer names in a scene file.
struct LayerMaskField {
    unsigned value = 0;
    operator unsigned() const { return value; }
    bool Contains(int layer) const { return (value & Layers::Mask(layer)) != 0; }
};

}  // namespace engine
