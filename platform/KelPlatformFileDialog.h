#pragma once
// The open and save file dialogs. Execute shows the dialog modally and, when
// a file was chosen, takes back the file name (with its folder), the filter
// index and, with multi-select, every chosen file. Driven runs go through
// TklPlatformModalDriver: the hook sets the dialog's fields while it shows
// (EnterFileName, ChooseFilter) and presses a button (PressOk, PressCancel).
//
// A dialog starts in the folder of the design in hand (SetDesignFile, or a
// file name with its folder), else in the caller's initial folder, else in
// the folder of the last file chosen in any dialog (the setting "Last File
// Folder", kept across runs), else in the user's documents folder: never in
// the process's working folder. A folder that no longer exists is passed
// over, and so, by a save dialog, is the program's Library folder (and what
// lies below it): a template opened from there is saved elsewhere, its name
// offered in the start folder. A file chosen in the Library is no folder
// the user works in: it does not become the last folder.
//
// A save dialog adds to a name chosen without extension the extension of
// the chosen filter, else the default extension; it never asks about
// overwriting: the caller asks, of the name with its extension.

#include "platform/KelPlatformComponent.h"

#include <string>
#include <vector>

class QFileDialog;

class TklPlatformFileDialog : public TklPlatformComponent {
 public:
  ~TklPlatformFileDialog() override;

  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string name) { fileName_ = std::move(name); }
  const std::vector<std::string>& Files() const { return files_; }
  std::string Title() const { return Caption(); }
  void SetTitle(const std::string& title) { SetCaption(title); }
  const std::string& Filter() const { return filter_; }
  void SetFilter(std::string filter) { filter_ = std::move(filter); }
  // 1 for the first filter.
  int FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(int index) { filterIndex_ = index; }
  // Added to a name typed without one when the chosen filter names none;
  // written without the dot.
  const std::string& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(std::string extension);
  const std::string& InitialDir() const { return initialDir_; }
  // A trailing separator is dropped, except from the root folder.
  void SetInitialDir(std::string folder);
  // The file of the design in hand; the dialog starts in its folder.
  void SetDesignFile(const std::string& file) { designFile_ = file; }
  // Where the next run starts, by the rule above.
  std::string StartFolder() const;
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool multi) { multiSelect_ = multi; }

  // True when a file was chosen; false leaves every field as it was.
  bool Execute();
  // After a run: the chosen file's extension is not DefaultExt (letter case
  // aside); false when there is no default extension.
  bool ExtensionDiffers() const { return extensionDiffers_; }

  // While the dialog shows (from a driving hook).
  bool IsShowing() const { return dialog_ != nullptr; }
  void EnterFileName(const std::string& name);
  void ChooseFilter(int index);
  void PressOk();
  void PressCancel();

  // Module start-up: the setting "Last File Folder" (empty: none yet).
  static void StartModule();
  static void StopModule();
  static std::string LastFolder();

 protected:
  TklPlatformFileDialog(TklPlatformComponent* owner, bool save);

 private:
  void Prepare(QFileDialog& dialog) const;
  void TakeBack(const QFileDialog& dialog);

  bool save_;
  std::string fileName_;
  std::vector<std::string> files_;
  std::string filter_;
  int filterIndex_ = 1;
  std::string defaultExt_;
  std::string initialDir_;
  std::string designFile_;
  bool multiSelect_ = false;
  bool extensionDiffers_ = false;
  QFileDialog* dialog_ = nullptr;
};

class TklPlatformOpenDialog : public TklPlatformFileDialog {
 public:
  explicit TklPlatformOpenDialog(TklPlatformComponent* owner) : TklPlatformFileDialog(owner, false) {}
};

class TklPlatformSaveDialog : public TklPlatformFileDialog {
 public:
  explicit TklPlatformSaveDialog(TklPlatformComponent* owner) : TklPlatformFileDialog(owner, true) {}
};
