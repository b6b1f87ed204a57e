#pragma once
// Drives the DXF reader and the centre-line graph with arbitrary bytes, for
// the fuzz target and for the test that replays its corpus: the bytes are
// the file.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// False when the reader or the graph broke a promise: an exception other
// than the open error, an entity with geometry that is not finite or a
// radius not above 0, a drop without its line or reason, or a graph whose
// connections and join callbacks disagree.
bool ReadDXFInput(std::span<const std::uint8_t> input);

// Valid drawings, as seeds for the fuzz target.
std::vector<std::string> DXFSeeds();
