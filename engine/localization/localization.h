#pragma once
// The interface language: the enabled languages, the current one and its short code, and every
// interface text by key. Each language is one data file, assets/localization/<code>.json:
//
//   {"name": "French", "code": "fr", "id": 14, "texts": {"button.next": "Suivant", ...}}
//
// and assets/localization/languages.json lists the enabled codes in the order the language
// button walks them: {"enabled": ["en", "fr", "de", "es", "ru"]}. English is the reference: a text
// missing from another language falls back to the English one, logged once per language and key.
// The player's choice is kept in the preferences store as the language's stable `id` (the store
// holds integers); without a stored choice the game speaks English.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/event.h"

namespace engine {

class Engine;
class PreferencesStore;

struct LanguageData {
    std::string name;  // "French"
    std::string code;  // "fr"
    int id = 0;        // stable number kept in the preferences store
    std::map<std::string, std::string> texts;
};

class Localization : public EngineSystem {
public:
    static constexpr const char* kPreferenceKey = "LANGUAGE";
    static constexpr const char* kReferenceLanguage = "English";

    // The engine's service, set up on first use from the engine's assets and the preferences store.
    static Localization& Of(Engine& engine);

    // Where the choice is kept; without a store it is not kept (set before Load).
    PreferencesStore* preferences = nullptr;

    // Reads the language files under assetRoot; the current language is the stored choice when it
    // is enabled, else English. Problems (a broken file, a language without English) are in LoadError.
    void Load(const std::string& assetRoot);
    const std::string& LoadError() const { return loadError_; }

    // Names of the enabled languages, in order.
    std::vector<std::string> EnabledLanguages() const;
    const std::string& CurrentLanguage() const;
    // Switches and keeps the choice; false (nothing changes) for a language that is not enabled.
    bool SetCurrentLanguage(const std::string& name);
    // "fr" for "French"; empty for an unknown name.
    std::string LanguageCode(const std::string& name) const;
    // A name ("French") or a code, whose region part is ignored ("fr-CA", "fr_FR"); disabled
    // languages do not count.
    bool HasLanguage(const std::string& nameOrCode) const;

    // The text of a key in the current language, else English, else the key itself.
    std::string Text(const std::string& key);

    // Raised after the current language changed.
    Event<> OnLanguageChanged;

private:
    const LanguageData* Find(const std::string& nameOrCode) const;
    const LanguageData* Current() const;

    std::vector<LanguageData> languages_;  // the enabled ones, in order
    int current_ = -1;
    std::string loadError_;
    std::set<std::string> reported_;
};

}  // namespace engine
