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
class TklPlatformFileDialog;
class TklPlatformForm;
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

  // The close question of the panel's window, which it names by its
  // caption; the window comes to the front before it is asked about.
  virtual int AskCloseWindow(TklDesignCADPanel* panel);
  // kClose, kCloseUnsaved or kKeepOpen. The save question names the
  // design's file, else the window's caption; the exit question names the
  // window by its caption after the word, once: a caption that begins with
  // the word and ": " by the rest ("Exit the Special<Lobster Design>?" for
  // "Special: Lobster Design"), another whole ("Exit the Layout<Pattern: 1
  // of []>?"). Either is left without name when there is none to give, the
  // exit question also when the caption is its word alone.
  virtual int AskSaveBeforeClose(TklDesignManager* manager, const std::string& caption);
  int AskSaveBeforeClose(TklDesignManager* manager) { return AskSaveBeforeClose(manager, std::string()); }
  // What only a save keeps: a change since the design was made, opened or
  // saved, or parts in a design without a file of its own (imported,
  // converted, pasted into a new design, or opened from a template).
  virtual bool HasUnsavedWork(TklDesignManager* manager) const;
  // True when no such file exists or the user agrees to overwrite it.
  virtual bool ConfirmOverwrite(TklDesignManager* manager, const std::string& fileName);
  // The overwrite question itself, for every file the user names to write;
  // a file in the program's Library folder is refused first
  // (RefuseLibraryFile) and nothing is asked.
  static bool ConfirmOverwriteFile(const std::string& fileName);
  // A file the user names to write that lies in the program's Library
  // folder is refused: the shipped designs and templates keep their bytes.
  // True when refused; the user is told why (in a message and the
  // transcript). False for a file anywhere else.
  static bool RefuseLibraryFile(const std::string& fileName);
  // Runs the save dialog until it names a file outside the Library folder
  // (each one inside refused, the dialog shown again), then asks the
  // overwrite question. False when the user gives up in the dialog or
  // answers No; the dialog's FileName is the file to write.
  static bool ChooseFileToWrite(TklPlatformFileDialog& dialog);
  // The name to save under; false here (design types show their dialogs).
  virtual bool AskSaveFileName(TklDesignManager* manager, std::string& fileName);
  // True only when the design was written. A name in the Library folder is
  // refused and the name asked again.
  virtual bool SaveDesignAs(TklDesignManager* manager);
  // Under the design's own file; without one (or a template's), Save As.
  virtual bool SaveDesign(TklDesignManager* manager);
  // Writes the design through a temporary file and renames the window; a
  // failure keeps the old file and name, says why (ShowSaveFailed) and
  // answers the reason.
  virtual TklResult<> SaveDesignToFile(TklDesignManager* manager, const std::string& fileName);
  // "Failed to save file <name>" and the reason on a line of its own, in a
  // message and on the transcript: for saves and exports alike.
  static void ShowSaveFailed(const std::string& fileName, const TklLoadError& reason);
  // The design has a file a save writes: a name outside the program's
  // Library folder, whose templates a save never writes over.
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
  // A close question: the window it is about in front first, so the user
  // sees what the question names (Exit and Close All ask of each window in
  // turn).
  int AskAboutWindow(const std::string& question, int buttons) const;

  TklDesignCADPanel* panel_ = nullptr;  // not owned, watched
  // Watched for the panel: a going panel has let go of its own messenger by
  // the time the messenger reports its end.
  TklMessenger* panelMessenger_ = nullptr;
  // The window AskCloseWindow asks about while it asks.
  TklPlatformForm* askedWindow_ = nullptr;
};
