#pragma once
// Drives the reader of language files with arbitrary bytes, for the fuzz
// target and for the test that replays its corpus: the bytes are the file,
// read into the texts the translation manager gathered. Every text is put
// back as it was afterwards.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// False when the reader broke a promise: a file refused says why (the file
// and what was wrong) and changes no text; a file read, saved, read again
// and saved again gives the same bytes both times.
bool ReadLanguageInput(std::span<const std::uint8_t> input, const std::filesystem::path& folder);

// Valid language files, as seeds for the fuzz target.
std::vector<std::string> LanguageSeeds();
