#pragma once
// Drives the settings-file and units-file readers with arbitrary bytes, for
// the fuzz targets and for the test that replays their corpora: the bytes
// are the file, written into the folder given.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// False when the settings reader broke a promise: every setting of every
// type reads the file; what they then hold, written out as a settings file
// and read into fresh settings, gives the same values, and is written out
// byte for byte the same again; a value refused, out of range or unreadable,
// is named as a load problem with the setting and the value.
bool ReadSettingsInput(std::span<const std::uint8_t> input, const std::filesystem::path& folder);

// False when the units reader broke a promise: a file refused leaves the
// unit system empty and says why (the file, the line and what it should
// have held); a file read is written out and read back with every
// measurement that has units, and from then on written and read back byte
// for byte the same.
bool ReadUnitsInput(std::span<const std::uint8_t> input, const std::filesystem::path& folder);

// Valid files, as seeds for the fuzz targets.
std::vector<std::string> SettingsSeeds();
std::vector<std::string> UnitsSeeds();
