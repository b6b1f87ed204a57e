#pragma once
// The tagged record format: the byte layout shared by the record writer and
// reader, the field adapters and the byte stores.
//
// A stream is a sequence of records without padding. Each record is an 8-byte
// head followed by its payload:
//   byte 0      type code OR 1 (codes are even; a head with bit 0 clear is refused)
//   byte 1      payload size, 0 to 255
//   bytes 2, 3  unused: written as 0, ignored on reading
//   bytes 4..7  tag, signed 32-bit little-endian
// Every multi-byte number is little-endian.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Type codes. The integer kinds 8, 12, 20 and 22 have the same payload, yet a
// field is read only under the code it was written with.
enum class KestRecordType : std::uint8_t {
  BeginBlock = 2,  // 1 byte: nesting depth after the block opens
  EndBlock = 4,    // 1 byte: nesting depth of the block being closed
  Byte = 6,
  Integer = 8,  // also part IDs
  Longint = 12,
  Float = 14,           // IEEE 754 double
  String = 16,          // length byte n, then n 8-bit characters
  Boolean = 18,         // 0 false, 1 true
  IntegerAsType20 = 20, // class-tag integer before link-node and link records
  IntegerAsType22 = 22,
  ClassBegin = 24,  // class tag (int32), nesting depth after the class opens (int32)
  ClassEnd = 26,    // class tag (int32), nesting depth of the class being closed (int32)
};

struct KestRecord {
  static constexpr std::size_t kHeadSize = 8;
  // The size byte holds at most 255; the largest payload a reader can skip is 254.
  static constexpr std::size_t kMaxPayload = 255;
  static constexpr std::size_t kMaxSkippablePayload = 254;
  // A string record's payload is its length byte and its characters, so that
  // the size byte always equals the payload.
  static constexpr std::size_t kMaxStringLength = 254;

  // Stream header tags: identifier, format version, header value.
  static constexpr std::int32_t kIdentifierTag = -1;
  static constexpr std::int32_t kVersionTag = -2;
  static constexpr std::int32_t kHeaderValueTag = -3;

  // The current format version: the one this program writes, and the newest
  // it reads.
  static constexpr std::int32_t kFormatVersion = 500;

  static void PutInt32(std::uint8_t* bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }

  // On a little-endian machine the stored bytes are the number's own: one
  // load, where the reader would otherwise assemble every number byte by byte.
  static std::int32_t GetInt32(const std::uint8_t* bytes) {
    std::uint32_t bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&bits, bytes, sizeof bits);
    } else {
      for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
  }

  static void PutUInt64(std::uint8_t* bytes, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }

  static std::uint64_t GetUInt64(const std::uint8_t* bytes) {
    std::uint64_t bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&bits, bytes, sizeof bits);
    } else {
      for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    return bits;
  }
};
