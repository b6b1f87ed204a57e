#pragma once
// Drives the DXF duct import end to end with arbitrary bytes, for the fuzz
// target and for the test that replays its corpus: the bytes are the file,
// read, turned into the centre-line graph, the parts made and matched, and
// the design welded when it is within the weld's budget.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// The most parts a design may have for the harness to weld it: a weld's
// work grows with the parts, and the fuzz target's time limit is per input.
inline constexpr int kDuctImportWeldBudgetParts = 8;

// False when the import broke a promise: it raised, it made a part whose
// geometry is not finite, it made no design without saying why, or a weld
// left a part with a section neither welded nor refused with its reason.
bool ImportDuctDXFInput(std::span<const std::uint8_t> input, const std::filesystem::path& folder);

// Valid drawings, as seeds for the fuzz target.
std::vector<std::string> DuctImportSeeds();
