/*
 * Shows a modal dialog in which the user chooses layers and options for a DXF import, sees the
 * generated design in a preview and accepts or drops it. StartModule gives the importer class a
 * selector that leads through Execute to ShowFor, which loads the importer into the controls, runs
 * the dialog and lets go of the importer again. Changes to the controls go through the Apply
 * methods to the importer before anything is generated. Handlers do nothing while loading_ is set
 * or importer_ is null, so filling or emptying the controls starts no generation. The static
 * import functions open the finished design in its own window and may start a weld there.
 */
#include "special/KelDXFDuctImportDlg.h"

#include "commands/managers/KelPartDesignManager.h"
#include "duct/KelDuctToolBarFrame.h"
#include "dxf/KelDXFDuctImport.h"
#include "dxf/KelDXFImport.h"
#include "dxf/KelDXFImportPart.h"
#include "engine/KelDuctWeldTask.h"
#include "engine/KestDuct.h"
#include "foundation/KelLoadError.h"
#include "foundation/KelPlaceholders.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelText.h"
#include "foundation/KelTranscript.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformCheckListBox.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformMemo.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformStatusBar.h"
#include "platform/KelPlatformToolButton.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelProgramPictures.h"
#include "special/KelDXFLayerFrame.h"
#include "special/KelDXFObjectFrame.h"
#include "special/KelSpecialWindowModules.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelTranslationManager.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelPagedCADPanel.h"
#include "views/KelProgressIndicators.h"

#include <filesystem>
#include <sstream>

namespace {

// Binds a method of the form to a control's event. It uses this, so it works only inside members
// and lambdas that capture this.
#define KEL_DXF_FORM_EVENT(Name) TklPlatformEvent(this, TKL_OPERATION(TDXFDuctImportForm, Name))

// Returns a reference to the pointer, so that Instance, FreeInstance and the destructor can all
// set or clear the same one.
TDXFDuctImportForm*& DXFImportFormInstance() {
  static TDXFDuctImportForm* form = nullptr;
  return form;
}

// The size serves as both width and height at first: a top panel of 32 starts as a 32 by 32 square
// before its alignment is applied.
TklPlatformPanel* DXFImportPanel(TDXFDuctImportForm* form, TklPlatformControl* parent, const char* name,
                                 TklAlign align, int size) {
  auto* panel = AddDesignedControl<TklPlatformPanel>(form, parent, name, 0, 0, size, size);
  panel->SetBevelOuter(TklPanelBevel::None);
  panel->SetAlign(align);
  return panel;
}

// Connecting and disconnecting must use the same key, so it is built in one place.
TklSignalKey PartPickedKey(TklDesignManager* manager) {
  return TklSignalKey(manager, TKL_OPERATION(TklDesignManager, SignalPartPicked));
}

// Shared by ZoomPreview and the view buttons, so that both frame the preview alike.
constexpr int kPreviewZoomFlags = 0;

// Used twice: as the text registered by StartModule, and directly when no registered text is
// there. The file name takes the place of %s1.
constexpr const char* kNothingImported = "No design was imported from %s1:";

// Null before StartModule and again after StopModule, so a reader needs a fallback.
TklText*& NothingImportedText() {
  static TklText* text = nullptr;
  return text;
}

// An import that made nothing says why on the transcript too, where the
// reason stays after its message box is gone: the file, then the reason's
// lines.
void TranscribeNothingImported(const std::string& fileName, const std::string& reason) {
  TqnTranscript* transcript = CurrentTranscript();
  // Without a transcript the reason shows only in the message box.
  if (!transcript) return;
  const TklText* heading = NothingImportedText();
  transcript->WriteLine(FormatPlaceholders(heading ? heading->GetText() : kNothingImported, fileName));
  std::istringstream lines(reason);
  for (std::string line; std::getline(lines, line);) transcript->WriteLine(line);
  transcript->Flush();
}

}  // namespace

// Watches the weld task of an opened import, forgotten when it ends.
class TklImportWeldWatch : public TklEventObject {
 public:
  // Signs off from a manager still running, which would otherwise notify a destroyed watch.
  ~TklImportWeldWatch() override { Watch(nullptr); }
  TklDuctWeldThreadManager* Manager() const { return manager_; }
  // Signs off from the old manager before taking the new one, so at most one is watched at a time.
  // Null just ends the watching.
  void Watch(TklDuctWeldThreadManager* manager) {
    if (manager_) manager_->RemoveDestroyObserver(this);
    manager_ = manager;
    if (manager_) manager_->AddDestroyObserver(this);
  }
  void ObjectDestroyed(TklEventObject* object) override {
    // Clears the pointer only for the manager being watched; the base class still hears of each
    // destroyed object.
    if (object == manager_) manager_ = nullptr;
    TklEventObject::ObjectDestroyed(object);
  }

 private:
  TklDuctWeldThreadManager* manager_ = nullptr;
};

// The order matters in places: controls come before the frames placed on their pages, and the
// preview panel gets its manager before anything goes through PreviewManager. The assembly and the
// weld watch exist before the body runs.
TDXFDuctImportForm::TDXFDuctImportForm(TklPlatformComponent* owner)
    : TklMessengerForm(owner),
      assembly_(std::make_unique<TklDXFImportAssembly>()),
      weld_(std::make_unique<TklImportWeldWatch>()) {
  SetCaption("DXF Import Interpreter Dialog");
  SetClientSize(660, 410);
  TopPanel = DXFImportPanel(this, this, "TopPanel", TklAlign::Top, 32);
  // Panels take their edge in the order they are made: the bottom row with
  // OK and Cancel spans the whole width under the left panel and the preview.
  BottomPanel = DXFImportPanel(this, this, "BottomPanel", TklAlign::Bottom, 58);
  ToolBar1 = AddDesignedControl<TklPlatformToolBar>(this, TopPanel, "ToolBar1", 0, 0, 120, 30);
  ToolBar1->SetAlign(TklAlign::Left);
  // The view buttons share one handler, which tells them apart by the sender.
  const auto viewButton = [this](const char* name, const char* hint, const char* picture) {
    auto* button = AddDesignedControl<TklPlatformToolButton>(this, ToolBar1, name, 0, 0, 24, 24);
    button->SetHint(hint);
    button->SetPicture(TklProgramPictures::ButtonPicture(picture));
    button->SetEvent("OnClick", KEL_DXF_FORM_EVENT(ViewButtonClick));
    return button;
  };
  ISOToolButton = viewButton("ISOToolButton", "ISO View", "view-iso");
  XYToolButton = viewButton("XYToolButton", "XY View", "view-xy");
  XZToolButton = viewButton("XZToolButton", "XZ View", "view-xz");
  YZToolButton = viewButton("YZToolButton", "YZ View", "view-yz");
  ProgressPanel = DXFImportPanel(this, TopPanel, "ProgressPanel", TklAlign::Client, 200);
  ProgressBar1 = AddDesignedControl<TklPlatformProgressBar>(this, ProgressPanel, "ProgressBar1", 4, 8, 140, 16);
  TopRightPanel = DXFImportPanel(this, TopPanel, "TopRightPanel", TklAlign::Right, 112);
  LeftPanel = DXFImportPanel(this, this, "LeftPanel", TklAlign::Left, 278);
  PageControl1 = AddDesignedControl<TklPlatformPageControl>(this, LeftPanel, "PageControl1", 0, 0, 278, 320);
  PageControl1->SetAlign(TklAlign::Client);
  const auto page = [this](const char* name, const char* caption) {
    auto* sheet = AddDesignedControl<TklPlatformTabSheet>(this, PageControl1, name);
    sheet->SetCaption(caption);
    return sheet;
  };
  MainTabSheet = page("MainTabSheet", "Main");
  LayersLabel = AddDesignedControl<TklPlatformLabel>(this, MainTabSheet, "LayersLabel", 8, 4, 120, 16);
  LayersLabel->SetCaption("Import Layers");
  LayersCheckListBox =
      AddDesignedControl<TklPlatformCheckListBox>(this, MainTabSheet, "LayersCheckListBox", 8, 22, 254, 110);
  LayersCheckListBox->SetOnClick(KEL_DXF_FORM_EVENT(OptionClick));
  // The list reports two things: a click on an item goes to OptionClick, which can show that layer
  // on its page, while a changed check mark only marks the design as due for generation.
  LayersCheckListBox->SetEvent("OnClickCheck", KEL_DXF_FORM_EVENT(LayersCheckListBoxClickCheck));
  // A null hint leaves the box without one.
  const auto check = [this](const char* name, const char* caption, int left, int top, const char* hint) {
    auto* box = AddDesignedControl<TklPlatformCheckBox>(this, MainTabSheet, name, left, top, 120, 20);
    box->SetCaption(caption);
    if (hint) box->SetHint(hint);
    return box;
  };
  UseCirclesCheckBox = check("UseCirclesCheckBox", "Use Circles Dia", 8, 140, nullptr);
  UseCirclesCheckBox->SetOnClick(KEL_DXF_FORM_EVENT(OptionClick));
  DiaLabel = AddDesignedControl<TklPlatformLabel>(this, MainTabSheet, "DiaLabel", 140, 142, 30, 16);
  DiaLabel->SetCaption("Dia");
  DiameterEdit = AddDesignedControl<TklFloatPropertyEdit>(this, MainTabSheet, "DiameterEdit", 172, 138, 90, 24);
  // The diameter counts as changed when the edit accepts it, and then takes the same path as a
  // clicked option.
  DiameterEdit->SetOnAccept(KEL_DXF_FORM_EVENT(OptionClick));
  MatchCheckBox = check("MatchCheckBox", "Match", 8, 168, nullptr);
  MatchCheckBox->SetOnClick(KEL_DXF_FORM_EVENT(OptionClick));
  MatchGroupBox = AddDesignedControl<TklPlatformGroupBox>(this, MainTabSheet, "MatchGroupBox", 140, 164, 122, 64);
  MatchGroupBox->SetCaption("Match");
  GrowRadioButton =
      AddDesignedControl<TklPlatformRadioButton>(this, MatchGroupBox, "GrowRadioButton", 8, 18, 100, 20);
  GrowRadioButton->SetCaption("Grow");
  // Both radio buttons have a handler of their own, which ignores a button that isn't checked.
  GrowRadioButton->SetOnClick(KEL_DXF_FORM_EVENT(MatchChoiceClick));
  TaperRadioButton =
      AddDesignedControl<TklPlatformRadioButton>(this, MatchGroupBox, "TaperRadioButton", 8, 40, 100, 20);
  TaperRadioButton->SetCaption("Taper");
  TaperRadioButton->SetOnClick(KEL_DXF_FORM_EVENT(MatchChoiceClick));
  GenerateCheckBox = check("GenerateCheckBox", "Generate", 8, 196, "Generate tubes from lines");
  GenerateCheckBox->SetOnClick(KEL_DXF_FORM_EVENT(OptionClick));
  CutCheckBox = check("CutCheckBox", "Cut", 8, 224, "Cut the tube intersection");
  CutCheckBox->SetOnClick(KEL_DXF_FORM_EVENT(OptionClick));
  AutoGenerateCheckBox = check("AutoGenerateCheckBox", "Auto", 8, 252, "Automatically regenerate on change");
  // "Auto" needs its own handler: switching it on generates at once, switching it off only stores
  // the options.
  AutoGenerateCheckBox->SetOnClick(KEL_DXF_FORM_EVENT(AutoGenerateCheckBoxClick));
  GenerateButton = AddDesignedControl<TklPlatformButton>(this, MainTabSheet, "GenerateButton", 140, 250, 122, 25);
  GenerateButton->SetCaption("Generate >>");
  GenerateButton->SetHint("Generate the design from center lines");
  GenerateButton->SetOnClick(KEL_DXF_FORM_EVENT(GenerateButtonClick));
  LayerTabSheet = page("LayerTabSheet", "Layer");
  ObjectTabSheet = page("ObjectTabSheet", "Object");
  ErrorTabSheet = page("ErrorTabSheet", "Error");
  ShowErrorsCheckBox =
      AddDesignedControl<TklPlatformCheckBox>(this, ErrorTabSheet, "ShowErrorsCheckBox", 8, 8, 120, 20);
  ShowErrorsCheckBox->SetCaption("Show Errors");
  ShowErrorsCheckBox->SetOnClick(KEL_DXF_FORM_EVENT(OptionClick));
  DesignPanel = DXFImportPanel(this, this, "DesignPanel", TklAlign::Client, 380);
  OKButton = AddDesignedControl<TklPlatformButton>(this, BottomPanel, "OKButton", 496, 16, 75, 25);
  OKButton->SetCaption("OK");
  // Return presses OK, as in the other dialogs; a diameter typed into its
  // box takes Return for itself.
  OKButton->SetDefault(true);
  OKButton->SetOnClick(KEL_DXF_FORM_EVENT(OKButtonClick));
  CancelButton = AddDesignedControl<TklPlatformButton>(this, BottomPanel, "CancelButton", 578, 16, 75, 25);
  CancelButton->SetCaption("Cancel");
  CancelButton->SetCancel(true);
  CancelButton->SetOnClick(KEL_DXF_FORM_EVENT(CancelButtonClick));
  ReportMemo = AddDesignedControl<TklPlatformMemo>(this, BottomPanel, "ReportMemo", 4, 4, 486, 50);
  ReportMemo->SetReadOnly(true);
  OpenDXFDialog1 = new TklPlatformOpenDialog(this);
  OpenDXFDialog1->SetName("OpenDXFDialog1");
  OpenDXFDialog1->SetTitle("Import DXF File");
  OpenDXFDialog1->SetFilter("DXF File|*.dxf");
  OpenDXFDialog1->SetDefaultExt("*.dxf");
  OpenDXFDialog1->SetInitialDir((std::filesystem::path(TklSwitches::ProgramFolder()) / "Imports").string());
  // Made last: the texts before it keep their places for translation. It
  // sits beside the progress bar, where it shows whichever page is open.
  UnitsLabel = AddDesignedControl<TklPlatformLabel>(this, ProgressPanel, "UnitsLabel", 150, 9, 274, 16);

  // Wraps the bar for the preview's manager, which gets it below. The destructor takes it from the
  // manager again.
  progress_ = std::make_unique<TklBarProgress>(this, ProgressBar1);
  // Named frames keep their controls' texts apart from the form's and each other's.
  layerFrame_ = TklMessengerFrame::Create<TklDXFDuctImportLayerFrame>(this);
  layerFrame_->SetName("LayerFrame");
  layerFrame_->SetParent(LayerTabSheet);
  layerFrame_->SetAlign(TklAlign::Client);
  // The handlers hold this, so they may be called only while the form lives.
  layerFrame_->SetLayerChosenHandler([this](TklCTLLayer* layer) { OnLayerChosen(layer); });
  layerFrame_->SetChangedHandler([this] { OnPageChanged(); });
  objectFrame_ = TklMessengerFrame::Create<TklDuctImportObjectFrame>(this);
  objectFrame_->SetName("ObjectFrame");
  objectFrame_->SetParent(ObjectTabSheet);
  objectFrame_->SetAlign(TklAlign::Client);
  // The other direction of HandlePartPicked: a part chosen on the page is selected in the preview.
  objectFrame_->SetObjectChosenHandler([this](TklDXFImportLinePart* part) { OnObjectChosen(part); });
  objectFrame_->SetChangedHandler([this] { OnPageChanged(); });
  manipulationFrame_ = TklMessengerFrame::Create<TklViewManipulationFrame>(this);
  manipulationFrame_->SetName("ManipulationFrame");
  manipulationFrame_->SetParent(TopRightPanel);
  manipulationFrame_->SetAlign(TklAlign::Right);
  panel_ = TklDesignCADPanel::Create(this);
  panel_->SetParent(DesignPanel);
  panel_->SetAlign(TklAlign::Client);
  panel_->SetViewManipulator(manipulationFrame_->Manipulator());
  panel_->SetDesignManager(TklPartDesignManager::CreateFor(nullptr));
  // The assembly belongs to assembly_; if the panel owned it too, it would be deleted twice.
  panel_->SetOwnsDesign(false);
  PreviewManager()->SetProgress(progress_.get());
  panel_->ShowISOView(false);
  // Keeps a selection command running in the preview, so that the user can pick parts there.
  PreviewManager()->StartSingleSelectCommand(nullptr);
  // Must come after SetDesignManager: without a manager ListenToManager returns without
  // connecting.
  ListenToManager(true);
  PreviewManager()->AttachDesign(assembly_.get());
  objectFrame_->SetAssembly(assembly_.get());
  // The first generation waits until the form is shown, when importer and controls are loaded.
  SetEvent("OnShow", KEL_DXF_FORM_EVENT(FormShow));
}

TDXFDuctImportForm::~TDXFDuctImportForm() {
  // Done first, while the manager can still be reached through the panel.
  ListenToManager(false);
  // The view and its manager go after the preview and the progress, with
  // the controls: they must not reach either.
  if (TklPartDesignManager* manager = PreviewManager()) {
    manager->AttachDesign(nullptr);
    manager->SetProgress(nullptr);
  }
  // The frame lets go of its part and assembly before assembly_ is destroyed.
  objectFrame_->ClearFrame();
  // Covers a form deleted by other means than FreeInstance: the next Instance call then makes a
  // new one instead of returning a dead pointer.
  if (DXFImportFormInstance() == this) DXFImportFormInstance() = nullptr;
}

// Gives null when there is no panel yet or its manager is of another type.
TklPartDesignManager* TDXFDuctImportForm::PreviewManager() const {
  return panel_ ? dynamic_cast<TklPartDesignManager*>(panel_->GetDesignManager()) : nullptr;
}

void TDXFDuctImportForm::ListenToManager(bool connect) {
  TklDesignManager* manager = PreviewManager();
  if (!manager) return;
  // Built the same way for both directions, so that disconnecting finds what connecting
  // registered.
  const TklHandler handler(this, TKL_OPERATION(TDXFDuctImportForm, HandlePartPicked));
  if (connect) {
    manager->ConnectHandler(this, PartPickedKey(manager), handler);
  } else {
    manager->DisconnectHandler(this, PartPickedKey(manager), handler);
  }
}

// The one dialog ---------------------------------------------------------------------

TDXFDuctImportForm* TDXFDuctImportForm::Instance() {
  TDXFDuctImportForm*& form = DXFImportFormInstance();
  // Made on first use and without an owner, so it lives until FreeInstance deletes it. Its
  // controls keep their state between imports.
  if (!form) form = TklMessengerForm::Create<TDXFDuctImportForm>(nullptr);
  return form;
}

void TDXFDuctImportForm::FreeInstance() {
  TDXFDuctImportForm*& form = DXFImportFormInstance();
  // Deleting null does nothing, so this may be called when the dialog was never opened.
  delete form;
  form = nullptr;
}

bool TDXFDuctImportForm::Execute(TklDXFDuctImporter& importer) { return Instance()->ShowFor(importer); }

// Returns null if the user leaves the file dialog without choosing.
TMDICADChild* TDXFDuctImportForm::ImportDXF() {
  TDXFDuctImportForm* form = Instance();
  form->SetHelpKeyword("ImportingDXFCenterLines");
  if (!form->OpenDXFDialog1->Execute()) return nullptr;
  return ImportDXFFile(form->OpenDXFDialog1->FileName());
}

// Has three outcomes: a failure goes to the transcript and a message box and gives null, a
// cancelled import gives null without a word, and a success opens the design in a window.
TMDICADChild* TDXFDuctImportForm::ImportDXFFile(const std::string& fileName) {
  TklResult<TklDXFImported> imported = TklDXFDuctImporter::ImportFile(fileName);
  if (!imported) {
    // Copied once, since both the transcript and the message box need it.
    const std::string reason = imported.Reason().Text();
    TranscribeNothingImported(fileName, reason);
    ShowMessageDialog(reason, TklMessageType::Error, MessageButtonOK);
    return nullptr;
  }
  if (imported.Value().Cancelled) return nullptr;
  return OpenImportedDesign(std::move(imported.Value().Design));
}

// Takes ownership of the design. If there is no tool bar frame to open it in, the design is
// destroyed on return.
TMDICADChild* TDXFDuctImportForm::OpenImportedDesign(std::unique_ptr<Ductsetyp> design) {
  TDuctToolBarFrame* frame = TDuctToolBarFrame::Instance();
  if (!design || !frame) return nullptr;
  // A weld an earlier generation started stops before the window changes
  // the parts it reads.
  design->TellPartsReaders();
  // release() below empties the unique_ptr, and the weld still needs the design's address.
  Ductsetyp* opened = design.get();
  TMDICADChild* window = frame->CreateDesignWindow(design.release());
  TDXFDuctImportForm* form = Instance();
  // "Cut" still shows what the user chose, although ShowFor switched it off in the importer. That
  // is how the choice reaches the weld here.
  if (!window || !form->CutCheckBox->Checked() || TklPartDesignManager::ProcessDesignOnChildWindow()) return window;
  TklDesignManager* manager = window->GetDesignManager();
  TklDuctWeldThreadManager* weld = TklDuctWeldThreadManager::Create(
      manager, manager ? manager->GetProgress() : nullptr, &TklDXFDuctImporter::DuctPartOf, opened);
  // Watched before it starts, so that even a weld that ends at once is noticed.
  form->weld_->Watch(weld);
  weld->Start();
  return window;
}

// Null before the first weld and again once the watched one is destroyed.
TklDuctWeldThreadManager* TDXFDuctImportForm::WindowWeld() const { return weld_->Manager(); }

// Loading and applying ---------------------------------------------------------------

TklCTLImporter* TDXFDuctImportForm::CTLImporter() const { return importer_ ? importer_->CTLImporter() : nullptr; }

// An index outside the list, such as -1 for no chosen item, gives null.
TklCTLLayer* TDXFDuctImportForm::ListLayer(int index) const {
  return index >= 0 && index < static_cast<int>(layers_.size()) ? layers_[static_cast<std::size_t>(index)] : nullptr;
}

void TDXFDuctImportForm::ShowLayer(TklCTLLayer* layer) { layerFrame_->SetLayer(layer); }

void TDXFDuctImportForm::ShowObject(TklDXFImportLinePart* part) { objectFrame_->SetObject(part); }

// If neither button is checked the answer is kGrow.
std::uint8_t TDXFDuctImportForm::GetMatchChoice() const {
  if (GrowRadioButton->Checked()) return TklDXFDuctImporter::kGrow;
  return TaperRadioButton->Checked() ? TklDXFDuctImporter::kTaper : TklDXFDuctImporter::kGrow;
}

// Any value other than kTaper counts as grow.
void TDXFDuctImportForm::SetMatchChoice(std::uint8_t choice) {
  (choice == TklDXFDuctImporter::kTaper ? TaperRadioButton : GrowRadioButton)->SetChecked(true);
}

// Expects an empty assembly, since it only adds parts; ClearPreview empties it after each run.
void TDXFDuctImportForm::LoadImporter(TklDXFDuctImporter* importer) {
  importer_ = importer;
  // Setting checks and values below can raise the same events as the user does; the flag makes the
  // handlers ignore them.
  loading_ = true;
  LayersCheckListBox->Clear();
  layers_.clear();
  LoadControls();
  TklCTLImporter* ctl = CTLImporter();
  // A drawing comes with every layer checked: the user leaves out layers
  // rather than finding each.
  if (ctl && ctl->SelectedCount() == 0) ctl->SelectAllLayers();
  for (int i = 0; ctl && i < ctl->LayerCount(); ++i) {
    TklCTLLayer* layer = ctl->Layer(i);
    // layers_ and the list are filled side by side, so item 2 of the list is layers_[2].
    // ListLayer, ApplyLayers and OnLayerChosen depend on that.
    layers_.push_back(layer);
    LayersCheckListBox->Add(layer->GetName(), ctl->IsSelected(layer));
  }
  if (TklENTDataSource* source = ctl ? ctl->DataSource() : nullptr) {
    for (int i = 0; i < source->EntityCount(); ++i) {
      // Only duct line entities get a part in the preview; other entities are passed over.
      if (auto* entity = dynamic_cast<TklCTLDuctLineEntity*>(source->Entity(i))) {
        assembly_->AddPart(std::make_unique<TklDXFImportLinePart>(importer, entity));
      }
    }
  }
  // ShowFor takes this back when the dialog ends, on the exception path as well.
  if (importer_) importer_->SetPreviewManager(PreviewManager());
  PreviewManager()->AttachDesign(assembly_.get());
  layerFrame_->SetImporter(ctl);
  objectFrame_->SetAssembly(assembly_.get());
  // A drawing built in code has no header and says nothing of units.
  const TklDXFImporter* reader = importer ? importer->Reader() : nullptr;
  UnitsLabel->SetCaption(reader ? reader->UnitsText() : std::string());
  loading_ = false;
  ReportMemo->Clear();
}

void TDXFDuctImportForm::LoadControls() {
  TklCTLImporter* ctl = CTLImporter();
  if (!ctl) return;
  // LoadImporter calls this with the flag already set. Restoring the old value, rather than
  // clearing it, keeps the handlers quiet for the rest of the loading.
  const bool wasLoading = loading_;
  loading_ = true;
  UseCirclesCheckBox->SetChecked(ctl->GetUseCircles());
  DiameterEdit->SetValue(ctl->GetDefaultDiameter());
  MatchCheckBox->SetChecked(ctl->GetMatch());
  GenerateCheckBox->SetChecked(importer_->GetGenerate());
  AutoGenerateCheckBox->SetChecked(importer_->GetAutoGenerate());
  SetMatchChoice(importer_->GetMatchType());
  ShowErrorsCheckBox->SetChecked(importer_->GetShowErrors());
  // "Cut" keeps its state from the dialog's last use, which the new
  // importer takes over.
  loading_ = wasLoading;
}

// The reverse of LoadControls, with "Cut" in addition. The layers are left to ApplyLayers.
void TDXFDuctImportForm::ApplyOptions() {
  TklCTLImporter* ctl = CTLImporter();
  if (!ctl) return;
  ctl->SetUseCircles(UseCirclesCheckBox->Checked());
  ctl->SetDefaultDiameter(DiameterEdit->GetValue());
  ctl->SetMatch(MatchCheckBox->Checked());
  importer_->SetGenerate(GenerateCheckBox->Checked());
  importer_->SetAutoGenerate(AutoGenerateCheckBox->Checked());
  importer_->SetMatchType(GetMatchChoice());
  importer_->SetCut(CutCheckBox->Checked());
  importer_->SetShowErrors(ShowErrorsCheckBox->Checked());
}

void TDXFDuctImportForm::ApplyLayers() {
  TklCTLImporter* ctl = CTLImporter();
  if (!ctl) return;
  // The selection is rebuilt from scratch: with three layers and the first and last checked, just
  // ListLayer(0) and ListLayer(2) are selected again.
  ctl->ClearSelection();
  for (int i = 0; i < LayersCheckListBox->Count(); ++i) {
    if (LayersCheckListBox->Checked(i)) ctl->SelectLayer(ListLayer(i));
  }
}

void TDXFDuctImportForm::ApplyAll() {
  ApplyLayers();
  ApplyOptions();
}

// Enabled only while the importer reports a generation as due, so it must be called after each
// change of that state.
void TDXFDuctImportForm::UpdateGenerateButton() { GenerateButton->SetEnabled(importer_ && importer_->NeedsGenerate()); }

// Generating ---------------------------------------------------------------------------

void TDXFDuctImportForm::GenerateFromControls() {
  // The importer reads its own settings, not the controls, so these must be passed on first.
  // Callers make sure importer_ is set.
  ApplyAll();
  importer_->GenerateDesign();
  // Cleared once the design matches the controls; UpdateGenerateButton then disables the button.
  importer_->SetNeedsGenerate(false);
}

void TDXFDuctImportForm::ZoomPreview() {
  if (!importer_ || !PreviewManager()) return;
  panel_->ZoomExtents(kPreviewZoomFlags);
  panel_->Redraw();
}

// The one path for generating within the dialog, used on showing, by the button and by "Auto". The
// button and report come last, as they show the result.
void TDXFDuctImportForm::GenerateNow() {
  if (loading_ || !importer_) return;
  GenerateFromControls();
  ZoomPreview();
  UpdateGenerateButton();
  UpdateReport();
}

void TDXFDuctImportForm::UpdateReport() {
  ReportMemo->Clear();
  if (!importer_) return;
  // The message is a single string; splitting it gives the memo one entry per line.
  std::istringstream message(importer_->Message());
  for (std::string line; std::getline(message, line);) ReportMemo->AddLine(line);
  // The report follows the importer's setting, so the check box has an effect only after
  // ApplyOptions.
  if (importer_->GetShowErrors()) {
    for (const std::string& line : importer_->ErrorReport()) ReportMemo->AddLine(line);
  }
}

void TDXFDuctImportForm::OptionChanged() {
  if (loading_ || !importer_) return;
  // Asks the importer, not the check box: its value is the one last applied.
  if (importer_->GetAutoGenerate()) {
    GenerateNow();
  } else {
    // Without "Auto" the options are stored and the preview stays as it is; the button shows
    // whether a generation is due.
    ApplyOptions();
    UpdateGenerateButton();
    UpdateReport();
  }
  // Clicking a layer in the list also ends up here, so its page follows the click. A layer already
  // shown is not loaded again.
  TklCTLLayer* listed = ListLayer(LayersCheckListBox->ItemIndex());
  if (listed && listed != layerFrame_->Layer()) ShowLayer(listed);
}

void TDXFDuctImportForm::ClearPreview() {
  assembly_->DeleteAll();
  layerFrame_->ClearFrame();
  objectFrame_->ClearFrame();
  // Only the parts are gone; the assembly itself lives on for the next import, so the frame gets
  // it back after being cleared.
  objectFrame_->SetAssembly(assembly_.get());
  PreviewManager()->Regenerate();
}

// Returns true only if the user accepted. The importer is borrowed for the length of this call.
bool TDXFDuctImportForm::ShowFor(TklDXFDuctImporter& importer) {
  manipulationFrame_->Manipulator()->SetMode(TklViewManipulator::kNone);
  LoadImporter(&importer);
  // Reset before showing, so a dialog closed by any way other than OK counts as declined, even if
  // the last run was accepted.
  modalResult_ = false;
  // The dialog has no owner window to be placed over by the window system.
  CenterOnMainForm();
  try {
    ShowModal();
  } catch (...) {
    // The form outlives this call, so it must not keep a pointer to an importer that the exception
    // may take down, nor the importer one to the preview.
    importer.SetPreviewManager(nullptr);
    importer_ = nullptr;
    ClearPreview();
    throw;
  }
  // The final generation runs outside the dialog, which keeps nothing of
  // the importer, and the importer nothing of the dialog. Its weld is
  // left to the window the design opens in: a weld started now would read
  // parts the opening window changes.
  if (modalResult_) importer.SetCut(false);
  importer.SetPreviewManager(nullptr);
  importer_ = nullptr;
  layers_.clear();
  // importer_ is already null, so events raised by the emptying find the handlers idle.
  LayersCheckListBox->Clear();
  ClearPreview();
  return modalResult_;
}

// Handlers -----------------------------------------------------------------------------

void TDXFDuctImportForm::FormShow(TklPlatformComponent*, TklPlatformEventArgs&) { GenerateNow(); }

// Shared by the option check boxes, the layer list's click and the diameter edit.
void TDXFDuctImportForm::OptionClick(TklPlatformComponent*, TklPlatformEventArgs&) { OptionChanged(); }

void TDXFDuctImportForm::MatchChoiceClick(TklPlatformComponent* sender, TklPlatformEventArgs&) {
  if (loading_ || !importer_) return;
  auto* button = dynamic_cast<TklPlatformRadioButton*>(sender);
  // Only the button now checked decides; an event from the one being switched off is dropped.
  if (!button || !button->Checked()) return;
  importer_->SetMatchType(button == TaperRadioButton ? TklDXFDuctImporter::kTaper : TklDXFDuctImporter::kGrow);
  OptionChanged();
}

void TDXFDuctImportForm::AutoGenerateCheckBoxClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (loading_ || !importer_) return;
  // Both branches pass the new setting to the importer, the first one within GenerateNow.
  if (AutoGenerateCheckBox->Checked()) {
    GenerateNow();
  } else {
    ApplyOptions();
  }
}

void TDXFDuctImportForm::LayersCheckListBoxClickCheck(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (loading_ || !importer_) return;
  // Nothing is generated, even with "Auto": "Generate >>" is offered.
  ApplyLayers();
  // Layer changes aren't generated here, so the flag has to be set by hand for the button to
  // become available.
  importer_->SetNeedsGenerate(true);
  UpdateGenerateButton();
}

void TDXFDuctImportForm::GenerateButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) { GenerateNow(); }

void TDXFDuctImportForm::OKButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (importer_) {
    // The choices must reach the importer before the dialog closes, since ShowFor lets go of it
    // afterwards.
    ApplyAll();
    // The preview's parts go; the importer generates the design again.
    importer_->Reset();
  }
  CloseWith(true);
}

void TDXFDuctImportForm::CancelButtonClick(TklPlatformComponent*, TklPlatformEventArgs&) { CloseWith(false); }

void TDXFDuctImportForm::CloseWith(bool accepted) {
  // ShowFor returns this field, not the platform's modal result, so both are set here.
  modalResult_ = accepted;
  SetModalResult(accepted ? ModalResultOk : ModalResultCancel);
  // Setting the result ends a modal run; a form shown otherwise has to be closed directly.
  if (!IsModal()) Close();
}

void TDXFDuctImportForm::ViewButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs&) {
  if (sender == ISOToolButton) panel_->ShowISOView(false);
  if (sender == XYToolButton) panel_->ShowXYView(false);
  if (sender == XZToolButton) panel_->ShowXZView(false);
  if (sender == YZToolButton) panel_->ShowYZView(false);
  // A new view direction changes what fits, so the zoom is set again after each switch.
  panel_->ZoomExtents(kPreviewZoomFlags);
  panel_->Redraw();
}

// Moves the list's selection to the layer chosen on its page. A layer not in layers_ leaves the
// selection alone.
void TDXFDuctImportForm::OnLayerChosen(TklCTLLayer* layer) {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i] == layer) LayersCheckListBox->SetItemIndex(static_cast<int>(i));
  }
}

void TDXFDuctImportForm::OnObjectChosen(TklDXFImportLinePart* part) {
  PreviewManager()->SelectPart(part);
  PreviewManager()->RegenerateDisplay();
}

void TDXFDuctImportForm::OnPageChanged() {
  // Page edits count as option changes: with "Auto" they generate at once, otherwise they update
  // the button and the report.
  if (importer_) OptionChanged();
}

void TDXFDuctImportForm::HandlePartPicked(TklEventObject*, TklSIGArgs*) {
  // Picks of other kinds of part, or of none, leave the object page as it is.
  if (auto* part = dynamic_cast<TklDXFImportLinePart*>(PreviewManager()->PickedPart())) ShowObject(part);
}

// Module -------------------------------------------------------------------------------

void TDXFDuctImportForm::StartModule() {
  if (TklTranslationManager* manager = TklTranslationManager::Instance()) {
    // Looked up before registering, so that starting the module a second time doesn't register the
    // classes twice.
    if (!manager->FindDialogForClass(typeid(TDXFDuctImportForm))) manager->RegisterFormClass<TDXFDuctImportForm>();
    if (!manager->FindDialogForClass(typeid(TklDXFDuctImportLayerFrame))) {
      manager->RegisterFrameClass<TklDXFDuctImportLayerFrame>();
    }
    if (!manager->FindDialogForClass(typeid(TklDuctImportObjectFrame))) {
      manager->RegisterFrameClass<TklDuctImportObjectFrame>();
    }
  }
  // Lets the importer class open this dialog without knowing it; the returned bool says whether
  // the user accepted.
  TklDXFDuctImporter::SetLayerSelector([](TklDXFDuctImporter& importer) { return Execute(importer); });
  NothingImportedText() = CurrentTextClass::CreateText("DXF_NOTHING_IMPORTED_STR", kNothingImported);
}

void TDXFDuctImportForm::StopModule() {
  // Removed before the form is deleted, as a later call through it would create the form anew.
  TklDXFDuctImporter::SetLayerSelector({});
  FreeInstance();
  // From here on TranscribeNothingImported falls back to the built-in wording.
  NothingImportedText() = nullptr;
}

void StartDXFImportDialogModule() { TDXFDuctImportForm::StartModule(); }
void StopDXFImportDialogModule() { TDXFDuctImportForm::StopModule(); }

#undef KEL_DXF_FORM_EVENT
