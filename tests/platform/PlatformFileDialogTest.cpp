/*
 * Checks how filter strings are parsed, and how open and save dialogs take their fields in, show a
 * Qt dialog and hand the answer back. A test that runs a dialog first registers a hook with
 * DriveNextFileDialog, then calls Execute, which runs the hook while the dialog shows; the hook
 * ends the dialog with PressOk or PressCancel. The outcome is read from the dialog's fields once
 * Execute has returned. The home, working and program folders belong to the whole process, so the
 * tests that change them put them back.
 */
#include "common/ModuleEnvironment.h"
#include "common/WholeWindow.h"
#include "foundation/KelException.h"
#include "foundation/KelFileDirectory.h"
#include "foundation/KelFileGlobals.h"
#include "foundation/KelGlobalVariables.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformFileFilter.h"
#include "platform/KelPlatformModalDriver.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Makes the file with one byte in it, or cuts an existing one down to that. The folder must exist
// already, as a stream creates none.
void Touch(const std::filesystem::path& file) { std::ofstream(file) << "x"; }

// Filter indexes count from 1 here: 1 is the *.dxf pair, 2 the *.txt pair.
const char* const kFilter = "Data Interchange File (*.dxf)|*.dxf|Text File (*.txt)|*.txt";

}  // namespace

TEST(PlatformFileFilter, PairsOfDescriptionAndPatterns) {
  struct Case {
    const char* Filter;
    std::vector<TklFileFilterRec> Expected;
    std::vector<std::string> NameFilters;
  };
  // Empty text gives no filter, and a description without patterns gets "*". Blank patterns and a
  // trailing bar are dropped: "Gaps|*.a; ;*.b|" leaves one filter with two patterns. The name
  // filter appends the patterns in brackets, joined by spaces, except where the description
  // already ends with them, as "Text File (*.txt)" does.
  const std::vector<Case> cases{
      {"", {}, {}},
      {"Text File (*.txt)|*.txt",
       {{"Text File (*.txt)", {"*.txt"}}},
       {"Text File (*.txt)"}},
      {"Designs|*.k6z;*.grd|All|*.*",
       {{"Designs", {"*.k6z", "*.grd"}}, {"All", {"*.*"}}},
       {"Designs (*.k6z *.grd)", "All (*.*)"}},
      {"Lonely description", {{"Lonely description", {"*"}}}, {"Lonely description (*)"}},
      {"Gaps|*.a; ;*.b|", {{"Gaps", {"*.a", "*.b"}}}, {"Gaps (*.a *.b)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Filter);
    const auto filters = TklPlatformFileFilter::Parse(c.Filter);
    // Checks the parsed records first, so that a wrong name filter below can be told from a wrong
    // parse.
    EXPECT_EQ(filters, c.Expected);
    std::vector<std::string> names;
    for (const auto& filter : filters) names.push_back(TklPlatformFileFilter::NameFilter(filter));
    EXPECT_EQ(names, c.NameFilters);
  }
}

TEST(PlatformFileDialog, AnOpenDialogTakesBackTheChosenFileAndFilter) {
  TemporaryFolder folder;
  Touch(folder.Path() / "duct.dxf");
  Touch(folder.Path() / "report.txt");
  TklPlatformOpenDialog dialog(nullptr);
  dialog.SetTitle("Import");
  dialog.SetFilter(kFilter);
  dialog.SetInitialDir(folder.Path().string() + "/");
  // The setter has already dropped the trailing slash, before any dialog is shown.
  EXPECT_EQ(dialog.InitialDir(), folder.Path().string());
  // Nothing has set the index yet: a new dialog stands on its first filter.
  EXPECT_EQ(dialog.FilterIndex(), 1);
  bool showing = false;
  QString title;
  QStringList filters;
  TklPlatformModalDriver::DriveNextFileDialog([&](TklPlatformFileDialog& shown) {
    showing = shown.IsShowing();
    // The wrapper gives no access to the window's title and filter list, so they are read from the
    // Qt dialog that is modal at this moment.
    if (auto* qt = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      title = qt->windowTitle();
      filters = qt->nameFilters();
    }
    shown.ChooseFilter(2);
    shown.EnterFileName("report.txt");
    shown.PressOk();
  });
  // Execute returns only after the hook has pressed OK, so the locals the hook captured by
  // reference are filled in by now.
  ASSERT_TRUE(dialog.Execute());
  EXPECT_TRUE(showing);
  EXPECT_EQ(title, "Import");
  EXPECT_EQ(filters, (QStringList{"Data Interchange File (*.dxf)", "Text File (*.txt)"}));
  EXPECT_FALSE(dialog.IsShowing());
  // Only a bare name was entered; it comes back joined to the folder the dialog showed.
  EXPECT_EQ(std::filesystem::path(dialog.FileName()), folder.Path() / "report.txt");
  EXPECT_EQ(dialog.FilterIndex(), 2);
  EXPECT_EQ(dialog.Files().size(), 1u);
}

TEST(PlatformFileDialog, ASaveDialogAddsTheDefaultExtensionAndWritesNothing) {
  TemporaryFolder folder;
  TklPlatformSaveDialog dialog(nullptr);
  dialog.SetFilter(kFilter);
  dialog.SetFilterIndex(2);
  // Given with its dot, the extension is kept without it, as the check below shows.
  dialog.SetDefaultExt(".txt");
  dialog.SetInitialDir(folder.Path().string());
  EXPECT_EQ(dialog.DefaultExt(), "txt");
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& shown) {
    shown.EnterFileName("pattern");
    shown.PressOk();
  });
  ASSERT_TRUE(dialog.Execute());
  // Filter 2 and the default extension both say txt here, so this does not tell which one was
  // used; the table of saved names further down does.
  EXPECT_EQ(std::filesystem::path(dialog.FileName()), folder.Path() / "pattern.txt");
  EXPECT_EQ(dialog.FilterIndex(), 2);
  EXPECT_FALSE(dialog.ExtensionDiffers());
  // Execute only names a file. Writing it is left to the caller, so the folder is still empty.
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

  // The same dialog run again. The typed dxf is kept although the filter and the default extension
  // say txt, and ExtensionDiffers reports the mismatch.
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& shown) {
    shown.EnterFileName("pattern.dxf");
    shown.PressOk();
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(std::filesystem::path(dialog.FileName()), folder.Path() / "pattern.dxf");
  EXPECT_TRUE(dialog.ExtensionDiffers());
}

// A full name in folders that do not exist (yet) is the name chosen, not
// that name joined onto the folder the dialog shows.
TEST(PlatformFileDialog, AFullNameInAMissingFolderIsTheNameChosen) {
  TemporaryFolder folder;
  TklPlatformSaveDialog dialog(nullptr);
  // Neither "missing" nor "deeper" is created, so the name cannot be resolved by way of an
  // existing folder.
  const std::filesystem::path typed = folder.Path() / "missing" / "deeper" / "pattern.dxf";
  TklPlatformModalDriver::DriveNextFileDialog([&typed](TklPlatformFileDialog& shown) {
    shown.EnterFileName(typed.string());
    shown.PressOk();
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(std::filesystem::path(dialog.FileName()), typed);
  // Choosing the name must not create the folders on the way to it.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
}

TEST(PlatformFileDialog, CancelAndFailuresLeaveTheFieldsAsTheyWere) {
  TemporaryFolder folder;
  TklPlatformOpenDialog dialog(nullptr);
  dialog.SetFilter(kFilter);
  dialog.SetInitialDir(folder.Path().string());
  dialog.SetFileName("before.dxf");
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& shown) {
    shown.ChooseFilter(2);
    shown.PressCancel();
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), "before.dxf");
  // The hook did choose filter 2, but only an accepted dialog copies its state back into the
  // fields.
  EXPECT_EQ(dialog.FilterIndex(), 1);

  // Opening a file that is not there: the driver's error reaches the caller
  // once the dialog has closed.
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& shown) {
    shown.EnterFileName("missing.dxf");
    shown.PressOk();
  });
  // The dialog must be closed before the error leaves Execute, and the file name of the failed run
  // must not replace the earlier one.
  EXPECT_THROW(dialog.Execute(), EklException);
  EXPECT_FALSE(dialog.IsShowing());
  EXPECT_EQ(dialog.FileName(), "before.dxf");
}

TEST(PlatformFileDialog, InitialFoldersLoseATrailingSeparatorButTheRootKeepsIt) {
  TklPlatformOpenDialog dialog(nullptr);
  // Backslash paths are trimmed by the same rule whatever the platform. "/" and "C:\" are roots:
  // without their separator they would no longer name the root folder.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/tmp/designs/", "/tmp/designs"}, {"/tmp/designs", "/tmp/designs"}, {"/", "/"},
      {"C:\\", "C:\\"}, {"C:\\Designs\\", "C:\\Designs"}};
  for (const auto& [given, kept] : cases) {
    dialog.SetInitialDir(given);
    EXPECT_EQ(dialog.InitialDir(), kept) << given;
  }
}

// A dialog starts in the design's folder, else the caller's folder, else the
// folder of the last file chosen, else the documents folder: never the
// working folder, and never a folder that is gone.
TEST(PlatformFileDialog, StartsInTheDesignsFolderElseTheCallersElseTheLastElseTheDocuments) {
  TemporaryFolder home;
  const std::filesystem::path design = home.Path() / "designs";
  const std::filesystem::path callers = home.Path() / "callers";
  const std::filesystem::path last = home.Path() / "last";
  const std::filesystem::path documents = home.Path() / "Documents";
  const std::filesystem::path gone = home.Path() / "gone";
  const std::filesystem::path working = home.Path() / "working";
  // "gone" is left out on purpose: it stands for a folder that has since been removed.
  for (const auto& folder : {design, callers, last, documents, working}) std::filesystem::create_directory(folder);
  const char* oldHome = std::getenv("HOME");
  // Copied, because the pointer from getenv may not outlive the setenv below. Afterwards oldHome
  // serves only to tell an unset HOME from an empty one.
  const std::string keptHome = oldHome ? oldHome : "";
  const std::filesystem::path keptWorking = std::filesystem::current_path();
  // Makes the documents folder resolve to the one under the temporary home instead of the user's
  // own.
  setenv("HOME", home.Path().c_str(), 1);
  // The working folder is the expected answer of no case, so a dialog that falls back to it fails.
  std::filesystem::current_path(working);
  TklGlobalVariable* setting = TklGlobalVariableManager::Current()->FindByName("Last File Folder");
  ASSERT_NE(setting, nullptr);
  const std::string keptLast = setting->ValueText();
  struct Case {
    const char* Name;
    std::filesystem::path DesignFile, FileName, InitialDir, Last, Expected;
  };
  // Each case takes away one more source. A design file or file name counts only if it carries a
  // folder that exists: "Noname1.k6z" has none, so the caller's folder is used, and gone / "a.k6z"
  // is passed over along with the missing caller's folder, which leaves the last one.
  const Case cases[] = {
      {"design", design / "a.k6z", "", callers, last, design},
      {"file name with its folder", "", design / "b.k6z", callers, last, design},
      {"bare file name", "", "Noname1.k6z", callers, last, callers},
      {"caller's folder", "Noname1", "", callers, last, callers},
      {"last folder", gone / "a.k6z", "", gone, last, last},
      {"documents", "", "", "", "", documents},
      {"documents, the last folder gone", "", "", "", gone, documents},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The setting holds its text in encoded form, so a plain path has to be encoded on the way in
    // and decoded on the way out.
    setting->SetValueText(TklStringGlobalVariable::EncodeValue(c.Last.string()));
    TklPlatformSaveDialog dialog(nullptr);
    dialog.SetDesignFile(c.DesignFile.string());
    dialog.SetFileName(c.FileName.string());
    dialog.SetInitialDir(c.InitialDir.string());
    // Tests the computed folder by itself; the run below then checks that the Qt dialog really
    // opens there.
    EXPECT_EQ(std::filesystem::path(dialog.StartFolder()), c.Expected);
    // What the dialog shows on the screen.
    QString shown;
    TklPlatformModalDriver::DriveNextFileDialog([&shown](TklPlatformFileDialog& running) {
      if (auto* qt = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
        shown = qt->directory().absolutePath();
      running.PressCancel();
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(std::filesystem::path(shown.toStdString()), c.Expected);
  }
  // A file chosen makes its folder the last one, kept in the settings.
  TklPlatformOpenDialog open(nullptr);
  // The file has to exist, since an open dialog refuses a missing one.
  Touch(callers / "chosen.dxf");
  open.SetInitialDir(callers.string());
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& running) {
    running.EnterFileName("chosen.dxf");
    running.PressOk();
  });
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(std::filesystem::path(TklPlatformFileDialog::LastFolder()), callers);
  // Checked in the setting as well as through LastFolder, to show that the choice is really stored
  // there.
  EXPECT_EQ(std::filesystem::path(TklStringGlobalVariable::DecodeValue(setting->ValueText())), callers);
  setting->SetValueText(keptLast);
  std::filesystem::current_path(keptWorking);
  if (oldHome) setenv("HOME", keptHome.c_str(), 1);
  else unsetenv("HOME");
}

// A name saved without extension takes the chosen filter's (the one shown
// first or the one chosen while the dialog shows), else the default one; a
// typed extension stays.
TEST(PlatformFileDialog, ANameSavedWithoutExtensionTakesTheChosenFiltersExtension) {
  TemporaryFolder folder;
  struct Case {
    const char* Filter;
    int Shown, Chosen;  // Chosen 0: left as shown
    const char* DefaultExt;
    const char* Typed;
    const char* Saved;
  };
  // The chosen filter's first pattern wins over the default extension: with *.txt chosen and dxf
  // as default, "pattern" becomes "pattern.txt". "*.*" offers no extension, so the default is
  // used, or nothing is added when that is empty. Any typed suffix counts as an extension, so
  // "elbow.v2" stays as it is.
  const Case cases[] = {
      {"Design Files (*.k6z)|*.k6z", 1, 0, "", "elbow_tee", "elbow_tee.k6z"},
      {kFilter, 1, 2, "", "pattern", "pattern.txt"},
      {kFilter, 2, 0, "dxf", "pattern", "pattern.txt"},
      {"All Design (*.k6z;*.k6p)|*.k6z;*.k6p", 1, 0, "", "both", "both.k6z"},
      {"All Files (*.*)|*.*", 1, 0, "dxf", "any", "any.dxf"},
      {"All Files (*.*)|*.*", 1, 0, "", "any", "any"},
      {"Design Files (*.k6z)|*.k6z", 1, 0, "", "elbow.v2", "elbow.v2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Filter) + " " + c.Typed);
    TklPlatformSaveDialog dialog(nullptr);
    dialog.SetFilter(c.Filter);
    dialog.SetFilterIndex(c.Shown);
    dialog.SetDefaultExt(c.DefaultExt);
    dialog.SetInitialDir(folder.Path().string());
    TklPlatformModalDriver::DriveNextFileDialog([&c](TklPlatformFileDialog& shown) {
      // Filters count from 1, which leaves 0 free to mean that the hook does not touch the filter.
      if (c.Chosen) shown.ChooseFilter(c.Chosen);
      shown.EnterFileName(c.Typed);
      shown.PressOk();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(std::filesystem::path(dialog.FileName()), folder.Path() / c.Saved);
    // The list of files must carry the completed name too, not the name as typed.
    EXPECT_EQ(dialog.Files(), std::vector<std::string>{dialog.FileName()});
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

// The program's Library holds the shipped templates: a save dialog never
// starts there, offers a template's name in the folder it starts in, and a
// file taken from the Library does not become the last folder.
TEST(PlatformFileDialog, ASaveDialogNeverStartsInTheProgramsLibrary) {
  TemporaryFolder home;
  const std::filesystem::path library = home.Path() / "program" / "Library" / "Parametric";
  const std::filesystem::path last = home.Path() / "last";
  for (const auto& folder : {library, last}) std::filesystem::create_directories(folder);
  Touch(library / "tee.p6z");
  TklFileRootDirectory* program = TklFileGlobals::ProgramFolder();
  ASSERT_NE(program, nullptr);
  TklGlobalVariable* setting = TklGlobalVariableManager::Current()->FindByName("Last File Folder");
  ASSERT_NE(setting, nullptr);
  // Puts the program folder and the setting back from a destructor, so that it also happens when a
  // failed ASSERT returns early. It is filled with the old values before either is changed below.
  struct Restore {
    TklFileRootDirectory* Program;
    std::string Before;
    TklGlobalVariable* Setting;
    std::string Last;
    ~Restore() {
      Program->SetPath(Before);
      Setting->SetValueText(Last);
    }
  } restore{program, program->Path(), setting, setting->ValueText()};
  // From here on the temporary program/Library is the Library, and the folder with the template
  // lies inside it.
  program->SetPath((home.Path() / "program").string());
  setting->SetValueText(TklStringGlobalVariable::EncodeValue(last.string()));

  // Opening the template from the Library keeps the last folder.
  TklPlatformOpenDialog open(nullptr);
  open.SetInitialDir(library.string());
  // An open dialog may start in the Library; only the save dialog is kept out of it.
  EXPECT_EQ(std::filesystem::path(open.StartFolder()), library);
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& shown) {
    shown.EnterFileName("tee.p6z");
    shown.PressOk();
  });
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(std::filesystem::path(TklPlatformFileDialog::LastFolder()), last);

  // Saving it: the dialog starts in the last folder with the template's name,
  // and OK there names a file beside the user's work.
  TklPlatformSaveDialog save(nullptr);
  save.SetFilter("Parametric Files (*.p6z)|*.p6z");
  // The design file, the file name and the initial folder all point into the Library, so each must
  // be passed over before the last folder is reached.
  save.SetDesignFile((library / "tee.p6z").string());
  save.SetFileName((library / "tee.p6z").string());
  save.SetInitialDir(library.string());
  EXPECT_EQ(std::filesystem::path(save.StartFolder()), last);
  // Nothing is typed: the name accepted is the one the dialog offers, the template's name without
  // its Library folder.
  TklPlatformModalDriver::DriveNextFileDialog([](TklPlatformFileDialog& shown) { shown.PressOk(); });
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(std::filesystem::path(save.FileName()), last / "tee.p6z");
  // With the last folder in the Library too, the documents folder.
  setting->SetValueText(TklStringGlobalVariable::EncodeValue(library.string()));
  // HOME is not redirected in this test, so the documents folder depends on the machine; the check
  // is only that the folder lies outside the Library.
  EXPECT_FALSE(TklFileGlobals::IsInLibraryFolder(save.StartFolder()));
}

// The list of files shows each column whole, the size and the type of a
// file included, with the folder's files listed; so does every other text
// of the dialog, and nothing of it lies outside what holds it.
TEST(PlatformFileDialog, EveryColumnAndTextOfTheListShowsWhole) {
  TemporaryFolder folder;
  Touch(folder.Path() / "Duct Design of the West Wing.k6z");
  // 250000 bytes give the size column a longer text to fit than the one byte of the other file.
  std::ofstream(folder.Path() / "large.dxf") << std::string(250000, 'x');
  TklPlatformOpenDialog dialog(nullptr);
  dialog.SetFilter("All Files|*.*");
  dialog.SetInitialDir(folder.Path().string());
  // Placeholders that make the comparisons at the end fail if the hook never runs or returns
  // early; empty lists would pass unmeasured.
  std::vector<std::string> cut{"(not shown)"}, outside{"(not shown)"};
  int listed = 0;
  TklPlatformModalDriver::DriveNextFileDialog([&](TklPlatformFileDialog& shown) {
    auto* qt = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    // A failed ASSERT in here leaves only the hook, not the test, so the placeholders then stand.
    ASSERT_NE(qt, nullptr);
    auto* list = qt->findChild<QTreeView*>("treeView");
    ASSERT_NE(list, nullptr);
    // The folder is read on a thread of the model's: waited for by its
    // signal unless it is read already.
    auto* files = qobject_cast<QFileSystemModel*>(list->model());
    ASSERT_NE(files, nullptr);
    const QModelIndex root = list->rootIndex();
    // Two files were made, so fewer than two rows means the folder is still being read. Waiting
    // without this check could hang, as the signal may have been sent already.
    if (files->rowCount(root) < 2) {
      QEventLoop loop;
      QObject::connect(files, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
      loop.exec();
    }
    // Handles the events still pending after the rows arrived, so that the texts are measured in a
    // settled layout.
    QCoreApplication::processEvents();
    // The root index is asked for again, since a model index is not meant to be kept while the
    // model changes.
    listed = files->rowCount(list->rootIndex());
    cut = whole_window::CutTexts(*qt);
    outside = whole_window::WidgetsOutsideTheirParents(*qt);
    // Pressed last, because the measurements need the dialog still on show.
    shown.PressCancel();
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(listed, 2);
  EXPECT_EQ(cut, std::vector<std::string>{});
  EXPECT_EQ(outside, std::vector<std::string>{});
}
