#pragma once
// The report stream: line-oriented text output with an indentation level
// and labelled values (numbers, vectors, points, yes/no) in the program's
// standard text forms. Its decimals, indentation width and point layouts come
// from the report settings. Concrete streams decide where the text goes; a
// plain TklStream sends it nowhere.

#include "foundation/KelBaseStream.h"
#include "foundation/KelVector.h"

#include <cstdint>
#include <string>
#include <vector>

class TklBooleanGlobalVariable;
class TklIntegerGlobalVariable;
class TklStringGlobalVariable;

class TklStream : public TklBaseStream {
 public:
  // A line starts with the indentation in force when it starts; text that
  // continues a line is not indented again.
  void WriteLine(const std::string& text) override;
  void Write(const std::string& text) override;
  // WriteLine with the empty text.
  void NewLine() override;

  // The width override when it is 0 or more, else "Report Indent".
  virtual int IndentWidth() const;
  void SetIndentWidthOverride(int width) { widthOverride_ = width; }
  void SetStoredText(const std::string& text) { storedText_ = text; }
  const std::string& StoredText() const { return storedText_; }
  virtual void WriteStoredText() { Write(storedText_); }

  void WriteLabelledFloat(const std::string& label, bool newLine, double value);
  void WriteLabelledInteger(const std::string& label, std::int32_t value, bool newLine);
  void WriteLabelledVector(const std::string& label, const TqmVectorRec& vector, bool newLine);
  void WriteLabelledVector2D(const std::string& label, const TqmVectorRec& vector, bool newLine);
  void WriteLabelledPoint(const std::string& label, const TqmPointRec& point, bool newLine);
  void WriteLabelledPoint2D(const std::string& label, const TqmPointRec& point, bool newLine);
  // The translated wording of true or false, not the settings file's text.
  void WriteLabelledBoolean(const std::string& label, bool value, bool newLine);
  void WriteLabelledInt64(const std::string& label, bool newLine, std::int64_t value);
  // WriteLine for every string; nothing for no list.
  void WriteStrings(const std::vector<std::string>* strings);

  // Clears the mid-line flag.
  virtual void ResetLineState() { midLine_ = false; }
  bool IsMidLine() const { return midLine_; }
  // IndentWidth blanks (none for a width of 0 or less).
  std::string IndentUnit() const;
  void WriteIndentUnit() { Write(IndentUnit()); }
  int Indent() { return ++level_; }
  // May go below 0; the indentation is then empty.
  int Outdent() { return --level_; }
  int Level() const { return level_; }
  // IndentUnit repeated level times.
  std::string IndentText() const;
  virtual void Flush() {}
  virtual void SetCaption(const std::string& caption) { (void)caption; }

  // The ranges a settings file may give "Report Decimals" and "Report
  // Indent"; values outside fall back to the defaults.
  static constexpr int kMaxReportDecimals = 18;
  static constexpr int kMaxReportIndent = 64;
  static int ReportDecimals();
  static void SetReportDecimals(int value);
  static int ReportIndent();
  static void SetReportIndent(int value);
  static bool CustomizesPoint2D();
  static void SetCustomizesPoint2D(bool value);
  static std::string Point2DFormat();
  static void SetPoint2DFormat(const std::string& value);
  static bool CustomizesPoint3D();
  static void SetCustomizesPoint3D(bool value);
  static std::string Point3DFormat();
  static void SetPoint3DFormat(const std::string& value);

  // The standard text forms, with "Report Decimals" decimals.
  static std::string IntegerText(std::int32_t value);
  static std::string FloatText(double value);
  static std::string VectorText(const TqmVectorRec& vector);
  // Through the custom layout when its "Customize" setting is on, else the
  // standard layout of the language.
  static std::string PointText(const TqmVectorRec& vector, bool is3D);
  static std::string BooleanText(bool value);

  // The report settings stream, through which the report options are read
  // and set; none before start-up.
  static TklStream* ReportSettings();

  // Module start-up: the report settings and texts, the report settings
  // stream and the default transcript.
  static void Initialize();
  static void Finalize();

 protected:
  // The indentation a text gets when it starts a line; empty mid-line.
  std::string LineStart() const { return midLine_ ? std::string() : IndentText(); }
  void SetMidLine(bool value) { midLine_ = value; }

 private:
  std::string storedText_;
  std::int32_t level_ = 0;
  std::int32_t widthOverride_ = -1;
  bool midLine_ = false;
};
