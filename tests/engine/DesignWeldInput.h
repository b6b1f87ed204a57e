#pragma once
// Drives the duct design reader and the weld with arbitrary bytes, for the
// fuzz target and for the test that replays its corpus: the bytes are a
// duct design file, read, and welded when within the weld's budget.

#include <cstdint>
#include <filesystem>
#include <span>

// The most parts a design may have for the harness to weld it: a weld's
// work grows with the parts, and the fuzz target's time limit is per input.
inline constexpr int kDesignWeldBudgetParts = 8;
// And the most generator lines over all its parts.
inline constexpr double kDesignWeldBudgetGenerators = 800;

// False when the reader or the weld broke a promise: a file refused names
// itself and why; a design read and welded leaves no part with a section
// neither welded nor refused with its reason, and a second weld of it
// welds the same parts.
bool ReadDesignWeldInput(std::span<const std::uint8_t> input, const std::filesystem::path& folder);
