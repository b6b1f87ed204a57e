#pragma once
// Drives the design reader with arbitrary bytes, for the fuzz target and for
// the test that replays its corpus: the stream part of a record-reader input
// (see RecordReaderScript.h) is read as a whole "Design" stream into a design
// whose factory makes parts and link pairs.

#include <cstdint>
#include <filesystem>
#include <span>

// False when the read broke a promise: a failed read, restored over a design
// of linked parts, must leave it as it was (the same part objects and bytes),
// and a design that was read must write again and read back to the same
// bytes.
bool ReadDesignInput(std::span<const std::uint8_t> stream);

// The same stream as a user reaches it: opened as a design file in the
// folder, pasted from the global clipboard, and inserted from the file into
// a design of linked parts, each time over a design of linked parts. False
// when a promise broke: a failed open, paste or insertion leaves the design
// as it was, and a design that was read saves and reloads to the same bytes.
bool OpenPasteAndInsertDesignInput(std::span<const std::uint8_t> stream, const std::filesystem::path& folder);
