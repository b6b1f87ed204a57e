#pragma once
// Line-by-line input from files, with lines pushed back and peeked, and
// reading progress told to an optional receiver.
//
// TklTextFileReader reads text files and skips empty lines and lines holding
// "$". TklBankedBinaryFileReader reads any file byte by byte through a large
// buffer and ends lines at CR or CR LF itself (a LF alone does not end one).

#include "foundation/KelObject.h"
#include "foundation/KelTextFile.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Told the total size once and then the reading position now and then.
class TklProgressReceiver {
 public:
  virtual ~TklProgressReceiver() = default;
  virtual void SetProgressTotal(std::int64_t total) = 0;
  virtual void SetProgressPosition(std::int64_t position) = 0;
};

class TklFileReader : public TklEventObject {
 public:
  explicit TklFileReader(std::string fileName);

  // The receiver (not owned) is told the total and the position at once.
  virtual void SetProgressReceiver(TklProgressReceiver* receiver);
  // Pushed-back lines are read again before the file, first in first out.
  virtual void PushBackLine(const std::string& line);
  virtual int PushedBackCount() const;
  virtual void AdvanceProgress(std::int64_t count);
  virtual std::string ReadLine() = 0;
  // The next line, which stays to be read; empty at the end.
  virtual std::string PeekLine();
  virtual bool AtEnd() = 0;
  virtual std::int64_t Size() = 0;
  virtual std::int64_t Position() = 0;

  const std::string& FileName() const { return fileName_; }

 protected:
  bool HasPushedBack() const { return !pushedBack_.empty(); }
  std::string TakePushedBack();

 private:
  std::string fileName_;
  std::deque<std::string> pushedBack_;
  std::int64_t progressPosition_ = 0;
  std::int64_t progressStep_ = 100;
  std::int64_t lastReportedStep_ = 0;
  // The position at which the next step is passed.
  std::int64_t nextReportAt_ = progressStep_;
  TklProgressReceiver* receiver_ = nullptr;
};

class TklTextFileReader : public TklFileReader {
 public:
  // Raises EkxFileOpenFailedException when the file cannot be opened.
  explicit TklTextFileReader(const std::string& fileName);
  ~TklTextFileReader() override;

  // The first pushed-back line, else the next line of the file that is not
  // empty and holds no "$". Raises EkxFileReadFailedException past the end.
  std::string ReadLine() override;
  // No pushed-back line and no line left that ReadLine would return.
  bool AtEnd() override;
  std::int64_t Size() override;
  // The characters of the lines taken from the file so far.
  std::int64_t Position() override;

 private:
  // Reads the next data line ahead, so that AtEnd can tell whether one is left.
  void ReadAhead();

  TklTextFile file_;
  int error_ = 0;
  std::string next_;
  bool hasNext_ = false;
  std::int64_t size_ = 0;
  std::int64_t position_ = 0;
};

class TklAbstractBinaryFileReader : public TklFileReader {
 public:
  using TklFileReader::TklFileReader;
  // The first pushed-back line, else the next raw line of the file.
  std::string ReadLine() override;

 protected:
  virtual std::uint8_t ReadByte() = 0;
  // The next byte, with CR LF folded into CR.
  std::uint8_t ReadChar();
  // Bytes up to the next CR (not included); LF and NUL are kept.
  std::string ReadRawLine();
  bool HoldsByte() const { return heldFlag_; }

 private:
  std::uint8_t heldByte_ = 0;
  bool heldFlag_ = false;
};

class TklBankedBinaryFileReader : public TklAbstractBinaryFileReader {
 public:
  static constexpr std::size_t kDefaultBankSize = 50000;
  // Raise EkxFileOpenFailedException when the file cannot be opened.
  explicit TklBankedBinaryFileReader(const std::string& fileName);
  TklBankedBinaryFileReader(const std::string& fileName, std::size_t bankSize);
  ~TklBankedBinaryFileReader() override;

  bool AtEnd() override;
  std::int64_t Size() override;
  std::int64_t Position() override;

 protected:
  // Raises EkxFileReadException when a block read fails or nothing is left.
  std::uint8_t ReadByte() override;
  // The bytes up to the next CR LF, CR or LF, consumed with it, appended
  // to the line as far as it holds at most limit bytes; cut is set when
  // some were left out. The same bytes and ends as ReadChar taken until CR
  // or LF, copied from the bank a run at a time. Raises
  // EkxFileReadException when a block read fails. The bytes consumed.
  std::int64_t ReadLineUpToAnyEnd(std::string& line, std::size_t limit, bool& cut);
  // The same line as a view into the bank, where the bank holds all of it
  // and its end (no byte held back, no CR at the bank's last byte): the line
  // and its end are consumed, CONSUMED is their byte count, and the view
  // holds until the next read. Else false, and nothing is consumed.
  bool TryViewLineInBank(std::string_view& line, std::int64_t& consumed);

 private:
  // Reads the next block when the bank is used up; false at the end.
  bool FillBank();

  std::FILE* file_ = nullptr;
  std::vector<std::uint8_t> bank_;
  std::size_t bankLength_ = 0;
  std::size_t bankIndex_ = 0;
  std::int64_t bankStart_ = 0;
  std::int64_t size_ = 0;
};
