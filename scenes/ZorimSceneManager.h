#pragma once
// The scene manager's class-wide notifications that level objects rely on.
#include <string>

#include "engine/core/event.h"

namespace nilo {

struct ZorimSceneManager {
    // A requested scene of kind Level has completed its background load.
    static inline engine::Event<std::string> OnPlaySceneLoaded;
};

}  // namespace nilo
