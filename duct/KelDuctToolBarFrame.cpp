/*
 * Provides the toolbar frame of the duct design windows: its menus, its file dialogs, and the
 * making, loading and converting of designs. The constructor builds the controls, and Constructed
 * then looks them up by name to attach clicks, so that order must hold. New windows get a design
 * manager first and the design afterwards, followed by welding and the standard view. Texts, the
 * filler of the special menu and the frame pointer live in one shared state that StartModule and
 * StopModule fill and reset.
 */
#include "duct/KelDuctToolBarFrame.h"

#include "commands/managers/KelDesignManager.h"
#include "commands/KelOperations.h"
#include "drawing/KelView.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelDuctHelp.h"
#include "duct/KelParametricToolBarFrame.h"
#include "engine/KestDuct.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformToolButton.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainUtility.h"
#include "shell/KelOpenNewDesignForm.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelMessengerPopupMenu.h"
#include "views/KelDesignCADPanel.h"

#include <filesystem>

namespace {

// The leading dot belongs to the value; the filters put just "*" before it, as in "*.k6z".
constexpr const char* kDuctExtension = ".k6z";
constexpr const char* kParametricExtension = ".k6p";
constexpr const char* kOldDuctExtension = ".grd";
constexpr const char* kOldParametricExtension = ".grp";

struct TklDuctFrameState {
  TklText* Design = nullptr;
  TklText* ParametricFiles = nullptr;
  TklText* Files = nullptr;
  TklText* Noname = nullptr;
  TklText* ConvertToParametric = nullptr;
  TDuctToolBarFrame::SpecialMenuFiller SpecialFiller;
  TDuctToolBarFrame* Instance = nullptr;
};

// Only its address is used, as the unique identity of the convert operation; the value has no
// meaning.
const char kDuctConvertToParametric = 0;

TklDuctFrameState& DuctFrameState() {
  static TklDuctFrameState state;
  return state;
}

// Lets the frame work with its built-in wording while no text object has been created.
std::string DuctFrameText(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

std::unique_ptr<TklPartDesignManager> MakeDuctManager(std::uint32_t options) {
  return TklDuctDesignManager::Make(options);
}

// Null when there is no settings manager or the entry is not a float setting; NewDesign then
// leaves the dialog's own default alone.
TklFloatGlobalVariable* DefaultDiameterSetting() {
  TklGlobalVariableManager* settings = TklGlobalVariableManager::Current();
  return settings ? dynamic_cast<TklFloatGlobalVariable*>(settings->FindByName("Default_Diameter1")) : nullptr;
}

}  // namespace

TDuctToolBarFrame::TDuctToolBarFrame(TklPlatformComponent* owner) : TDuctBaseToolBarFrame(owner) {
  SetName("DuctToolBarFrame");
  SetFileTypeName(DuctFrameText(DuctFrameState().Design, "Design"));
  SetExtension(kDuctExtension);
  SetDesignManagerClass(&MakeDuctManager);
  SetLastFolder((std::filesystem::path(TklSwitches::ProgramFolder()) / "Library" / "Designs").string());
  SetUserValue(1);
  // Creates the named controls that Constructed and HideUnbuiltItems look up later.
  BuildToolBars();
  BuildMenus();
  TklDuctHelp::SetHelpContexts(*this);
  // The dialogs receive the frame as their owner, so they are not deleted here.
  FileOpenDialog = new TklPlatformOpenDialog(this);
  FileOpenDialog->SetName("FileOpenDialog");
  FileOpenDialog->SetTitle("Open Design");
  SaveDesignDialog = new TklPlatformSaveDialog(this);
  SaveDesignDialog->SetName("SaveDialog");
  AppendDialog = new TklPlatformOpenDialog(this);
  AppendDialog->SetName("AppendDialog");
  AppendDialog->SetFilter("Arclume (*.grd)|*.grd");
  SetOpenDialog(FileOpenDialog);
  SetSaveDialog(SaveDesignDialog);
}

void TDuctToolBarFrame::Constructed() {
  TDuctBaseToolBarFrame::Constructed();
  // Recorded only once the inherited construction is done.
  DuctFrameState().Instance = this;
  // The parametric frame, made before, converts to this frame's windows.
  if (TParametricToolBarFrame* parametric = TParametricToolBarFrame::Instance()) parametric->SetDuctFrame(this);
  // These items show and hide toolbars and start out checked. Each name must belong to a menu item
  // built before, since the cast result is used directly.
  for (const char* name : {"FileToolbarMenuItem", "PartToolbarMenuItem", "ViewToolbarMenuItem",
                           "ProcessToolbarMenuItem", "MatchToolbarMenuItem"}) {
    auto* item = dynamic_cast<TklPlatformMenuItem*>(Control(name));
    item->SetChecked(true);
    item->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, ToggleToolBarClick)));
  }
  // The same lookup by name for items that need just a click handler; the name must exist here
  // too.
  auto wire = [this](const char* name, TklPlatformEvent click) {
    dynamic_cast<TklPlatformMenuItem*>(Control(name))->SetOnClick(click);
  };
  wire("PrintSetup1", TklPlatformEvent(this, TKL_OPERATION(TDuctToolBarFrame, PrintSetupClick)));
  wire("SaveConfiguration1", TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, SaveConfigurationClick)));
  wire("ShowTranscript1", TklPlatformEvent(this, TKL_OPERATION(TDesignToolBarFrame, ShowTranscriptClick)));
  HideUnbuiltItems();
  auto* special = dynamic_cast<TklPlatformMenuItem*>(Control("Special1"));
  // An empty filler is skipped. The menu is then shown only if it has entries, so without a filler
  // and without items of its own it stays hidden.
  if (const SpecialMenuFiller& filler = DuctFrameState().SpecialFiller) filler(special);
  special->SetVisible(special->Count() > 0);
}

void TDuctToolBarFrame::HideUnbuiltItems() {
  // Hidden in every duct window.
  for (const char* name : {"TextFile", "XYCoordinates1", "SelectPrevious1", "ReMatchSelected1", "EditMatchSeleted1",
                           "CreateReport1", "Validatethedesign1", "ValidateSelected1", "Colors1", "RotateAxis1",
                           "RotateLinkedAxis1", "TwinWall1", "Robot1", "Test1", "N32", "N138"})
    Control(name)->SetVisible(false);
  // Printing is wired to the inherited handler after the other items are hidden.
  Control("Print1")->SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklPartCADComponentFrame, PrintClick)));
  WireOptionPageItems();
  auto* client = dynamic_cast<TklPlatformToolButton*>(Control("ClientToolButton"));
  // The button stays in the toolbar but cannot be pressed, and its hint is cleared as well.
  client->SetEnabled(false);
  client->SetHint("");
}

// Must run before a frame is constructed for the created texts to appear in it; a frame made
// earlier takes the fallback for its file type name.
void TDuctToolBarFrame::StartModule() {
  TklDuctFrameState& state = DuctFrameState();
  state.Design = CurrentTextClass::CreateText("DESIGN_STR", "Design");
  state.ParametricFiles = CurrentTextClass::CreateText("PARAMETRIC_FILES_STR", "Parametric Files");
  state.Files = CurrentTextClass::CreateText("FILES_STR", "Files");
  state.Noname = CurrentTextClass::CreateText("NONAME_STR", "Noname");
  state.ConvertToParametric = CurrentTextClass::CreateText("CONVERT_DESIGN_TO_PARAMETRIC_DESIGN_STR",
                                                           "Convert the design to a parametric design.");
  RegisterToolbarClass<TDuctToolBarFrame>();
}

// Resets the whole state, so the special menu filler and the frame pointer go along with the
// texts.
void TDuctToolBarFrame::StopModule() { DuctFrameState() = {}; }

void TDuctToolBarFrame::SetSpecialMenuFiller(SpecialMenuFiller filler) {
  // Read in Constructed, so a filler set after the frame is built does not change its menu.
  DuctFrameState().SpecialFiller = std::move(filler);
}

TDuctToolBarFrame* TDuctToolBarFrame::Instance() {
  // The factory index is negative when this class was never registered, and the toolbar list is
  // not touched then.
  const int index = FindToolbarFactory(typeid(TDuctToolBarFrame));
  return index < 0 ? nullptr : dynamic_cast<TDuctToolBarFrame*>(ToolbarAt(index));
}

TklPlatformComponent* TDuctToolBarFrame::Control(const std::string& name) const { return FindComponent(name); }

void TDuctToolBarFrame::PrintSetupClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (TklMainUtility* utility = TklMainUtility::Instance()) utility->PrinterSetup();
}

std::string TDuctToolBarFrame::GetOpenFilter() const {
  const TklDuctFrameState& state = DuctFrameState();
  const std::string parametric = DuctFrameText(state.ParametricFiles, "Parametric Files");
  const std::string files = DuctFrameText(state.Files, "Files");
  // A filter is a chain of description and pattern pairs parted by "|". With the fallback texts
  // the first added pair is "Parametric Files (*.k6p)|*.k6p". The last entry joins four patterns
  // with semicolons; its visible description spells the extensions out, so a changed constant must
  // be changed there as well.
  return TDuctBaseToolBarFrame::GetOpenFilter() + "|" + parametric + " (*" + kParametricExtension + ")|*" +
         kParametricExtension + "|V5 " + FileTypeName() + " " + files + " (*" + kOldDuctExtension + ")|*" +
         kOldDuctExtension + "|V5 " + parametric + " (*" + kOldParametricExtension + ")|*" + kOldParametricExtension +
         "|All Design (*.k6z;*.k6p;*.grd;*.grp)|*" + kDuctExtension + ";*" + kParametricExtension + ";*" +
         kOldDuctExtension + ";*" + kOldParametricExtension;
}

// Designs are saved as duct design files only.
std::string TDuctToolBarFrame::GetSaveFilter() const { return TDuctBaseToolBarFrame::GetOpenFilter(); }

TMDICADChild* TDuctToolBarFrame::CreateDesignWindowWithManager(Assemblytyp* design, const ManagerMaker& maker) {
  TklMainUtility* utility = TklMainUtility::Instance();
  TMDICADChild* window = NewDesignWindow();
  std::unique_ptr<TklPartDesignManager> manager =
      maker ? maker(TklDesignManager::kUndoOption) : MakeDuctManager(TklDesignManager::kUndoOption);
  // Keeps access to the manager after the window has taken ownership of it further down.
  TklPartDesignManager* held = manager.get();
  held->SetProgress(utility ? utility->BarProgress() : nullptr);
  // A right click in the dimension editor offers its own commands; one in
  // the view what suits the selection.
  window->SetPopupMenu(DimensionPopupMenu);
  // The manager holds one menu for each state of the selection: none, one, several, or an active
  // point.
  held->NoneSelectedMenu = NoneSelectedPopupMenu->GetMessenger();
  held->OneSelectedMenu = OneSelectedPopupMenu->GetMessenger();
  held->SeveralSelectedMenu = MultipleSelectedPopupMenu->GetMessenger();
  held->ActivePointMenu = ActivePointPopupMenu->GetMessenger();
  // The caption names the file.
  window->GetDesignPanel()->SetCaptionMode(1);
  window->SetDesignManager(std::move(manager));
  // Selection starts after the window has its manager and before the design is attached.
  held->StartObjectSelectCommand(utility ? utility->SelectObjectsForm() : nullptr);
  window->SetTypeCaption(FileTypeName());
  window->SetDesignFileName("");
  held->AttachDesign(design);
  // Welding applies to duct managers only and needs the attached design, so it follows
  // AttachDesign.
  if (auto* duct = dynamic_cast<TklDuctDesignManager*>(held)) duct->WeldOnOpen();
  window->SetComponentFrame(this);
  ShowStandardView(window, DesignViewDefault());
  // Comes last, so that the extents are taken in the standard view with the design in place.
  window->ZoomExtents();
  return window;
}

void TDuctToolBarFrame::LoadIntoActiveWindow(const std::string& fileName) {
  TklDuctDesignManager* manager = GetDuctDesignManager();
  TklDesignCADPanel* panel = GetDesignPanel();
  if (!manager || !panel) return;
  // The file is read before anything in the window changes, so a failed load shows its reason and
  // leaves the current design untouched.
  TklResult<std::unique_ptr<Assemblytyp>> loaded = ReadDesignFile(fileName);
  if (!loaded) {
    ShowLoadFailed(loaded.Reason());
    return;
  }
  // Remembered now, because AttachDesign makes the manager point to the new design.
  Assemblytyp* old = manager->GetDesign();
  // The commands of the old design go with it; a fresh chain starts below.
  manager->SetCommandManager(nullptr);
  manager->AttachDesign(loaded.Take().release());
  // Freed only after the manager has moved to the new design, and only if the panel owns it;
  // otherwise the owner elsewhere keeps it.
  if (panel->OwnsDesign()) delete old;
  TklMainUtility* utility = TklMainUtility::Instance();
  manager->StartObjectSelectCommand(utility ? utility->SelectObjectsForm() : nullptr);
  manager->RunWeldAll();
  panel->ZoomExtents(0);
}

bool TDuctToolBarFrame::MakeDesign(const Assemblytyp& design) const {
  // Compares with the exact duct design type handed over, and leaves the matching rule to the
  // design.
  return design.MatchesDesignClass(typeid(Ductsetyp));
}

std::unique_ptr<Assemblytyp> TDuctToolBarFrame::MakeDesignFrom(const Assemblytyp& design) const {
  if (!MakeDesign(design)) return nullptr;
  // The design makes the instance of its own class, and the cast below confirms the result. If the
  // cast fails, the unique_ptr frees it.
  std::unique_ptr<Assemblytyp> made = design.CreateDesignOfClass();
  // The duct window edits duct designs only.
  if (!dynamic_cast<Ductsetyp*>(made.get())) return nullptr;
  return made;
}

TMDICADChild* TDuctToolBarFrame::NewDesign() {
  TklMainUtility* utility = TklMainUtility::Instance();
  auto* dialog = TklMessengerForm::Create<TOpenNewDesignForm>(nullptr);
  // Covers the early return on cancel as well as the normal end.
  TklReleaseFormGuard release(dialog);
  // The units of a design cannot change while another design is open.
  dialog->SetUnitsEnabled(!utility || utility->CADChildWindowCount() == 0);
  TklFloatGlobalVariable* diameter = DefaultDiameterSetting();
  if (diameter) dialog->SetDefaultDiameter(diameter->Value());
  if (!dialog->Execute()) return nullptr;
  // Written back only after the dialog was accepted, so a cancel keeps the stored diameter.
  if (diameter) diameter->SetValue(dialog->DefaultDiameter());
  // The window opens with the caption it keeps until the design is saved
  // under a file's name ("Design: NONAME1"): the one every activation, the
  // save question and the document area show.
  TMDICADChild* window = CreateDesignWindow(CreateEmptyDuctDesign().release());
  window->SetHomeCorner(dialog->DesignSpace());
  return window;
}

void TDuctToolBarFrame::DoAppend() {
  auto* manager = GetDuctDesignManager();
  if (!manager) return;
  AppendDialog->SetDesignFile(manager->GetName());
  if (!AppendDialog->Execute()) return;
  // A file that cannot be inserted has been shown with its reason.
  (void)manager->Clipboard().InsertDesignFile(Ductsetyp(), AppendDialog->FileName());
}

void TDuctToolBarFrame::DefineOperations() {
  // The inherited operations come first; the convert operation is then added to the same list.
  TDuctBaseToolBarFrame::DefineOperations();
  TklOperations* operations = GetOperations();
  if (!operations) return;
  operations->AddOperation(new TklOperation(
      &kDuctConvertToParametric, "ConvertToParametric",
      DuctFrameText(DuctFrameState().ConvertToParametric, "Convert the design to a parametric design."),
      TklOperationMethod(this, TKL_OPERATION(TDuctToolBarFrame, ExecuteConvertToParametric)),
      FindConditionNamed("DesignNotEmptyAndSelectIsActive")));
}

TMDICADChild* TDuctToolBarFrame::ConvertToParametric() {
  TParametricToolBarFrame* parametric = TParametricToolBarFrame::Instance();
  TklDuctDesignManager* manager = GetDuctDesignManager();
  // Both steps may fail, and the test below covers a missing manager and a missing duct design
  // together.
  Ductsetyp* design = manager ? manager->GetDuctDesign() : nullptr;
  if (!parametric || !design) return nullptr;
  // The conversion works on a clone, so the design in the duct window stays as it is.
  std::unique_ptr<Assemblytyp> copy = design->CreateClone();
  // For a moment both pointers hold the same clone, and the release that follows leaves duct as
  // the single owner. If the cast fails, duct is null, copy still frees the clone, and the
  // parametric frame receives null.
  std::unique_ptr<Ductsetyp> duct(dynamic_cast<Ductsetyp*>(copy.get()));
  if (duct) (void)copy.release();
  return parametric->NewFromDuctDesign(std::move(duct));
}
