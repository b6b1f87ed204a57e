/*
 * Runs a version file reader over arbitrary bytes, steered by a script taken from the same input.
 * The first input byte says how long the script is, and the rest after the script is the stream.
 * Each script byte becomes one read, and what was read is written to a scratch clipboard. The same
 * stream and script go through a clipboard reader and then through disk readers in three modes.
 * The result is false only if the scratch writer did not open or refused a value that had been
 * read.
 */
#include "RecordReaderScript.h"

#include "model/KelClassTags.h"
#include "model/KestClipboardBank.h"
#include "model/KestVersionFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr std::int32_t kTags[] = {-3, -2, -1, 0, 1, 2, 300, 450};
// Must equal the number of branches in RunStep, counting the default as operation 14.
constexpr int kOperations = 15;

// The class that class records of the inputs may name, under class tag 1.
class TklFuzzedThing : public TklEventObject {};
constexpr std::int32_t kFuzzedThingTag = 1;

// Reads one field as the script byte says and writes what it read to the
// writer. True unless a value that was read could not be written.
bool RunStep(VersionFiletyp& reader, VersionFiletyp& writer, std::uint8_t step) {
  // One byte selects everything: the remainder by 15 is the operation and the quotient picks the
  // tag. Step 47 gives operation 2 with quotient 3, a ReadByte of tag 0. Step 128 gives operation
  // 8 with quotient 8, which wraps to the first tag, and its high bit asks for version 400.
  const std::int32_t tag = kTags[(step / kOperations) % std::size(kTags)];
  const std::uint16_t minimumVersion = (step & 0x80) ? 400 : 0;
  switch (step % kOperations) {
    case 0:
      // A failed read returns true, so the || skips the write and the step counts as done. The
      // other branches follow the same pattern.
      return reader.ReadBeginBlock(tag) || !writer.WriteBeginBlock(tag);
    case 1:
      return reader.ReadEndBlock(tag) || !writer.WriteEndBlock(tag);
    case 2: {
      std::uint8_t value = 0;
      return reader.ReadByte(tag, value, minimumVersion) || !writer.WriteByte(tag, value);
    }
    case 3: {
      std::int32_t value = 0;
      return reader.ReadInteger(tag, value, minimumVersion) || !writer.WriteInteger(tag, value);
    }
    case 4: {
      std::int32_t value = 0;
      return reader.ReadID(tag, value, minimumVersion) || !writer.WriteID(tag, value);
    }
    case 5: {
      std::int32_t value = 0;
      return reader.ReadLongint(tag, value, minimumVersion) || !writer.WriteLongint(tag, value);
    }
    case 6: {
      double value = 0.0;
      return reader.ReadFloat(tag, value, minimumVersion) || !writer.WriteFloat(tag, value);
    }
    case 7: {
      std::string value;
      return reader.ReadString(tag, value, minimumVersion) || !writer.WriteString(tag, value);
    }
    case 8: {
      std::string value;
      return reader.ReadFixedString(tag, value, 6, minimumVersion) || !writer.WriteString(tag, value);
    }
    case 9: {
      bool value = false;
      return reader.ReadBoolean(tag, value, minimumVersion) || !writer.WriteBoolean(tag, value);
    }
    case 10: {
      std::int32_t value = 0;
      return reader.ReadIntegerAsType20(tag, value, minimumVersion) || !writer.WriteIntegerAsType20(tag, value);
    }
    case 11: {
      std::int32_t value = 0;
      return reader.ReadIntegerAsType22(tag, value, minimumVersion) || !writer.WriteIntegerAsType22(tag, value);
    }
    case 12: {
      const std::type_info* cls = nullptr;
      // The order matters: cls is still null until a read succeeds, and the || keeps it from being
      // dereferenced after a failure.
      return reader.ReadClassBegin(tag, cls) || !writer.WriteClassBegin(tag, *cls);
    }
    case 13: {
      const std::type_info* cls = nullptr;
      return reader.ReadClassEnd(tag, cls) || !writer.WriteClassEnd(tag, *cls);
    }
    default: {
      std::unique_ptr<TklEventObject> object;
      return reader.ReadObject(tag, object) || !writer.WriteClassBegin(tag, object->ObjectClass());
    }
  }
}

}  // namespace

RecordReaderInput SplitRecordReaderInput(std::span<const std::uint8_t> input) {
  if (input.empty()) return {};
  // The length is cut to what is there: with 11 bytes and a first byte of 200, the script gets 10
  // and the stream none. Both parts are views, so the input must outlive them.
  const std::size_t length = std::min<std::size_t>(input[0], input.size() - 1);
  return {input.subspan(1, length), input.subspan(1 + length)};
}

bool RunRecordReaderScript(VersionFiletyp& reader, std::span<const std::uint8_t> script) {
  TklMemoryClipboard copy(1000);
  auto writerOpened = ClipboardVersionFiletyp::CreateWriterOn(ClipboardMemoryBanktyp::CreateWriterOn(copy), 2, "Copy");
  auto writer = writerOpened ? writerOpened.Take() : nullptr;
  if (!writer) return false;
  // The script goes on after a failed read: whatever state a failure leaves,
  // later reads must stay safe.
  for (std::uint8_t step : script)
    if (!RunStep(reader, *writer, step)) return false;
  return true;
}

bool ReadRecordReaderInput(std::span<const std::uint8_t> input, const char* folder) {
  // Registration outlasts the call, so a second call in the same process finds the tag taken and
  // skips it.
  if (!TklClassTags::IsTagRegistered(kFuzzedThingTag)) TklClassTags::Register<TklFuzzedThing>(kFuzzedThingTag);
  const RecordReaderInput parts = SplitRecordReaderInput(input);
  // Below, each run stands to the left of the &&, so it takes place even after an earlier one gave
  // false. A stream that no reader accepts leaves the result true.
  bool writable = true;

  TklMemoryClipboard clipboard(1000);
  clipboard.Replace(parts.Stream.data(), parts.Stream.size());
  if (auto reader = ClipboardVersionFiletyp::CreateReaderOn(ClipboardMemoryBanktyp::CreateReaderOn(clipboard), 7,
                                                            "Design"))
    writable = RunRecordReaderScript(*reader.Value(), parts.Script) && writable;

  // The process number keeps processes that share the folder from writing to one file.
  const std::filesystem::path file =
      std::filesystem::path(folder) / ("record-reader-" + std::to_string(::getpid()) + ".k6z");
  if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(parts.Stream.data(), 1, parts.Stream.size(), out);
    std::fclose(out);
    // The 0 is given its type because all elements of such a list must have the same one.
    for (std::uint8_t mode : {std::uint8_t{0}, MemoryBanktyp::kUnbuffered, MemoryBanktyp::kWholeFile})
      if (auto reader = VersionFiletyp::CreateBankReader(MemoryBanktyp::CreateReader(file, mode), 0, "Design"))
        writable = RunRecordReaderScript(*reader.Value(), parts.Script) && writable;
    std::remove(file.c_str());
  }
  return writable;
}
