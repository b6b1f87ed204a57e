#pragma once
// "DXF Import Interpreter Dialog": the layers of a centre-line drawing to
// import, the default diameter, whether circles give diameters, whether to
// match and how, whether to generate and cut the parts, a layer's or a
// line's own settings, and a live preview of each generation. One dialog
// serves every import of the run, made on first use.
//
// UnitsLabel says in which unit the drawing's lengths were read: the unit
// its header declares, converted into the design's, or, without one, the
// design's own.
//
// ReportMemo says why a generation made no part (no centre line on the
// selected layers, with what the drawing holds instead, or only lines of
// length 0) and, while "Show Errors" is checked, lists what the import
// could not use.
//
// The command asks for a file, imports it through the dialog and opens the
// result in a new duct design window; a file that cannot be read, or an
// import that makes nothing, says why in a message box and on the
// transcript, and opens nothing.
//
// Windowed: a form. Main thread only.

#include "ui/KelMessengerForm.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Ductsetyp;
class TklBarProgress;
class TklCTLImporter;
class TklCTLLayer;
class TklDesignCADPanel;
class TklDuctImportObjectFrame;
class TklDXFDuctImportLayerFrame;
class TklDXFDuctImporter;
class TklDXFImportAssembly;
class TklDXFImportLinePart;
class TklDuctWeldThreadManager;
class TklImportWeldWatch;
class TklFloatPropertyEdit;
class TklPartDesignManager;
class TklPlatformButton;
class TklPlatformCheckBox;
class TklPlatformCheckListBox;
class TklPlatformGroupBox;
class TklPlatformLabel;
class TklPlatformMemo;
class TklPlatformOpenDialog;
class TklPlatformPageControl;
class TklPlatformPanel;
class TklPlatformProgressBar;
class TklPlatformRadioButton;
class TklPlatformTabSheet;
class TklPlatformToolBar;
class TklPlatformToolButton;
class TklViewManipulationFrame;
class TMDICADChild;

class TDXFDuctImportForm : public TklMessengerForm {
 public:
  explicit TDXFDuctImportForm(TklPlatformComponent* owner);
  ~TDXFDuctImportForm() override;

  // The one dialog of the run, made when first asked for.
  static TDXFDuctImportForm* Instance();
  // Frees the one dialog, if made.
  static void FreeInstance();
  // The dialog over the importer; true when it closed with OK.
  static bool Execute(TklDXFDuctImporter& importer);
  // The command: a file chosen, imported and opened in a duct design
  // window, which is answered; none when nothing opened.
  static TMDICADChild* ImportDXF();
  // Imports the file through the dialog and opens the result; a file that
  // cannot be read or an import that makes nothing says why.
  static TMDICADChild* ImportDXFFile(const std::string& fileName);
  // Opens an imported design in a new duct window. With "Cut" the window's
  // design is welded: at once when windows weld on opening, else by a weld
  // task over the window, which runs while the window shows and leaves the
  // window welded as Weld All does.
  static TMDICADChild* OpenImportedDesign(std::unique_ptr<Ductsetyp> design);
  // The weld task the last opening started, until it ends.
  TklDuctWeldThreadManager* WindowWeld() const;

  const std::string& HelpKeyword() const { return helpKeyword_; }
  std::string GetHelpKeywordCurrent() const override { return helpKeyword_; }
  void SetHelpKeyword(const std::string& keyword) { helpKeyword_ = keyword; }
  TklDXFDuctImporter* Importer() const { return importer_; }
  TklDXFImportAssembly* PreviewAssembly() const { return assembly_.get(); }
  TklPartDesignManager* PreviewManager() const;
  TklDesignCADPanel* CADPanel() const { return panel_; }
  TklDXFDuctImportLayerFrame* LayerFrame() const { return layerFrame_; }
  TklDuctImportObjectFrame* ObjectFrame() const { return objectFrame_; }

  virtual void LoadImporter(TklDXFDuctImporter* importer);
  virtual TklCTLImporter* CTLImporter() const;
  // The layer of the check list's item; none outside the list.
  virtual TklCTLLayer* ListLayer(int index) const;
  virtual TklDXFDuctImportLayerFrame* FrameLayer() const { return layerFrame_; }
  virtual void ShowLayer(TklCTLLayer* layer);
  virtual TklDuctImportObjectFrame* FrameObject() const { return objectFrame_; }
  virtual void ShowObject(TklDXFImportLinePart* part);
  // 1 Grow unless only Taper is checked (2).
  virtual std::uint8_t GetMatchChoice() const;
  virtual void SetMatchChoice(std::uint8_t choice);
  virtual void ApplyLayers();
  virtual void UpdateGenerateButton();
  virtual void LoadControls();
  virtual void ApplyOptions();
  virtual void ApplyAll();
  virtual void GenerateFromControls();
  virtual void ZoomPreview();
  virtual void GenerateNow();
  virtual void OptionChanged();
  virtual void ClearPreview();
  // Why the last generation made nothing, and with "Show Errors" what the
  // import could not use.
  virtual void UpdateReport();
  virtual bool ShowFor(TklDXFDuctImporter& importer);

  void FormShow(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void OptionClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void MatchChoiceClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void AutoGenerateCheckBoxClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void LayersCheckListBoxClickCheck(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void GenerateButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void OKButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CancelButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void ViewButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void HandlePartPicked(TklEventObject* sender, TklSIGArgs* args);

  static void StartModule();
  static void StopModule();

  TklPlatformPanel* TopPanel = nullptr;
  TklPlatformToolBar* ToolBar1 = nullptr;
  TklPlatformToolButton* ISOToolButton = nullptr;
  TklPlatformToolButton* XYToolButton = nullptr;
  TklPlatformToolButton* XZToolButton = nullptr;
  TklPlatformToolButton* YZToolButton = nullptr;
  TklPlatformPanel* ProgressPanel = nullptr;
  TklPlatformProgressBar* ProgressBar1 = nullptr;
  TklPlatformPanel* TopRightPanel = nullptr;
  TklPlatformPanel* LeftPanel = nullptr;
  TklPlatformPageControl* PageControl1 = nullptr;
  TklPlatformTabSheet* MainTabSheet = nullptr;
  TklPlatformLabel* LayersLabel = nullptr;
  TklPlatformCheckListBox* LayersCheckListBox = nullptr;
  TklPlatformCheckBox* UseCirclesCheckBox = nullptr;
  TklPlatformLabel* DiaLabel = nullptr;
  TklFloatPropertyEdit* DiameterEdit = nullptr;
  TklPlatformCheckBox* MatchCheckBox = nullptr;
  TklPlatformGroupBox* MatchGroupBox = nullptr;
  TklPlatformRadioButton* GrowRadioButton = nullptr;
  TklPlatformRadioButton* TaperRadioButton = nullptr;
  TklPlatformCheckBox* GenerateCheckBox = nullptr;
  TklPlatformCheckBox* CutCheckBox = nullptr;
  TklPlatformCheckBox* AutoGenerateCheckBox = nullptr;
  TklPlatformButton* GenerateButton = nullptr;
  TklPlatformTabSheet* LayerTabSheet = nullptr;
  TklPlatformTabSheet* ObjectTabSheet = nullptr;
  TklPlatformTabSheet* ErrorTabSheet = nullptr;
  TklPlatformCheckBox* ShowErrorsCheckBox = nullptr;
  TklPlatformPanel* DesignPanel = nullptr;
  TklPlatformPanel* BottomPanel = nullptr;
  TklPlatformButton* OKButton = nullptr;
  TklPlatformButton* CancelButton = nullptr;
  TklPlatformMemo* ReportMemo = nullptr;
  TklPlatformOpenDialog* OpenDXFDialog1 = nullptr;
  TklPlatformLabel* UnitsLabel = nullptr;

 private:
  void CloseWith(bool accepted);
  void ListenToManager(bool connect);
  void OnLayerChosen(TklCTLLayer* layer);
  void OnObjectChosen(TklDXFImportLinePart* part);
  void OnPageChanged();

  TklViewManipulationFrame* manipulationFrame_ = nullptr;  // a child control
  TklDXFDuctImportLayerFrame* layerFrame_ = nullptr;      // a child control
  TklDuctImportObjectFrame* objectFrame_ = nullptr;       // a child control
  TklDesignCADPanel* panel_ = nullptr;                    // a child control; owns the manager
  std::unique_ptr<TklDXFImportAssembly> assembly_;
  std::unique_ptr<TklBarProgress> progress_;
  std::unique_ptr<TklImportWeldWatch> weld_;
  TklDXFDuctImporter* importer_ = nullptr;  // not owned; only while shown
  // The layers of the check list, in list order.
  std::vector<TklCTLLayer*> layers_;
  std::string helpKeyword_;
  bool loading_ = false;
  bool modalResult_ = false;
};
