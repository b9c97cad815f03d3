#pragma once
// The tester panel: two buttons that flip the tester's switches and two labels that show them. With
// no tester mode about (the shipped game) the panel removes itself when first shown.
#include "devtools/TesterMode.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_text.h"

namespace nilo {

class TestModeUI : public engine::Component {
public:
    engine::Ref<TesterMode> testerMode;
    engine::Ref<engine::UIText> lockText;
    engine::Ref<engine::UIText> godModeText;

    void OnUnlockButtonClicked();
    void OnGodModeButtonClicked();

    void OnCreate() override;
    void OnFirstActive() override;

private:
    void ShowLabels();
};

}  // namespace nilo
