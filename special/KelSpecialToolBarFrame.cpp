/*
 * Builds the special design frame and opens its design windows. StartModule prepares the shared
 * texts and the preselect setting, then registers the class; the constructor builds bars and
 * menus, and Constructed wires their items by name. Designs arrive through CreateDesignWindow,
 * which gives each window its own manager. Menu operations run from a table through Execute
 * methods to the Do methods, which act on the current design or its manager. The texts, the
 * setting and the Special menu filler sit in one static state shared by all instances.
 */
#include "special/KelSpecialToolBarFrame.h"
#include "special/KelSpecialWindowModules.h"

#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "drawing/KelColor.h"
#include "duct/KelDuctToolBarFrame.h"
#include "engine/KestDuct.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelText.h"
#include "model/KestSpecial.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformMenu.h"
#include "shell/KelMDICADChild.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "special/KelSpecialDesignManager.h"
#include "ui/KelDimensionEditor.h"
#include "views/KelDesignCADPanel.h"

#include <array>
#include <vector>

namespace {

constexpr const char* kSpecialExtension = ".spl";
// The view background of the windows that edit parameters.
constexpr TklColor kEditorBackground = MakeColor(0, 0, 170);

// These two serve as keys by their addresses; their values are not used. The same address appears
// in the operation's table row and in DefineConditions, which ties the operation to its condition.
const char kCanDeleteParameters = 0, kCanConvertToDesign = 0;

// The operations after the design frame's; those named with their method
// alone are the shared ones.
using SpecialOperationEntry = TklFrameOperationEntry<TSpecialToolBarFrame>;

#define KEL_SPECIAL_FRAME_EXECUTE(Name) \
  [](TSpecialToolBarFrame* f) { return TklOperationMethod(f, TKL_OPERATION(TSpecialToolBarFrame, Name)); }

// A full row names its condition in one of two ways: by key address in the second field, as
// DeleteParameters does, or by name in the third, as CopyAll does with "Always".
const auto kSpecialFrameOperations = std::to_array<SpecialOperationEntry>({
    {.Name = "SaveAs", .Execute = KEL_SPECIAL_FRAME_EXECUTE(ExecuteSaveAs)},
    {.Name = "CutSelected", .Execute = KEL_SPECIAL_FRAME_EXECUTE(ExecuteCutSelected)},
    {"CopyAll", nullptr, "Always", "COPY_ALL_THE_PARTS_STR", "Copy all the parts",
     KEL_SPECIAL_FRAME_EXECUTE(ExecuteCopyAll)},
    {.Name = "CopySelected", .Execute = KEL_SPECIAL_FRAME_EXECUTE(ExecuteCopySelected)},
    {.Name = "UnfoldAll", .Execute = KEL_SPECIAL_FRAME_EXECUTE(ExecuteUnfoldAll)},
    {.Name = "UnfoldSelected", .Execute = KEL_SPECIAL_FRAME_EXECUTE(ExecuteUnfoldSelected)},
    {.Name = "DXF3DWire", .Execute = KEL_SPECIAL_FRAME_EXECUTE(ExecuteDXF3DWire)},
    {.Name = "DXF3DFace", .Execute = KEL_SPECIAL_FRAME_EXECUTE(ExecuteDXF3DFace)},
    {"DeleteParameters", &kCanDeleteParameters, nullptr, "DELETE_SELECTED_PARAMETERS_STR",
     "Delete selected parameters.", KEL_SPECIAL_FRAME_EXECUTE(ExecuteDeleteParameters)},
    {"ConvertToDesign", &kCanConvertToDesign, nullptr, "CONVERT_TO_DESIGN_STR", "Convert to design.",
     KEL_SPECIAL_FRAME_EXECUTE(ExecuteConvertToDesign)},
});

#undef KEL_SPECIAL_FRAME_EXECUTE

// Has one element for each row of kSpecialFrameOperations, as Texts has. AddTableOperations takes
// the three together, so their sizes are all derived from the table.
const std::array<char, kSpecialFrameOperations.size()> kSpecialFrameOperationKeys{};

struct TklSpecialFrameState {
  TklText* Special = nullptr;
  std::array<TklText*, kSpecialFrameOperations.size()> Texts{};
  TklIntegerGlobalVariable* Preselect = nullptr;
  // Empty until SetSpecialMenuFiller is called; Constructed tests for that before calling it.
  TSpecialToolBarFrame::SpecialMenuFiller SpecialFiller;
};

TklSpecialFrameState& SpecialFrameState() {
  static TklSpecialFrameState state;
  return state;
}

// Falls back to the English word while the module's texts are not made, so a caption can be asked
// for at any time.
std::string SpecialWord() {
  const TklText* text = SpecialFrameState().Special;
  return text ? text->GetText() : "Special";
}

// Returns the base class pointer, so the function fits where a ManagerMaker is expected;
// TklSpecialDesignManager::Make itself returns the derived type.
std::unique_ptr<TklPartDesignManager> MakeSpecialManager(std::uint32_t options) {
  return TklSpecialDesignManager::Make(options);
}

}  // namespace

TSpecialToolBarFrame::TSpecialToolBarFrame(TklPlatformComponent* owner) : TDesignToolBarFrame(owner) {
  SetName("SpecialToolBarFrame");
  SetFileTypeName(SpecialWord());
  SetExtension(kSpecialExtension);
  SetDesignManagerClass(&MakeSpecialManager);
  // A special design is not stored: it is rebuilt from its creator, and
  // Convert to Design keeps what it shows as a duct design. So closing a
  // window asks whether to leave it, not whether to save it.
  AskSaveOnClose = false;
  // Bars and menus must be built here, because Constructed later looks up their items by name.
  BuildToolBars();
  BuildMenus();
  DXFSaveDialog = new TklPlatformSaveDialog(this);
  DXFSaveDialog->SetName("DXFSaveDialog");
  DXFSaveDialog->SetFilter("Data Interchange File (*.dxf)|*.dxf");
  SaveDialog = new TklPlatformSaveDialog(this);
  SaveDialog->SetName("SaveDialog");
  SetSaveDialog(SaveDialog);
  // A special design would be no duct design in a ".grd" file.
  SaveDialog->SetFilter(GetSaveFilter());
}

void TSpecialToolBarFrame::Constructed() {
  TDesignToolBarFrame::Constructed();
  // The items start checked because a click first flips the mark and then applies it to the bar.
  // From checked, the first click hides the bar; from unchecked, it would ask to show a bar
  // already shown.
  for (const char* name : {"FileToolbarMenuItem", "DesignToolbarMenuItem", "ViewToolbarMenuItem"}) {
    auto* item = dynamic_cast<TklPlatformMenuItem*>(Control(name));
    item->SetChecked(true);
    item->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TSpecialToolBarFrame, ToolbarMenuItemClick)));
  }
  // The cast result is used unchecked, so each name passed here must exist as a menu item in
  // kSpecialMainMenu. Renaming an item there means changing it here as well.
  auto wire = [this](const char* name, TklPlatformEvent click) {
    dynamic_cast<TklPlatformMenuItem*>(Control(name))->SetOnClick(click);
  };
  wire("PrintSetup1", TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, PrinterSetupClick)));
  wire("SaveConfiguration1", TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, SaveConfigurationClick)));
  wire("ShowTranscript1", TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, ShowTranscriptClick)));
  wire("Spin1", TklPlatformEvent(this, TKL_OPERATION(TSpecialToolBarFrame, SpinClick)));
  wire("Rotate1", TklPlatformEvent(this, TKL_OPERATION(TSpecialToolBarFrame, RotateClick)));
  HideUnbuiltItems();
  auto* special = dynamic_cast<TklPlatformMenuItem*>(Control("Special1"));
  // The filler is read once, while this frame is being constructed. One set later has no effect on
  // this frame's menu.
  if (const SpecialMenuFiller& filler = SpecialFrameState().SpecialFiller) filler(special);
  // A heading with nothing under it is hidden, which is the case when there is no filler or it
  // added no items.
  special->SetVisible(special->Count() > 0);
}

void TSpecialToolBarFrame::HideUnbuiltItems() {
  for (const char* name : {"TextFile", "Test1", "CreateReport1"}) Control(name)->SetVisible(false);
  // The menu item and the tool button share one print handler, so both ways of printing behave
  // alike.
  for (const char* name : {"Print1", "PrintToolButton"})
    Control(name)->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklPartCADComponentFrame, PrintClick)));
  WireOptionPageItems();
}

void TSpecialToolBarFrame::StartModule() {
  TklSpecialFrameState& state = SpecialFrameState();
  state.Special = CurrentTextClass::CreateText("SPECIAL_STR", "Special");
  CreateOperationTexts(kSpecialFrameOperations, state.Texts);
  TklGlobalVariableManager* settings = TklGlobalVariableManager::Current();
  // A variable of this name that already exists is reused, which keeps its present value. With no
  // settings manager, no such variable or one of another type, the pointer is null and a new
  // variable is created with the value 1.
  state.Preselect = settings ? dynamic_cast<TklIntegerGlobalVariable*>(settings->FindByName("Parametric Preselect"))
                             : nullptr;
  if (!state.Preselect) state.Preselect = TklIntegerGlobalVariable::Create(1, "Parametric Preselect");
  // Registration comes last, so the texts and the setting that a frame reads are in place before
  // the class can be instantiated.
  RegisterToolbarClass<TSpecialToolBarFrame>();
}

// Assigning a fresh state also drops the menu filler. The texts and the variable are held by plain
// pointers, so this forgets them without deleting them.
void TSpecialToolBarFrame::StopModule() { SpecialFrameState() = {}; }

void StartSpecialFrameModule() { TSpecialToolBarFrame::StartModule(); }
void StopSpecialFrameModule() { TSpecialToolBarFrame::StopModule(); }

void TSpecialToolBarFrame::SetSpecialMenuFiller(SpecialMenuFiller filler) {
  SpecialFrameState().SpecialFiller = std::move(filler);
}

TSpecialToolBarFrame* TSpecialToolBarFrame::Instance() {
  // A negative index means the class is not registered. The cast below also gives null when the
  // factory has no frame to return.
  const int index = FindToolbarFactory(typeid(TSpecialToolBarFrame));
  return index < 0 ? nullptr : dynamic_cast<TSpecialToolBarFrame*>(ToolbarAt(index));
}

TklSpecialDesignManager* TSpecialToolBarFrame::GetSpecialDesignManager() const {
  // Gives null both when there is no manager and when the current one is of another kind, so
  // callers must test the result.
  return dynamic_cast<TklSpecialDesignManager*>(GetDesignManager());
}

SpecialPartyp* TSpecialToolBarFrame::FirstSpecialPart(const Assemblytyp* design) {
  if (!design) return nullptr;
  // Parts of a design are numbered from 1: a design of three parts is searched at 1, 2 and 3.
  for (int i = 1; i <= design->PartCount(); ++i)
    if (auto* special = dynamic_cast<SpecialPartyp*>(design->GetPart(i))) return special;
  return nullptr;
}

TklPlatformComponent* TSpecialToolBarFrame::Control(const std::string& name) const { return FindComponent(name); }

void TSpecialToolBarFrame::ToolbarMenuItemClick(TklPlatformComponent* sender, TklPlatformEventArgs&) {
  auto* item = dynamic_cast<TklPlatformMenuItem*>(sender);
  if (!item) return;
  static constexpr std::array<std::pair<const char*, const char*>, 3> kBars{
      {{"FileToolbarMenuItem", "FileToolBar"}, {"DesignToolbarMenuItem", "PartToolBar"},
       {"ViewToolbarMenuItem", "ViewToolBar"}}};
  // The mark is flipped before the bar is set from it. Clicking a checked "FileToolbarMenuItem"
  // unchecks it, and the loop then hides "FileToolBar". A sender whose name is not in the table
  // changes its own mark but no bar.
  item->SetChecked(!item->Checked());
  for (const auto& [itemName, barName] : kBars)
    if (item->Name() == itemName)
      if (auto* bar = dynamic_cast<TklPlatformControl*>(Control(barName))) bar->SetVisible(item->Checked());
}

TMDICADChild* TSpecialToolBarFrame::CreateDesignWindow(Assemblytyp* design) {
  return CreateDesignWindowWithManager(design, DesignManagerClass());
}

TMDICADChild* TSpecialToolBarFrame::CreateDesignWindowWithManager(Assemblytyp* design, const ManagerMaker& maker) {
  TMDICADChild* window = NewDesignWindow();
  // An empty maker falls back to the special manager, so a window is never left without a maker to
  // call.
  std::unique_ptr<TklPartDesignManager> manager = maker ? maker(0) : MakeSpecialManager(0);
  // The window takes over the manager below, which leaves the unique_ptr empty. This plain pointer
  // is what the later steps use to reach it.
  TklPartDesignManager* held = manager.get();
  // No context menus for the selection (the frame gives the manager none):
  // the parts are edited through their parameters, which the main window
  // keeps shown.
  window->SetEditorWindow(true);
  window->SetDesignManager(std::move(manager));
  held->StartDimensionSelectCommand(nullptr);
  window->GetDesignPanel()->SetBackgroundColor(kEditorBackground);
  window->SetDesignFileName("");
  // The representations are chosen before the manager attaches the design, so it receives the
  // parts already set to be shown that way.
  if (design) design->ShowAllRequestedRepresentations();
  held->AttachDesign(design);
  window->SetComponentFrame(this);
  window->SetTypeCaption(SpecialWord());
  ShowStandardView(window, DesignViewDefault());
  // The zoom must follow the choice of view, since the extents on the screen depend on the
  // direction the design is seen from.
  window->ZoomExtents();
  TklIntegerGlobalVariable* preselect = SpecialFrameState().Preselect;
  // With 1, selection 1 is requested; with 2, all parts; another value such as 0 selects nothing.
  // Without the variable the choice is 1, the same default StartModule creates it with.
  switch (preselect ? preselect->Value() : 1) {
    case 1:
      held->RequestSelection(1);
      break;
    case 2:
      held->RequestSelectAll();
      break;
    default:
      break;
  }
  return window;
}

void TSpecialToolBarFrame::DefineConditions() {
  TDesignToolBarFrame::DefineConditions();
  DefineSaveConditions();
  TklConditions* conditions = GetConditions();
  // The base class normally supplies the table; without one there is nothing to add the two
  // conditions to.
  if (!conditions) return;
  auto add = [&](const char* key, const char* name, const char* description, auto predicate) {
    conditions->AddCondition(new TklCondition(key, name, description, TklConditionPredicate(this, predicate)));
  };
  add(&kCanDeleteParameters, "CanDeleteParameters", "Can delete selected parameters.",
      TKL_OPERATION(TSpecialToolBarFrame, TestCanDeleteParameters));
  add(&kCanConvertToDesign, "CanConvertToDesign", "Can convert to design.",
      TKL_OPERATION(TSpecialToolBarFrame, TestCanConvertToDesign));
}

void TSpecialToolBarFrame::DefineOperations() {
  // The base operations are declared first, so the table's rows are added to a list that already
  // holds the design frame's own.
  TDesignToolBarFrame::DefineOperations();
  AddTableOperations(this, kSpecialFrameOperations, kSpecialFrameOperationKeys, SpecialFrameState().Texts);
}

bool TSpecialToolBarFrame::TestCanConvertToDesign(TklCondition*) {
  const SpecialPartyp* special = FirstSpecialPart(GetDesign());
  return special && special->MatchesDesignClass(typeid(Ductsetyp));
}

TklDimensionEditor* TSpecialToolBarFrame::ParameterEditor() const { return GetDimensionEditor(); }

bool TSpecialToolBarFrame::TestCanDeleteParameters(TklCondition*) {
  const TklDimensionEditor* editor = ParameterEditor();
  return editor && editor->CanDeleteSelection();
}

void TSpecialToolBarFrame::DoCutSelected() {
  TklSpecialDesignManager* manager = GetSpecialDesignManager();
  // The manager is checked before the cut, so nothing is removed from the design when the outline
  // step could not follow.
  if (!manager) return;
  ManagerViewAction3();
  manager->OutlineAll();
  manager->RefreshDisplay();
}

// The flag picks the form of the export: false writes the wires, true the faces. Both share one
// dialog.
bool TSpecialToolBarFrame::DoDXF3DWire() { return ExportDesignDXF(DXFSaveDialog, false); }
bool TSpecialToolBarFrame::DoDXF3DFace() { return ExportDesignDXF(DXFSaveDialog, true); }

void TSpecialToolBarFrame::DoSaveAs() {
  // A frame hosted by a design window lets that window save; otherwise the frame saves its
  // manager's design itself.
  if (TMDICADChild* window = FindHostCADChild()) (void)window->SaveAs();
  else (void)SaveDesignAs(GetDesignManager());
}

void TSpecialToolBarFrame::DoDeleteParameters() {
  if (TklDimensionEditor* editor = ParameterEditor()) editor->DeleteSelected();
}

void TSpecialToolBarFrame::DoSpin() {
  if (TklPartDesignManager* manager = GetPartDesignManager()) manager->StartSpinCommand();
}

void TSpecialToolBarFrame::DoRotate() {
  TklPartDesignManager* manager = GetPartDesignManager();
  if (!manager) return;
  manager->StartRotateCommand();
  if (TklDesignCADPanel* panel = GetDesignPanel()) panel->Redraw();
}

TklDesignCADPanel* TSpecialToolBarFrame::DoUnfoldAll() {
  Assemblytyp* design = GetDesign();
  TPatternToolBarFrame* patterns = TPatternToolBarFrame::Instance();
  if (!design || !patterns) return nullptr;
  std::vector<Partyp*> parts;
  // Collects the parts by their 1-based numbers, whatever is selected. DoUnfoldSelected hands the
  // same kind of list to the same call, so the two differ just in which parts they gather.
  for (int i = 1; i <= design->PartCount(); ++i) parts.push_back(design->GetPart(i));
  return patterns->ShowUnfoldedParts(*this, design, parts);
}

TklDesignCADPanel* TSpecialToolBarFrame::DoUnfoldSelected() {
  TklPartDesignManager* manager = GetPartDesignManager();
  TPatternToolBarFrame* patterns = TPatternToolBarFrame::Instance();
  if (!manager || !patterns) return nullptr;
  const TklParts& selected = manager->GetSelectedParts();
  std::vector<Partyp*> parts;
  // The selection counts from 0, unlike a design's parts, which count from 1. Mixing the two would
  // skip a part or run past the end.
  for (int i = 0; i < selected.Count(); ++i) parts.push_back(selected.GetPart(i));
  return patterns->ShowUnfoldedParts(*this, GetDesign(), parts);
}

TMDICADChild* TSpecialToolBarFrame::DoConvertToDesign() {
  const SpecialPartyp* special = FirstSpecialPart(GetDesign());
  TDuctToolBarFrame* duct = TDuctToolBarFrame::Instance();
  // Makes the same test as TestCanConvertToDesign, so a direct call does nothing in the cases
  // where the menu item is hidden.
  if (!special || !duct || !special->MatchesDesignClass(typeid(Ductsetyp))) return nullptr;
  std::unique_ptr<Assemblytyp> design = special->CreateDesignOfClass(typeid(Ductsetyp));
  // The release hands the new design over to the duct window. If the part made no design, no
  // window is opened and the result is null.
  return design ? duct->CreateDesignWindow(design.release()) : nullptr;
}
