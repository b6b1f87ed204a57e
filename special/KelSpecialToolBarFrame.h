#pragma once
// The frame of the special design windows, whose parts are generated
// shapes: the creators of the shapes hand it their designs and it opens
// each in a window of its own with a special design manager, the parameter
// editor kept shown. Its menus weld, outline, unfold, copy and scale the
// design,
// write it as DXF 3D wire or faces (asking before writing over a file), and
// turn it into a duct design in a duct window ("Convert to Design", shown
// only while the design's first special part can become one). Closing a
// window asks the exit question: a special design is kept by converting
// it, not saved. No file named on the command line is opened here.
//
// Windowed: a frame. Main thread only.

#include "shell/KelDesignToolBarFrame.h"

#include <functional>
#include <string>

class SpecialPartyp;
class TklDimensionEditor;
class TklPlatformMainMenu;
class TklPlatformMenuItem;
class TklPlatformPanel;
class TklPlatformSaveDialog;
class TklPlatformToolBar;
class TklSpecialDesignManager;

class TSpecialToolBarFrame : public TDesignToolBarFrame {
 public:
  // Fills the Special menu; the special shapes' creators bring one.
  using SpecialMenuFiller = std::function<void(TklPlatformMenuItem* special)>;

  explicit TSpecialToolBarFrame(TklPlatformComponent* owner);
  // Registers the frame class with the design types; the keyed texts and
  // "Parametric Preselect".
  static void StartModule();
  static void StopModule();
  static void SetSpecialMenuFiller(SpecialMenuFiller filler);
  // The one special frame the main window made; nil before.
  static TSpecialToolBarFrame* Instance();

  TklSpecialDesignManager* GetSpecialDesignManager() const;
  // The first part of the design that is a special part; nil when none.
  static SpecialPartyp* FirstSpecialPart(const Assemblytyp* design);

  // A new special design window of the design, which it takes over, with a
  // special design manager.
  TMDICADChild* CreateDesignWindow(Assemblytyp* design) override;
  // The window without undo ring, its parameter editor kept shown, every
  // part in its requested representation, the blue view background, in
  // the view "Design View Default" names; the parts are then selected as
  // "Parametric Preselect" says.
  TMDICADChild* CreateDesignWindowWithManager(Assemblytyp* design, const ManagerMaker& maker) override;
  // Special designs open from no file: the frame registers no design kind
  // (shell/KelDesignKinds.h), so no file named on the command line, by a
  // dialog or in the browser ever opens here.

  // A control of the frame by name; nil when none.
  TklPlatformComponent* Control(const std::string& name) const;

  void DefineConditions() override;
  void DefineOperations() override;
  void BindOperationControls() override;

  // The design's first special part can become a duct design.
  bool TestCanConvertToDesign(TklCondition*);
  // The parameter editor has selected rows.
  bool TestCanDeleteParameters(TklCondition*);

  virtual void DoCopyAll() { ManagerViewAction1(); }
  virtual void DoCopySelected() { ManagerViewAction2(); }
  // Cut to the clipboard, then what is left shown in outline.
  virtual void DoCutSelected();
  // Its own DXF save dialog; true when the file was written.
  virtual bool DoDXF3DWire();
  virtual bool DoDXF3DFace();
  virtual void DoSaveAs();
  virtual void DoDeleteParameters();
  virtual void DoSpin();
  // The rotate command, then the panel redrawn.
  virtual void DoRotate();
  // The patterns of every developable part the design's parts make, or
  // the selected parts make, shown as the duct windows show theirs; the
  // panel that shows them, nil without a manager or pattern frame.
  virtual TklDesignCADPanel* DoUnfoldAll();
  virtual TklDesignCADPanel* DoUnfoldSelected();
  // The duct frame opens a new duct design window on the duct design the
  // first special part makes of the design; the special window stays.
  virtual TMDICADChild* DoConvertToDesign();

  void ExecuteSaveAs(TklOperation*) { DoSaveAs(); }
  void ExecuteCutSelected(TklOperation*) { DoCutSelected(); }
  void ExecuteCopyAll(TklOperation*) { DoCopyAll(); }
  void ExecuteCopySelected(TklOperation*) { DoCopySelected(); }
  void ExecuteDXF3DWire(TklOperation*) { (void)DoDXF3DWire(); }
  void ExecuteDXF3DFace(TklOperation*) { (void)DoDXF3DFace(); }
  void ExecuteDeleteParameters(TklOperation*) { DoDeleteParameters(); }
  void ExecuteConvertToDesign(TklOperation*) { (void)DoConvertToDesign(); }
  void ExecuteUnfoldAll(TklOperation*) { (void)DoUnfoldAll(); }
  void ExecuteUnfoldSelected(TklOperation*) { (void)DoUnfoldSelected(); }

  // Menu handlers.
  void ToolbarMenuItemClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void SpinClick(TklPlatformComponent*, TklPlatformEventArgs&) { DoSpin(); }
  void RotateClick(TklPlatformComponent*, TklPlatformEventArgs&) { DoRotate(); }

  TklPlatformPanel* ControlBar;
  TklPlatformToolBar* FileToolBar;
  TklPlatformToolBar* PartToolBar;
  TklPlatformToolBar* ViewToolBar;
  TklPlatformMainMenu* SpecialMenu;
  TklPlatformSaveDialog* DXFSaveDialog;
  TklPlatformSaveDialog* SaveDialog;

 protected:
  void Constructed() override;

 private:
  void BuildMenus();
  void BuildToolBars();
  void HideUnbuiltItems();
  TklDimensionEditor* ParameterEditor() const;
};
