#pragma once
// Saved entries as JSON for people: a bool or an int as itself, a record dictionary as an array of
// records with their schema's field names, in stored order.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/storage/saved_entry.h"

namespace nilo_save {

nlohmann::ordered_json ToJson(const engine::nrbf::Entry& entry);

// nullopt with `error` naming what is wrong and where, e.g. "record 2 (id 5): 'attempts' must be a
// 32-bit integer". `kindName` is the kind as the user named it, for messages.
std::optional<engine::nrbf::Entry> FromJson(const nlohmann::json& json, engine::nrbf::EntryShape shape,
                                            std::string_view kindName, std::string* error);

}  // namespace nilo_save
