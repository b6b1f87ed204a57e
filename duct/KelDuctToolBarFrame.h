#pragma once
// The frame of the duct design windows, the program's main design type:
// its menus and tool bars bind every item and button to a named operation
// of the bound design manager, the design panel or the frames; an item
// whose operation a later piece brings stays hidden. It makes new duct
// designs (after "Open New Design") and sets up the windows of the duct
// design kind (".k6z" files, also when named on the command line, in any
// case of the extension; the kind and its reader are registered with the
// creators): design windows with a duct design manager that keeps an undo
// ring, shows the main window's bar progress and welds the design when
// the window opens.
//
// Windowed: a frame. Main thread only.

#include "duct/KelDuctBaseToolBarFrame.h"

#include <functional>
#include <memory>
#include <string>

class Ductsetyp;
class TklPlatformMainMenu;
class TklPlatformMenuItem;
class TklPlatformOpenDialog;
class TklPlatformPanel;
class TklMessengerPopupMenu;
class TklPlatformSaveDialog;
class TklPlatformToolBar;

class TDuctToolBarFrame : public TDuctBaseToolBarFrame {
 public:
  // Fills the Special menu; the special shapes' creators bring one.
  using SpecialMenuFiller = std::function<void(TklPlatformMenuItem* special)>;

  explicit TDuctToolBarFrame(TklPlatformComponent* owner);
  // Registers the frame class with the design types and its keyed texts.
  static void StartModule();
  static void StopModule();
  static void SetSpecialMenuFiller(SpecialMenuFiller filler);
  // The one duct frame the main window made; nil before.
  static TDuctToolBarFrame* Instance();

  TMDICADChild* CreateDesignWindowWithManager(Assemblytyp* design, const ManagerMaker& maker) override;
  // The design the duct kind's reader reads from the file replaces the
  // bound window's design and shows welded; the window's commands start
  // afresh with the selection. A file that cannot be read says "File load
  // failed." and why, and the window keeps its design.
  void LoadIntoActiveWindow(const std::string& fileName) override;
  // Whether the design answers to the duct design class.
  bool MakeDesign(const Assemblytyp& design) const override;
  // The duct design the design makes of itself (a duct design its clone);
  // nil when it answers to another class or makes none.
  std::unique_ptr<Assemblytyp> MakeDesignFrom(const Assemblytyp& design) const override;
  // The design files, then the parametric, the older design and parametric
  // files, and all of them together.
  std::string GetOpenFilter() const override;
  std::string GetSaveFilter() const override;
  // "Open New Design", then an empty design in a new window captioned
  // with the untitled name and its number; nil when cancelled.
  virtual TMDICADChild* NewDesign();
  // The design file chosen in the append dialog joins the current design.
  void DoAppend() override;
  // A new parametric window of the parametric frame on a copy of the bound
  // window's design; nil without that frame or a design.
  virtual TMDICADChild* ConvertToParametric();
  void ExecuteConvertToParametric(TklOperation*) { (void)ConvertToParametric(); }

  // A control of the frame by name; nil when none.
  TklPlatformComponent* Control(const std::string& name) const;
  void DefineOperations() override;
  void BindOperationControls() override;

  void PrintSetupClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformPanel* ControlBar;
  TklPlatformToolBar* FileToolBar;
  TklPlatformToolBar* PartToolBar;
  TklPlatformToolBar* ProcessToolBar;
  TklPlatformToolBar* MatchToolBar;
  TklPlatformToolBar* ViewToolBar;
  TklPlatformToolBar* WindowToolBar;
  TklPlatformToolBar* CopyToolBar;
  TklPlatformToolBar* SnapToolBar;
  TklPlatformMainMenu* DesignMenu;
  TklMessengerPopupMenu* ActivePointPopupMenu;
  TklMessengerPopupMenu* DimensionPopupMenu;
  TklMessengerPopupMenu* OneSelectedPopupMenu;
  TklMessengerPopupMenu* MultipleSelectedPopupMenu;
  TklMessengerPopupMenu* NoneSelectedPopupMenu;
  TklPlatformOpenDialog* FileOpenDialog;
  TklPlatformSaveDialog* SaveDesignDialog;  // named "SaveDialog"
  TklPlatformOpenDialog* AppendDialog;

 protected:
  void Constructed() override;

 private:
  void BuildMenus();
  void BuildToolBars();
  void HideUnbuiltItems();
};
