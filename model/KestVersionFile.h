#pragma once
// The writer and reader of the tagged record stream: design files, the
// clipboard and undo snapshots are all this stream. A version file is made for
// one whole write or read over a byte store that it owns.
//
// Every stream begins with three header records: the identifier string (tag
// -1), the writer's format version (tag -2) and a header value chosen by the
// writer's caller (tag -3). Records are found by tag: a read skips every record
// of another tag, so readers pass over what they do not know, and each read
// names the format version from which its field exists, so older streams still
// read. Fields must be read in the order they were written.
//
// Every operation that can fail returns true on failure and raises nothing. A
// failed read leaves the caller's variable unchanged; the stream then stays
// where the failure left it, and the caller abandons the whole read or write.

#include "foundation/KelLoadError.h"
#include "foundation/KelResult.h"
#include "foundation/KelObject.h"
#include "model/KestBank.h"
#include "model/KestRecord.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>

class NumberTyp;

class VersionFiletyp : public TklEventObject {
 public:
  // A new file (in place of any earlier one once Commit succeeds) with the
  // header written; fails, with why, when the file cannot be created or the
  // header cannot be written. The stream goes to a temporary file beside the
  // target through a chunk of 1 MiB, written each time it is full; Commit
  // puts the file in place.
  static TklResult<std::unique_ptr<VersionFiletyp>> CreateWriter(const std::filesystem::path& fileName,
                                                                 std::int32_t headerValue,
                                                                 const std::string& identifier);
  // The file read into memory whole, with its header read and checked; fails,
  // with why, when the file cannot be read or its header is refused.
  static TklResult<std::unique_ptr<VersionFiletyp>> CreateReader(const std::filesystem::path& fileName,
                                                                 std::int32_t idOffset,
                                                                 const std::string& identifier);
  // The same over a byte store the caller opened, which the version file
  // takes over; fails with the store's reason when it could not be opened,
  // or with why the header could not be written.
  static TklResult<std::unique_ptr<VersionFiletyp>> CreateBankWriter(TklResult<std::unique_ptr<MemoryBanktyp>> bank,
                                                                     std::int32_t headerValue,
                                                                     const std::string& identifier);
  static TklResult<std::unique_ptr<VersionFiletyp>> CreateBankReader(std::unique_ptr<MemoryBanktyp> bank,
                                                                     std::int32_t idOffset,
                                                                     const std::string& identifier);
  ~VersionFiletyp() override;

  // Ends a successful write: a disk file takes the place of the target.
  // Without it a disk writer leaves the target as it was.
  [[nodiscard]] bool Commit();

  [[nodiscard]] bool WriteHeader(const std::string& identifier);
  // Reads the header: the identifier must match exactly, and the version must
  // lie between 0 and the current format version.
  [[nodiscard]] bool ReadHeader(const std::string& identifier);
  std::int32_t GetHeaderValue() const { return headerValue_; }
  // The disk file's name; empty on a memory store.
  std::filesystem::path GetFileName() const;
  // The stream's format version: the current one for a writer, the stored one
  // for a reader.
  std::int32_t GetVersion() const { return version_; }
  std::int32_t GetIDOffset() const { return idOffset_; }
  // Whether an ID that ReadID gave was stored as 1 or more and did not pass
  // the largest ID with the offset added (ReadID wraps it then).
  bool IsValidReadID(std::int32_t id) const { return std::int64_t{id} - idOffset_ >= 1; }
  std::int32_t GetDepth() const { return depth_; }

  // Why the reading failed: the first failure met, with the offset of its
  // record (or of the end, when the data ran out); a damaged record at the
  // last record read when no read failed and the caller gave up.
  TklLoadError ReadFailure() const;
  // Why a write or its Commit failed: the file could not be written, with
  // the system's reason when the store met one.
  TklLoadError WriteFailure() const;
  // The caller refuses what it read from the offset on: a damaged record
  // there, unless a failure was noted before. Always true, the failed result.
  [[nodiscard]] bool RefuseRecordAt(std::uint64_t offset);
  // The same for the last record read, naming it by its tag.
  [[nodiscard]] bool RefuseLastRecord(std::int32_t tag);
  // Where the last record read begins, and how many bytes were read.
  std::uint64_t LastRecordOffset() const { return recordStart_; }
  std::uint64_t ReadOffset() const { return offset_; }
  // How many bytes a disk file held after the read offset when it opened;
  // 0 when not known. Only a hint for room: the file may change.
  std::uint64_t BytesLeftHint() const {
    const std::uint64_t size = bank_->SizeAtOpen();
    return size > offset_ ? size - offset_ : 0;
  }

  // Writing. A payload never differs from its record's size byte: a string
  // longer than 254 characters is refused and nothing is written.
  [[nodiscard]] bool WriteRecordHeader(std::int32_t tag, std::size_t size, KestRecordType type);
  [[nodiscard]] bool WriteField(std::int32_t tag, NumberTyp& adapter, KestRecordType type);
  [[nodiscard]] bool WriteBeginBlock(std::int32_t tag) {
    ++depth_;
    return WriteByteRecord(tag, KestRecordType::BeginBlock, static_cast<std::uint8_t>(depth_));
  }
  [[nodiscard]] bool WriteEndBlock(std::int32_t tag) {
    const bool failed = WriteByteRecord(tag, KestRecordType::EndBlock, static_cast<std::uint8_t>(depth_));
    --depth_;
    return failed;
  }
  // Class records name the class by its registered tag; an unregistered class
  // is refused and nothing is written.
  [[nodiscard]] bool WriteClassBegin(std::int32_t tag, const std::type_info& cls);
  [[nodiscard]] bool WriteClassEnd(std::int32_t tag, const std::type_info& cls);
  [[nodiscard]] bool WriteByte(std::int32_t tag, std::uint8_t value) {
    return WriteByteRecord(tag, KestRecordType::Byte, value);
  }
  [[nodiscard]] bool WriteInteger(std::int32_t tag, std::int32_t value) {
    return WriteInt32Record(tag, KestRecordType::Integer, value);
  }
  // A part ID: an integer record that ReadID offsets.
  [[nodiscard]] bool WriteID(std::int32_t tag, std::int32_t value) { return WriteInteger(tag, value); }
  [[nodiscard]] bool WriteLongint(std::int32_t tag, std::int32_t value) {
    return WriteInt32Record(tag, KestRecordType::Longint, value);
  }
  [[nodiscard]] bool WriteFloat(std::int32_t tag, double value) {
    std::uint8_t payload[8];
    KestRecord::PutUInt64(payload, std::bit_cast<std::uint64_t>(value));
    return WriteSmallRecord(tag, KestRecordType::Float, payload, sizeof payload);
  }
  [[nodiscard]] bool WriteString(std::int32_t tag, const std::string& value);
  [[nodiscard]] bool WriteBoolean(std::int32_t tag, bool value) {
    return WriteByteRecord(tag, KestRecordType::Boolean, value ? 1 : 0);
  }
  [[nodiscard]] bool WriteIntegerAsType20(std::int32_t tag, std::int32_t value) {
    return WriteInt32Record(tag, KestRecordType::IntegerAsType20, value);
  }
  [[nodiscard]] bool WriteIntegerAsType22(std::int32_t tag, std::int32_t value) {
    return WriteInt32Record(tag, KestRecordType::IntegerAsType22, value);
  }

  // Reading.
  // Reads and drops a payload; 254 bytes is the largest that can be skipped.
  [[nodiscard]] bool SkipPayload(std::size_t size);
  [[nodiscard]] bool ReadRecordHeader(std::int32_t& tag, std::size_t& size, KestRecordType& type);
  // Finds the next record of the tag and reads it through the adapter. A field
  // newer than the stream keeps the variable's value and consumes nothing.
  [[nodiscard]] bool ReadField(std::int32_t tag, NumberTyp& adapter, KestRecordType type, std::uint16_t minimumVersion);
  // The reads of fixed-size fields and block records take the expected
  // record straight from memory here, in the caller; anything else goes to
  // the general reader.
  [[nodiscard]] bool ReadBeginBlock(std::int32_t tag) {
    ++depth_;
    return !TakeExpectedRecord(tag, KestRecordType::BeginBlock, 1) && ReadBlockRecord(tag, KestRecordType::BeginBlock);
  }
  // Passes over whatever the block holds that was not read.
  [[nodiscard]] bool ReadEndBlock(std::int32_t tag) {
    const bool failed =
        !TakeExpectedRecord(tag, KestRecordType::EndBlock, 1) && ReadBlockRecord(tag, KestRecordType::EndBlock);
    --depth_;
    return failed;
  }
  // The class a class record names; an unregistered class tag fails.
  [[nodiscard]] bool ReadClassBegin(std::int32_t tag, const std::type_info*& cls);
  [[nodiscard]] bool ReadClassEnd(std::int32_t tag, const std::type_info*& cls);
  // A class begin record and a new instance of its class.
  [[nodiscard]] bool ReadObject(std::int32_t tag, std::unique_ptr<TklEventObject>& object);
  [[nodiscard]] bool ReadByte(std::int32_t tag, std::uint8_t& value, std::uint16_t minimumVersion) {
    if (const std::uint8_t* payload = TakeExpectedField(tag, KestRecordType::Byte, 1, minimumVersion)) {
      value = *payload;
      return false;
    }
    return ReadGeneralByte(tag, value, KestRecordType::Byte, minimumVersion);
  }
  [[nodiscard]] bool ReadInteger(std::int32_t tag, std::int32_t& value, std::uint16_t minimumVersion) {
    return ReadInt32Field(tag, value, KestRecordType::Integer, minimumVersion);
  }
  // An integer with the reader's ID offset added, also to a kept default.
  [[nodiscard]] bool ReadID(std::int32_t tag, std::int32_t& value, std::uint16_t minimumVersion) {
    if (ReadInteger(tag, value, minimumVersion)) return true;
    // Wraps instead of overflowing on a hostile ID.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(idOffset_));
    return false;
  }
  [[nodiscard]] bool ReadLongint(std::int32_t tag, std::int32_t& value, std::uint16_t minimumVersion) {
    return ReadInt32Field(tag, value, KestRecordType::Longint, minimumVersion);
  }
  [[nodiscard]] bool ReadFloat(std::int32_t tag, double& value, std::uint16_t minimumVersion) {
    if (const std::uint8_t* payload = TakeExpectedField(tag, KestRecordType::Float, 8, minimumVersion)) {
      value = std::bit_cast<double>(KestRecord::GetUInt64(payload));
      return false;
    }
    return ReadGeneralFloat(tag, value, minimumVersion);
  }
  // A float that must be a finite number, as every geometry value is: an
  // infinity or a NaN is refused as a damaged record naming the tag.
  [[nodiscard]] bool ReadFiniteFloat(std::int32_t tag, double& value, std::uint16_t minimumVersion);
  [[nodiscard]] bool ReadString(std::int32_t tag, std::string& value, std::uint16_t minimumVersion);
  [[nodiscard]]
  bool ReadFixedString(std::int32_t tag, std::string& value, std::size_t maxLength, std::uint16_t minimumVersion);
  [[nodiscard]] bool ReadBoolean(std::int32_t tag, bool& value, std::uint16_t minimumVersion) {
    if (const std::uint8_t* payload = TakeExpectedField(tag, KestRecordType::Boolean, 1, minimumVersion)) {
      value = *payload != 0;
      return false;
    }
    return ReadGeneralBoolean(tag, value, minimumVersion);
  }
  [[nodiscard]] bool ReadIntegerAsType20(std::int32_t tag, std::int32_t& value, std::uint16_t minimumVersion) {
    return ReadInt32Field(tag, value, KestRecordType::IntegerAsType20, minimumVersion);
  }
  [[nodiscard]] bool ReadIntegerAsType22(std::int32_t tag, std::int32_t& value, std::uint16_t minimumVersion) {
    return ReadInt32Field(tag, value, KestRecordType::IntegerAsType22, minimumVersion);
  }

 protected:
  explicit VersionFiletyp(std::unique_ptr<MemoryBanktyp> bank);
  // Sets up a writer on the store and writes the header.
  bool OpenWriter(std::int32_t headerValue, const std::string& identifier);
  // Sets up a reader on the store and reads the header.
  bool OpenReader(std::int32_t idOffset, const std::string& identifier);
  MemoryBanktyp& Bank() { return *bank_; }

 private:
  // A record of a small payload, laid whole into the store's chunk when it
  // has room: a design file is nearly all such records, and writing each
  // through an adapter and two appends cost more than the bytes. Elsewhere
  // written as WriteField writes it; the bytes are the same either way.
  bool WriteSmallRecord(std::int32_t tag, KestRecordType type, const std::uint8_t* payload, std::size_t size) {
    if (std::uint8_t* room = bank_->ChunkRoom(KestRecord::kHeadSize + size)) {
      room[0] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(type) | 1);
      room[1] = static_cast<std::uint8_t>(size);
      room[2] = room[3] = 0;
      KestRecord::PutInt32(room + 4, tag);
      std::memcpy(room + KestRecord::kHeadSize, payload, size);
      bank_->ChunkFilled(KestRecord::kHeadSize + size);
      return false;
    }
    return WriteRecordHeader(tag, size, type) || bank_->PutBytes(payload, size);
  }
  bool WriteByteRecord(std::int32_t tag, KestRecordType type, std::uint8_t value) {
    return WriteSmallRecord(tag, type, &value, 1);
  }
  bool WriteInt32Record(std::int32_t tag, KestRecordType type, std::int32_t value) {
    std::uint8_t payload[4];
    KestRecord::PutInt32(payload, value);
    return WriteSmallRecord(tag, type, payload, sizeof payload);
  }
  // The payload of the next record when it has the tag, the type and the
  // size and lies whole in memory, taken as the general reader would take
  // it; null, with nothing taken, otherwise. Nearly every record of a
  // design file is found so: the general reader is left to skip, refuse
  // and read across the end of what a store holds.
  const std::uint8_t* TakeExpectedRecord(std::int32_t tag, KestRecordType type, std::size_t size) {
    const std::uint8_t* head = bank_->PeekBytes(KestRecord::kHeadSize + size);
    if (!head || head[0] != (static_cast<std::uint8_t>(type) | 1) || head[1] != size ||
        KestRecord::GetInt32(head + 4) != tag) {
      return nullptr;
    }
    bank_->SkipBytes(KestRecord::kHeadSize + size);
    recordStart_ = offset_;
    offset_ += KestRecord::kHeadSize + size;
    return head + KestRecord::kHeadSize;
  }
  // The same for a field, which a stream older than the field does not hold:
  // null then, and the general reader keeps the variable's value.
  const std::uint8_t* TakeExpectedField(std::int32_t tag, KestRecordType type, std::size_t size,
                                        std::uint16_t minimumVersion) {
    return minimumVersion <= version_ ? TakeExpectedRecord(tag, type, size) : nullptr;
  }
  bool ReadInt32Field(std::int32_t tag, std::int32_t& value, KestRecordType type, std::uint16_t minimumVersion) {
    if (const std::uint8_t* payload = TakeExpectedField(tag, type, 4, minimumVersion)) {
      value = KestRecord::GetInt32(payload);
      return false;
    }
    return ReadGeneralInt32(tag, value, type, minimumVersion);
  }
  // The general reader's side of the reads above.
  bool ReadBlockRecord(std::int32_t tag, KestRecordType type);
  bool ReadGeneralByte(std::int32_t tag, std::uint8_t& value, KestRecordType type, std::uint16_t minimumVersion);
  bool ReadGeneralInt32(std::int32_t tag, std::int32_t& value, KestRecordType type, std::uint16_t minimumVersion);
  bool ReadGeneralFloat(std::int32_t tag, double& value, std::uint16_t minimumVersion);
  bool ReadGeneralBoolean(std::int32_t tag, bool& value, std::uint16_t minimumVersion);
  // ReadField for an adapter of a known class: a final class is called
  // without a lookup.
  template <class Adapter>
  bool ReadFieldOf(std::int32_t tag, Adapter& adapter, KestRecordType type, std::uint16_t minimumVersion);
  [[nodiscard]] bool WriteClassRecord(std::int32_t tag, const std::type_info& cls, KestRecordType type);
  // Reads a class record; the registered class of its class tag, or null.
  const std::type_info* ReadClassRecord(std::int32_t tag, KestRecordType type);
  // The subject of ReadFailure: the file name, or "clipboard" for a memory
  // store.
  std::string SourceName() const;
  // Notes the first failure of a read; true.
  bool Fail(TklLoadFailure failure, std::uint64_t offset);
  // Reads from the store, counting what arrived.
  [[nodiscard]] bool ReadCounted(std::uint8_t* destination, std::size_t count);

  std::unique_ptr<MemoryBanktyp> bank_;
  std::int32_t version_ = KestRecord::kFormatVersion;
  std::int32_t idOffset_ = 0;
  std::int32_t depth_ = 0;
  std::int32_t headerValue_ = 0;
  std::uint64_t offset_ = 0;
  std::uint64_t recordStart_ = 0;
  TklLoadFailure failure_ = TklLoadFailure::None;
  std::uint64_t failureOffset_ = 0;
  std::string failureDetail_;
};
