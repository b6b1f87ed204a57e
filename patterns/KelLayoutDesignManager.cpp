/*
 * Moves, duplicates and exports the parts of a flat layout. A table of operations drives both the
 * keyed texts, created in StartModule, and the operations that DeclareOperations adds to each
 * manager. The file and transcript exports gather their parts through PatternParts and leave the
 * formatting to TklPatternExport. The temporary exports come in by another way, a callback set in
 * the constructor that returns LayoutDXFText. Texts are shared by all managers, so StartModule has
 * to run before a manager declares its operations, or the built-in English is used.
 */
#include "patterns/KelLayoutDesignManager.h"

#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "commands/managers/KelDesignExport.h"
#include "commands/moves/KelPartMovePointSelect.h"
#include "engine/KestPattern.h"
#include "engine/KestPatternExport.h"
#include "foundation/KelText.h"
#include "foundation/KelTranscript.h"
#include "model/KestParts.h"

#include <array>
#include <unordered_set>

namespace {

// Execute takes the manager as an argument, so one constant table can serve every manager;
// DeclareOperations passes its own this.
struct LayoutOperationEntry {
  const char* Name;
  const char* Key;
  const char* Default;
  TklOperationMethod (*Execute)(TklLayoutDesignManager* manager);
};

// The lambda captures nothing, which is what lets it convert to the plain function pointer in the
// table.
#define KEL_LAYOUT_EXECUTE(Name) \
  [](TklLayoutDesignManager* m) { return TklOperationMethod(m, TKL_OPERATION(TklLayoutDesignManager, Name)); }

// A row's position is also its index in LayoutTexts::Descriptions, and both loops walk the table
// by that index.
const auto kLayoutOperations = std::to_array<LayoutOperationEntry>({
    {"MoveParts", "MOVE_SELECTED_PARTS_STR", "Move the selected parts.", KEL_LAYOUT_EXECUTE(ExecuteMoveParts)},
    {"DuplicateParts", "DUPLICATE_SELECTED_PARTS_STR", "Duplicate the selected parts.",
     KEL_LAYOUT_EXECUTE(ExecuteDuplicateParts)},
});

#undef KEL_LAYOUT_EXECUTE

// The array takes its size from the table, so a new row gets its slot here without further change.
// Slots are null before StartModule and after StopModule.
struct LayoutTexts {
  std::array<TklText*, kLayoutOperations.size()> Descriptions{};
};

LayoutTexts& Texts() {
  static LayoutTexts texts;
  return texts;
}

}  // namespace

TklLayoutDesignManager::TklLayoutDesignManager(std::uint32_t options, TklMillisecondClock clock)
    : TklPartDesignManager(options, std::move(clock)) {
  // Wire or faces, the layout exports its patterns.
  Export().SetTemporaryDrawing([this](bool) { return LayoutDXFText(); });
}

std::unique_ptr<TklLayoutDesignManager> TklLayoutDesignManager::CreateFor(Assemblytyp* design, std::uint32_t options,
                                                                          TklMillisecondClock clock) {
  // The design is attached after Create has returned, when the object is complete and its own
  // DeclareOperations override can be reached.
  auto manager = TklOperationsObject::Create<TklLayoutDesignManager>(options, std::move(clock));
  manager->AttachDesign(design);
  return manager;
}

void TklLayoutDesignManager::StartModule() {
  for (std::size_t i = 0; i < kLayoutOperations.size(); ++i)
    Texts().Descriptions[i] = CurrentTextClass::CreateText(kLayoutOperations[i].Key, kLayoutOperations[i].Default);
  // For the robot cut of the hidden CNC menu; no operation uses it yet.
  CurrentTextClass::CreateText("PATTERN_ROBOT_CUT_STR", "Robot cut the selected part pattern");
}

// The text layer frees the texts.
void TklLayoutDesignManager::StopModule() { Texts() = {}; }

void TklLayoutDesignManager::DeclareOperations() {
  TklPartDesignManager::DeclareOperations();
  for (std::size_t i = 0; i < kLayoutOperations.size(); ++i) {
    const LayoutOperationEntry& entry = kLayoutOperations[i];
    const TklText* text = Texts().Descriptions[i];
    // The entry's address serves as the operation's key: the table is static, so the address stays
    // valid and is the same in every manager.
    GetOperations()->AddOperation(new TklOperation(&entry, entry.Name, text ? text->GetText() : entry.Default,
                                                   entry.Execute(this),
                                                   GetConditions()->FindByName("SelectActiveAndAnySelected")));
  }
}

const std::type_info& TklLayoutDesignManager::DesignClass() const { return typeid(LayoutAssemblytyp); }

LayoutAssemblytyp* TklLayoutDesignManager::GetLayoutDesign() const {
  // Null covers two cases, no design and a design of another class.
  return dynamic_cast<LayoutAssemblytyp*>(GetDesign());
}

// The selection becomes a set and the design's own part list is filtered by it. With parts A, B, C
// and picks C then A, the result is A, C; a part picked twice still comes out once.
std::vector<Partyp*> TklLayoutDesignManager::PatternParts(bool selectedOnly) {
  Assemblytyp* design = GetDesign();
  if (!design) return {};
  if (!selectedOnly) return TklPatternExport::PartsOf(*design);
  // In design order, whatever order they were picked in.
  const TklParts& selected = GetSelectedParts();
  std::unordered_set<const Partyp*> chosen;
  for (int i = 0; i < selected.Count(); ++i) chosen.insert(selected.GetPart(i));
  std::vector<Partyp*> parts;
  for (Partyp* part : TklPatternExport::PartsOf(*design))
    if (chosen.count(part)) parts.push_back(part);
  return parts;
}

namespace {

// Without a design there is nothing to write.
TklLoadError NoDesignToWrite(const std::filesystem::path& fileName) {
  return TklLoadError::CannotWriteFile(fileName.string(), {});
}

}  // namespace

TklResult<> TklLayoutDesignManager::ExportDXFPatterns(const std::filesystem::path& fileName) {
  // This test comes before the writer is called, so the named file is not touched. An empty
  // selection is not an error here: the writer gets an empty list.
  if (!GetDesign()) return NoDesignToWrite(fileName);
  return TklPatternExport::SaveDXF(fileName, PatternParts(false));
}

TklResult<> TklLayoutDesignManager::ExportDXFPatternsSelected(const std::filesystem::path& fileName) {
  if (!GetDesign()) return NoDesignToWrite(fileName);
  return TklPatternExport::SaveDXF(fileName, PatternParts(true));
}

TklResult<> TklLayoutDesignManager::ExportXYCoordinates(const std::filesystem::path& fileName) {
  if (!GetDesign()) return NoDesignToWrite(fileName);
  return TklPatternExport::SaveXY(fileName, PatternParts(false));
}

TklResult<> TklLayoutDesignManager::ExportXYCoordinatesSelected(const std::filesystem::path& fileName) {
  if (!GetDesign()) return NoDesignToWrite(fileName);
  return TklPatternExport::SaveXY(fileName, PatternParts(true));
}

void TklLayoutDesignManager::ExportXYCoordinatesToTranscript() {
  // A stream set with SetReportStream takes precedence over the program transcript. With neither
  // stream, or with no design, nothing is written.
  TklStream* out = report_ ? report_ : CurrentTranscript();
  if (out && GetDesign()) TklPatternExport::WriteXY(PatternParts(false), *out);
}

void TklLayoutDesignManager::ExportXYCoordinatesSelectedToTranscript() {
  TklStream* out = report_ ? report_ : CurrentTranscript();
  if (out && GetDesign()) TklPatternExport::WriteXY(PatternParts(true), *out);
}

void TklLayoutDesignManager::StartMovePartsCommand() {
  Assemblytyp* design = GetDesign();
  // Tested again here although the operation has a condition, since the method is public and can
  // be called directly.
  if (!design || !AnySelected()) return;
  RunCommand(std::make_unique<TklLayoutPartMovePointSelectCommand>(design, 0, GetSelectedParts()));
}

void TklLayoutDesignManager::StartDuplicatePartsCommand() {
  Assemblytyp* design = GetDesign();
  if (!design || !AnySelected()) return;
  RunCommand(std::make_unique<TklLayoutPartDuplicatePointSelectCommand>(design, 0, GetSelectedParts()));
}

bool TklLayoutDesignManager::CanSnapPointInLayout() {
  Assemblytyp* design = GetDesign();
  if (!design || design->IsEmpty()) return false;
  bool enabled = false;
  // The query must succeed and also report the request as enabled; a command that does not answer
  // counts as no.
  return QueryOperationEnabled(kSnapPointRequest, enabled) && enabled;
}

// Takes the whole design whatever is selected, and reads the DXF options at the time of the call,
// so changed settings show in the next export. Without a design the text is empty.
std::string TklLayoutDesignManager::LayoutDXFText() const {
  const Assemblytyp* design = GetDesign();
  if (!design) return {};
  return TklPatternExport::DXFText(TklPatternExport::PartsOf(*design), TklPatternDXFOptions::FromSettings());
}
