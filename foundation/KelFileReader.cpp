#include "foundation/KelFileReader.h"

#include "foundation/KelFileException.h"
#include "foundation/KelOperation.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace {

constexpr std::uint8_t kCR = 13;
constexpr std::uint8_t kLF = 10;

// The first CR or LF in [from, to), else to. Both end bytes are below every
// printable one: eight bytes are passed at once while none of them is below
// 14 (a word's test for a byte below n, exact for n up to 128), then one
// comparison a byte, and a second look only at control bytes.
const std::uint8_t* FindLineEnd(const std::uint8_t* from, const std::uint8_t* to) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  const std::uint8_t* end = from;
  for (;;) {
    while (to - end >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, end, sizeof word);
      if ((word - kOnes * (kCR + 1)) & ~word & kHighs) break;
      end += 8;
    }
    while (end != to && *end > kCR) ++end;
    if (end == to || *end == kCR || *end == kLF) return end;
    ++end;
  }
}

}  // namespace

// Reader ---------------------------------------------------------------------

TklFileReader::TklFileReader(std::string fileName) : fileName_(std::move(fileName)) {}

void TklFileReader::SetProgressReceiver(TklProgressReceiver* receiver) {
  receiver_ = receiver;
  if (!receiver_) return;
  receiver_->SetProgressTotal(Size());
  receiver_->SetProgressPosition(progressPosition_);
}

void TklFileReader::PushBackLine(const std::string& line) { pushedBack_.push_back(line); }

int TklFileReader::PushedBackCount() const { return static_cast<int>(pushedBack_.size()); }

void TklFileReader::AdvanceProgress(std::int64_t count) {
  progressPosition_ += count;
  // Called for every line: one comparison, the division only when a step
  // is passed.
  if (progressPosition_ < nextReportAt_) return;
  if (progressPosition_ / progressStep_ > lastReportedStep_) {
    if (receiver_) receiver_->SetProgressPosition(progressPosition_);
    lastReportedStep_ = progressPosition_ / progressStep_;
  }
  nextReportAt_ = (lastReportedStep_ + 1) * progressStep_;
}

std::string TklFileReader::PeekLine() {
  if (HasPushedBack()) return pushedBack_.front();
  if (AtEnd()) return {};
  std::string line = ReadLine();
  PushBackLine(line);
  return line;
}

std::string TklFileReader::TakePushedBack() {
  std::string line = std::move(pushedBack_.front());
  pushedBack_.pop_front();
  return line;
}

// Text reader ------------------------------------------------------------------

TklTextFileReader::TklTextFileReader(const std::string& fileName) : TklFileReader(fileName) {
  AssignTextFile(file_, NativePath(fileName), error_);
  if (OpenTextFileForReading(file_, error_)) throw EkxFileOpenFailedException();
  std::error_code ignored;
  const auto size = std::filesystem::file_size(NativePath(fileName), ignored);
  size_ = ignored ? 0 : static_cast<std::int64_t>(size);
  ReadAhead();
}

TklTextFileReader::~TklTextFileReader() { CloseTextFile(file_, error_); }

void TklTextFileReader::ReadAhead() { hasNext_ = !ReadTextFileDataLine(file_, next_, error_); }

std::string TklTextFileReader::ReadLine() {
  if (HasPushedBack()) return TakePushedBack();
  if (!hasNext_) throw EkxFileReadFailedException();
  std::string line = std::move(next_);
  ReadAhead();
  position_ += static_cast<std::int64_t>(line.size());
  AdvanceProgress(static_cast<std::int64_t>(line.size()));
  return line;
}

bool TklTextFileReader::AtEnd() { return !HasPushedBack() && !hasNext_; }

std::int64_t TklTextFileReader::Size() { return size_; }

std::int64_t TklTextFileReader::Position() { return position_; }

// Binary reader ----------------------------------------------------------------

std::string TklAbstractBinaryFileReader::ReadLine() {
  if (HasPushedBack()) return TakePushedBack();
  std::string line = ReadRawLine();
  AdvanceProgress(static_cast<std::int64_t>(line.size()));
  return line;
}

std::uint8_t TklAbstractBinaryFileReader::ReadChar() {
  // A CR held back after a lone CR folds a following LF like any other, so
  // CR CR LF is two line ends and not a line holding a LF.
  const std::uint8_t first = heldFlag_ ? heldByte_ : ReadByte();
  heldFlag_ = false;
  if (first == kCR && !AtEnd()) {
    const std::uint8_t next = ReadByte();
    if (next != kLF) {
      heldByte_ = next;
      heldFlag_ = true;
    }
  }
  return first;
}

std::string TklAbstractBinaryFileReader::ReadRawLine() {
  std::string line;
  while (!AtEnd()) {
    const std::uint8_t c = ReadChar();
    if (c == kCR) break;
    line += static_cast<char>(c);
  }
  return line;
}

TklBankedBinaryFileReader::TklBankedBinaryFileReader(const std::string& fileName)
    : TklBankedBinaryFileReader(fileName, kDefaultBankSize) {}

TklBankedBinaryFileReader::TklBankedBinaryFileReader(const std::string& fileName, std::size_t bankSize)
    : TklAbstractBinaryFileReader(fileName) {
  file_ = std::fopen(NativePath(fileName).c_str(), "rb");
  struct stat status {};
  if (!file_ || ::fstat(::fileno(file_), &status) != 0 || S_ISDIR(status.st_mode)) {
    if (file_) std::fclose(file_);
    throw EkxFileOpenFailedException();
  }
  size_ = status.st_size;
  bank_.resize(bankSize > 0 ? bankSize : 1);
}

TklBankedBinaryFileReader::~TklBankedBinaryFileReader() { std::fclose(file_); }

bool TklBankedBinaryFileReader::FillBank() {
  if (bankIndex_ < bankLength_) return true;
  bankStart_ += static_cast<std::int64_t>(bankLength_);
  bankLength_ = std::fread(bank_.data(), 1, bank_.size(), file_);
  bankIndex_ = 0;
  if (std::ferror(file_)) throw EkxFileReadException();
  return bankLength_ > 0;
}

std::uint8_t TklBankedBinaryFileReader::ReadByte() {
  if (!FillBank()) throw EkxFileReadException();
  return bank_[bankIndex_++];
}

std::int64_t TklBankedBinaryFileReader::ReadLineUpToAnyEnd(std::string& line, std::size_t limit, bool& cut) {
  std::int64_t consumed = 0;
  // A byte held back by ReadChar comes first, as ReadChar would give it.
  if (HoldsByte()) {
    const std::int64_t start = Position();
    const std::uint8_t c = ReadChar();
    if (c == kCR || c == kLF) return Position() - start;
    if (line.size() < limit) line += static_cast<char>(c);
    else cut = true;
    consumed = Position() - start;
  }
  while (bankIndex_ < bankLength_ || FillBank()) {
    const std::uint8_t* const from = bank_.data() + bankIndex_;
    const std::uint8_t* const to = bank_.data() + bankLength_;
    const std::uint8_t* const end = FindLineEnd(from, to);
    const std::size_t run = static_cast<std::size_t>(end - from);
    const std::size_t room = line.size() < limit ? limit - line.size() : 0;
    line.append(reinterpret_cast<const char*>(from), std::min(run, room));
    if (run > room) cut = true;
    bankIndex_ += run;
    consumed += static_cast<std::int64_t>(run);
    if (end == to) continue;
    ++bankIndex_;
    ++consumed;
    // CR LF is one end, even across two blocks.
    if (*end == kCR && (bankIndex_ < bankLength_ || FillBank()) && bank_[bankIndex_] == kLF) {
      ++bankIndex_;
      ++consumed;
    }
    break;
  }
  return consumed;
}

bool TklBankedBinaryFileReader::TryViewLineInBank(std::string_view& line, std::int64_t& consumed) {
  if (HoldsByte() || bankIndex_ >= bankLength_) return false;
  const std::uint8_t* const from = bank_.data() + bankIndex_;
  const std::uint8_t* const to = bank_.data() + bankLength_;
  const std::uint8_t* const end = FindLineEnd(from, to);
  // A line running past the bank, or a CR whose LF may open the next one,
  // is left to ReadLineUpToAnyEnd.
  if (end == to || (*end == kCR && end + 1 == to)) return false;
  const std::size_t endLength = *end == kCR && end[1] == kLF ? 2 : 1;
  line = std::string_view(reinterpret_cast<const char*>(from), static_cast<std::size_t>(end - from));
  bankIndex_ += line.size() + endLength;
  consumed = static_cast<std::int64_t>(line.size() + endLength);
  return true;
}

bool TklBankedBinaryFileReader::AtEnd() { return !HoldsByte() && !FillBank(); }

std::int64_t TklBankedBinaryFileReader::Size() { return size_; }

std::int64_t TklBankedBinaryFileReader::Position() {
  return bankStart_ + static_cast<std::int64_t>(bankIndex_) - (HoldsByte() ? 1 : 0);
}
