#pragma once
// Builds record streams byte by byte, for streams the writer would never
// produce (older versions, foreign kinds, damaged records), and reads streams
// back from memory, and a file's bytes.

#include "model/KestClipboardBank.h"
#include "model/KestRecord.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A whole file's bytes.
inline Bytes FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

class StreamBytes {
 public:
  // One record: head (type OR 1, size, two unused bytes, tag) and payload.
  StreamBytes& Record(KestRecordType type, std::int32_t tag, const Bytes& payload, std::uint8_t unused = 0) {
    bytes_.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(type) | 1));
    bytes_.push_back(static_cast<std::uint8_t>(payload.size()));
    bytes_.push_back(unused);
    bytes_.push_back(unused);
    Bytes tagBytes(4);
    KestRecord::PutInt32(tagBytes.data(), tag);
    Append(tagBytes);
    return Append(payload);
  }
  StreamBytes& Int(KestRecordType type, std::int32_t tag, std::int32_t value) {
    Bytes payload(4);
    KestRecord::PutInt32(payload.data(), value);
    return Record(type, tag, payload);
  }
  StreamBytes& String(std::int32_t tag, const std::string& text) {
    Bytes payload{static_cast<std::uint8_t>(text.size())};
    payload.insert(payload.end(), text.begin(), text.end());
    return Record(KestRecordType::String, tag, payload);
  }
  StreamBytes& Header(const std::string& identifier, std::int32_t version, std::int32_t headerValue = 2) {
    return String(-1, identifier).Int(KestRecordType::Integer, -2, version).Int(KestRecordType::Integer, -3, headerValue);
  }
  StreamBytes& Append(const Bytes& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
  }
  const Bytes& Get() const { return bytes_; }

 private:
  Bytes bytes_;
};

inline Bytes ClipboardBytes(const TklMemoryClipboard& clipboard) {
  Bytes bytes;
  for (std::size_t i = 1; i <= clipboard.Size(); ++i) bytes.push_back(clipboard.ByteAt(i));
  return bytes;
}

// A reader over the bytes, kept in a clipboard of its own.
class MemoryStream {
 public:
  explicit MemoryStream(const Bytes& bytes) : clipboard_(1000) { clipboard_.Replace(bytes.data(), bytes.size()); }
  std::unique_ptr<ClipboardVersionFiletyp> Reader(const std::string& identifier, std::int32_t idOffset = 0) {
    auto opened = ClipboardVersionFiletyp::CreateReaderOn(ClipboardMemoryBanktyp::CreateReaderOn(clipboard_),
                                                          idOffset, identifier);
    return opened ? opened.Take() : nullptr;
  }
  TklMemoryClipboard& Clipboard() { return clipboard_; }

 private:
  TklMemoryClipboard clipboard_;
};
