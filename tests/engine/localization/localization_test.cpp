// The localization service on real language files in a temporary assets folder, with the choice
// kept in a real preferences store.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "engine/localization/localized_text.h"
#include "engine/storage/preferences_store.h"
#include "engine/ui/ui_text.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

// Three enabled languages (English, French, German) and a Russian file that is not enabled.
struct LanguageFolder {
    // The gaps are deliberate: French lacks button.menu to force a fallback, and the Russian file
    // exists on disk but is left out of the enabled list. The store opens in data, apart from the
    // assets.
    LanguageFolder() : prefs(data.Path()) {
        assets.Write("localization/languages.json", R"({"enabled": ["en", "fr", "de"]})");
        assets.Write("localization/en.json", R"({"name": "English", "code": "en", "id": 10,
            "texts": {"button.next": "Next", "button.menu": "Menu"}})");
        assets.Write("localization/fr.json", R"({"name": "French", "code": "fr", "id": 14,
            "texts": {"button.next": "Suivant"}})");
        assets.Write("localization/de.json", R"({"name": "German", "code": "de", "id": 15, "texts": {}})");
        assets.Write("localization/ru.json", R"({"name": "Russian", "code": "ru", "id": 30, "texts": {}})");
    }
    // Stands for a new launch: a new service reads the same files and the same stored choice. The
    // preferences are set before Load. Each call destroys the previous service, so a reference
    // from an earlier call must not be used afterwards.
    Localization& Fresh() {
        loc = std::make_unique<Localization>();
        loc->preferences = &prefs;
        loc->Load(assets.Path());
        return *loc;
    }
    // The order matters: data must exist before prefs is built from its path, and loc, declared
    // last, is destroyed first, while the store it points to is still alive.
    testsupport::TempDir assets, data;
    PreferencesStore prefs;
    std::unique_ptr<Localization> loc;
};

class LocalizationTest : public ::testing::Test, public LanguageFolder {};

TEST_F(LocalizationTest, EnabledLanguagesInOrderWithTheirCodesAndRegionFreeMatching) {
    Localization& l = Fresh();
    EXPECT_EQ(l.LoadError(), "");
    EXPECT_EQ(l.EnabledLanguages(), (std::vector<std::string>{"English", "French", "German"}));
    EXPECT_EQ(l.CurrentLanguage(), "English") << "nothing stored: English";
    EXPECT_EQ(l.LanguageCode("French"), "fr");
    // A language is found by its name in any case, by its code, or by its code with a region after
    // '-' or '_'. The region is cut from codes only, so "French-CA" fails, and "f" shows that a
    // mere prefix is no match.
    for (const char* yes : {"French", "french", "fr", "fr-CA", "fr_FR", "de"}) EXPECT_TRUE(l.HasLanguage(yes)) << yes;
    for (const char* no : {"Russian", "ru", "f", "", "French-CA"}) EXPECT_FALSE(l.HasLanguage(no)) << no;
    EXPECT_FALSE(l.SetCurrentLanguage("Russian")) << "a language that is not enabled";
    EXPECT_EQ(l.CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, AMissingTextFallsBackToEnglishAndIsLoggedOnce) {
    Localization& l = Fresh();
    ASSERT_TRUE(l.SetCurrentLanguage("French"));
    // Opened after the language change, so only the lookups below are counted.
    LogCapture log;
    EXPECT_EQ(l.Text("button.next"), "Suivant");
    EXPECT_EQ(l.Text("button.menu"), "Menu");
    EXPECT_EQ(l.Text("button.menu"), "Menu");
    // Two lookups of the same missing text give one warning. The count is taken before the unknown
    // key is looked up, so that lookup cannot affect it.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Text();
    EXPECT_TRUE(log.Contains("no French text for 'button.menu', showing the English one")) << log.Text();
    // A key that English lacks too comes back as its own text.
    EXPECT_EQ(l.Text("no.such.key"), "no.such.key");
}

TEST_F(LocalizationTest, TheChoiceIsKeptAcrossLaunchesAndAStaleOneFallsBackToEnglish) {
    ASSERT_TRUE(Fresh().SetCurrentLanguage("German"));
    // The choice is stored as the language file's id, 15 for German. A second store opened on the
    // same folder can read it, so the change has already reached the disk.
    EXPECT_EQ(PreferencesStore(data.Path()).GetInt(Localization::kPreferenceKey, -1), 15);
    EXPECT_EQ(Fresh().CurrentLanguage(), "German");
    prefs.SetInt(Localization::kPreferenceKey, 30);  // Russian, no longer enabled
    EXPECT_EQ(Fresh().CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, ABrokenLanguageFileIsNamedAndTheOthersStillWork) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"fr", R"({"name": "French", "code": "fr", "id": 14, "texts": {"a": 1}})", "localization/fr.json: text \"a\" must be a string"},
        {"fr", R"({"name": "French", "code": "de", "id": 14, "texts": {}})", "localization/fr.json: \"code\" must be \"fr\""},
        {"fr", R"({"name": "French", "code": "fr", "texts": {}})", "\"id\" must be an integer"},
        {"fr", R"({"name": "French",)", "localization/fr.json:1:"},
        {"en", R"({"name": "English", "code": "en", "id": 10, "texts": []})", "English is not among the enabled languages"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so a file broken by one case cannot spoil the next. It hides
        // the fixture's own folder inside the loop.
        LanguageFolder fresh;
        // Replaces the good file before Fresh loads it.
        fresh.assets.Write(std::string("localization/") + c.file + ".json", c.text);
        Localization& l = fresh.Fresh();
        EXPECT_NE(l.LoadError().find(c.message), std::string::npos) << l.LoadError();
        // The list is checked only when French is the broken one. Without English the fallback
        // language itself is gone, and that case checks just the error.
        if (std::string(c.file) == "fr") {
            EXPECT_EQ(l.EnabledLanguages(), (std::vector<std::string>{"English", "German"}));
        }
    }
}

TEST_F(LocalizationTest, ALabelFollowsTheLanguageAndCatchesUpWhenShownAgain) {
    EngineOptions options;
    options.assetDir = assets.Path();
    Engine engine(options);
    Localization& l = *engine.AddSystem<Localization>();
    l.preferences = &prefs;
    l.Load(assets.Path());
    SceneObject& label = engine.CreateObject("Next");
    auto* text = label.AddComponent<UIText>();
    auto* localized = label.AddComponent<LocalizedText>();
    localized->key = "button.next";
    // The key is set after the component was added, so the first text is fetched by hand. Later
    // changes arrive without this call and without running a frame.
    localized->Refresh();
    EXPECT_EQ(text->text, "Next");
    l.SetCurrentLanguage("French");
    EXPECT_EQ(text->text, "Suivant");
    label.SetActive(false);
    l.SetCurrentLanguage("English");
    EXPECT_EQ(text->text, "Suivant") << "hidden labels wait";
    // Switching the label on is enough to bring its text up to date, even though the language
    // changed while it was hidden.
    label.SetActive(true);
    EXPECT_EQ(text->text, "Next");
}

}  // namespace
}  // namespace engine
