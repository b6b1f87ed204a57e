// Writing and reading 10 MB of mixed records through the clipboard and
// through a disk file; throughput is reported in bytes per second.

#include "BenchRunFolder.h"
#include "foundation/KelStartup.h"
#include "model/KelModelLibrary.h"
#include "model/KestClipboardBank.h"
#include "model/KestVersionFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Decimal megabytes: 10,000,000 bytes, not 10 x 1024 x 1024. Both the write and the read loops
// take their group count from it.
constexpr std::size_t kStreamBytes = 10 * 1000 * 1000;

// One part-like group of records: 104 bytes.
bool WriteGroup(VersionFiletyp& writer, std::int32_t i) {
  // Each call returns true on failure, so the || chain stops at the first one and the group
  // reports it. The values vary with i: for i = 3 the integer is 9, the float 0.375, the flag true
  // and the byte 3; the byte wraps to 0 at i = 256.
  return writer.WriteBeginBlock(500) || writer.WriteID(501, i) || writer.WriteInteger(502, i * 3) ||
         writer.WriteFloat(503, i * 0.125) || writer.WriteString(504, "Part name of a part") ||
         writer.WriteBoolean(505, (i & 1) != 0) || writer.WriteByte(506, static_cast<std::uint8_t>(i)) ||
         writer.WriteEndBlock(500);
}

bool ReadGroup(VersionFiletyp& reader) {
  std::int32_t id = 0, integer = 0;
  double real = 0.0;
  std::string name;
  bool flag = false;
  std::uint8_t byte = 0;
  // Must ask for the same numbers, types and order as WriteGroup; a field added there needs its
  // read here.
  const bool failed = reader.ReadBeginBlock(500) || reader.ReadID(501, id, 0) || reader.ReadInteger(502, integer, 0) ||
                      reader.ReadFloat(503, real, 0) || reader.ReadString(504, name, 0) ||
                      reader.ReadBoolean(505, flag, 0) || reader.ReadByte(506, byte, 0) || reader.ReadEndBlock(500);
  // Hands a decoded value to the benchmark library so that the compiler can't drop it as unused.
  benchmark::DoNotOptimize(real);
  return failed;
}

// Enough groups for a 10 MB stream.
constexpr std::int32_t kGroups = static_cast<std::int32_t>(kStreamBytes / 104);

void WriteStream(VersionFiletyp& writer, benchmark::State& state) {
  // 10,000,000 / 104 rounds down to 96,153 groups. SkipWithError only marks the run as failed and
  // doesn't leave this loop, so the remaining groups are still tried.
  for (std::int32_t i = 0; i < kGroups; ++i)
    if (WriteGroup(writer, i)) state.SkipWithError("write failed");
}

void ReadStream(VersionFiletyp& reader, benchmark::State& state) {
  for (std::int32_t i = 0; i < kGroups; ++i)
    if (ReadGroup(reader)) state.SkipWithError("read failed");
}

// Starts the modules once and stops them at exit, as the program does.
void StartModel() {
  // A static local is initialised once, so every benchmark can call StartModel first, whichever of
  // them a filter selects.
  static const bool started = [] {
    TklModelLibrary::Start();
    return std::atexit(&TklModuleStartup::StopAll) == 0;
  }();
  (void)started;
}

std::filesystem::path BenchmarkFile() { return BenchRunFolder::File("kest-bank-benchmark.k6z"); }

void BM_WriteClipboard(benchmark::State& state) {
  StartModel();
  TklMemoryClipboard clipboard(50000);
  // Opening the writer and committing are timed along with the records.
  for (auto _ : state) {
    auto writerOpened = ClipboardVersionFiletyp::CreateWriterOn(ClipboardMemoryBanktyp::CreateWriterOn(clipboard), 2, "Design");
    auto writer = writerOpened ? writerOpened.Take() : nullptr;
    WriteStream(*writer, state);
    if (writer->Commit()) state.SkipWithError("the clipboard could not take the stream");
  }
  // Every round writes the same groups, so the size after the last one stands for each of them.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * clipboard.Size()));
}

void BM_ReadClipboard(benchmark::State& state) {
  StartModel();
  // Filled once, before the timed loop; the block ends the writer's life before any reader opens.
  TklMemoryClipboard clipboard(50000);
  {
    auto writerOpened = ClipboardVersionFiletyp::CreateWriterOn(ClipboardMemoryBanktyp::CreateWriterOn(clipboard), 2, "Design");
    auto writer = writerOpened ? writerOpened.Take() : nullptr;
    WriteStream(*writer, state);
    if (writer->Commit()) state.SkipWithError("the clipboard could not take the stream");
  }
  // Each round opens a new reader and so starts again on the whole stream.
  for (auto _ : state) {
    auto reader = ClipboardVersionFiletyp::CreateReaderOn(ClipboardMemoryBanktyp::CreateReaderOn(clipboard), 0, "Design");
    ReadStream(*reader.Value(), state);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * clipboard.Size()));
}

void BM_WriteFile(benchmark::State& state) {
  StartModel();
  const auto file = BenchmarkFile();
  for (auto _ : state) {
    auto writer = VersionFiletyp::CreateWriter(file, 2, "Design");
    WriteStream(*writer.Value(), state);
    if (writer.Value()->Commit()) state.SkipWithError("commit failed");
  }
  // The size has to be taken before the remove below, since file_size throws for a missing file.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file)));
  std::filesystem::remove(file);
}

void BM_ReadFile(benchmark::State& state) {
  StartModel();
  // Writes its own input, so it doesn't depend on BM_WriteFile, which uses the same path and
  // removes the file when done.
  const auto file = BenchmarkFile();
  {
    auto writer = VersionFiletyp::CreateWriter(file, 2, "Design");
    WriteStream(*writer.Value(), state);
    if (writer.Value()->Commit()) state.SkipWithError("commit failed");
  }
  for (auto _ : state) {
    auto reader = VersionFiletyp::CreateReader(file, 0, "Design");
    ReadStream(*reader.Value(), state);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file)));
  std::filesystem::remove(file);
}

// No Arg here: the stream size is fixed by kStreamBytes, and the unit changes only how times are
// shown.
BENCHMARK(BM_WriteClipboard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadClipboard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

}  // namespace
