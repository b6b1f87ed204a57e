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
// work grows with the parts, and it was four fifths of an input's time at
// eight. Four parts hold every joint an import makes (an elbow, a taper, a
// tee on a run) and a part with joints at both ends; the weld of larger
// designs is fuzzed by design_weld_fuzz.
inline constexpr int kDuctImportWeldBudgetParts = 4;

// False when the import broke a promise: it raised, it made a design of no
// part or of a part whose geometry is not finite, it made none without
// saying why, or a weld left a part with a section neither welded nor
// refused with its reason.
bool ImportDuctDXFInput(std::span<const std::uint8_t> input, const std::filesystem::path& folder);

// Valid drawings, as seeds for the fuzz target.
std::vector<std::string> DuctImportSeeds();
