#pragma once
// The design browser: the Open dialog of the browse creators. The design
// files of a folder show as a grid of live thumbnails (5 x 5 at first) to
// look at, weld or outline before one is opened; the folder, drive, filter
// and file lists beside them choose the files. Open (or a double click on a
// thumbnail) closes it with the chosen file; Cancel without.
//
// The frame that browses passes the design-manager class of its type: the
// thumbnails read and show designs of that type with that type's manager.
// What is done with the chosen file is the frame's.
//
// Windowed: a modal form. Main thread only.

#include "shell/KelScrolledDesignsPanel.h"
#include "ui/KelMessengerForm.h"

#include <string>

class TklDirectoryListBox;
class TklDriveComboBox;
class TklFileListBox;
class TklFilterComboBox;
class TklPlatformButton;
class TklPlatformEdit;
class TklPlatformLabel;
class TklPlatformMainMenu;
class TklPlatformMenuItem;
class TklPlatformPageControl;
class TklPlatformPanel;
class TklPlatformTabSheet;

class TDesignBrowserForm : public TklMessengerForm {
 public:
  using ManagerMaker = TklScrolledDesignsPanel::ManagerMaker;

  explicit TDesignBrowserForm(TklPlatformComponent* owner, ManagerMaker managerClass = {});

  static void StartModule();
  static const char* HelpKeyword() { return "BrowsingDesignFiles"; }
  std::string GetHelpKeywordCurrent() const override { return HelpKeyword(); }

  TklScrolledDesignFilesPanel* FilesPanel() const { return files_; }
  const ManagerMaker& DesignManagerClass() const { return files_->DesignManagerClass(); }
  // The grid takes the class and the files are read again.
  void SetDesignManagerClass(ManagerMaker managerClass);
  const std::type_info& DesignClass() const { return files_->DesignClass(); }
  // The full path of the file list's selected file; empty when none.
  std::string GetFilePath() const;
  // A folder enters it, a mask ("*.k6z") filters by it, a name selects it.
  void ApplyFilePath(const std::string& path);
  void SetFilter(const std::string& filter);
  const std::string& Filter() const;
  std::string FilterMask() const;
  const std::string& Directory() const;
  // A folder that does not exist is replaced by the program's folder.
  void SetDirectory(const std::string& folder);
  // The selected thumbnail's file becomes the file list's selection,
  // without reading the files again.
  void SyncFileListToSelection();
  void OpenSelected();
  // The grid shows the file list's files, its selected one selected.
  void ReloadFiles();
  bool IsListedFile(const std::string& name) const;
  // Shows the browser modally: true when a file was chosen to open.
  bool Execute();
  bool Result() const { return result_; }

  void FormShow(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FileListChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FileEditChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FileEditKeyPress(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void OpenButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CancelButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // Help and the Help menu's item: the help of the browser, as F1 gives.
  void HelpButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void MenuClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformPanel* StatusPanel;
  TklPlatformLabel* DirectoryLabel;
  TklPlatformLabel* DirLabel;
  TklPlatformEdit* FileEdit;
  TklPlatformPanel* FilePanel;
  TklDirectoryListBox* DirectoryListBox;
  TklFilterComboBox* FilterComboBox;
  TklDriveComboBox* DriveComboBox;
  TklPlatformPanel* DrawingPanel;
  TklPlatformPageControl* PageControl1;
  TklPlatformTabSheet* DesignsSheet;
  TklPlatformTabSheet* FilesSheet;
  TklFileListBox* FileListBox;
  TklPlatformPanel* ButtonsPanel;
  TklPlatformButton* OpenButton;
  TklPlatformButton* CancelButton;
  TklPlatformButton* HelpButton;
  TklPlatformMainMenu* MainMenu1;

  // A menu item by name; nil when none.
  TklPlatformMenuItem* MenuItem(const std::string& name) const;

 private:
  void BuildMenu();
  void UpdateOpenButton();
  void ListenToFileList(bool listen);

  TklScrolledDesignFilesPanel* files_ = nullptr;  // a child control
  bool result_ = false;
  bool shown_ = false;
};
