#include "special/KelDXFLineReader.h"

#include "foundation/KelFileException.h"
#include "foundation/KelOperation.h"

#include <algorithm>
#include <sys/stat.h>

TklDXFLineReader::TklDXFLineReader(const std::string& fileName) : TklFileReader(fileName) {
  file_ = std::fopen(NativePath(fileName).c_str(), "rb");
  struct stat status {};
  if (!file_ || ::fstat(::fileno(file_), &status) != 0 || S_ISDIR(status.st_mode)) {
    if (file_) std::fclose(file_);
    throw EkxFileOpenFailedException();
  }
  size_ = status.st_size;
  bank_.resize(kBankSize);
}

TklDXFLineReader::~TklDXFLineReader() { std::fclose(file_); }

bool TklDXFLineReader::FillBank() {
  if (bankIndex_ < bankLength_) return true;
  bankStart_ += static_cast<std::int64_t>(bankLength_);
  bankLength_ = std::fread(bank_.data(), 1, bank_.size(), file_);
  bankIndex_ = 0;
  if (std::ferror(file_)) throw EkxFileReadException();
  return bankLength_ > 0;
}

std::string TklDXFLineReader::ReadLine() {
  if (HasPushedBack()) return TakePushedBack();
  std::string line;
  const std::int64_t start = Position();
  bool cut = false;
  bool ended = false;
  while (!ended && FillBank()) {
    const char* begin = bank_.data() + bankIndex_;
    const char* end = bank_.data() + bankLength_;
    const char* stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
    const std::size_t room = kLineLimit - line.size();
    const std::size_t count = static_cast<std::size_t>(stop - begin);
    line.append(begin, std::min(count, room));
    cut = cut || count > room;
    bankIndex_ += count;
    if (stop == end) continue;
    ended = true;
    ++bankIndex_;
    // A LF right after a CR belongs to the same line end, also across banks.
    if (*stop == '\r' && FillBank() && bank_[bankIndex_] == '\n') ++bankIndex_;
  }
  ++linesRead_;
  if (cut && firstCutLine_ == 0) firstCutLine_ = linesRead_;
  AdvanceProgress(Position() - start);
  return line;
}

bool TklDXFLineReader::AtEnd() { return !HasPushedBack() && !FillBank(); }

std::int64_t TklDXFLineReader::Size() { return size_; }

std::int64_t TklDXFLineReader::Position() { return bankStart_ + static_cast<std::int64_t>(bankIndex_); }
