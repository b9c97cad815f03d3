/*
 * Reads the enabled languages once, at first activation, and walks curIndex through that list.
 * Each press moves the index, asks the localization service to switch and then redraws the code on
 * the button. The index starts at the current language, else at the reference language, else at
 * -1.
 */
#include "ui/LanguageUI.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/localization/localization.h"
#include "engine/ui/ui_text.h"

namespace nilo {

NILO_COMPONENT(LanguageUI) {
    type.Field("langText", &LanguageUI::langText).Method("OnChangeLangPressed", &LanguageUI::OnChangeLangPressed);
}

namespace {

int IndexOf(const std::vector<std::string>& list, const std::string& name) {
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Upper case of an ASCII code, whatever the locale of the machine.
std::string Upper(std::string s) {
    // Only a to z change, so "fr" gives "FR"; other bytes, such as those of accented UTF-8
    // letters, pass through untouched.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

void LanguageUI::OnFirstActive() {
    engine::Localization& service = engine::Localization::Of(GetEngine());
    languages = service.EnabledLanguages();
    curIndex = IndexOf(languages, service.CurrentLanguage());
    if (curIndex < 0) curIndex = IndexOf(languages, engine::Localization::kReferenceLanguage);
    ShowCode();
}

void LanguageUI::OnChangeLangPressed() {
    if (languages.empty()) return;
    // With three languages the index runs 0, 1, 2, 0; from -1 the first press gives 0.
    curIndex = curIndex + 1 >= static_cast<int>(languages.size()) ? 0 : curIndex + 1;
    engine::Localization& service = engine::Localization::Of(GetEngine());
    if (service.HasLanguage(languages[curIndex])) service.SetCurrentLanguage(languages[curIndex]);
    ShowCode();
}

void LanguageUI::ShowCode() {
    // Covers an index of -1 and an empty list: the label keeps its text.
    if (curIndex < 0 || curIndex >= static_cast<int>(languages.size())) return;
    if (auto* t = langText.Get())
        t->SetText(Upper(engine::Localization::Of(GetEngine()).LanguageCode(languages[curIndex])));
}

}  // namespace nilo
