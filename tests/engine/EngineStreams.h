#pragma once
// Writes engine records into memory streams and reads them back, for the
// engine tests and the corpus driver.

#include "model/StreamBytes.h"

#include <gtest/gtest.h>

#include <functional>

inline constexpr std::size_t kDesignHeaderBytes = 39;

// The bytes a record writes after a "Design" header; empty when it fails.
inline Bytes RecordBytes(const std::function<bool(VersionFiletyp&)>& write) {
  TklMemoryClipboard clipboard(1000);
  auto writerOpened = ClipboardVersionFiletyp::CreateWriterOn(ClipboardMemoryBanktyp::CreateWriterOn(clipboard), 2, "Design");
  auto writer = writerOpened ? writerOpened.Take() : nullptr;
  if (!writer || write(*writer) || writer->Commit()) return {};
  const Bytes bytes = ClipboardBytes(clipboard);
  return Bytes(bytes.begin() + kDesignHeaderBytes, bytes.end());
}

// Reads the record bytes after a header of the given version and ID offset.
inline bool ReadRecord(const Bytes& record, const std::function<bool(VersionFiletyp&)>& read,
                       std::int32_t version = 500, std::int32_t idOffset = 0) {
  StreamBytes stream;
  stream.Header("Design", version).Append(record);
  MemoryStream memory(stream.Get());
  auto reader = memory.Reader("Design", idOffset);
  return !reader || read(*reader);
}
