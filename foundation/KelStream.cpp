/*
 * Turns labelled values into report text and passes it on through Write and WriteLine, which in
 * the base only track whether a line is open. Number precision, indent and point layouts come from
 * one static set of setting pointers, shared by all streams and read anew at each call. Initialize
 * fills that set and Finalize clears it; outside that span the getters answer built-in defaults
 * and the setters do nothing.
 */
#include "foundation/KelStream.h"

#include "foundation/KelConverter.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelText.h"
#include "foundation/KelTextLayer.h"
#include "foundation/KelTranscript.h"

#include <memory>

namespace {

// Each pointer is null until Initialize and again after Finalize, so readers test it first. Only
// the stream in ReportSettings is owned here.
struct StreamSettings {
  TklIntegerGlobalVariable* ReportDecimals = nullptr;
  TklIntegerGlobalVariable* ReportIndent = nullptr;
  TklBooleanGlobalVariable* Customize2D = nullptr;
  TklStringGlobalVariable* Point2DFormat = nullptr;
  TklBooleanGlobalVariable* Customize3D = nullptr;
  TklStringGlobalVariable* Point3DFormat = nullptr;
  TklText* Standard2D = nullptr;
  TklText* Standard3D = nullptr;
  TklText* TrueText = nullptr;
  TklText* FalseText = nullptr;
  std::unique_ptr<TklStream> ReportSettings;
};

StreamSettings& Settings() {
  static StreamSettings settings;
  return settings;
}

// The fallback serves calls made while no text object exists.
std::string Wording(TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

// The text layer gets the address of the pointer, not just the text, so reference must name
// storage that stays put, such as a field of the static settings.
TklText* EarlyText(const char* key, const char* defaultText, TklText** reference) {
  *reference = CurrentTextClass::CreateText(key, defaultText);
  TklTextLayer::AddReplaceable(key, reference);
  return *reference;
}

}  // namespace

// A plain stream sends the text nowhere; it only keeps the line state that
// the concrete streams rely on.
void TklStream::WriteLine(const std::string&) { midLine_ = false; }

void TklStream::Write(const std::string&) { midLine_ = true; }

void TklStream::NewLine() { WriteLine(""); }

// An override of 0 counts and means no indent; only a negative one defers to the shared setting.
int TklStream::IndentWidth() const { return widthOverride_ >= 0 ? widthOverride_ : ReportIndent(); }

// The flag comes before the value here and in WriteLabelledInt64, but last in the other labelled
// writers. Bool and number convert into each other silently, so swapped arguments still compile.
void TklStream::WriteLabelledFloat(const std::string& label, bool newLine, double value) {
  Write(label + FloatText(value));
  if (newLine) NewLine();
}

void TklStream::WriteLabelledInteger(const std::string& label, std::int32_t value, bool newLine) {
  Write(label + IntegerText(value));
  if (newLine) NewLine();
}

void TklStream::WriteLabelledVector(const std::string& label, const TqmVectorRec& vector, bool newLine) {
  Write(label + VectorText(vector));
  if (newLine) NewLine();
}

// Uses the 2D point layout, customized or standard, where WriteLabelledVector leaves the layout to
// the vector converter.
void TklStream::WriteLabelledVector2D(const std::string& label, const TqmVectorRec& vector, bool newLine) {
  Write(label + PointText(vector, false));
  if (newLine) NewLine();
}

void TklStream::WriteLabelledPoint(const std::string& label, const TqmPointRec& point, bool newLine) {
  // Passes false so that the line is ended once, by the test below.
  WriteLabelledVector(label, point.AsVector(), false);
  if (newLine) NewLine();
}

void TklStream::WriteLabelledPoint2D(const std::string& label, const TqmPointRec& point, bool newLine) {
  WriteLabelledVector2D(label, point.AsVector(), false);
  if (newLine) NewLine();
}

void TklStream::WriteLabelledBoolean(const std::string& label, bool value, bool newLine) {
  Write(label + BooleanText(value));
  if (newLine) NewLine();
}

void TklStream::WriteLabelledInt64(const std::string& label, bool newLine, std::int64_t value) {
  Write(label + std::to_string(value));
  if (newLine) NewLine();
}

// A null list writes nothing; each string ends its own line and gets no indent here.
void TklStream::WriteStrings(const std::vector<std::string>* strings) {
  if (!strings) return;
  for (const std::string& line : *strings) WriteLine(line);
}

std::string TklStream::IndentUnit() const {
  const int width = IndentWidth();
  // The test also keeps a negative width from becoming a huge size in the cast.
  return width > 0 ? std::string(static_cast<std::size_t>(width), ' ') : std::string();
}

// One unit per level: level 3 with a width of 4 gives 12 spaces, and level 0 gives an empty text.
std::string TklStream::IndentText() const {
  std::string text;
  const std::string unit = IndentUnit();
  for (int i = 0; i < level_; ++i) text += unit;
  return text;
}

// Report settings ------------------------------------------------------------------

int TklStream::ReportDecimals() { return Settings().ReportDecimals ? Settings().ReportDecimals->Value() : 2; }
// Before Initialize the value is dropped, not kept for later.
void TklStream::SetReportDecimals(int value) {
  if (Settings().ReportDecimals) Settings().ReportDecimals->SetValue(value);
}
int TklStream::ReportIndent() { return Settings().ReportIndent ? Settings().ReportIndent->Value() : 4; }
void TklStream::SetReportIndent(int value) {
  if (Settings().ReportIndent) Settings().ReportIndent->SetValue(value);
}
// Answers false while the setting does not exist, which makes PointText choose the standard
// layout.
bool TklStream::CustomizesPoint2D() { return Settings().Customize2D && Settings().Customize2D->Value(); }
void TklStream::SetCustomizesPoint2D(bool value) {
  if (Settings().Customize2D) Settings().Customize2D->SetValue(value);
}
std::string TklStream::Point2DFormat() {
  return Settings().Point2DFormat ? Settings().Point2DFormat->Value() : "<X>, <Y>";
}
void TklStream::SetPoint2DFormat(const std::string& value) {
  if (Settings().Point2DFormat) Settings().Point2DFormat->SetValue(value);
}
bool TklStream::CustomizesPoint3D() { return Settings().Customize3D && Settings().Customize3D->Value(); }
void TklStream::SetCustomizesPoint3D(bool value) {
  if (Settings().Customize3D) Settings().Customize3D->SetValue(value);
}
std::string TklStream::Point3DFormat() {
  return Settings().Point3DFormat ? Settings().Point3DFormat->Value() : "<X>, <Y>, <Z>";
}
void TklStream::SetPoint3DFormat(const std::string& value) {
  if (Settings().Point3DFormat) Settings().Point3DFormat->SetValue(value);
}

// Text forms -------------------------------------------------------------------------

std::string TklStream::IntegerText(std::int32_t value) { return TklIntegerConverter::IntegerToText(value); }

std::string TklStream::FloatText(double value) {
  return TklFloatConverter::FloatToFixedText(ReportDecimals(), value);
}

std::string TklStream::VectorText(const TqmVectorRec& vector) {
  return TklVectorConverter::VectorToText(vector, ReportDecimals(), false);
}

// The custom layout counts only while its switch is on; otherwise the keyed standard wording
// applies, or the literal when there is none. Both kinds are filled with the same number of
// decimals.
std::string TklStream::PointText(const TqmVectorRec& vector, bool is3D) {
  std::string layout;
  if (is3D)
    layout = CustomizesPoint3D() ? Point3DFormat() : Wording(Settings().Standard3D, "<X>, <Y>, <Z>");
  else
    layout = CustomizesPoint2D() ? Point2DFormat() : Wording(Settings().Standard2D, "<X>, <Y>");
  return TklVectorConverter::FillVectorTemplate(vector, layout, ReportDecimals());
}

std::string TklStream::BooleanText(bool value) {
  return value ? Wording(Settings().TrueText, "True") : Wording(Settings().FalseText, "False");
}

// Null outside the span from Initialize to Finalize; the caller must not delete it or keep it past
// Finalize.
TklStream* TklStream::ReportSettings() { return Settings().ReportSettings.get(); }

// Module -------------------------------------------------------------------------------

void TklStream::Initialize() {
  StreamSettings& settings = Settings();
  // The texts must come first: the two format settings below take their defaults from Standard2D
  // and Standard3D without a null test.
  EarlyText("STANDARD_2D_FORMAT", "<X>, <Y>", &settings.Standard2D);
  EarlyText("STANDARD_3D_FORMAT", "<X>, <Y>, <Z>", &settings.Standard3D);
  EarlyText("TRUE_BOOLEAN", "True", &settings.TrueText);
  EarlyText("FALSE_BOOLEAN", "False", &settings.FalseText);
  // Decimals beyond the digits a double holds only add zeros; the indent is
  // repeated on every report line.
  settings.ReportDecimals = TklIntegerGlobalVariable::CreateBounded(2, "Report Decimals", 0, kMaxReportDecimals);
  settings.ReportIndent = TklIntegerGlobalVariable::CreateBounded(4, "Report Indent", 0, kMaxReportIndent);
  settings.Customize2D = TklBooleanGlobalVariable::Create(false, "Customize 2D Point");
  // The wording is read once, here, as the default of the new setting.
  settings.Point2DFormat = TklStringGlobalVariable::Create(settings.Standard2D->GetText(), "Point2D Format");
  settings.Customize3D = TklBooleanGlobalVariable::Create(false, "Customize 3D Point");
  settings.Point3DFormat = TklStringGlobalVariable::Create(settings.Standard3D->GetText(), "Point3D Format");
  // A plain stream, so text written to it goes nowhere.
  settings.ReportSettings = std::make_unique<TklStream>();
  TqnTranscript::InitializeDefault();
}

void TklStream::Finalize() {
  // Reverses the order of Initialize: the transcript goes while the settings still exist.
  // Resetting them afterwards destroys the shared stream and returns the getters to their
  // defaults.
  TqnTranscript::FinalizeDefault();
  // The settings belong to their manager, which frees them after this.
  Settings() = StreamSettings{};
}
