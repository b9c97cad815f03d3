#pragma once
// A test component kept for old scenes: it does nothing.
#include "engine/core/component.h"

namespace nilo {

class TestCompression : public engine::Component {};

}  // namespace nilo
