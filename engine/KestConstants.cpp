/*
 * Keeps pointers to the engine's global settings and answers each read from one of three sources:
 * the values pinned on the calling thread, else the live setting, else the built-in default.
 * CreateSettings fills the shared pointer table, and Stop empties it again, so the readers work
 * before, during and after the life of the settings. Start must run before CollectSettings or
 * LineKindText has anything real to give. Current takes a snapshot through the same readers, and a
 * TklEngineSettingsScope pins such a snapshot for one thread.
 */
#include "engine/KestConstants.h"

#include "engine/KestStatus.h"
#include "foundation/KelFileGlobals.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelText.h"

namespace {

using BoolSetting = TklBooleanGlobalVariable;
using IntSetting = TklIntegerGlobalVariable;

// The pointers do not own their settings. Null means not created yet or already stopped, and the
// readers then fall back to the default.
struct EngineSettings {
  IntSetting* DuctPasses = nullptr;
  IntSetting* DuctPropagation = nullptr;
  IntSetting* DuctPropagationLimit = nullptr;
  BoolSetting* NonRelatives = nullptr;
  IntSetting* InOutSide = nullptr;
  BoolSetting* Conserve = nullptr;
  IntSetting* Termination = nullptr;
  IntSetting* Radials = nullptr;
  BoolSetting* Flexibility = nullptr;
  BoolSetting* FaceModel = nullptr;
  BoolSetting* FEMeshing = nullptr;
  IntSetting* AdapterDivisions = nullptr;
  BoolSetting* TriplePoints = nullptr;
  BoolSetting* Equality = nullptr;
  std::array<BoolSetting*, kLineKindCount> Wire{};
  std::array<BoolSetting*, kLineKindCount> Pattern{};
  std::array<BoolSetting*, kLineKindCount> Text{};
  BoolSetting* CentreLines = nullptr;
  BoolSetting* Direction = nullptr;
  BoolSetting* Criticals = nullptr;
  TklFloatGlobalVariable* RootRadius = nullptr;
  // Kinds 0 to 9 and 11; the opposite seam has no text.
  std::array<TklText*, kLineKindCount> KindTexts{};
};

// A static inside the function is built on first use, so code that runs during static
// initialisation can call it as well. The table has no lock: fill and empty it while no other
// thread reads.
EngineSettings& Settings() {
  static EngineSettings settings;
  return settings;
}

// The result takes the type of the fallback, and the setting's value is cast to it.
template <class Setting, class T>
T ValueOr(Setting* setting, T fallback) {
  return setting ? static_cast<T>(setting->Value()) : fallback;
}

// The remainder keeps the index inside the twelve-entry arrays whatever number was cast to a
// LineKind: 13 would read entry 1.
std::size_t Index(LineKind kind) { return static_cast<std::size_t>(kind) % kLineKindCount; }

// The values pinned on this thread by a TklEngineSettingsScope; none reads
// the live settings.
const TklEngineSettings*& Pinned() {
  // Each thread starts with null, that is, with nothing pinned. The pointer is returned by
  // reference so that the scope can replace and restore it.
  thread_local const TklEngineSettings* pinned = nullptr;
  return pinned;
}

// These come from the member initialisers of TklEngineSettings, so the fallback values are kept in
// one place.
const TklEngineSettings& Defaults() {
  static const TklEngineSettings defaults;
  return defaults;
}

// The pinned value of the field, or the setting's, or the default.
template <class T, class Setting>
T Read(T TklEngineSettings::*field, Setting* setting) {
  // The pinned value wins outright. The caller has fetched the setting's pointer by then, but its
  // value is not read, which keeps a pinned thread off settings the main thread may be changing.
  if (const TklEngineSettings* pinned = Pinned()) return pinned->*field;
  return ValueOr(setting, Defaults().*field);
}

// Same order of sources as Read, for one entry of a per-kind array.
bool ReadKind(std::array<bool, kLineKindCount> TklEngineSettings::*field,
              const std::array<BoolSetting*, kLineKindCount>& settings, LineKind kind) {
  if (const TklEngineSettings* pinned = Pinned()) return (pinned->*field)[Index(kind)];
  return ValueOr(settings[Index(kind)], (Defaults().*field)[Index(kind)]);
}

// The settings that the options pages alone edit: created, loaded and saved
// like every other, with no behaviour of their own.
void CreateUnreadSettings() {
  // The lambdas give every kind of setting the same name-then-value order. The float Create takes
  // the name first, the other three take the value first.
  auto boolean = [](const char* name, bool value) { BoolSetting::Create(value, name); };
  auto integer = [](const char* name, std::int32_t value) { IntSetting::Create(value, name); };
  auto real = [](const char* name, double value) { TklFloatGlobalVariable::Create(name, value); };
  auto text = [](const char* name, const std::string& value) { TklStringGlobalVariable::Create(value, name); };
  integer("Cart_Polar_Print", 1);
  boolean("Frame_Sheet", true);
  for (const char* name : {"Import_DXF_Lines", "Import_DXF_Polylines", "Import_DXF_Circles", "Import_DXF_Match"}) {
    boolean(name, true);
  }
  integer("Time_Out_Seconds", 5);
  real("Output_Text_Height", 5.0);
  integer("DXF_Decimals", 2);
  text("DXF_Layers", "");
  boolean("Show_Axes_Icon", true);
  integer("Show_Room", 2);
  integer("Tiled_Floor", 2);
  boolean("Zoom_In", true);
  boolean("File_Viewing", true);
  integer("System_Start", 0);
  integer("View_Mode", 2);
  boolean("Auto_Centre", false);
  boolean("Quit_Save", true);
  boolean("Order_Patterns", true);
  integer("Mutli_View", 0);
  integer("Freedom", 0);
  for (const char* name : {"Selection", "Progress", "Instruction", "Proceed"}) boolean(name, true);
  integer("Multi_Pattern", 0);
  boolean("Pattern_Rotate", false);
  boolean("Transparent", true);
  for (const char* name : {"Spin_Axis", "Baud_Rate", "Data_Bits", "Stop_Bits", "Parity"}) integer(name, 0);
  // The one pointer kept from this function, because RootRadius() reads it. Its 5.0 must stay
  // equal to the default in TklEngineSettings.
  Settings().RootRadius = TklFloatGlobalVariable::Create("Root_Radius", 5.0);
  real("Zoom_Factor", 1.5);
  integer("Velocity", 0);
  integer("Force", 0);
  real("Despatch_Increment", 0.0);
  text("Printer_Setup", "");
  integer("Print_Decimals", 0);
  integer("Low_Pattern_Rotations", 8);
  real("Low_Rotate_Increment", 2.0);
  integer("System_Mode", 0);
  text("Ex_Dialog_Name", TklFileGlobals::DefaultBaseName() + ".p6z");
  text("Dialog_Name", "*.p6z");
  text("Analyse_Name", "*.k6z");
  text("Dialog_Design_Name", "*.k6p");
  text("Printer_File_Name", "LPT1");
}

}  // namespace

// Call it after CreateSettings: the pointers are appended untested. The list grows by 53 entries,
// 14 single settings, 36 for the line kinds and 3 at the end. Root_Radius and the other settings
// of CreateUnreadSettings are not among them.
void TklDuctConstants::CollectSettings(std::vector<TklGlobalVariable*>& list) {
  auto& s = Settings();
  for (TklGlobalVariable* setting :
       std::initializer_list<TklGlobalVariable*>{s.DuctPasses, s.DuctPropagation, s.DuctPropagationLimit,
                                                 s.NonRelatives, s.InOutSide, s.Conserve, s.Termination, s.Radials,
                                                 s.Flexibility, s.FaceModel, s.FEMeshing, s.AdapterDivisions,
                                                 s.TriplePoints, s.Equality}) {
    list.push_back(setting);
  }
  // Whole groups follow one another, not the three settings of one kind: the wire setting of kind
  // 0 is entry 14 of what is appended, its pattern setting entry 26 and its text setting entry 38.
  for (const auto* group : {&s.Wire, &s.Pattern, &s.Text}) list.insert(list.end(), group->begin(), group->end());
  list.push_back(s.CentreLines);
  list.push_back(s.Direction);
  list.push_back(s.Criticals);
}

// The defaults given here repeat those of TklEngineSettings. Change both together, or a reader
// answers differently before and after start-up.
void TklDuctConstants::CreateSettings() {
  auto& s = Settings();
  s.DuctPasses = IntSetting::Create(2, "Duct_Passes");
  s.DuctPropagation = IntSetting::Create(1, "Duct_Propagation");
  s.DuctPropagationLimit = IntSetting::Create(1, "Duct_Propagation_Limit");
  s.NonRelatives = BoolSetting::Create(false, "NON-RELATIVES");
  s.InOutSide = IntSetting::Create(1, "IN/OUT-SIDE");
  s.Conserve = BoolSetting::Create(true, "CONSERVE");
  s.Termination = IntSetting::Create(0, "TERMINATION");
  // The only setting made here with bounds, 0 to 4096.
  s.Radials = IntSetting::CreateBounded(36, "RADIALS", 0, TklDuctConstants::kMaxRadials);
  s.Flexibility = BoolSetting::Create(true, "Flexibility");
  s.FaceModel = BoolSetting::Create(false, "Face_Model");
  s.FEMeshing = BoolSetting::Create(false, "FE-MESHING");
  s.AdapterDivisions = IntSetting::Create(0, "ADAPTER-DIVISIONS");
  s.TriplePoints = BoolSetting::Create(true, "TRIPLE-POINTS");
  s.Equality = BoolSetting::Create(true, "EQUALITY");
  for (std::size_t k = 0; k < kLineKindCount; ++k) {
    // Bit 0 of the code decides the wire default and bit 1, below, the pattern default. NET_LINE
    // with code 1 starts shown in the wire view and hidden in the pattern; OFFSET_LINE with code 2
    // starts the other way round.
    s.Wire[k] = BoolSetting::Create((kLineKinds[k].Code & 1) != 0, std::string("WIRE_") + kLineKinds[k].Name);
  }
  for (std::size_t k = 0; k < kLineKindCount; ++k) {
    s.Pattern[k] = BoolSetting::Create((kLineKinds[k].Code & 2) != 0, std::string("PATTERN_") + kLineKinds[k].Name);
  }
  for (std::size_t k = 0; k < kLineKindCount; ++k) {
    // Text starts hidden for every kind; the code table has no bit for it.
    s.Text[k] = BoolSetting::Create(false, std::string("TEXT_") + kLineKinds[k].Name);
  }
  s.CentreLines = BoolSetting::Create(true, "Centre_Lines");
  s.Direction = BoolSetting::Create(true, "Direction");
  s.Criticals = BoolSetting::Create(true, "CRITICALS");
  CreateUnreadSettings();
}

void TklDuctConstants::CreateStatusMessages() { KestStatus::RegisterSecondGroup(); }

// This and the readers below pair a field of TklEngineSettings with its setting. A wrong pair of
// the same type would compile, so check both names when adding one.
std::int32_t TklDuctConstants::DuctPasses() { return Read(&TklEngineSettings::DuctPasses, Settings().DuctPasses); }
std::int32_t TklDuctConstants::DuctPropagation() {
  return Read(&TklEngineSettings::DuctPropagation, Settings().DuctPropagation);
}
std::int32_t TklDuctConstants::DuctPropagationLimit() {
  return Read(&TklEngineSettings::DuctPropagationLimit, Settings().DuctPropagationLimit);
}
bool TklDuctConstants::NonRelatives() { return Read(&TklEngineSettings::NonRelatives, Settings().NonRelatives); }
std::int32_t TklDuctConstants::InOutSide() { return Read(&TklEngineSettings::InOutSide, Settings().InOutSide); }
std::int32_t TklDuctConstants::Termination() { return Read(&TklEngineSettings::Termination, Settings().Termination); }
std::int32_t TklDuctConstants::Radials() { return Read(&TklEngineSettings::Radials, Settings().Radials); }
bool TklDuctConstants::FEMeshing() { return Read(&TklEngineSettings::FEMeshing, Settings().FEMeshing); }
std::int32_t TklDuctConstants::AdapterDivisions() {
  return Read(&TklEngineSettings::AdapterDivisions, Settings().AdapterDivisions);
}
bool TklDuctConstants::TriplePoints() { return Read(&TklEngineSettings::TriplePoints, Settings().TriplePoints); }
bool TklDuctConstants::Equality() { return Read(&TklEngineSettings::Equality, Settings().Equality); }
double TklDuctConstants::RootRadius() { return Read(&TklEngineSettings::RootRadius, Settings().RootRadius); }

bool TklDuctConstants::WireVisible(LineKind kind) { return ReadKind(&TklEngineSettings::Wire, Settings().Wire, kind); }

bool TklDuctConstants::PatternVisible(LineKind kind) {
  return ReadKind(&TklEngineSettings::Pattern, Settings().Pattern, kind);
}

bool TklDuctConstants::TextVisible(LineKind kind) { return ReadKind(&TklEngineSettings::Text, Settings().Text, kind); }

// The values come through the readers, so inside a scope this copies the pinned values and not the
// live ones. The result is an independent copy that later changes do not touch.
TklEngineSettings TklDuctConstants::Current() {
  TklEngineSettings values;
  values.DuctPasses = DuctPasses();
  values.DuctPropagation = DuctPropagation();
  values.DuctPropagationLimit = DuctPropagationLimit();
  values.NonRelatives = NonRelatives();
  values.InOutSide = InOutSide();
  values.Termination = Termination();
  values.Radials = Radials();
  values.FEMeshing = FEMeshing();
  values.AdapterDivisions = AdapterDivisions();
  values.TriplePoints = TriplePoints();
  values.Equality = Equality();
  values.RootRadius = RootRadius();
  for (std::size_t k = 0; k < kLineKindCount; ++k) {
    const auto kind = static_cast<LineKind>(k);
    values.Wire[k] = WireVisible(kind);
    values.Pattern[k] = PatternVisible(kind);
    values.Text[k] = TextVisible(kind);
  }
  return values;
}

// The pointer in force is saved before the new one replaces it. Only the address of the values is
// kept, so a temporary must not be passed.
TklEngineSettingsScope::TklEngineSettingsScope(const TklEngineSettings& values) : previous_(Pinned()) {
  Pinned() = &values;
}

// Restoring the saved pointer is right only if scopes end in reverse order of their making and on
// the thread that made them, since the pointer belongs to the thread.
TklEngineSettingsScope::~TklEngineSettingsScope() { Pinned() = previous_; }

const TklText* TklDuctConstants::LineKindText(LineKind kind) { return Settings().KindTexts[Index(kind)]; }

void TklDuctConstants::Start() {
  // The texts are gathered locally and stored by the last statement, so LineKindText answers null
  // until start-up has gone through.
  std::array<TklText*, kLineKindCount> texts{};
  for (std::size_t k = 0; k < kLineKindCount; ++k) {
    // The entry stays null, which is what LineKindText then answers for this kind.
    if (static_cast<LineKind>(k) == LineKind::OppositeSeam) continue;
    const std::string name = kLineKinds[k].Name;
    // PLATE, for example, gives the key PLATE_STAT_STR and the text PLATE.
    texts[k] = CurrentTextClass::CreateText(name + "_STAT_STR", name);
  }
  CreateSettings();
  CreateStatusMessages();
  Settings().KindTexts = texts;
}

// The settings manager and the text layer free what they made.
void TklDuctConstants::Stop() { Settings() = {}; }

// The returned pointers are not kept here, and these three settings are not part of the table that
// Stop clears.
void KestDXFOutput::Start() {
  TklBooleanGlobalVariable::Create(false, "DXF_BLOCKS");
  TklBooleanGlobalVariable::Create(true, "DXF_POLYLINES");
  TklBooleanGlobalVariable::Create(true, "FACE_EDGES");
}
