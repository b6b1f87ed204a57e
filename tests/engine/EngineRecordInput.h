#pragma once
// Drives the readers of the engine's stored records with arbitrary bytes, for
// the fuzz target and for the test that replays its corpus. An input is a
// selector byte, then a whole "Design" record stream (header and records):
// the selector's low two bits choose the record read from the stream, 0 an
// end pair, 1 a match link, 2 a conduit's base form, 3 a multi conduit.

#include <cstdint>
#include <span>
#include <vector>

// False when a read broke a promise: a failed read must leave the record as
// it was; a record that was read must write again and read back to the same
// bytes; a conduit read must hold finite values, an angle step within its
// bounds and angles at most a turn apart, and its pieces must answer their
// geometry queries.
bool ReadEngineRecordInput(std::span<const std::uint8_t> input);

// A valid input of each selector, as seeds for the fuzz target.
std::vector<std::vector<std::uint8_t>> EngineRecordSeeds();
