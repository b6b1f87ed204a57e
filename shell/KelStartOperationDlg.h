#pragma once
// The Start dialog: one tab per category that holds an entry of the library
// (sorted as the categories were created, ALL first), the entries of the
// chosen tab and the description of the chosen entry. Start, or a double
// click on a line, closes it and runs that entry; Cancel and the close box
// run nothing.
//
// Windowed: a modal form. Main thread only.

#include "ui/KelMessengerForm.h"

#include <vector>

class TklPlatformButton;
class TklPlatformListBox;
class TklPlatformMemo;
class TklPlatformPageControl;
class TklPlatformPanel;
class TklPlatformTabSheet;
class TklStartCategory;
class TklStartLog;
class TklStartLogLibrary;

class TStartOperationDlg : public TklMessengerForm {
 public:
  explicit TStartOperationDlg(TklPlatformComponent* owner);

  // Shows the dialog over the library and runs the chosen entry once the
  // dialog has left the screen; the dialog goes however the entry ends.
  static void Execute(TklStartLogLibrary& library);
  static void StartModule();

  void SetLibrary(TklStartLogLibrary* library);
  // The entry's description, Start enabled and its line selected in the
  // current list; none clears the description and disables Start.
  void ShowEntry(TklStartLog* entry, TklStartCategory* category);
  int CategoryTabCount() const { return static_cast<int>(tabs_.size()); }
  TklPlatformTabSheet* CategoryTabAt(int index) const { return tabs_.at(static_cast<std::size_t>(index)).Sheet; }
  TklStartCategory* CategoryOfTab(int index) const { return tabs_.at(static_cast<std::size_t>(index)).Category; }
  TklPlatformListBox* ListOfTab(int index) const { return tabs_.at(static_cast<std::size_t>(index)).List; }
  int CurrentTab() const;
  TklPlatformListBox* CurrentListBox() const;
  TklStartCategory* CurrentCategory() const;
  TklStartLog* CurrentEntry() const;
  TklStartLog* ShownEntry() const { return entry_; }
  bool Started() const { return started_; }

  void FormShow(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void StartButtonClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CancelButton1Click(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void PageControl1Change(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void LogsListBoxClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void LogsListBoxDblClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  TklPlatformPanel* Panel3;
  TklPlatformPanel* Panel2;
  TklPlatformPageControl* PageControl1;
  TklPlatformMemo* DescriptionMemo;
  TklPlatformPanel* Panel1;
  TklPlatformButton* StartButton;
  TklPlatformButton* CancelButton;

 private:
  struct Tab {
    TklStartCategory* Category = nullptr;
    TklPlatformTabSheet* Sheet = nullptr;
    TklPlatformListBox* List = nullptr;
    std::vector<TklStartLog*> Entries;  // the lines' entries
  };
  void GatherCategories();
  void BuildTabs();
  void CreateCategoryTab(TklStartCategory* category);
  TklStartLog* EntryOfLine(int tab, int line) const;

  TklStartLogLibrary* library_ = nullptr;  // not owned
  TklStartLog* entry_ = nullptr;           // not owned
  bool started_ = false;
  std::vector<TklStartCategory*> categories_;  // not owned
  std::vector<Tab> tabs_;
};
