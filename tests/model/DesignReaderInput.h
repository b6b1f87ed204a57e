#pragma once
// Drives the design reader with arbitrary bytes, for the fuzz target and for
// the test that replays its corpus: the stream part of a record-reader input
// (see RecordReaderScript.h) is read as a whole "Design" stream into a design
// whose factory makes parts and link pairs.

#include <cstdint>
#include <span>

// False when the read broke a promise: a failed read must leave the design
// empty, and a design that was read must write again and read back to the
// same bytes.
bool ReadDesignInput(std::span<const std::uint8_t> stream);
