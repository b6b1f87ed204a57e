#pragma once
// The main window's services for every other module, so that none depends
// on the main window's class. The base does nothing; the main module puts in
// its own, which forwards each call to the main window.

#include <memory>
#include <string>

class TMDICADChild;
class TSelectObjectsForm;
class TklIntegerGlobalVariable;
class TklPlatformComponent;
class TklPlatformFileDialog;
class TklProgress;

class TklMainUtility {
 public:
  virtual ~TklMainUtility() = default;

  virtual void PrinterSetup() {}
  virtual void SaveConfiguration() {}
  virtual void SaveAll() {}
  virtual void Cascade() {}
  virtual void TileHorizontally() {}
  virtual void TileVertically() {}
  virtual void MinimizeAll() {}
  virtual void ArrangeAll() {}
  virtual void ExitProgram() {}
  virtual void CloseWindow() {}
  virtual void CloseAllWindows() {}
  // The Options dialog, modally, on the tab last active.
  virtual void ShowOptions();
  virtual void OpenWebPage(const std::string& /*address*/) {}
  virtual void OpenWebPageTitled(const std::string& /*title*/, const std::string& /*address*/) {}
  virtual void RefreshDesignWindows() {}
  virtual void ShowTranscript() {}
  // A short note in the main window's status bar.
  virtual void ShowStatusText(const std::string& /*text*/) {}
  virtual void ToggleEditorVisibility() {}
  virtual void SetEditorVisible(bool /*visible*/) {}
  virtual void RepaintAllDesignPanels() {}
  // Safe while the main window is being built or after it closed.
  virtual void SetActiveChild(TMDICADChild* /*child*/) {}
  virtual void ClearWhenNoDesignWindow() {}
  virtual void UpdateOperations() {}
  virtual void ClearDimensionSelection() {}
  virtual void UpdateCaption() {}
  // A new design window joins the main window's document area, at least
  // half the area in size; the main window owns the design windows.
  virtual void AddDesignWindow(TMDICADChild* /*child*/) {}
  virtual TklPlatformComponent* DesignWindowOwner() const { return nullptr; }
  // The main window's bar progress and select-objects form; nil without.
  virtual TklProgress* BarProgress() const { return nullptr; }
  virtual TSelectObjectsForm* SelectObjectsForm() const { return nullptr; }
  // The save dialog of the DXF exports; nil without a main window.
  virtual TklPlatformFileDialog* DXFSaveDialog() const { return nullptr; }
  // The number of child windows of the main window.
  virtual int ChildWindowCount() const { return 0; }
  virtual int CADChildWindowCount() const { return 0; }

  // The one object in force; the base until the main module replaces it.
  static TklMainUtility* Instance();
  // Takes over the object; none puts the base back.
  static void SetInstance(std::unique_ptr<TklMainUtility> utility);

  // "MDI Transcript": 0 a minimized child window, else a window of its own.
  static TklIntegerGlobalVariable* MDITranscript();
  // "Parameter Editor Visibility": non-zero leaves the editor as the user set it.
  static TklIntegerGlobalVariable* ParameterEditorVisibility();

  static void StartModule();
  static void StopModule();
};
