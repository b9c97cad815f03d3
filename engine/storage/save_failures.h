#pragma once
// What could not be saved in a data folder while this process ran. The stores log each failure as
// it happens; this keeps the first one for those who answer for the whole run: a headless run whose
// progress was not saved does not end as a run that went as asked, and the window tells the player.
// Kept by folder for the process, as the data folder's lock is.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

void NoteSaveFailure(const std::filesystem::path& folder, const std::string& line);

// The first failure noted for `folder` (nullopt when every save there went well), and how many.
std::optional<std::string> FirstSaveFailure(const std::filesystem::path& folder);
std::size_t SaveFailureCount(const std::filesystem::path& folder);

// How many failures were noted in any folder: a cheap test, once a frame, of whether to look.
std::size_t SaveFailuresNotedAnywhere();

}  // namespace engine
