/*
 * Checks the start dialog over a small library that each test fills, and the order of the start
 * categories. Add registers an entry whose callback writes its name to runs_, so a test can read
 * there what was started. Tests of the layout build the dialog with Dialog and inspect it without
 * a modal run. Tests of starting and cancelling go through Run, which queues a hook, calls Execute
 * and lets the hook press the buttons.
 */
#include "StartEntries.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformMemo.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformTextControls.h"
#include "shell/KelStartLog.h"
#include "shell/KelStartOperationDlg.h"
#include "ui/KelDesignedControl.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A library of the test's own, with the New library's texts.
class StartDialogTest : public ::testing::Test {
 protected:
  StartDialogTest() : library_(TestText("New"), TestText("New")) {}
  ~StartDialogTest() override { TklPlatformModalDriver::Clear(); }

  // The library takes ownership of the entry and the returned pointer is only borrowed. The
  // callback has its own copy of the name but points back at the fixture, so it must not run after
  // the test has ended. An entry added without a category is listed under Files.
  TklStartLog* Add(const std::string& name, TklStartCategory* category = nullptr, const std::string& description = "") {
    return library_.AddEntry(std::make_unique<TklStartLog>(
        TestText(name), TestText(description), [this, name](TklPlatformComponent*) { runs_.push_back(name); },
        category));
  }
  // A dialog over the library, as Execute makes it; released at the end.
  TStartOperationDlg& Dialog() {
    dialog_ = TklMessengerForm::Create<TStartOperationDlg>(nullptr);
    release_ = std::make_unique<TklReleaseFormGuard>(dialog_);
    dialog_->SetLibrary(&library_);
    return *dialog_;
  }
  // Captions in tab order, so a position here is also the index to give ListOfTab.
  static std::vector<std::string> Captions(const TStartOperationDlg& dialog) {
    std::vector<std::string> captions;
    for (int i = 0; i < dialog.CategoryTabCount(); ++i) captions.push_back(dialog.CategoryTabAt(i)->Caption());
    return captions;
  }
  static std::vector<std::string> Lines(const TklPlatformListBox* list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list->Count(); ++i) lines.push_back(list->Item(i));
    return lines;
  }
  // Runs Execute over the library while the hook drives the shown dialog.
  void Run(std::function<void(TStartOperationDlg&)> hook) {
    // Queued before Execute, which does not return until the hook has closed the dialog.
    TklPlatformModalDriver::DriveNextForm(
        [hook](TklPlatformForm& form) { hook(dynamic_cast<TStartOperationDlg&>(form)); });
    TStartOperationDlg::Execute(library_);
  }

  TklStartLogLibrary library_;
  std::vector<std::string> runs_;
  TStartOperationDlg* dialog_ = nullptr;
  // Declared after library_ and so destroyed before it: the guard lets the dialog go while the
  // library it was given still exists.
  std::unique_ptr<TklReleaseFormGuard> release_;
};

namespace {

// These two reach the Qt widgets underneath, so that a test can switch tabs and send list signals.
// The casts are unchecked and rely on the controls really being built on these widget classes.
QTabWidget* Tabs(TStartOperationDlg& dialog) { return static_cast<QTabWidget*>(dialog.PageControl1->Widget()); }
QListWidget* List(TklPlatformListBox* list) { return static_cast<QListWidget*>(list->Widget()); }

}  // namespace

TEST_F(StartDialogTest, EntriesInFilesGiveTheTabsAllAndFilesWithTheSameLines) {
  Add("New 3D-CAD Design");
  Add("New Parametric Design");
  TStartOperationDlg& dialog = Dialog();
  EXPECT_EQ(Captions(dialog), (std::vector<std::string>{"ALL", "Files"}));
  const std::vector<std::string> lines{"New 3D-CAD Design", "New Parametric Design"};
  EXPECT_EQ(Lines(dialog.ListOfTab(0)), lines);
  // Files is the one category in use, so its tab repeats ALL line for line.
  EXPECT_EQ(Lines(dialog.ListOfTab(1)), lines);
  EXPECT_EQ(dialog.Caption(), "New");
  EXPECT_EQ(dialog.StartButton->Caption(), "New");
}

TEST_F(StartDialogTest, ASpecialEntryIsListedUnderAllAndSpecialOnlyWhateverTheOrderOfRegistration) {
  Add("Dome", TklStartCategory::Special());
  Add("Import DXF", TklStartCategory::Import());
  Add("New 3D-CAD Design");
  TStartOperationDlg& dialog = Dialog();
  // The tabs follow the categories' order, not the entries'.
  EXPECT_EQ(Captions(dialog), (std::vector<std::string>{"ALL", "Files", "Import", "Special"}));
  // Lines keep the order in which the entries were added, unlike the tabs: Dome comes first under
  // ALL although Special is the last tab.
  EXPECT_EQ(Lines(dialog.ListOfTab(0)), (std::vector<std::string>{"Dome", "Import DXF", "New 3D-CAD Design"}));
  EXPECT_EQ(Lines(dialog.ListOfTab(1)), (std::vector<std::string>{"New 3D-CAD Design"}));
  EXPECT_EQ(Lines(dialog.ListOfTab(3)), (std::vector<std::string>{"Dome"}));
  // The index counts from 0 within the category, not within the library. An entry outside the
  // category gives -1, and so does a null entry, even for All.
  EXPECT_EQ(library_.IndexInCategory(library_.EntryAt(0), TklStartCategory::Special()), 0);
  EXPECT_EQ(library_.IndexInCategory(library_.EntryAt(0), TklStartCategory::Files()), -1);
  EXPECT_EQ(library_.IndexInCategory(nullptr, TklStartCategory::All()), -1);
}

TEST_F(StartDialogTest, TheOpenLibrarysStartButtonReadsOpen) {
  TklStartLogLibrary& open = TklStartLogLibrary::OpenLibrary();
  // Declared before the guard, so at the end of the test the dialog is released first and the
  // entry goes after it. This library is shared, not the fixture's own.
  TemporaryStartEntry entry(open, "Open 3D-CAD Design");
  auto* dialog = TklMessengerForm::Create<TStartOperationDlg>(nullptr);
  TklReleaseFormGuard release(dialog);
  dialog->SetLibrary(&open);
  EXPECT_EQ(dialog->Caption(), "Open");
  EXPECT_EQ(dialog->StartButton->Caption(), "Open");
}

TEST_F(StartDialogTest, StartRunsTheFirstEntryOfTheFirstTabAndShowsItsDescription) {
  Add("New 3D-CAD Design", nullptr, "Create a new 3D modelling and intersection design.");
  Add("New Parametric Design", nullptr, "From a library template.");
  std::vector<std::string> shown;
  Run([&](TStartOperationDlg& dialog) {
    // Copied inside the hook, since the test has no dialog left to ask once Run returns.
    shown = dialog.DescriptionMemo->Lines();
    EXPECT_TRUE(dialog.StartButton->Enabled());
    EXPECT_EQ(dialog.CurrentTab(), 0);
    dialog.StartButton->Click();
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"Create a new 3D modelling and intersection design."}));
  EXPECT_EQ(runs_, (std::vector<std::string>{"New 3D-CAD Design"}));
}

TEST_F(StartDialogTest, ADoubleClickStartsThatLinesEntryEvenWithAnotherSelected) {
  Add("First");
  Add("Second");
  Add("Third");
  Run([&](TStartOperationDlg& dialog) {
    QListWidget* list = List(dialog.CurrentListBox());
    ASSERT_EQ(list->currentRow(), 0);
    // A person's double click first selects the line.
    list->setCurrentRow(2);
    // Selecting a row from code sends no double click, so the signal is emitted by hand with the
    // item of row 2, the third line.
    emit list->itemDoubleClicked(list->item(2));
  });
  EXPECT_EQ(runs_, (std::vector<std::string>{"Third"}));
}

TEST_F(StartDialogTest, CancelAndTheCloseBoxRunNothing) {
  Add("New 3D-CAD Design");
  // A hook serves one shown form, so each way out gets a Run of its own.
  Run([](TStartOperationDlg& dialog) { dialog.CancelButton->Click(); });
  Run([](TStartOperationDlg& dialog) { dialog.Close(); });
  EXPECT_TRUE(runs_.empty());
}

TEST_F(StartDialogTest, ANewTabShowsItsOwnSelectedEntrysDescription) {
  Add("Dome", TklStartCategory::Special(), "A dome.");
  Add("New 3D-CAD Design", nullptr, "A duct design.");
  Run([&](TStartOperationDlg& dialog) {
    // Dome was added first, so it is the entry selected under ALL when the dialog opens.
    EXPECT_EQ(dialog.DescriptionMemo->Lines(), (std::vector<std::string>{"A dome."}));
    // Files is the second tab.
    Tabs(dialog)->setCurrentIndex(1);
    EXPECT_EQ(dialog.CurrentCategory(), TklStartCategory::Files());
    EXPECT_EQ(dialog.DescriptionMemo->Lines(), (std::vector<std::string>{"A duct design."}));
    dialog.StartButton->Click();
  });
  // Start follows the current tab's selection: under ALL it would have run Dome, under Files it
  // runs the design.
  EXPECT_EQ(runs_, (std::vector<std::string>{"New 3D-CAD Design"}));
}

TEST_F(StartDialogTest, NoEntryShownDisablesStartAndClearsTheDescription) {
  Add("New 3D-CAD Design", nullptr, "A duct design.");
  TStartOperationDlg& dialog = Dialog();
  // The library does hold an entry, so the disabled button comes from the null call and not from
  // an empty list.
  dialog.ShowEntry(nullptr, nullptr);
  EXPECT_FALSE(dialog.StartButton->Enabled());
  // A cleared memo may report no lines or one empty line; either is accepted.
  EXPECT_TRUE(dialog.DescriptionMemo->Lines().empty() ||
              dialog.DescriptionMemo->Lines() == std::vector<std::string>{""});
  // The selection goes as well, -1 meaning that no line is chosen.
  EXPECT_EQ(dialog.CurrentListBox()->ItemIndex(), -1);
}

TEST(StartCategories, TheSixCategoriesComeInTabOrder) {
  ASSERT_EQ(TklStartCategory::CategoryCount(), 6);
  std::vector<std::string> texts;
  for (int i = 0; i < TklStartCategory::CategoryCount(); ++i)
    texts.push_back(TklStartCategory::CategoryAt(i)->CategoryText());
  EXPECT_EQ(texts, (std::vector<std::string>{"ALL", "Files", "Import", "Special", "X-Data", "Other"}));
  // Precedence follows the positions above: Import is at 2 and Other at 5, so the first holds and
  // its reverse does not.
  EXPECT_TRUE(TklStartCategory::CategoryPrecedes(TklStartCategory::Import(), TklStartCategory::Other()));
  EXPECT_FALSE(TklStartCategory::CategoryPrecedes(TklStartCategory::Other(), TklStartCategory::Import()));
}
