/*
 * Keeps the UIText on the same object in the current language by listening to Localization while
 * enabled.
 */
#include "engine/localization/localized_text.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/localization/localization.h"
#include "engine/ui/ui_text.h"

namespace engine {

NILO_COMPONENT(LocalizedText) { type.Field("key", &LocalizedText::key); }

void LocalizedText::OnEnabled() {
    onLanguageChanged_ = Localization::Of(GetEngine()).OnLanguageChanged.Subscribe(this, &LocalizedText::Refresh);
    // Writes the text at once, which also catches up with language changes made while disabled.
    Refresh();
}

void LocalizedText::OnDisabled() { onLanguageChanged_.Reset(); }

void LocalizedText::Refresh() {
    if (key.empty()) return;
    if (auto* text = GetComponent<UIText>()) text->SetText(Localization::Of(GetEngine()).Text(key));
}

}  // namespace engine
