#pragma once
// Reads a units file into a unit system. Two kinds of line, each a row of
// Key:Value fields separated by blanks:
//   Unit:Length Decimals:5                      a new measurement
//   Name:in Factor:39.37 Pre:0 Post:0 Decimals:3 a unit of the last measurement
// Empty lines and lines holding "$" are skipped. Older files spell the degree
// sign as the single byte 0xF8; it is read as the UTF-8 "°".

#include "foundation/KelLoadError.h"

#include <string>
#include <vector>

class TklUnitSystem;
class TklText;

class TklUnitsReader {
 public:
  // The file name is taken relative to the program's folder; a backslash in
  // it separates folders as "/" does.
  TklUnitsReader(TklUnitSystem& system, const std::string& fileName);

  // Creates the unit in the unit system's last measurement; nothing when the
  // system has no measurement.
  void AddUnit(const std::string& name, int decimals, double factor, double preOffset, double postOffset);
  void AddMeasurement(const std::string& name, int decimals);
  // Reads one line into what Run applies; false when the line is in error.
  bool ParseLine(const std::string& line);
  // Reads the whole file, then applies it to the unit system. A file that
  // cannot be opened, or a line in error, is reported through the
  // fatal-error hook and ends the reading with false, the unit system as it
  // was; Failure then says which, with the line and its byte offset.
  [[nodiscard]] bool Run();
  const TklLoadError& Failure() const { return failure_; }

  const std::string& FullPath() const { return fullPath_; }

  // The keyed text of an unopenable file, registered by the units module.
  static void RegisterTexts();
  static std::string CannotOpenText();

 private:
  // A measurement or a unit of the last measurement, as read.
  struct Entry {
    bool Measurement = false;
    std::string Name;
    int Decimals = 0;
    double Factor = 0.0;
    double PreOffset = 0.0;
    double PostOffset = 0.0;
  };

  TklUnitSystem& system_;
  std::vector<Entry> read_;
  std::string fileName_;
  std::string fullPath_;
  int lineNumber_ = 0;
  TklLoadError failure_;
};
