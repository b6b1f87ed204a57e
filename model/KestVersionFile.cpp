/*
 * Writes and reads a stream of records, each a head of type, size and tag followed by its payload.
 * The creators wrap a byte store and at once write or read the three header records, because the
 * stored version decides which later fields a reader expects. Reads that the header's inline
 * shortcuts cannot serve end in ReadFieldOf, which moves forward only until the wanted tag turns
 * up. On the way offset_ counts the bytes taken, recordStart_ marks the current record and
 * failure_ keeps the first failure for ReadFailure. Writers and readers both count nesting in
 * depth_.
 */
#include "model/KestVersionFile.h"

#include "model/KelClassTags.h"
#include "model/KestNumber.h"

#include <array>
#include <cmath>

namespace {

// The number of decimals of the float adapters made here.
constexpr int kFloatDecimals = 16;

}  // namespace

VersionFiletyp::VersionFiletyp(std::unique_ptr<MemoryBanktyp> bank) : bank_(std::move(bank)) {}

VersionFiletyp::~VersionFiletyp() = default;

TklResult<std::unique_ptr<VersionFiletyp>> VersionFiletyp::CreateWriter(const std::filesystem::path& fileName,
                                                                        std::int32_t headerValue,
                                                                        const std::string& identifier) {
  return CreateBankWriter(MemoryBanktyp::CreateWriter(fileName, MemoryBanktyp::kWholeFile), headerValue, identifier);
}

TklResult<std::unique_ptr<VersionFiletyp>> VersionFiletyp::CreateReader(const std::filesystem::path& fileName,
                                                                        std::int32_t idOffset,
                                                                        const std::string& identifier) {
  auto bank = MemoryBanktyp::CreateReader(fileName, MemoryBanktyp::kWholeFile);
  if (!bank) return TklLoadError::Of(TklLoadFailure::CannotOpen, fileName.string());
  return CreateBankReader(std::move(bank), idOffset, identifier);
}

TklResult<std::unique_ptr<VersionFiletyp>> VersionFiletyp::CreateBankWriter(
    TklResult<std::unique_ptr<MemoryBanktyp>> bank, std::int32_t headerValue, const std::string& identifier) {
  if (!bank) return bank.Reason();
  // The constructor is protected, so std::make_unique could not call it.
  std::unique_ptr<VersionFiletyp> file(new VersionFiletyp(bank.Take()));
  // The failure is built while the file still holds its bank, since WriteFailure asks the bank for
  // the I/O error; the file and its bank go when this returns.
  if (file->OpenWriter(headerValue, identifier)) return file->WriteFailure();
  return file;
}

TklResult<std::unique_ptr<VersionFiletyp>> VersionFiletyp::CreateBankReader(std::unique_ptr<MemoryBanktyp> bank,
                                                                            std::int32_t idOffset,
                                                                            const std::string& identifier) {
  if (!bank) return TklLoadError::Of(TklLoadFailure::CannotOpen, {});
  std::unique_ptr<VersionFiletyp> file(new VersionFiletyp(std::move(bank)));
  if (file->OpenReader(idOffset, identifier)) return file->ReadFailure();
  return file;
}

bool VersionFiletyp::OpenWriter(std::int32_t headerValue, const std::string& identifier) {
  // Set before WriteHeader, which stores version_ in the second header record.
  version_ = KestRecord::kFormatVersion;
  headerValue_ = headerValue;
  return WriteHeader(identifier);
}

bool VersionFiletyp::OpenReader(std::int32_t idOffset, const std::string& identifier) {
  idOffset_ = idOffset;
  return ReadHeader(identifier);
}

bool VersionFiletyp::Commit() { return bank_->Commit(); }

std::filesystem::path VersionFiletyp::GetFileName() const { return bank_->FileName(); }

bool VersionFiletyp::WriteHeader(const std::string& identifier) {
  // The order must stay the one ReadHeader reads in, because a read never goes back. The first
  // write that fails stops the rest.
  return WriteString(KestRecord::kIdentifierTag, identifier) || WriteInteger(KestRecord::kVersionTag, version_) ||
         WriteInteger(KestRecord::kHeaderValueTag, headerValue_);
}

bool VersionFiletyp::ReadHeader(const std::string& identifier) {
  // Header fields exist in every version: read them whatever version this
  // reader held before.
  version_ = 0;
  std::string stored;
  if (ReadFixedString(KestRecord::kIdentifierTag, stored, identifier.size(), 0) || stored != identifier) {
    // Data that ends inside the first record may still be the start of one
    // of ours; anything else names another kind of file.
    if (failure_ != TklLoadFailure::Truncated) {
      // Written directly, not through Fail, which would keep a DamagedRecord that the string read
      // may have noted already. The user then learns that the kind of file is wrong, not that a
      // record is damaged.
      failure_ = TklLoadFailure::WrongIdentifier;
      failureOffset_ = 0;
      failureDetail_ = identifier;
    }
    return true;
  }
  // Read into a local, so that version_ stays 0 until the number has passed the check below.
  std::int32_t version = 0;
  if (ReadInteger(KestRecord::kVersionTag, version, 0)) return true;
  // A negative version is no version: it would let every field keep its
  // default and a damaged stream read as an empty one.
  if (version < 0 || version > KestRecord::kFormatVersion) {
    failureDetail_ = std::to_string(version);
    return Fail(TklLoadFailure::UnsupportedVersion, recordStart_);
  }
  version_ = version;
  return ReadInteger(KestRecord::kHeaderValueTag, headerValue_, 0);
}

bool VersionFiletyp::WriteRecordHeader(std::int32_t tag, std::size_t size, KestRecordType type) {
  if (size > KestRecord::kMaxPayload) return true;
  std::array<std::uint8_t, KestRecord::kHeadSize> head{};
  // Bit 0 marks a record head, and ReadRecordHeader tests it and masks it off. A type code of 4 is
  // stored as 5 and read back as 4, so type codes must be even. Bytes 2 and 3 stay 0, as in
  // WriteSmallRecord, which must produce the same bytes.
  head[0] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(type) | 1);
  head[1] = static_cast<std::uint8_t>(size);
  KestRecord::PutInt32(head.data() + 4, tag);
  return bank_->PutBytes(head.data(), head.size());
}

bool VersionFiletyp::WriteField(std::int32_t tag, NumberTyp& adapter, KestRecordType type) {
  adapter.BeforeWrite();
  // A refused head stops the write here, so no payload ever follows without its head.
  return WriteRecordHeader(tag, adapter.DataSize(), type) || bank_->PutBytes(adapter.DataPointer(), adapter.DataSize());
}

bool VersionFiletyp::WriteClassRecord(std::int32_t tag, const std::type_info& cls, KestRecordType type) {
  const std::optional<std::int32_t> classTag = TklClassTags::TagOfClass(cls);
  if (!classTag) return true;
  std::array<std::uint8_t, 8> payload{};
  // The payload is the class tag in bytes 0 to 3 and the depth in bytes 4 to 7. ReadClassRecord
  // uses only the tag.
  KestRecord::PutInt32(payload.data(), *classTag);
  KestRecord::PutInt32(payload.data() + 4, depth_);
  return WriteSmallRecord(tag, type, payload.data(), payload.size());
}

bool VersionFiletyp::WriteClassBegin(std::int32_t tag, const std::type_info& cls) {
  // Checked before depth_ is raised, so a refused class leaves the nesting count as it was.
  if (!TklClassTags::TagOfClass(cls)) return true;
  ++depth_;
  return WriteClassRecord(tag, cls, KestRecordType::ClassBegin);
}

bool VersionFiletyp::WriteClassEnd(std::int32_t tag, const std::type_info& cls) {
  if (!TklClassTags::TagOfClass(cls)) return true;
  // Written before depth_ is lowered, so both records of a pair carry the same depth: starting
  // from 0, begin stores 1, end stores 1, and the count returns to 0.
  const bool failed = WriteClassRecord(tag, cls, KestRecordType::ClassEnd);
  --depth_;
  return failed;
}

bool VersionFiletyp::WriteString(std::int32_t tag, const std::string& value) {
  // Cutting would change the caller's data without a word: refuse instead.
  if (value.size() > KestRecord::kMaxStringLength) return true;
  // The same adapter class fills the string in ReadString, so it needs one it may change; the
  // caller's is const.
  std::string copy = value;
  NumberStringTyp adapter(copy);
  return WriteField(tag, adapter, KestRecordType::String);
}

TklLoadError VersionFiletyp::ReadFailure() const {
  TklLoadError error = TklLoadError::Of(failure_, SourceName(), failureDetail_);
  error.Offset = failureOffset_;
  if (failure_ == TklLoadFailure::None) {
    error.Failure = TklLoadFailure::DamagedRecord;
    error.Offset = recordStart_;
  }
  return error;
}

TklLoadError VersionFiletyp::WriteFailure() const {
  return TklLoadError::CannotWriteFile(SourceName(), bank_->LastIOError());
}

bool VersionFiletyp::RefuseRecordAt(std::uint64_t offset) { return Fail(TklLoadFailure::DamagedRecord, offset); }

bool VersionFiletyp::RefuseLastRecord(std::int32_t tag) {
  // Must come before Fail, which sets failure_. The detail is replaced only when no failure was
  // noted, so that it keeps describing the failure that is reported.
  if (failure_ == TklLoadFailure::None) failureDetail_ = std::to_string(tag);
  return Fail(TklLoadFailure::DamagedRecord, recordStart_);
}

std::string VersionFiletyp::SourceName() const {
  const std::filesystem::path& name = bank_->FileName();
  return name.empty() ? std::string("clipboard") : name.string();
}

// Later failures are mostly results of the first, so only the first is kept. The constant true
// lets callers return this call as their own failed result.
bool VersionFiletyp::Fail(TklLoadFailure failure, std::uint64_t offset) {
  if (failure_ == TklLoadFailure::None) {
    failure_ = failure;
    failureOffset_ = offset;
  }
  return true;
}

bool VersionFiletyp::ReadCounted(std::uint8_t* destination, std::size_t count) {
  std::size_t read = 0;
  const bool failed = bank_->TakeBytes(destination, count, read);
  // Bytes that arrived before a failure count too, so the noted offset is where the data ended: a
  // read at offset 100 that gets 3 bytes reports 103.
  offset_ += read;
  return failed && Fail(TklLoadFailure::Truncated, offset_);
}

bool VersionFiletyp::SkipPayload(std::size_t size) {
  // The size comes from the stream and the buffer below is fixed, so this check must precede the
  // read.
  if (size > KestRecord::kMaxSkippablePayload) return Fail(TklLoadFailure::DamagedRecord, recordStart_);
  std::array<std::uint8_t, KestRecord::kMaxSkippablePayload> dropped;
  return ReadCounted(dropped.data(), size);
}

bool VersionFiletyp::ReadRecordHeader(std::int32_t& tag, std::size_t& size, KestRecordType& type) {
  std::array<std::uint8_t, KestRecord::kHeadSize> head{};
  // Noted before any byte is taken, so that later refusals point at the start of the record and
  // not into it.
  recordStart_ = offset_;
  if (ReadCounted(head.data(), head.size())) return true;
  if ((head[0] & 1) == 0) return Fail(TklLoadFailure::DamagedRecord, recordStart_);
  type = static_cast<KestRecordType>(head[0] & 0xFE);
  size = head[1];
  tag = KestRecord::GetInt32(head.data() + 4);
  return false;
}

// Skips records until one carries the tag, then checks it and hands its payload to the adapter.
// With tags 5, 6 and 7 ahead, asking for 7 drops the first two for good, so reading 5 afterwards
// runs to the end of the data and fails as Truncated. Only the tag is matched, not the depth.
template <class Adapter>
bool VersionFiletyp::ReadFieldOf(std::int32_t tag, Adapter& adapter, KestRecordType type,
                                 std::uint16_t minimumVersion) {
  // A field introduced in version 3 is not looked for in a version 2 stream: searching would skip
  // records that later reads need.
  if (minimumVersion > version_) return false;
  for (;;) {
    std::int32_t recordTag = 0;
    std::size_t size = 0;
    KestRecordType recordType{};
    if (ReadRecordHeader(recordTag, size, recordType)) return true;
    if (recordTag != tag) {
      if (SkipPayload(size)) return true;
      continue;
    }
    // Size and type are checked before the payload is read, since the adapter writes into the
    // caller's variable. A fixed size must match exactly; a variable one may be smaller than the
    // capacity.
    if ((adapter.IsFixedSize() && size != adapter.DataSize()) || recordType != type ||
        (adapter.IsVariableSize() && size > adapter.DataCapacity())) {
      return Fail(TklLoadFailure::DamagedRecord, recordStart_);
    }
    std::size_t read = 0;
    const bool failed = bank_->ReadFieldDataOf(adapter, size, read);
    offset_ += read;
    return failed && Fail(TklLoadFailure::Truncated, offset_);
  }
}

bool VersionFiletyp::ReadField(std::int32_t tag, NumberTyp& adapter, KestRecordType type,
                               std::uint16_t minimumVersion) {
  return ReadFieldOf(tag, adapter, type, minimumVersion);
}

bool VersionFiletyp::ReadBlockRecord(std::int32_t tag, KestRecordType type) {
  std::uint8_t depth = 0;  // stored, not compared
  return ReadGeneralByte(tag, depth, type, 0);
}

const std::type_info* VersionFiletyp::ReadClassRecord(std::int32_t tag, KestRecordType type) {
  std::array<std::uint8_t, 8> payload{};
  NumberStructureTyp adapter(payload.data(), payload.size());
  if (ReadFieldOf(tag, adapter, type, 0)) return nullptr;
  const TklClassTagItem* item = TklClassTags::ClassOfTag(KestRecord::GetInt32(payload.data()));
  // A class tag that is not registered cannot be turned into a class, so the record counts as
  // damaged.
  if (!item) Fail(TklLoadFailure::DamagedRecord, recordStart_);
  return item ? &item->Class() : nullptr;
}

bool VersionFiletyp::ReadClassBegin(std::int32_t tag, const std::type_info*& cls) {
  // Raised before the read, as WriteClassBegin does; ReadClassEnd lowers it again.
  ++depth_;
  const std::type_info* read = ReadClassRecord(tag, KestRecordType::ClassBegin);
  if (!read) return true;
  cls = read;
  return false;
}

bool VersionFiletyp::ReadClassEnd(std::int32_t tag, const std::type_info*& cls) {
  const std::type_info* read = ReadClassRecord(tag, KestRecordType::ClassEnd);
  if (!read) return true;
  cls = read;
  --depth_;
  return false;
}

// Consumes only the class begin record. The caller still has to read the object's fields and then
// the class end record.
bool VersionFiletyp::ReadObject(std::int32_t tag, std::unique_ptr<TklEventObject>& object) {
  const std::type_info* cls = nullptr;
  if (ReadClassBegin(tag, cls)) return true;
  const TklClassTagItem* item = TklClassTags::Global().FindByClass(*cls);
  std::unique_ptr<TklEventObject> made = item ? item->CreateInstance() : nullptr;
  // Reached when the class has no entry in the global registry or its entry makes no instance. The
  // caller's object is replaced only after this point.
  if (!made) return Fail(TklLoadFailure::DamagedRecord, recordStart_);
  object = std::move(made);
  return false;
}

// Serves byte fields and the begin and end records of blocks alike, which differ only in the type
// demanded.
bool VersionFiletyp::ReadGeneralByte(std::int32_t tag, std::uint8_t& value, KestRecordType type,
                                     std::uint16_t minimumVersion) {
  NumberByteTyp adapter(value);
  return ReadFieldOf(tag, adapter, type, minimumVersion);
}

// Shared by the four kinds of 32-bit record. The type must still match, so a Longint record is
// refused where an Integer is asked for.
bool VersionFiletyp::ReadGeneralInt32(std::int32_t tag, std::int32_t& value, KestRecordType type,
                                      std::uint16_t minimumVersion) {
  NumberIntTyp adapter(value);
  return ReadFieldOf(tag, adapter, type, minimumVersion);
}

bool VersionFiletyp::ReadGeneralFloat(std::int32_t tag, double& value, std::uint16_t minimumVersion) {
  NumberFloatTyp adapter(value, kFloatDecimals);
  return ReadFieldOf(tag, adapter, KestRecordType::Float, minimumVersion);
}

bool VersionFiletyp::ReadFiniteFloat(std::int32_t tag, double& value, std::uint16_t minimumVersion) {
  // Starts from the caller's value, so a field newer than the stream keeps its default, which then
  // passes the same finite check. The caller's variable is set only once the number is accepted.
  double read = value;
  if (ReadFloat(tag, read, minimumVersion)) return true;
  if (!std::isfinite(read)) return RefuseLastRecord(tag);
  value = read;
  return false;
}

bool VersionFiletyp::ReadString(std::int32_t tag, std::string& value, std::uint16_t minimumVersion) {
  NumberStringTyp adapter(value);
  return ReadFieldOf(tag, adapter, KestRecordType::String, minimumVersion);
}

bool VersionFiletyp::ReadFixedString(std::int32_t tag, std::string& value, std::size_t maxLength,
                                     std::uint16_t minimumVersion) {
  NumberFixedStringTyp adapter(value, maxLength);
  return ReadFieldOf(tag, adapter, KestRecordType::String, minimumVersion);
}

// Reached when ReadBoolean does not find the expected record next in memory, or when the stream is
// older than the field and the value must be kept.
bool VersionFiletyp::ReadGeneralBoolean(std::int32_t tag, bool& value, std::uint16_t minimumVersion) {
  NumberBooleanTyp adapter(value);
  return ReadFieldOf(tag, adapter, KestRecordType::Boolean, minimumVersion);
}
