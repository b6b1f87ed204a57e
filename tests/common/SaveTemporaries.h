#pragma once
// Checks that a save writes only files of its own: a link or file planted
// beside the target under the name a save once used is never written
// through, leftovers of the save's own temporary pattern are removed, and
// the saved file keeps the target's permission bits (a new one: 0666 less
// the umask).

#include "foundation/KelResult.h"

#include <filesystem>
#include <functional>
#include <string>

// Save writes the target and answers why it failed; Tag is what the
// save's temporary names add to the target's name before "-" and the random
// part; Name is the target's file name.
void ExpectSavesWriteOnlyTheirOwnFiles(const std::string& name, const std::string& tag,
                                       const std::function<TklResult<>(const std::filesystem::path&)>& save);
