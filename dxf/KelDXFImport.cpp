/*
 * Reads a DXF drawing pair by pair and lets a set of triggers turn its entities into entries of a
 * data source. Execute opens the reader and runs Parse, which offers a pair to the tally, then to
 * the units, then to the triggers. A trigger that matches reads on from the same reader, so it
 * moves the position the loop continues from. What cannot be taken is recorded with its line and
 * reason instead of failing the import. The wording of those reasons is registered by Start and
 * released by Stop, with built-in defaults outside that span.
 */
#include "dxf/KelDXFImport.h"

#include "dxf/KelDXFCircleImporter.h"
#include "dxf/KelDXFLineImporter.h"
#include "dxf/KelDXFLineReader.h"
#include "dxf/KelDXFPolylineImporter.h"
#include "foundation/KelException.h"
#include "foundation/KelFileException.h"
#include "foundation/KelPlaceholders.h"
#include "foundation/KelText.h"

#include <cmath>


// Texts ----------------------------------------------------------------------------

namespace {

// A null pointer means the text is not registered, and Wording then falls back to the default of
// the same name.
struct DXFTexts {
  TklText* MissingGroup = nullptr;
  TklText* NotANumber = nullptr;
  TklText* OutOfRange = nullptr;
  TklText* EndsInside = nullptr;
  TklText* CutShort = nullptr;
  TklText* ZeroExtrusion = nullptr;
  TklText* RadiusNotPositive = nullptr;
  TklText* NotAGroupCode = nullptr;
  TklText* EndsAfterCode = nullptr;
  TklText* LineTooLong = nullptr;
  TklText* TooManyLines = nullptr;
  TklText* TooManyCrossings = nullptr;
  TklText* CrowdedDrawing = nullptr;
  TklText* NoCentreLines = nullptr;
  TklText* OnlyZeroLength = nullptr;
  TklText* NotRead = nullptr;
  TklText* DroppedAt = nullptr;
  TklText* ZeroLength = nullptr;
  TklText* Unconnected = nullptr;
  TklText* UnitsConverted = nullptr;
  TklText* UnitsAssumed = nullptr;
  TklText* NoEntities = nullptr;
  TklText* LinesNotSelected = nullptr;
  TklText* Damaged = nullptr;
};

// Being local to the function, the table is built at the first call, so it can be used whatever
// order the program's static objects are set up in.
DXFTexts& Texts() {
  static DXFTexts texts;
  return texts;
}

// The registered wording; the default while the module has not started.
std::string Wording(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

// These defaults serve twice: Start registers them, and the functions below fall back on them.
// Changing one here therefore changes both. %s1 and %s2 mark where the values go, so a new wording
// has to keep them.
constexpr const char* kMissingGroup = "Group %s1 is missing";
constexpr const char* kNotANumber = "Group %s1 is not a number";
constexpr const char* kOutOfRange = "Group %s1 is out of range";
constexpr const char* kEndsInside = "The file ends inside the entity";
constexpr const char* kCutShort = "The entity ends at a line that is not a group code";
constexpr const char* kZeroExtrusion = "The extrusion direction is zero";
constexpr const char* kRadiusNotPositive = "The radius is not above zero";
constexpr const char* kNotAGroupCode = "The line is not a group code; the rest of the file is not read";
constexpr const char* kEndsAfterCode = "The file ends after a group code";
constexpr const char* kLineTooLong = "The line is too long; its end is not read";
constexpr const char* kTooManyLines = "too many lines meet at %s1";
constexpr const char* kTooManyCrossings = "too many lines cross the line from %s1 to %s2";
constexpr const char* kCrowdedDrawing =
    "too many lines cross one another: from the line from %s1 to %s2 on, lines that cross are imported unjoined";
constexpr const char* kNoCentreLines = "No center lines were found on the selected layers.";
constexpr const char* kOnlyZeroLength = "Every center line on the selected layers is of length 0: no part was made.";
constexpr const char* kNotRead = "Not read: %s1";
constexpr const char* kDroppedAt = "Line %s1: %s2";
constexpr const char* kZeroLength = "A line of length 0 on layer %s1 at %s2";
constexpr const char* kUnconnected = "An end joined to nothing on layer %s1 at %s2";
constexpr const char* kUnitsConverted = "Drawing units: %s1, converted to %s2";
constexpr const char* kUnitsAssumed = "Drawing units not given: taken as %s1";
constexpr const char* kNoEntities = "The drawing holds no entities.";
constexpr const char* kLinesNotSelected = "Lines lie on layers not selected: %s1";
constexpr const char* kDamaged = "Entities too damaged to read: %s1 (\"Show Errors\" lists them)";

}  // namespace

// A text added to DXFTexts needs a line here too; without it the pointer stays null and only the
// default is ever shown.
void TklDXFTexts::Start() {
  auto& t = Texts();
  t.MissingGroup = CurrentTextClass::CreateText("DXF_MISSING_GROUP_STR", kMissingGroup);
  t.NotANumber = CurrentTextClass::CreateText("DXF_NOT_A_NUMBER_STR", kNotANumber);
  t.OutOfRange = CurrentTextClass::CreateText("DXF_OUT_OF_RANGE_STR", kOutOfRange);
  t.EndsInside = CurrentTextClass::CreateText("DXF_ENDS_INSIDE_STR", kEndsInside);
  t.CutShort = CurrentTextClass::CreateText("DXF_CUT_SHORT_STR", kCutShort);
  t.ZeroExtrusion = CurrentTextClass::CreateText("DXF_ZERO_EXTRUSION_STR", kZeroExtrusion);
  t.RadiusNotPositive = CurrentTextClass::CreateText("DXF_RADIUS_STR", kRadiusNotPositive);
  t.NotAGroupCode = CurrentTextClass::CreateText("DXF_NOT_A_CODE_STR", kNotAGroupCode);
  t.EndsAfterCode = CurrentTextClass::CreateText("DXF_ENDS_AFTER_CODE_STR", kEndsAfterCode);
  t.LineTooLong = CurrentTextClass::CreateText("DXF_LINE_TOO_LONG_STR", kLineTooLong);
  t.TooManyLines = CurrentTextClass::CreateText("DXF_TOO_MANY_LINES_STR", kTooManyLines);
  t.TooManyCrossings = CurrentTextClass::CreateText("DXF_TOO_MANY_CROSSINGS_STR", kTooManyCrossings);
  t.CrowdedDrawing = CurrentTextClass::CreateText("DXF_CROWDED_DRAWING_STR", kCrowdedDrawing);
  t.NoCentreLines = CurrentTextClass::CreateText("DXF_NO_CENTRE_LINES_STR", kNoCentreLines);
  t.OnlyZeroLength = CurrentTextClass::CreateText("DXF_ONLY_ZERO_LENGTH_STR", kOnlyZeroLength);
  t.NotRead = CurrentTextClass::CreateText("DXF_NOT_READ_STR", kNotRead);
  t.DroppedAt = CurrentTextClass::CreateText("DXF_DROPPED_AT_STR", kDroppedAt);
  t.ZeroLength = CurrentTextClass::CreateText("DXF_ZERO_LENGTH_STR", kZeroLength);
  t.Unconnected = CurrentTextClass::CreateText("DXF_UNCONNECTED_STR", kUnconnected);
  t.UnitsConverted = CurrentTextClass::CreateText("DXF_UNITS_CONVERTED_STR", kUnitsConverted);
  t.UnitsAssumed = CurrentTextClass::CreateText("DXF_UNITS_ASSUMED_STR", kUnitsAssumed);
  t.NoEntities = CurrentTextClass::CreateText("DXF_NO_ENTITIES_STR", kNoEntities);
  t.LinesNotSelected = CurrentTextClass::CreateText("DXF_LINES_NOT_SELECTED_STR", kLinesNotSelected);
  t.Damaged = CurrentTextClass::CreateText("DXF_DAMAGED_STR", kDamaged);
}

// Sets the pointers back to null without deleting the texts. A message asked for afterwards uses
// the default instead of a pointer kept from before.
void TklDXFTexts::Stop() { Texts() = {}; }

// With the default wording, code 8 gives "Group 8 is missing".
std::string TklDXFTexts::MissingGroup(std::int32_t code) {
  return FormatPlaceholders(Wording(Texts().MissingGroup, kMissingGroup), std::to_string(code));
}
std::string TklDXFTexts::NotANumber(std::int32_t code) {
  return FormatPlaceholders(Wording(Texts().NotANumber, kNotANumber), std::to_string(code));
}
std::string TklDXFTexts::OutOfRange(std::int32_t code) {
  return FormatPlaceholders(Wording(Texts().OutOfRange, kOutOfRange), std::to_string(code));
}
std::string TklDXFTexts::EndsInside() { return Wording(Texts().EndsInside, kEndsInside); }
std::string TklDXFTexts::CutShort() { return Wording(Texts().CutShort, kCutShort); }
std::string TklDXFTexts::ZeroExtrusion() { return Wording(Texts().ZeroExtrusion, kZeroExtrusion); }
std::string TklDXFTexts::RadiusNotPositive() { return Wording(Texts().RadiusNotPositive, kRadiusNotPositive); }
std::string TklDXFTexts::NotAGroupCode() { return Wording(Texts().NotAGroupCode, kNotAGroupCode); }
std::string TklDXFTexts::EndsAfterCode() { return Wording(Texts().EndsAfterCode, kEndsAfterCode); }
std::string TklDXFTexts::LineTooLong() { return Wording(Texts().LineTooLong, kLineTooLong); }
std::string TklDXFTexts::TooManyLinesMeet(const std::string& place) {
  return FormatPlaceholders(Wording(Texts().TooManyLines, kTooManyLines), place);
}
// The order of the arguments matters: from fills %s1 and to fills %s2.
std::string TklDXFTexts::TooManyLinesCross(const std::string& from, const std::string& to) {
  return FormatTwoPlaceholders(Wording(Texts().TooManyCrossings, kTooManyCrossings), from, to);
}
std::string TklDXFTexts::CrowdedDrawing(const std::string& from, const std::string& to) {
  return FormatTwoPlaceholders(Wording(Texts().CrowdedDrawing, kCrowdedDrawing), from, to);
}
std::string TklDXFTexts::NoCentreLines() { return Wording(Texts().NoCentreLines, kNoCentreLines); }
std::string TklDXFTexts::OnlyZeroLength() { return Wording(Texts().OnlyZeroLength, kOnlyZeroLength); }
std::string TklDXFTexts::NotRead(const std::string& counts) {
  return FormatPlaceholders(Wording(Texts().NotRead, kNotRead), counts);
}
std::string TklDXFTexts::NoEntities() { return Wording(Texts().NoEntities, kNoEntities); }
std::string TklDXFTexts::LinesNotSelected(const std::string& layers) {
  return FormatPlaceholders(Wording(Texts().LinesNotSelected, kLinesNotSelected), layers);
}
std::string TklDXFTexts::Damaged(std::int64_t count) {
  return FormatPlaceholders(Wording(Texts().Damaged, kDamaged), std::to_string(count));
}
std::string TklDXFTexts::DroppedAt(std::int64_t line, const std::string& what) {
  return FormatTwoPlaceholders(Wording(Texts().DroppedAt, kDroppedAt), std::to_string(line), what);
}
std::string TklDXFTexts::ZeroLength(const std::string& layer, const std::string& place) {
  return FormatTwoPlaceholders(Wording(Texts().ZeroLength, kZeroLength), layer, place);
}
std::string TklDXFTexts::Unconnected(const std::string& layer, const std::string& place) {
  return FormatTwoPlaceholders(Wording(Texts().Unconnected, kUnconnected), layer, place);
}
std::string TklDXFTexts::UnitsConverted(const std::string& drawing, const std::string& design) {
  return FormatTwoPlaceholders(Wording(Texts().UnitsConverted, kUnitsConverted), drawing, design);
}
std::string TklDXFTexts::UnitsAssumed(const std::string& design) {
  return FormatPlaceholders(Wording(Texts().UnitsAssumed, kUnitsAssumed), design);
}

// Triggers -------------------------------------------------------------------------

TklENTDataSource* TklDXFTrigger::DataSource() const { return importer_->DataSource(); }

// Both the code and the text must agree exactly, upper and lower case included.
bool TklDXFTrigger::Matches(const TklDXFCode& code) { return code.Code == code_.Code && code.Value == code_.Value; }

// An entity starts with a pair of code 0 and its name, so a trigger for "LINE" waits for (0,
// "LINE").
TklDXFEntityTrigger::TklDXFEntityTrigger(TklDXFImporter* importer, const std::string& entityName)
    : TklDXFTrigger(importer, TklDXFCode{0, entityName}), data_(importer) {}

// Until the pair (2, "ENTITIES") has gone by, nothing matches, so an entity of the same name in an
// earlier section, such as BLOCKS, is not taken. That pair itself only opens the gate and returns
// false.
bool TklDXFEntityTrigger::Matches(const TklDXFCode& code) {
  if (inEntities_) return TklDXFTrigger::Matches(code);
  if (code.Code == 2 && code.Value == "ENTITIES") inEntities_ = true;
  return false;
}

void TklDXFEntityTrigger::AddEntity(std::unique_ptr<TklENTEntity> entity) { DataSource()->AddEntity(std::move(entity)); }

// Uses the line stored by ReadPairs, so ReadPairs has to run first for the record to point at the
// right entity.
void TklDXFEntityTrigger::Drop(const std::string& reason) {
  Importer()->AddDropped({Code().Value, entityLine_, reason});
}

bool TklDXFEntityTrigger::ReadPairs() {
  // Taken before the read moves on, so that a later Drop names the place where the entity began.
  entityLine_ = Importer()->PairLine();
  // Without this, a group missing from this entity could be answered with one left from the entity
  // before.
  data_.Clear();
  if (data_.ReadUntilCode(*Importer()->Reader(), 0)) return true;
  // Both failures lose the entity; the reader's last stop decides whether the user is told of a
  // bad group code or of the file's end.
  Drop(data_.LastStop() == TklDXFStop::NotACode ? TklDXFTexts::CutShort() : TklDXFTexts::EndsInside());
  return false;
}

// Group 8 holds the layer name. An empty name is accepted, since only a missing group counts as a
// failure. On false layerName_ still holds its former value, so the caller must give the entity
// up.
bool TklDXFEntityTrigger::RequireLayer() {
  const TklDXFPair* pair = data_.FindByCode(8);
  if (!pair) {
    Drop(TklDXFTexts::MissingGroup(8));
    return false;
  }
  layerName_ = pair->Value();
  return true;
}

// The result says whether the entity can still be used, and present whether the group was there. A
// missing group gives true and leaves value alone, so a default set by the caller survives. A
// group that cannot be read drops the entity and gives false.
bool TklDXFEntityTrigger::OptionalFloat(std::int32_t code, double& value, bool& present) {
  const TklDXFPair* pair = data_.FindByCode(code);
  present = pair != nullptr;
  if (!pair) return true;
  switch (TklDXFCode::ParseNumber(pair->Value(), value)) {
    case TklDXFNumber::Valid: return true;
    case TklDXFNumber::OutOfRange: Drop(TklDXFTexts::OutOfRange(code)); return false;
    // Leaves the switch for the shared ending below, which drops the entity as not a number.
    case TklDXFNumber::NotANumber: break;
  }
  Drop(TklDXFTexts::NotANumber(code));
  return false;
}

// Scales the point in place. A coordinate that was finite in the drawing can overflow here: 1e308
// times a scale of 10 is infinite. The entity is then dropped under the one code passed in, even
// if it was another coordinate that overflowed, and the scaled values stay in x, y and z.
bool TklDXFEntityTrigger::ScaleToDesign(std::int32_t code, double& x, double& y, double& z) {
  const double scale = Importer()->Scale();
  x *= scale;
  y *= scale;
  z *= scale;
  if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) return true;
  Drop(TklDXFTexts::OutOfRange(code));
  return false;
}

bool TklDXFEntityTrigger::RequireFloat(std::int32_t code, double& value) {
  bool present = false;
  // OptionalFloat has already dropped the entity in this case; dropping it again would list it
  // twice.
  if (!OptionalFloat(code, value, present)) return false;
  if (!present) Drop(TklDXFTexts::MissingGroup(code));
  return present;
}

// Importer -------------------------------------------------------------------------

TklDXFImporter::TklDXFImporter(std::string fileName, TklDXFLineEntityFactory lineFactory,
                               TklDXFProgressReceiver* progress)
    : fileName_(std::move(fileName)), progress_(progress), dataSource_(std::make_unique<TklENTDataSource>()) {
  // The polyline triggers below are given this pointer. It stays valid as triggers_ grows, because
  // the vector moves the owning pointers and not the triggers themselves.
  auto* lines =
      static_cast<TklDXFLineTrigger*>(AddTrigger(std::make_unique<TklDXFLineTrigger>(this, std::move(lineFactory))));
  AddTrigger(std::make_unique<TklDXFCircleTrigger>(this));
  AddTrigger(std::make_unique<TklDXF3DPolylineTrigger>(this, lines));
  AddTrigger(std::make_unique<TklDXFLWPolylineTrigger>(this, lines));
}

TklDXFImporter::~TklDXFImporter() {
  // Finish runs while the data source and the triggers still exist. The data source then goes
  // before the triggers; keep this order when adding to the destructor.
  Finish();
  dataSource_.reset();
  triggers_.clear();
}

bool TklDXFImporter::IsCancelled() const { return progress_ && progress_->IsCancelled(); }

// Ends at the EOF pair, on cancel, or when ReadPair has no further pair. The result is true in
// each case, so it does not tell them apart; the dropped records and IsCancelled do.
bool TklDXFImporter::Parse() {
  ended_ = false;
  TklDXFCode pair;
  while (!ended_ && !IsCancelled() && ReadPair(pair)) {
    otherEntities_.Offer(pair);
    // Done before the triggers are asked, so an entity is scaled by the units known up to this
    // pair.
    if (units_.Offer(pair)) scale_ = units_.DesignUnitsPer();
    for (const auto& trigger : triggers_) {
      // ReadEntity moves the reader on but pair keeps its content, so the triggers after this one
      // are still compared with the pair that started the entity.
      if (trigger->Matches(pair)) trigger->ReadEntity();
      trigger->Reset();
    }
  }
  return true;
}

void TklDXFImporter::ResetEntityLinks() { dataSource_->ResetEntityLinks(); }

void TklDXFImporter::BeginProgress() {
  if (progress_) progress_->BeginRead();
}

void TklDXFImporter::EndProgress() {
  if (progress_) progress_->EndRead();
}

// A pair is two lines, the group code and then its value. A file that ends cleanly between pairs
// gives false with no record; a bad code or a missing value also leaves a dropped record with an
// empty entity name.
bool TklDXFImporter::ReadPair(TklDXFCode& code) {
  if (!reader_ || reader_->AtEnd()) return false;
  const std::string_view codeLine = reader_->ReadLineView(lineScratch_);
  pairLine_ = reader_->LineNumber();
  // Parsed before the value is read, because codeLine may point into lineScratch_, which the next
  // read uses again. A bad code ends the reading: from here on it is unknown which lines are codes
  // and which are values.
  if (!TklDXFCode::ParseGroupCode(codeLine, code.Code)) {
    AddDropped({"", pairLine_, TklDXFTexts::NotAGroupCode()});
    return false;
  }
  if (reader_->AtEnd()) {
    AddDropped({"", pairLine_, TklDXFTexts::EndsAfterCode()});
    return false;
  }
  // Copies the text, so the value does not depend on lineScratch_ after the next read.
  code.Value.assign(reader_->ReadLineView(lineScratch_));
  // The drawing's end: what follows (padding, blank lines) is not read.
  if (code.Code == 0 && code.Value == "EOF") ended_ = true;
  return true;
}

// Fails only when the file cannot be opened or read. Entities left out do not make it fail, so a
// caller must look at the dropped records as well. Exceptions other than these two kinds pass
// through after the clean-up.
TklResult<> TklDXFImporter::Execute() {
  try {
    reader_ = std::make_unique<TklDXFLineReader>(fileName_);
  } catch (const EkxFileOpenFailedException&) {
    return TklLoadError::Of(TklLoadFailure::CannotOpen, fileName_);
  }
  if (progress_) reader_->SetProgressReceiver(progress_);
  // Each way out below calls EndProgress once to balance this. Failing to open returns earlier,
  // before progress has begun.
  BeginProgress();
  try {
    Parse();
  } catch (const EkxFileReadException& error) {
    EndProgress();
    reader_.reset();
    // The banked reader's failed block read has no words of its own.
    const std::string words = *error.what() != '\0' ? error.what() : EkxFileReadFailedException().what();
    return TklLoadError::Of(TklLoadFailure::Described, fileName_, words);
  } catch (...) {
    EndProgress();
    reader_.reset();
    throw;
  }
  EndProgress();
  // Has to be asked before the reader is released. Zero means no line was cut; otherwise only the
  // first such line is reported, however many there were.
  if (reader_->FirstCutLine() > 0) AddDropped({"", reader_->FirstCutLine(), TklDXFTexts::LineTooLong()});
  reader_.reset();
  return {};
}

// The importer keeps ownership; the pointer returned is good as long as the trigger stays in
// triggers_. The order of adding is the order in which Parse asks them.
TklDXFTrigger* TklDXFImporter::AddTrigger(std::unique_ptr<TklDXFTrigger> trigger) {
  triggers_.push_back(std::move(trigger));
  return triggers_.back().get();
}

int TklDXFImporter::TriggerCount() const { return static_cast<int>(triggers_.size()); }

TklDXFTrigger* TklDXFImporter::Trigger(int index) const {
  // Checked before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= TriggerCount()) throw EklListIndexError(index);
  return triggers_[static_cast<std::size_t>(index)].get();
}

void TklDXFImporter::AddDropped(TklDXFDroppedRec dropped) { dropped_.push_back(std::move(dropped)); }

// Call it after the reading: whether the units are given depends on the pairs Parse has offered to
// units_.
std::string TklDXFImporter::UnitsText() const {
  const std::string design = TklDXFDrawingUnits::DesignUnitName();
  if (units_.IsGiven()) return TklDXFTexts::UnitsConverted(units_.Name(), design);
  return TklDXFTexts::UnitsAssumed(design);
}
