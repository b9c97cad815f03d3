// The language button over real language files: its code, the walk through the enabled languages
// with the wrap, and the game's own files complete in every language.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/localization/localization.h"
#include "engine/storage/preferences_store.h"
#include "engine/ui/ui_text.h"
#include "support/temp_dir.h"
#include "ui/LanguageUI.h"

using namespace nilo;

namespace {

// Runs on three made-up languages, so changes to the game's own files cannot break it. Their ids
// 10, 14 and 15 differ from their places 0, 1 and 2, so mixing up the two would show.
TEST(LanguageUI, ShowsTheCurrentCodeAndWrapsPastTheLastLanguage) {
    testsupport::TempDir assets, data;
    assets.Write("localization/languages.json", R"({"enabled": ["en", "fr", "de"]})");
    assets.Write("localization/en.json", R"({"name": "English", "code": "en", "id": 10, "texts": {}})");
    assets.Write("localization/fr.json", R"({"name": "French", "code": "fr", "id": 14, "texts": {}})");
    assets.Write("localization/de.json", R"({"name": "German", "code": "de", "id": 15, "texts": {}})");
    // Declared before the engine and so destroyed after it, because the localization system in the
    // engine keeps a pointer to this store.
    engine::PreferencesStore prefs(data.Path());
    engine::EngineOptions options;
    options.assetDir = assets.Path();
    engine::Engine engine(options);
    auto& service = *engine.AddSystem<engine::Localization>();
    service.preferences = &prefs;
    service.Load(assets.Path());
    ASSERT_TRUE(service.SetCurrentLanguage("French"));

    engine::SceneObject& button = engine.CreateObject("Language");
    auto* text = button.AddComponent<engine::UIText>();
    auto* ui = button.AddComponent<LanguageUI>();
    ui->langText = text;
    // The first frame fills the label from the current language. The presses below change the text
    // at once, with no further frame.
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(text->text, "FR");
    EXPECT_EQ(ui->curIndex, 1);
    ui->OnChangeLangPressed();
    EXPECT_EQ(text->text, "DE");
    EXPECT_EQ(service.CurrentLanguage(), "German");
    // From index 2, the last of three, the next step wraps to 0.
    ui->OnChangeLangPressed();
    EXPECT_EQ(text->text, "EN");
    EXPECT_EQ(ui->curIndex, 0);
    EXPECT_EQ(service.CurrentLanguage(), "English");
    // The language's id is what gets stored, not its index 0. A result of -1 would mean that
    // nothing was saved.
    EXPECT_EQ(prefs.GetInt(engine::Localization::kPreferenceKey, -1), 10);
}

TEST(GameLanguages, EveryEnabledLanguageHasEveryEnglishTextAndNothingElse) {
    engine::Localization service;
    service.Load(NILO_SOURCE_DIR "/assets");
    ASSERT_EQ(service.LoadError(), "");
    // The files are read directly as well, because the service falls back to English and would
    // hide a missing text.
    engine::AssetStore assets(NILO_SOURCE_DIR "/assets");
    auto read = [&](const std::string& file) {
        nlohmann::json doc;
        std::string error;
        // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(assets.ReadJson("localization/" + file, doc, error)) << error;
        return doc;
    };
    // nlohmann::json keeps an object's keys sorted, so two files with the same texts in a
    // different order still compare equal.
    auto keys = [&](const nlohmann::json& doc) {
        std::vector<std::string> out;
        for (auto& [k, v] : doc["texts"].items()) out.push_back(k);
        return out;
    };
    // The list the game walks, so a language added there is checked here without a word changed.
    const nlohmann::json enabled = read("languages.json")["enabled"];
    ASSERT_TRUE(enabled.is_array());
    ASSERT_GE(enabled.size(), 2u);
    EXPECT_EQ(enabled.front(), "en") << "English leads: every other language falls back to it";
    const auto english = keys(read("en.json"));
    std::vector<std::string> names;
    for (const auto& code : enabled) {
        const nlohmann::json doc = read(code.get<std::string>() + ".json");
        EXPECT_EQ(doc.value("code", ""), code.get<std::string>());
        EXPECT_EQ(keys(doc), english) << code;
        names.push_back(doc.value("name", ""));
    }
    // The comparison includes the order: the service must list the languages as languages.json
    // does.
    EXPECT_EQ(service.EnabledLanguages(), names);
}

}  // namespace
