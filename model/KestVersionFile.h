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
#include "foundation/KelObject.h"
#include "model/KestBank.h"
#include "model/KestRecord.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>

class NumberTyp;

class VersionFiletyp : public TklEventObject {
 public:
  // A new file (in place of any earlier one once Commit succeeds) with the
  // header written; null when the file cannot be created or the header
  // cannot be written. The stream goes to a temporary file beside the
  // target through a chunk of 1 MiB, written each time it is full; Commit
  // puts the file in place.
  [[nodiscard]]
  static std::unique_ptr<VersionFiletyp> CreateWriter(const std::filesystem::path& fileName,
                                                      std::int32_t headerValue, const std::string& identifier);
  // The file read into memory whole, with its header read and checked; null
  // when the file cannot be read or its header is refused, and then the
  // reason is put in reason when one is given.
  [[nodiscard]]
  static std::unique_ptr<VersionFiletyp> CreateReader(const std::filesystem::path& fileName, std::int32_t idOffset,
                                                      const std::string& identifier, TklLoadError* reason = nullptr);
  // The same over a byte store the caller opened; the version file takes it
  // over. Null when the store is null or the header fails.
  [[nodiscard]]
  static std::unique_ptr<VersionFiletyp> CreateBankWriter(std::unique_ptr<MemoryBanktyp> bank,
                                                          std::int32_t headerValue, const std::string& identifier);
  [[nodiscard]]
  static std::unique_ptr<VersionFiletyp> CreateBankReader(std::unique_ptr<MemoryBanktyp> bank,
                                                          std::int32_t idOffset, const std::string& identifier,
                                                          TklLoadError* reason = nullptr);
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
  // The caller refuses what it read from the offset on: a damaged record
  // there, unless a failure was noted before. Always true, the failed result.
  [[nodiscard]] bool RefuseRecordAt(std::uint64_t offset);
  // The same for the last record read, naming it by its tag.
  [[nodiscard]] bool RefuseLastRecord(std::int32_t tag);
  // Where the last record read begins, and how many bytes were read.
  std::uint64_t LastRecordOffset() const { return recordStart_; }
  std::uint64_t ReadOffset() const { return offset_; }

  // Writing. A payload never differs from its record's size byte: a string
  // longer than 254 characters is refused and nothing is written.
  [[nodiscard]] bool WriteRecordHeader(std::int32_t tag, std::size_t size, KestRecordType type);
  [[nodiscard]] bool WriteField(std::int32_t tag, NumberTyp& adapter, KestRecordType type);
  [[nodiscard]] bool WriteBeginBlock(std::int32_t tag);
  [[nodiscard]] bool WriteEndBlock(std::int32_t tag);
  // Class records name the class by its registered tag; an unregistered class
  // is refused and nothing is written.
  [[nodiscard]] bool WriteClassBegin(std::int32_t tag, const std::type_info& cls);
  [[nodiscard]] bool WriteClassEnd(std::int32_t tag, const std::type_info& cls);
  [[nodiscard]] bool WriteByte(std::int32_t tag, std::uint8_t value);
  [[nodiscard]] bool WriteInteger(std::int32_t tag, std::int32_t value);
  // A part ID: an integer record that ReadID offsets.
  [[nodiscard]] bool WriteID(std::int32_t tag, std::int32_t value);
  [[nodiscard]] bool WriteLongint(std::int32_t tag, std::int32_t value);
  [[nodiscard]] bool WriteFloat(std::int32_t tag, double value);
  [[nodiscard]] bool WriteString(std::int32_t tag, const std::string& value);
  [[nodiscard]] bool WriteBoolean(std::int32_t tag, bool value);
  [[nodiscard]] bool WriteIntegerAsType20(std::int32_t tag, std::int32_t value);
  [[nodiscard]] bool WriteIntegerAsType22(std::int32_t tag, std::int32_t value);

  // Reading.
  // Reads and drops a payload; 254 bytes is the largest that can be skipped.
  [[nodiscard]] bool SkipPayload(std::size_t size);
  [[nodiscard]] bool ReadRecordHeader(std::int32_t& tag, std::size_t& size, KestRecordType& type);
  // Finds the next record of the tag and reads it through the adapter. A field
  // newer than the stream keeps the variable's value and consumes nothing.
  [[nodiscard]] bool ReadField(std::int32_t tag, NumberTyp& adapter, KestRecordType type, std::uint16_t minimumVersion);
  [[nodiscard]] bool ReadBeginBlock(std::int32_t tag);
  // Passes over whatever the block holds that was not read.
  [[nodiscard]] bool ReadEndBlock(std::int32_t tag);
  // The class a class record names; an unregistered class tag fails.
  [[nodiscard]] bool ReadClassBegin(std::int32_t tag, const std::type_info*& cls);
  [[nodiscard]] bool ReadClassEnd(std::int32_t tag, const std::type_info*& cls);
  // A class begin record and a new instance of its class.
  [[nodiscard]] bool ReadObject(std::int32_t tag, std::unique_ptr<TklEventObject>& object);
  [[nodiscard]] bool ReadByte(std::int32_t tag, std::uint8_t& value, std::uint16_t minimumVersion);
  [[nodiscard]] bool ReadInteger(std::int32_t tag, std::int32_t& value, std::uint16_t minimumVersion);
  // An integer with the reader's ID offset added, also to a kept default.
  [[nodiscard]] bool ReadID(std::int32_t tag, std::int32_t& value, std::uint16_t minimumVersion);
  [[nodiscard]] bool ReadLongint(std::int32_t tag, std::int32_t& value, std::uint16_t minimumVersion);
  [[nodiscard]] bool ReadFloat(std::int32_t tag, double& value, std::uint16_t minimumVersion);
  // A float that must be a finite number, as every geometry value is: an
  // infinity or a NaN is refused as a damaged record naming the tag.
  [[nodiscard]] bool ReadFiniteFloat(std::int32_t tag, double& value, std::uint16_t minimumVersion);
  [[nodiscard]] bool ReadString(std::int32_t tag, std::string& value, std::uint16_t minimumVersion);
  [[nodiscard]]
  bool ReadFixedString(std::int32_t tag, std::string& value, std::size_t maxLength, std::uint16_t minimumVersion);
  [[nodiscard]] bool ReadBoolean(std::int32_t tag, bool& value, std::uint16_t minimumVersion);
  [[nodiscard]] bool ReadIntegerAsType20(std::int32_t tag, std::int32_t& value, std::uint16_t minimumVersion);
  [[nodiscard]] bool ReadIntegerAsType22(std::int32_t tag, std::int32_t& value, std::uint16_t minimumVersion);

 protected:
  explicit VersionFiletyp(std::unique_ptr<MemoryBanktyp> bank);
  // Sets up a writer on the store and writes the header.
  bool OpenWriter(std::int32_t headerValue, const std::string& identifier);
  // Sets up a reader on the store and reads the header.
  bool OpenReader(std::int32_t idOffset, const std::string& identifier);
  MemoryBanktyp& Bank() { return *bank_; }

 private:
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
