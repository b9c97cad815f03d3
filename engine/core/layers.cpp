/*
 * Keeps one table of 32 layer names for the whole program, built on first use, and translates
 * between names, numbers and bit masks.
 */
#include "engine/core/layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Table() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n{};
        n[0] = "Default";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

const std::string& Layers::Name(int layer) {
    // Gives out-of-range numbers something to refer to, since the result is a reference.
    static const std::string none;
    return layer >= 0 && layer < kCount ? Table()[layer] : none;
}

void Layers::SetName(int layer, const std::string& name) {
    if (layer >= 0 && layer < kCount) Table()[layer] = name;
}

int Layers::FromName(const std::string& name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match one.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (Table()[i] == name) return i;
    return -1;
}

unsigned Layers::MaskOf(std::initializer_list<const char*> names) {
    unsigned mask = 0;
    // "Default" and "UI" give 1 | 32 = 33.
    for (const char* n : names) mask |= Mask(FromName(n));
    return mask;
}

void Layers::ResetToDefaults() {
    for (auto& n : Table()) n.clear();
    Table()[0] = "Default";
    Table()[5] = "UI";
}

}  // namespace engine
