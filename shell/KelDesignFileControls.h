#pragma once
// The folder, drive, filter and file lists of a file chooser that is no
// system dialog (the design browser's): each names the list it steers, so
// choosing a drive, entering a folder or picking a filter rereads the files.
//
// A file list holds the names of the regular files of its folder that match
// its mask ("*.k6z;*.k6p"; names compared without regard to case), sorted.
// Its OnChange runs when the names are read again and when another file is
// selected.
//
// Windowed: controls. Main thread only.

#include "platform/KelPlatformTextControls.h"

#include <string>
#include <vector>

class TklPlatformLabel;

class TklFileListBox : public TklPlatformListBox {
 public:
  explicit TklFileListBox(TklPlatformComponent* owner);

  const std::string& Directory() const { return directory_; }
  void SetDirectory(const std::string& folder);
  const std::string& Mask() const { return mask_; }
  void SetMask(const std::string& mask);
  // Reads the names again.
  void Update();
  const std::vector<std::string>& Names() const { return names_; }
  // The full path of the selected file; empty when none is selected.
  std::string FileName() const;
  // Enters the file's folder when it is another and selects the file there;
  // a name that is not listed selects nothing.
  void SetFileName(const std::string& path);
  void SelectIndex(int index);
  // The edit that shows the selected name.
  TklPlatformEdit* FileEdit() const { return edit_; }
  void SetFileEdit(TklPlatformEdit* edit) { edit_ = edit; }

  void ListClicked(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // Whether the name matches one of the mask's patterns.
  static bool MatchesAnyMask(const std::string& name, const std::string& mask);

 private:
  void Changed();
  void ShowSelectedName();

  std::string directory_;
  std::string mask_ = "*.*";
  std::vector<std::string> names_;
  TklPlatformEdit* edit_ = nullptr;  // not owned
};

// The folder above (".."), then the folders inside, sorted; a double click
// enters the folder of the line.
class TklDirectoryListBox : public TklPlatformListBox {
 public:
  explicit TklDirectoryListBox(TklPlatformComponent* owner);

  const std::string& Directory() const { return directory_; }
  // Steers the file list and shows the folder in the label.
  void SetDirectory(const std::string& folder);
  TklFileListBox* FileList() const { return files_; }
  void SetFileList(TklFileListBox* files) { files_ = files; }
  TklPlatformLabel* DirLabel() const { return label_; }
  void SetDirLabel(TklPlatformLabel* label) { label_ = label; }
  // The folder of the line: the one above for "..".
  std::string FolderOfLine(int index) const;

  void ListDoubleClicked(TklPlatformComponent* sender, TklPlatformEventArgs& args);

 private:
  std::string directory_;
  TklFileListBox* files_ = nullptr;   // not owned
  TklPlatformLabel* label_ = nullptr;  // not owned
};

// The descriptions of a filter ("Design Files (*.k6z)|*.k6z|..."); the
// chosen one's patterns become the file list's mask.
class TklFilterComboBox : public TklPlatformComboBox {
 public:
  explicit TklFilterComboBox(TklPlatformComponent* owner);

  const std::string& Filter() const { return filter_; }
  // The first description is chosen.
  void SetFilter(const std::string& filter);
  // The chosen description's patterns joined by ";"; "*.*" without filter.
  std::string Mask() const;
  TklFileListBox* FileList() const { return files_; }
  void SetFileList(TklFileListBox* files) { files_ = files; }
  void Choose(int index);

  void ComboChanged(TklPlatformComponent* sender, TklPlatformEventArgs& args);

 private:
  std::string filter_;
  std::vector<std::string> masks_;
  TklFileListBox* files_ = nullptr;  // not owned
};

// The roots of the file system (one here); choosing one enters it.
class TklDriveComboBox : public TklPlatformComboBox {
 public:
  explicit TklDriveComboBox(TklPlatformComponent* owner);

  TklDirectoryListBox* DirList() const { return folders_; }
  void SetDirList(TklDirectoryListBox* folders) { folders_ = folders; }
  // Shows the root of the folder.
  void ShowRootOf(const std::string& folder);

  void ComboChanged(TklPlatformComponent* sender, TklPlatformEventArgs& args);

 private:
  TklDirectoryListBox* folders_ = nullptr;  // not owned
};
