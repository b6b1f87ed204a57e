#pragma once
// Drives the record reader with arbitrary input, for the fuzz target and for
// the test that replays its corpus. An input is a script length byte n, n
// script bytes, then the stream. Each script byte chooses a read operation, a
// tag and a minimum version; the script runs to its end whatever the reads
// answer, and every value read is written again to a second stream, which
// must always succeed. Class records may name the class tag 1, which is
// registered for them.

#include <cstddef>
#include <cstdint>
#include <span>

class VersionFiletyp;

struct RecordReaderInput {
  std::span<const std::uint8_t> Script;
  std::span<const std::uint8_t> Stream;
};

RecordReaderInput SplitRecordReaderInput(std::span<const std::uint8_t> input);

// Runs the script on the reader; false when a value read could not be written
// again.
bool RunRecordReaderScript(VersionFiletyp& reader, std::span<const std::uint8_t> script);

// Reads the input's stream as a "Design" stream from memory and from a disk
// file in the folder, buffered, unbuffered and whole; false as above.
bool ReadRecordReaderInput(std::span<const std::uint8_t> input, const char* folder);
