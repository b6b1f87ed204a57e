#pragma once
// Drives the reader of parametric definition files (".p6z") with arbitrary
// bytes, for the fuzz target and for the test that replays its corpus: the
// bytes are the definition, beside a design of three linked parts.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// False when the reader broke a promise: a definition refused has a status
// and says why (the file, and the line for a damaged one), and the design
// file beside it is as it was; a definition read writes its text, which
// reads again into the same text.
bool ReadDefinitionInput(std::span<const std::uint8_t> input, const std::filesystem::path& folder);

// Valid definitions, as seeds for the fuzz target.
std::vector<std::string> DefinitionSeeds();
