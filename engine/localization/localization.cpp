/*
 * Loads the enabled languages from JSON and answers text lookups in the current one, with English
 * behind it. Of creates the system on first use and sets the preferences store before Load,
 * because Load reads the stored choice from it. Loaded languages sit in one vector and current_ is
 * an index into it, so a reload replaces both together. SetCurrentLanguage moves the index, stores
 * the language's id and then raises the event that tells listeners to fetch their texts again.
 */
#include "engine/localization/localization.h"

#include <algorithm>
#include <cctype>

#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/preferences_service.h"

namespace engine {

namespace {

// The cast to unsigned char matters because std::tolower is undefined for negative char values,
// which bytes of non-ASCII text can be.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Checks each field's type before converting it. A failure at a later text leaves `out` partly
// filled, so the caller must discard it on false.
bool ReadLanguage(const AssetStore& assets, const std::string& code, LanguageData& out, std::string& error) {
    const std::string path = "localization/" + code + ".json";
    nlohmann::json doc;
    if (!assets.ReadJson(path, doc, error)) return false;
    // The comma expression stores the message and then yields false, so each check can report and
    // return in one statement.
    auto fail = [&](const std::string& what) { return error = path + ": " + what, false; };
    if (!doc.is_object()) return fail("expected an object with \"name\", \"code\", \"id\" and \"texts\"");
    if (!doc.contains("name") || !doc["name"].is_string() || doc["name"].get<std::string>().empty())
        return fail("\"name\" must be the language's name");
    if (!doc.contains("code") || doc["code"] != code) return fail("\"code\" must be \"" + code + "\", as the file is named");
    if (!doc.contains("id") || !doc["id"].is_number_integer()) return fail("\"id\" must be an integer");
    if (!doc.contains("texts") || !doc["texts"].is_object()) return fail("\"texts\" must be an object of key: text");
    out.name = doc["name"].get<std::string>();
    out.code = code;
    out.id = doc["id"].get<int>();
    for (auto& [key, value] : doc["texts"].items()) {
        if (!value.is_string()) return fail("text \"" + key + "\" must be a string");
        out.texts[key] = value.get<std::string>();
    }
    return true;
}

}  // namespace

Localization& Localization::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<Localization>()) return *s;
    auto* s = engine.AddSystem<Localization>();
    s->preferences = &PreferencesService::Of(engine);
    s->Load(engine.Assets().Root());
    // A failed load is only logged: the system stays registered, and later calls return it without
    // trying again.
    if (!s->LoadError().empty()) Log::Error(s->LoadError());
    return *s;
}

void Localization::Load(const std::string& assetRoot) {
    languages_.clear();
    current_ = -1;
    loadError_.clear();
    // Forgetting the reported keys lets texts still missing after a reload be logged again.
    reported_.clear();
    AssetStore assets(assetRoot);
    nlohmann::json list;
    std::string error;
    if (!assets.ReadJson("localization/languages.json", list, error)) {
        loadError_ = error;
        return;
    }
    if (!list.is_object() || !list.contains("enabled") || !list["enabled"].is_array()) {
        loadError_ = "localization/languages.json: expected {\"enabled\": [language codes]}";
        return;
    }
    for (const auto& code : list["enabled"]) {
        // The string test must come first, since get<std::string>() throws on other JSON types. A
        // slash is refused because the code becomes a file name directly under localization/.
        if (!code.is_string() || !AssetStore::IsSafeName(code.get<std::string>()) ||
            code.get<std::string>().find('/') != std::string::npos) {
            // Loading goes on after a bad entry, and a later problem overwrites this message, so
            // LoadError holds just the last one.
            loadError_ = "localization/languages.json: \"enabled\" must list language codes such as \"fr\"";
            continue;
        }
        LanguageData language;
        if (!ReadLanguage(assets, code.get<std::string>(), language, error)) {
            // One broken language leaves the others usable.
            loadError_ = error;
            continue;
        }
        languages_.push_back(std::move(language));
    }
    // Returning here leaves current_ at -1: no language is current until SetCurrentLanguage picks
    // one of those loaded.
    if (!Find(kReferenceLanguage)) {
        loadError_ = "localization: English is not among the enabled languages";
        return;
    }
    // The fallback of -1 stands for no stored choice. A stored id whose language is no longer
    // enabled matches nothing, which also leads to the English default below.
    const std::int32_t stored = preferences ? preferences->GetInt(kPreferenceKey, -1) : -1;
    for (size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i].id == stored) current_ = static_cast<int>(i);
    if (current_ < 0)
        current_ = static_cast<int>(std::find_if(languages_.begin(), languages_.end(),
                                                 [](const LanguageData& l) { return l.name == kReferenceLanguage; }) -
                                    languages_.begin());
}

std::vector<std::string> Localization::EnabledLanguages() const {
    std::vector<std::string> names;
    for (auto& l : languages_) names.push_back(l.name);
    return names;
}

const std::string& Localization::CurrentLanguage() const {
    static const std::string none;
    const LanguageData* l = Current();
    return l ? l->name : none;
}

const LanguageData* Localization::Current() const {
    // The range check turns the -1 of an unset language into null.
    return current_ >= 0 && current_ < static_cast<int>(languages_.size()) ? &languages_[current_] : nullptr;
}

// Names are compared whole before anything is cut off, so a hyphen in a language's name does no
// harm. Both passes ignore case and return the first match in enabled order. The pointer refers
// into languages_ and does not outlive a reload.
const LanguageData* Localization::Find(const std::string& nameOrCode) const {
    std::string wanted = Lower(nameOrCode);
    for (auto& l : languages_)
        if (Lower(l.name) == wanted) return &l;
    // A code matches without its region: "fr-CA" and "fr_FR" are French.
    wanted = wanted.substr(0, wanted.find_first_of("-_"));
    for (auto& l : languages_)
        if (Lower(l.code) == wanted) return &l;
    return nullptr;
}

bool Localization::HasLanguage(const std::string& nameOrCode) const { return Find(nameOrCode) != nullptr; }

std::string Localization::LanguageCode(const std::string& name) const {
    const LanguageData* l = Find(name);
    return l ? l->code : std::string();
}

bool Localization::SetCurrentLanguage(const std::string& name) {
    const LanguageData* l = Find(name);
    if (!l) return false;
    // Find returns a pointer into languages_, so the subtraction gives the element's index.
    const int index = static_cast<int>(l - languages_.data());
    // Choosing the current language again succeeds without a store write or an event.
    if (index == current_) return true;
    current_ = index;
    if (preferences) preferences->SetInt(kPreferenceKey, l->id);
    // Raised last, so a listener that calls Text already gets the new language.
    OnLanguageChanged.Raise();
    return true;
}

std::string Localization::Text(const std::string& key) {
    const LanguageData* current = Current();
    if (current) {
        auto it = current->texts.find(key);
        if (it != current->texts.end()) return it->second;
    }
    const LanguageData* english = Find(kReferenceLanguage);
    const std::string where = current ? current->name : std::string("no language");
    // insert reports true only the first time a pair is seen, which limits the warning to once per
    // language and key.
    if (reported_.insert(where + "\n" + key).second)
        Log::Warning("localization: no " + where + " text for '" + key + "'" +
                     (english && english != current ? ", showing the English one" : ""));
    if (english) {
        auto it = english->texts.find(key);
        if (it != english->texts.end()) return it->second;
    }
    return key;
}

}  // namespace engine
