#pragma once
// Puts the text of `key` in the current language into the UIText on the same object, and again
// whenever the language changes.
#include <string>

#include "engine/core/component.h"
#include "engine/core/subscription.h"

namespace engine {

class LocalizedText : public Component {
public:
    std::string key;  // designer-set

    // Writes the text now (after code changed `key`).
    void Refresh();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    Subscription onLanguageChanged_;
};

}  // namespace engine
