#pragma once
// The frame of layout windows: the developed patterns laid out flat,
// arranged over a grid of printer pages, printed page by page at full scale
// and written out as DXF, as X-Y text or to an external program. It makes
// the layout windows ("Pattern: 1 of [design]") and layout pages of paged
// windows, each with a layout design manager and a printer page grid, and
// keeps the grid covering the layout. Closing a layout asks "Exit the
// Layout?"; nothing asks to save it.
//
// Windowed: a frame. Main thread only.

#include "foundation/KelResult.h"
#include "shell/KelDesignToolBarFrame.h"

#include <filesystem>
#include <vector>

class DuctPartyp;
class LayoutAssemblytyp;
class Partyp;
class TklLayoutDesignManager;
class TklPlatformMainMenu;
class TklPlatformPanel;
class TklPlatformPopupMenu;
class TklPlatformSaveDialog;
class TklPlatformToolBar;
class TklPrintPagesIcon;

class TPatternToolBarFrame : public TDesignToolBarFrame {
 public:
  explicit TPatternToolBarFrame(TklPlatformComponent* owner);
  ~TPatternToolBarFrame() override;
  // The keyed texts; registers the frame class with the design types.
  static void StartModule();
  static void StopModule();
  // The one pattern frame the main window made; nil before.
  static TPatternToolBarFrame* Instance();

  // A control of the frame by name; nil when none.
  TklPlatformComponent* Control(const std::string& name) const { return FindComponent(name); }

  TklLayoutDesignManager* GetLayoutDesignManager() const;
  // The bound panel's page grid; nil when it has none.
  TklPrintPagesIcon* GetPrintPagesIcon() const;

  void DefineOperations() override;
  void BindOperationControls() override;
  void UpdateViewButtons() override;
  void RefreshDesignView() override;
  TMDICADChild* CreateDesignWindow(Assemblytyp* design) override;
  // A layout window of the layout design (which it takes over); any other
  // design is refused (EklInvalidTypeError) and freed.
  TMDICADChild* CreateDesignWindowWithManager(Assemblytyp* design, const ManagerMaker& maker) override;
  TklDesignCADPanel* AddDesignPage(const std::string& name, TklPagedCADPanel* paged, const ManagerMaker& maker,
                                   Assemblytyp* design) override;

  // The pattern parts of the parts of the design, one per piece, shown
  // by the frame of the design's window as its page "Unfold" or in a
  // pattern window added to it.
  TklDesignCADPanel* ShowUnfolded(TklPartCADComponentFrame& from, Assemblytyp* design,
                                  const std::vector<DuctPartyp*>& parts);
  // What the parts of the design unfold to, each as its part gives it
  // (PatternAssemblytyp::CreateForPatternsOf), shown the same way. A part
  // that gives no pattern is named in the status bar and the transcript;
  // when none gives one, nothing opens and the answer is nil.
  TklDesignCADPanel* ShowUnfoldedParts(TklPartCADComponentFrame& from, Assemblytyp* design,
                                       const std::vector<Partyp*>& parts);

  // The page counts that cover the layout; nothing without a layout, a
  // page grid or parts.
  void AutoArrangePages();
  // The save dialog, then the overwrite question (No writes nothing), then
  // the manager's export; a file that cannot be written is reported with
  // its reason (ShowSaveFailed) and left as it was. True when the file was
  // written.
  bool ExportPatternsFile(TklPlatformSaveDialog* dialog,
                          TklResult<> (TklLayoutDesignManager::*write)(const std::filesystem::path&));

  void ExecuteExportToCAD(TklOperation*);
  void ExecuteExportToApplication(TklOperation*);
  void ExecuteDXFPatterns(TklOperation*);
  void ExecuteDXFPatternsSelected(TklOperation*);
  void ExecuteXYCoordinates(TklOperation*);
  void ExecuteXYCoordinatesSelected(TklOperation*);
  void ExecuteXYCoordinatesToTranscript(TklOperation*);
  void ExecuteXYCoordinatesSelectedToTranscript(TklOperation*);
  void ExecuteZoomPages(TklOperation*);
  void ExecutePrintLayout(TklOperation*);
  void ExecutePrintPages(TklOperation*);

  // "Printer Pages Arrangement" for the bound page grid; true after OK,
  // the grid arranged by itself or by the counts typed.
  bool ArrangePrinterPages();
  void ArrangePrinterPagesClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // The whole page grid, zoomed onto one printer page; false when nothing
  // was printed.
  bool PrintLayout();
  // The pages chosen in "Print Pages", each at full scale with the part of
  // the layout in its cell (what the exports write, clipped to the cell),
  // its border and its title; false when nothing was printed (no layout,
  // Cancel, or the printer would not start).
  bool PrintPages();

  TklPlatformPanel* ControlBar;
  TklPlatformToolBar* FileToolBar;
  TklPlatformToolBar* PartToolBar;
  TklPlatformToolBar* ViewToolBar;
  TklPlatformMainMenu* LayoutMenu;
  TklPlatformPopupMenu* MultipleSelectedPopupMenu;
  TklPlatformSaveDialog* DXFSaveDialog;
  TklPlatformSaveDialog* XYSaveDialog;

 protected:
  void Constructed() override;

 private:
  void BuildMenus();
  void BuildToolBars();
  void HideUnbuiltItems();
  // The page grid goes on the panel, arranged, with the view's popup menu
  // and the standard XY view.
  void ShowLayoutIn(TklDesignCADPanel* panel);
};
