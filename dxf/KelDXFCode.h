#pragma once
// The group-code / value pairs of a text DXF drawing, and the pair list of
// the entity being read with the small grammar that fills it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TklDXFImporter;
class TklDXFLineReader;

// How a value line converted as a number.
enum class TklDXFNumber : std::uint8_t { Valid = 0, NotANumber = 1, OutOfRange = 2 };

// One group code and its value line exactly as read.
struct TklDXFCode {
  std::int32_t Code = 0;
  std::string Value;

  // False for an empty value; else S := the value.
  bool AsString(std::string& s) const;
  // The value as an integer, blanks and tabs round it ignored.
  bool AsInteger(std::int32_t& i) const;
  // The value as a finite number with "." for the decimal point and an
  // optional exponent, blanks and tabs round it ignored.
  bool AsFloat(double& x) const;

  // A code line: an integer with blanks and tabs on either side, as writers
  // that right-align their codes produce.
  static bool ParseGroupCode(std::string_view line, std::int32_t& code);
  static TklDXFNumber ParseNumber(std::string_view text, double& x);
};

// One pair of an entity's pair list.
class TklDXFPair {
 public:
  explicit TklDXFPair(TklDXFCode code) : code_(std::move(code)) {}
  // The value line moved in once: the reader makes one pair per two lines.
  TklDXFPair(std::int32_t code, std::string value) : code_{code, std::move(value)} {}
  // Refills a kept record in place: its value's storage is reused.
  void Assign(std::int32_t code, std::string_view value) {
    code_.Code = code;
    code_.Value.assign(value);
  }

  bool AsString(std::string& s) const { return code_.AsString(s); }
  bool AsInteger(std::int32_t& i) const { return code_.AsInteger(i); }
  bool AsFloat(double& x) const { return code_.AsFloat(x); }
  std::int32_t Code() const { return code_.Code; }
  const std::string& Value() const { return code_.Value; }

 private:
  TklDXFCode code_;
};

// Why ReadUntilCode stopped.
enum class TklDXFStop : std::uint8_t { StopCode = 0, EndOfFile = 1, NotACode = 2 };

// The pair list of one entity being read.
class TklDXFData {
 public:
  explicit TklDXFData(TklDXFImporter* importer) : importer_(importer) {}
  virtual ~TklDXFData() = default;

  virtual void Clear();
  virtual void Add(TklDXFPair pair);
  virtual int Count() const;
  virtual const TklDXFPair& Item(int index) const;
  // The first pair with the code (a later repeat is ignored); none when absent.
  virtual const TklDXFPair* FindByCode(std::int32_t code) const;
  virtual bool FindCode(std::int32_t code, const TklDXFPair*& pair) const;
  virtual bool SeekLineThenRead(TklDXFLineReader& reader, const std::string& value, std::int32_t stopCode);
  virtual bool SeekPairThenRead(TklDXFLineReader& reader, std::int32_t code, const std::string& value,
                                std::int32_t stopCode);
  // Reads lines until one, trimmed, equals the value; false at the end of the
  // file or when the import is cancelled.
  virtual bool SeekLine(TklDXFLineReader& reader, const std::string& value);
  // Skips pairs until one with the code whose trimmed value equals the value;
  // false at a line that is not a code, at the end or on cancellation.
  virtual bool SeekPair(TklDXFLineReader& reader, std::int32_t code, const std::string& value);
  // Adds pairs until the next code line holds the stop code, which is left
  // unread (true); false at a line that is not a code (left unread) or at the
  // end of the file. LastStop tells which.
  virtual bool ReadUntilCode(TklDXFLineReader& reader, std::int32_t stopCode);

  TklDXFStop LastStop() const { return lastStop_; }
  TklDXFImporter* Importer() const { return importer_; }

 private:
  bool IsCancelled() const;

  // Adds a pair, refilling a record kept from an earlier entity where one is.
  void AddValue(std::int32_t code, std::string_view value);

  TklDXFImporter* importer_;
  // The records of the largest entity read so far; the first count_ are this
  // entity's. Clear keeps them, so an entity's pairs take no allocation.
  std::vector<TklDXFPair> pairs_;
  std::size_t count_ = 0;
  // Lines that do not lie whole in the reader's bank are read into these.
  std::string codeScratch_;
  std::string valueScratch_;
  TklDXFStop lastStop_ = TklDXFStop::StopCode;
};
