#pragma once
// The frame of the parametric windows. It sets up the windows of the
// parametric design kind (definitions ".p6z", older ".par", and a ".k6p"
// design named on the command line opens the definition of its name; the
// kind and its reader, CreateFromFile, are registered with the creators):
// windows whose design manager edits a parametric design. It saves a
// window as its pair of files, and
// converts a parametric design into an ordinary duct design window. The
// duct frame, made after it, hands itself over for the conversion.
//
// Windowed: a frame. Main thread only.

#include "duct/KelDuctBaseToolBarFrame.h"

#include <memory>
#include <string>

class Ductsetyp;
class ParameterDuctAssemblytyp;
class TklPlatformMainMenu;
class TklPlatformMenuItem;
class TklPlatformOpenDialog;
class TklPlatformPanel;
class TklPlatformPopupMenu;
class TklPlatformSaveDialog;
class TklPlatformToolBar;

class TParametricToolBarFrame : public TDuctBaseToolBarFrame {
 public:
  explicit TParametricToolBarFrame(TklPlatformComponent* owner);
  // Registers the frame class with the design types, its keyed texts and
  // the setting "Parametric Preselect".
  static void StartModule();
  static void StopModule();
  // The one parametric frame the main window made; nil before.
  static TParametricToolBarFrame* Instance();

  // The duct frame that takes converted designs; nil while none exists.
  TklPartCADComponentFrame* GetDuctFrame() const;
  void SetDuctFrame(TklPartCADComponentFrame* frame) { ductFrame_ = frame; }
  bool HasDuctToolbar() const { return GetDuctFrame() != nullptr; }

  // The parametric design of the definition file, or why it or its design
  // cannot be read: the parametric kind's reader.
  [[nodiscard]] static TklResult<std::unique_ptr<ParameterDuctAssemblytyp>> CreateFromFile(
      const std::string& fileName);
  // The bound window takes the file's design in place of its own; a file
  // that cannot be loaded says why and changes nothing.
  void LoadIntoActiveWindow(const std::string& fileName) override;
  // A parametric window with the parameter editor shown, on the design,
  // in the view "Parametric View Default" names.
  TMDICADChild* CreateDesignWindow(Assemblytyp* design) override;
  TMDICADChild* CreateDesignWindowWithManager(Assemblytyp* design, const ManagerMaker& maker) override;
  // The definitions, the older definitions, and both together.
  std::string GetOpenFilter() const override;
  // Definitions are saved as ".p6z" only.
  std::string GetSaveFilter() const override;
  // Writes the design's pair of files; a save that fails keeps both old
  // files and the window's name, and says so.
  TklResult<> SaveDesignToFile(TklDesignManager* manager, const std::string& fileName) override;

  // A new parametric window on the duct design, which it takes over.
  TMDICADChild* NewFromDuctDesign(std::unique_ptr<Ductsetyp> design);
  // A new duct window of the duct frame on a copy of the bound window's
  // inner design; nil without a duct frame or design.
  TMDICADChild* ConvertToDesign();

  // A control of the frame by name; nil when none.
  TklPlatformComponent* Control(const std::string& name) const;
  void DefineConditions() override;
  void DefineOperations() override;
  void BindOperationControls() override;

  // The parameter editor's selected rows go, and with them their fields
  // from the definition, so the next save leaves them out.
  void DeleteParameters();

  bool TestHasDuctToolbar(TklCondition*) { return HasDuctToolbar(); }
  void ExecuteConvertToDesign(TklOperation*) { (void)ConvertToDesign(); }
  void ExecuteDeleteParameters(TklOperation*) { DeleteParameters(); }
  // View > Toolbars: the item's check mark shows or hides its tool bar.
  void ToolbarMenuItemClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformPanel* ControlBar;
  TklPlatformToolBar* FileToolBar;
  TklPlatformToolBar* PartToolBar;
  TklPlatformToolBar* MatchToolBar;
  TklPlatformToolBar* ViewToolBar;
  TklPlatformToolBar* ProcessToolBar;
  TklPlatformMainMenu* ParametricMenu;
  TklPlatformPopupMenu* DimensionPopupMenu;
  TklPlatformOpenDialog* FileOpenDialog;
  TklPlatformSaveDialog* FileSaveDialog;

 protected:
  void Constructed() override;

 private:
  void BuildMenus();
  void BuildToolBars();

  TklPartCADComponentFrame* ductFrame_ = nullptr;  // not owned
};
