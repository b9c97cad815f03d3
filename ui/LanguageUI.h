#pragma once
// The language button: shows the interface language's short code ("EN", "FR") and switches to the
// next enabled language at each press, back to the first after the last.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class UIText;
}

namespace nilo {

class LanguageUI : public engine::Component {
public:
    engine::Ref<engine::UIText> langText;  // designer-set
    std::vector<std::string> languages;
    int curIndex = -1;

    void OnChangeLangPressed();
    void OnFirstActive() override;

private:
    void ShowCode();
};

}  // namespace nilo
