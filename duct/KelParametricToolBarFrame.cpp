/*
 * Builds the parametric windows and runs their commands: load, save, convert to a duct design,
 * delete parameters. StartModule fills the shared texts and the setting; before it, and after
 * StopModule, fixed English texts stand in. The constructor builds the bars and menus, and
 * Constructed then finds the items by name to wire them. New windows go through
 * CreateDesignWindowWithManager, which attaches the design to a manager; later commands reach the
 * design through the bound manager and cast it. Conditions must be defined before the operations
 * that look them up.
 */
#include "duct/KelParametricToolBarFrame.h"

#include "commands/KelConditions.h"
#include "commands/KelOperations.h"
#include "commands/managers/KelPartDesignManager.h"
#include "drawing/KelDimensionEntity.h"
#include "duct/KelParametricDesignManager.h"
#include "engine/KestDuct.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformMenu.h"
#include "shapes/KelDialogType.h"
#include "shapes/KelParameterDuctAssembly.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainUtility.h"
#include "ui/KelDimensionEditor.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelPanelCADSystem.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// Both extensions carry their dot, since GetOpenFilter puts only a star before them: "*" and
// ".p6z" make "*.p6z".
constexpr const char* kParametricDefinitionExtension = ".p6z";
constexpr const char* kOldParametricDefinitionExtension = ".par";
// The parametric windows' view background: blue 170.
constexpr TklColor kParametricBackground = 0xAA0000;

// Only the addresses matter: each variable is the key of one condition or operation, and
// FrameCondition is asked for the convert condition by the same address it was created with. They
// must stay separate objects; the shared value 0 plays no part.
const char kParametricHasDuctToolbar = 0, kParametricCanConvert = 0, kParametricConvertOperation = 0,
           kParametricDeleteOperation = 0;

// All pointers are nil until StartModule and again after StopModule, so each reader needs a
// fallback. Resetting the struct only drops the pointers and frees nothing.
struct TklParametricFrameState {
  TklText* Parametric = nullptr;
  TklText* Design = nullptr;
  TklText* Convert = nullptr;
  TklText* Files = nullptr;
  TklIntegerGlobalVariable* Preselect = nullptr;
};

// A local static is built on first use, so the state does not depend on the order in which other
// globals are initialised.
TklParametricFrameState& ParametricFrameState() {
  static TklParametricFrameState state;
  return state;
}

std::string ParametricFrameText(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

// A plain function, so that its address can serve both as the frame's manager class and as the
// maker passed by CreateDesignWindow.
std::unique_ptr<TklPartDesignManager> MakeParametricManager(std::uint32_t options) {
  return TklParametricDuctDesignManager::Make(options);
}

// The fields behind a row of the parameter editor: a dimension's, or every
// field of a group's.
void AddFieldsOfRow(const TklDimensionEntity* entity, std::vector<DialogField*>& fields) {
  // A group's row and the row of one of its dimensions can both be selected, and dimensions may
  // share a field. The search keeps each field in the list once, so DeleteParameters does not
  // delete it twice. A group of three dimensions, two of them on one field, adds two fields.
  auto add = [&fields](DialogField* field) {
    if (field && std::find(fields.begin(), fields.end(), field) == fields.end()) fields.push_back(field);
  };
  // A cast of nil gives nil, so a missing entity, or one without an owner, adds nothing.
  TklEventObject* owner = entity ? entity->Owner() : nullptr;
  if (auto* dimension = dynamic_cast<DuctDimensiontyp*>(owner)) add(dimension->GetField());
  if (auto* group = dynamic_cast<DuctDimensionGrouptyp*>(owner)) {
    for (int i = 0; i < group->DimensionCount(); ++i)
      if (auto* dimension = dynamic_cast<DuctDimensiontyp*>(group->GetDimension(i))) add(dimension->GetField());
  }
}

}  // namespace

TParametricToolBarFrame::TParametricToolBarFrame(TklPlatformComponent* owner) : TDuctBaseToolBarFrame(owner) {
  SetName("ParametricToolBarFrame");
  // StartModule must have run by now for the keyed text to be used; otherwise the fixed word
  // becomes the type name.
  SetFileTypeName(ParametricFrameText(ParametricFrameState().Parametric, "Parametric"));
  SetExtension(kParametricDefinitionExtension);
  SetDesignManagerClass(&MakeParametricManager);
  SetLastFolder((std::filesystem::path(TklSwitches::ProgramFolder()) / "Library" / "Parametric").string());
  BuildToolBars();
  BuildMenus();
  FileOpenDialog = new TklPlatformOpenDialog(this);
  FileOpenDialog->SetName("FileOpenDialog");
  FileOpenDialog->SetTitle("Open Parametric");
  FileOpenDialog->SetFilter("Arclume Parametric (*.par)|*.par");
  FileSaveDialog = new TklPlatformSaveDialog(this);
  FileSaveDialog->SetName("FileSaveDialog");
  FileSaveDialog->SetFilter("Arclume (*.par)|*.par");
  SetOpenDialog(FileOpenDialog);
  SetSaveDialog(FileSaveDialog);
}

// Every name used here must belong to a component that BuildMenus has made, because the lookups
// are used without a test. Renaming or removing a line of the menu table means changing these
// names too.
void TParametricToolBarFrame::Constructed() {
  TDuctBaseToolBarFrame::Constructed();
  for (const char* name : {"FileToolbarMenuItem", "ViewToolbarMenuItem", "DesignToolbarMenuItem",
                           "MatchToolbarMenuItem", "ProcessToolbarMenuItem"}) {
    auto* item = dynamic_cast<TklPlatformMenuItem*>(Control(name));
    // The mark starts checked, so the first click on an item hides its bar: ToolbarMenuItemClick
    // flips the mark and then applies it.
    item->SetChecked(true);
    item->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TParametricToolBarFrame, ToolbarMenuItemClick)));
  }
  auto wire = [this](const char* name, TklPlatformEvent click) {
    dynamic_cast<TklPlatformMenuItem*>(Control(name))->SetOnClick(click);
  };
  wire("PrintSetup1", TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, PrinterSetupClick)));
  wire("SaveConfiguration1", TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, SaveConfigurationClick)));
  wire("ShowTranscript1", TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, ShowTranscriptClick)));
  // Hidden in every parametric window; Undo and Redo although bound.
  for (const char* name : {"XYCoordinates1", "Undo1", "Redo1", "N29", "CreateReport1", "N34", "ValidateDesign1",
                           "ValidateSelected1", "N138", "Colors1", "TextFile", "Test1", "Robot1"})
    Control(name)->SetVisible(false);
  Control("Print1")->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklPartCADComponentFrame, PrintClick)));
  WireOptionPageItems();
  // No creator fills the parametric Special menu.
  auto* special = dynamic_cast<TklPlatformMenuItem*>(Control("Special1"));
  // The count is taken once, here; items added to the menu later would not make it visible again.
  special->SetVisible(special->Count() > 0);
}

void TParametricToolBarFrame::StartModule() {
  TklParametricFrameState& state = ParametricFrameState();
  state.Parametric = CurrentTextClass::CreateText("PARAMETRIC_STR", "Parametric");
  state.Design = CurrentTextClass::CreateText("DESIGN_STR", "Design");
  state.Convert = CurrentTextClass::CreateText("CONVERT_PARAMETRIC_TO_CAD_DESIGN_STR",
                                               "Convert the parametric to a CAD design.");
  state.Files = CurrentTextClass::CreateText("FILES_STR", "Files");
  state.Preselect = TklIntegerGlobalVariable::Create(1, "Parametric Preselect");
  RegisterToolbarClass<TParametricToolBarFrame>();
}

void TParametricToolBarFrame::StopModule() { ParametricFrameState() = {}; }

// The index found among the factories is used on the tool bars, so both lists must keep the same
// order. The cast gives nil when no object of this class stands at that index.
TParametricToolBarFrame* TParametricToolBarFrame::Instance() {
  const int index = FindToolbarFactory(typeid(TParametricToolBarFrame));
  return index < 0 ? nullptr : dynamic_cast<TParametricToolBarFrame*>(ToolbarAt(index));
}

// ductFrame_ is not owned and may outlive the frame it points to. It is therefore only compared by
// address with the listed tool bars, and returned when one of them matches.
TklPartCADComponentFrame* TParametricToolBarFrame::GetDuctFrame() const {
  // Only while that frame still lives.
  for (int i = 0; ductFrame_ && i < ToolbarCount(); ++i)
    if (ToolbarAt(i) == ductFrame_) return ductFrame_;
  return nullptr;
}

TklPlatformComponent* TParametricToolBarFrame::Control(const std::string& name) const { return FindComponent(name); }

void TParametricToolBarFrame::ToolbarMenuItemClick(TklPlatformComponent* sender, TklPlatformEventArgs&) {
  auto* item = dynamic_cast<TklPlatformMenuItem*>(sender);
  if (!item) return;
  // The bar's name is made from the item's: "FileToolbarMenuItem" is cut to "File" and gives
  // "FileToolBar", while "DesignToolbarMenuItem" is cut to "Design", becomes "Part" and gives
  // "PartToolBar". When no control has the resulting name, only the check mark changes.
  const std::string name = item->Name();
  // The Design item shows the part tool bar.
  std::string bar = name.substr(0, name.find("ToolbarMenuItem"));
  bar = (bar == "Design" ? std::string("Part") : bar) + "ToolBar";
  item->SetChecked(!item->Checked());
  if (auto* toolBar = dynamic_cast<TklPlatformControl*>(Control(bar))) toolBar->SetVisible(item->Checked());
}

// With the type name "Parametric" and the default texts this gives "Parametric Files
// (*.p6z)|*.p6z|V5 Parametric (*.par)|*.par|All Parametric (*.p6z;*.par)|*.p6z;*.par". Captions
// and patterns alternate between the bars, so a translated text must not contain one.
std::string TParametricToolBarFrame::GetOpenFilter() const {
  const std::string parametric = ParametricFrameText(ParametricFrameState().Parametric, "Parametric");
  const std::string files = ParametricFrameText(ParametricFrameState().Files, "Files");
  const std::string p6z = kParametricDefinitionExtension;
  const std::string par = kOldParametricDefinitionExtension;
  return FileTypeName() + " " + files + " (*" + Extension() + ")|*" + Extension() + "|V5 " + parametric + " (*" + par +
         ")|*" + par + "|All " + parametric + " (*" + p6z + ";*" + par + ")|*" + p6z + ";*" + par;
}

// The qualified call reaches the base class's filter. An unqualified one would run the override
// above and offer the older extension for saving.
std::string TParametricToolBarFrame::GetSaveFilter() const { return TDuctBaseToolBarFrame::GetOpenFilter(); }

TklResult<std::unique_ptr<ParameterDuctAssemblytyp>> TParametricToolBarFrame::CreateFromFile(
    const std::string& fileName) {
  return ParameterDuctAssemblytyp::LoadFromDefinitionFile(fileName);
}

void TParametricToolBarFrame::LoadIntoActiveWindow(const std::string& fileName) {
  TklDesignManager* manager = GetDesignManager();
  auto* design = manager ? dynamic_cast<ParameterDuctAssemblytyp*>(manager->GetDesign()) : nullptr;
  // Without a bound manager, or with a design of another kind, the call does nothing and shows no
  // message.
  if (!design) return;
  // The window's design takes the file's definition and design in place of
  // its own, or keeps them when the file cannot be loaded.
  if (TklResult<> loaded = design->LoadDefinition(fileName); !loaded) {
    ShowLoadFailed(loaded.Reason());
    return;
  }
  // The design object stays the same and only its contents were replaced, so the manager needs no
  // new design but must regenerate before the panel zooms to the new extents.
  manager->Regenerate();
  manager->ClearCommandsNote();
  if (TklDesignCADPanel* panel = GetDesignPanel()) panel->ZoomExtents(0);
}

TMDICADChild* TParametricToolBarFrame::CreateDesignWindow(Assemblytyp* design) {
  return CreateDesignWindowWithManager(design, &MakeParametricManager);
}

TMDICADChild* TParametricToolBarFrame::CreateDesignWindowWithManager(Assemblytyp* design, const ManagerMaker& maker) {
  // Without a main utility the window is still made; only showing the editor is skipped.
  TklMainUtility* utility = TklMainUtility::Instance();
  // Parametric designs are edited in the parameter editor.
  if (utility) utility->SetEditorVisible(true);
  TMDICADChild* window = NewDesignWindow();
  window->SetEditorWindow(true);
  TklDesignCADPanel* panel = window->GetDesignPanel();
  panel->GetCADSystem()->SetPopupMenu(DimensionPopupMenu);
  // An empty maker falls back to the parametric manager, so callers may pass none.
  std::unique_ptr<TklPartDesignManager> manager = maker ? maker(0) : MakeParametricManager(0);
  // The move below empties the smart pointer and gives the manager to the window; this plain
  // pointer is what the remaining steps use.
  TklPartDesignManager* held = manager.get();
  // The caption names the file.
  panel->SetCaptionMode(1);
  window->SetDesignManager(std::move(manager));
  held->StartDimensionSelectCommand(nullptr);
  window->SetTypeCaption(ParametricFrameText(ParametricFrameState().Design, "Design"));
  panel->SetBackgroundColor(kParametricBackground);
  window->SetDesignFileName("");
  held->AttachDesign(design);
  held->UpdateNow();
  window->SetComponentFrame(this);
  // The view is set before the design is regenerated and zoomed, so that the zoom works on the
  // view the user will see.
  ShowStandardView(window, ParametricViewDefault());
  held->Regenerate();
  window->ZoomExtents();
  // Read each time a window is made, so a changed setting counts from the next window on. A
  // missing setting acts as 1; values other than 1 and 2, such as 0, select nothing.
  TklIntegerGlobalVariable* preselect = ParametricFrameState().Preselect;
  switch (preselect ? preselect->Value() : 1) {
    case 1: held->RequestSelection(1); break;
    case 2: held->RequestSelectAll(); break;
    default: break;
  }
  return window;
}

TklResult<> TParametricToolBarFrame::SaveDesignToFile(TklDesignManager* manager, const std::string& fileName) {
  auto* design = manager ? dynamic_cast<ParameterDuctAssemblytyp*>(manager->GetDesign()) : nullptr;
  // A missing manager or design is reported like a file that cannot be written. That failure
  // returns below, so the steps after it can rely on both being there.
  TklResult<> saved = design ? design->SaveToFiles(fileName) : TklLoadError::CannotWriteFile(fileName, {});
  if (!saved) {
    ShowSaveFailed(fileName, saved.Reason());
    return saved;
  }
  // An older definition is saved as a new one beside its design.
  manager->SetName(design->GetDefinition()->GetDefinitionPath());
  // The files now hold what the window shows: closing asks nothing until
  // the next change.
  manager->SetBusy(false);
  return {};
}

TMDICADChild* TParametricToolBarFrame::NewFromDuctDesign(std::unique_ptr<Ductsetyp> design) {
  if (!design) return nullptr;
  // The new parametric design takes the duct design over, and is itself passed on as a plain
  // pointer for the window's manager to attach.
  return CreateDesignWindow(new ParameterDuctAssemblytyp(std::move(design)));
}

TMDICADChild* TParametricToolBarFrame::ConvertToDesign() {
  TklPartCADComponentFrame* ductFrame = GetDuctFrame();
  TklDuctDesignManager* manager = GetDuctDesignManager();
  Ductsetyp* inner = manager ? manager->GetDuctDesign() : nullptr;
  // Both are tested before the clone is made, so a copy is never released without a frame to
  // receive it.
  if (!ductFrame || !inner) return nullptr;
  // The manager's GetDuctDesign gives the inner design, so the new window gets duct parts and not
  // wrappers. Working on a clone leaves the parametric window's own design as it is.
  std::unique_ptr<Assemblytyp> copy = inner->CreateClone();
  return ductFrame->CreateDesignWindow(copy.release());
}

void TParametricToolBarFrame::DeleteParameters() {
  TklDimensionEditor* editor = GetDimensionEditor();
  TklDesignManager* manager = GetDesignManager();
  if (!editor || !manager) return;
  // The editor frees the rows' entities, and with them what leads to the
  // fields: gather the fields first.
  std::vector<DialogField*> fields;
  // The current row counts even when it is not among the selected ones; when it is in both, its
  // fields are still listed once.
  AddFieldsOfRow(editor->CurrentDimension(), fields);
  TklCollection* selected = editor->SelectedDimensionEntities();
  for (int i = 0; selected && i < selected->Count(); ++i)
    AddFieldsOfRow(dynamic_cast<TklDimensionEntity*>(selected->Item(i)), fields);
  // The rows go first and the fields after them, and the regeneration comes last so that it works
  // from the shortened definition. It runs even when no field was gathered.
  editor->DeleteSelected();
  if (auto* design = dynamic_cast<ParameterDuctAssemblytyp*>(manager->GetDesign()))
    for (DialogField* field : fields) design->DeleteField(field);
  manager->Regenerate();
}

void TParametricToolBarFrame::DefineConditions() {
  TDuctBaseToolBarFrame::DefineConditions();
  TklConditions* conditions = GetConditions();
  if (!conditions) return;
  // One object serves twice: registered under its own name, and as a member of the compound
  // condition below.
  auto* hasDuct =
      new TklCondition(&kParametricHasDuctToolbar, "HasDuctToolbar", "Has a duct toolbar.",
                       TklConditionPredicate(this, TKL_OPERATION(TParametricToolBarFrame, TestHasDuctToolbar)));
  conditions->AddCondition(hasDuct);
  // Each time the frame is bound, with the bound manager's condition.
  auto* canConvert =
      new TklCompoundCondition(&kParametricCanConvert, "CanConvertToDesign", "Can convert to design.", 0);
  // The base class's definitions must have run for this name to be found. If it is not, converting
  // depends on the duct frame alone.
  if (TklCondition* notEmpty = FindConditionNamed("DesignNotEmptyAndSelectIsActive"))
    canConvert->AddCondition(notEmpty);
  canConvert->AddCondition(hasDuct);
  conditions->AddCondition(canConvert);
}

void TParametricToolBarFrame::DefineOperations() {
  TDuctBaseToolBarFrame::DefineOperations();
  TklOperations* operations = GetOperations();
  if (!operations) return;
  const std::string caption =
      ParametricFrameText(ParametricFrameState().Convert, "Convert the parametric to a CAD design.");
  // The name given here is the one the binding table in the menus file refers to, so the two must
  // change together.
  operations->AddOperation(
      new TklOperation(&kParametricConvertOperation, "ConvertToDesign", caption,
                       TklOperationMethod(this, TKL_OPERATION(TParametricToolBarFrame, ExecuteConvertToDesign)),
                       FrameCondition(&kParametricCanConvert)));
  // The panel's deletion of rows, which here takes their fields along.
  operations->AddOperation(
      new TklOperation(&kParametricDeleteOperation, "DeleteParameters", "Delete parameters.",
                       TklOperationMethod(this, TKL_OPERATION(TParametricToolBarFrame, ExecuteDeleteParameters)),
                       FindConditionNamed("CanDeleteDimensions")));
}
