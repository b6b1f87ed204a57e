#pragma once
// The base of every menu-and-toolbar frame of a design type. One frame
// serves whichever design window is active: it is bound to that window's
// design CAD panel, answers the panel's manager, design, view and tables,
// declares its own conditions and operations into the panel's tables, and
// owns the save and close protocol of a design window: the close question,
// the overwrite question, save-as and the writing of design files.
//
// Windowed: a frame. Main thread only.

#include "foundation/KelResult.h"
#include "ui/KelComponentFrame.h"

#include <string>

class Assemblytyp;
class TklCADIconManager;
class TklConditions;
class TklDesignCADPanel;
class TklDesignManager;
class TklDimensionEditor;
class TklOperationComponents;
class TklOperations;
class TklOperationsManager;
class TklView;

class TklCADComponentFrame : public TklComponentFrame {
 public:
  // Close-question results: close, close without saving, keep the window.
  static constexpr int kClose = 0;
  static constexpr int kCloseUnsaved = 1;
  static constexpr int kKeepOpen = 2;

  explicit TklCADComponentFrame(TklPlatformComponent* owner);
  ~TklCADComponentFrame() override;
  // Keyed texts of the questions.
  static void StartModule();
  static void StopModule();

  // Set: the save question is asked even of a design without changes.
  bool AlwaysAskSave = false;
  bool AskSaveOnClose = true;
  bool AskExitOnClose = true;

  virtual TklDesignCADPanel* GetDesignPanel() const { return panel_; }
  virtual void SetDesignPanel(TklDesignCADPanel* panel);
  virtual TklDesignManager* GetDesignManager() const;
  virtual Assemblytyp* GetDesign() const;
  virtual TklView* GetView() const;
  virtual TklOperationsManager* GetOperationsManager() const;
  virtual TklConditions* GetConditions() const;
  virtual TklOperations* GetOperations() const;
  virtual TklOperationComponents* GetOperationComponents() const;
  virtual TklDimensionEditor* GetDimensionEditor() const;
  virtual TklCADIconManager* GetIconManager() const;
  // The word that names the document in questions: "Design" here.
  virtual std::string GetDocumentWord() const;
  virtual void UpdateViewButtons() {}

  virtual int AskCloseWindow(TklDesignCADPanel* panel);
  // kClose, kCloseUnsaved or kKeepOpen.
  virtual int AskSaveBeforeClose(TklDesignManager* manager);
  // True when no such file exists or the user agrees to overwrite it.
  virtual bool ConfirmOverwrite(TklDesignManager* manager, const std::string& fileName);
  // The name to save under; false here (design types show their dialogs).
  virtual bool AskSaveFileName(TklDesignManager* manager, std::string& fileName);
  // True only when the design was written.
  virtual bool SaveDesignAs(TklDesignManager* manager);
  virtual bool SaveDesign(TklDesignManager* manager);
  // Writes the design through a temporary file and renames the window; a
  // failure keeps the old file and name, says why (ShowSaveFailed) and
  // answers the reason.
  virtual TklResult<> SaveDesignToFile(TklDesignManager* manager, const std::string& fileName);
  // "Failed to save file <name>" and the reason on a line of its own: for
  // saves and exports alike.
  static void ShowSaveFailed(const std::string& fileName, const TklLoadError& reason);
  virtual bool HasFileName(TklDesignManager* manager) const;
  virtual bool CanSave() const { return true; }
  virtual void LoadIntoActiveWindow(const std::string& fileName) { (void)fileName; }
  bool HasDesignManager(TklDesignManager* manager) const { return manager != nullptr; }
  // The bound panel rebuilds its tables, which brings this frame's in.
  virtual void RefreshFrame();
  // Binds to the panel while the three hooks run, then restores the
  // previous binding, also when a hook fails.
  virtual void RebuildForPanel(TklDesignCADPanel* panel);
  virtual void DefineConditions() {}
  virtual void DefineOperations() {}
  virtual void BindOperationControls() {}
  virtual void RefreshDesignView();

  void OnPanelDestroyed(TklEventObject* sender, TklSIGArgs* args);
  void OnPanelViewChanged(TklEventObject*, TklSIGArgs*) { UpdateViewButtons(); }
  void OnPanelViewKindChanged(TklEventObject*, TklSIGArgs*) { UpdateViewButtons(); }

 private:
  void WatchPanel(bool connect);

  TklDesignCADPanel* panel_ = nullptr;  // not owned, watched
  // Watched for the panel: a going panel has let go of its own messenger by
  // the time the messenger reports its end.
  TklMessenger* panelMessenger_ = nullptr;
};
