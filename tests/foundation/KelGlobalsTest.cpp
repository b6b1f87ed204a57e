/*
 * Checks settings managers, which keep named, typed settings and store them as "Name = value"
 * lines in a file. A test builds a manager on a temporary folder, creates settings on it, then
 * compares either the raw bytes on disk or the values after loading. Round trips use two managers:
 * one saves, and the other loads from the first one's path into settings of the same names.
 * Changing a value also saves by itself, so later tests look at when a write happens, what a batch
 * holds back and how a failed write is reported. The failure hook and the translated separator are
 * shared by the whole program, so a test that sets one must put it back before it can leave early.
 */
#include "foundation/KelFileDirectory.h"
#include "foundation/KelFileName.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelStringStream.h"
#include "foundation/KelText.h"

#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace arc_test_KelGlobalsTest {
namespace {

namespace fs = std::filesystem;

namespace {

// Binary mode keeps "\r\n" as two characters, so comparisons see the exact line ends. A file that
// cannot be opened reads as an empty string.
std::string Content(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before the caller goes on to load the file.
void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

TqmVectorRec Vector(double x, double y, double z) { return TqmVectorRec().Make(x, y, z); }

// A manager of its own on a settings file in a temporary folder.
class SettingsFile {
 public:
  // Each member takes the address or path of one declared before it, so the order of the fields
  // below matters. Destruction runs the other way: the manager goes first, while its file name and
  // folder still exist.
  SettingsFile() : folder_(temp_.Path().string()), name_("settings.dat", nullptr, &folder_), manager_(&name_) {}
  TklGlobalVariableManager& Manager() { return manager_; }
  fs::path Path() const { return temp_.Path() / "settings.dat"; }

 private:
  TemporaryFolder temp_;
  TklFileRootDirectory folder_;
  TklFileName name_;
  TklGlobalVariableManager manager_;
};

// One setting of every type, registered in this order.
struct AllTypes {
  // Initializers run in the order of the fields below, not of this list, and that order decides
  // the order of lines in the saved file. Move a field and the expected text in the first test
  // changes with it.
  explicit AllTypes(TklGlobalVariableManager& m)
      : byte(TklByteGlobalVariable::Create(7, "Byte Value", &m)),
        integer(TklIntegerGlobalVariable::Create(-12, "Integer Value", &m)),
        real(TklFloatGlobalVariable::Create("Float Value", 150, &m)),
        boolean(TklBooleanGlobalVariable::Create(true, "Boolean Value", &m)),
        text(TklStringGlobalVariable::Create("plain text", "String Value", &m)),
        vector(TklVectorGlobalVariable::Create(Vector(0, 0, 1), "Vector Value", &m)) {}
  // These pointers are borrowed. The struct deletes none of the settings, so they must not be used
  // after the manager is gone.
  TklByteGlobalVariable* byte;
  TklIntegerGlobalVariable* integer;
  TklFloatGlobalVariable* real;
  TklBooleanGlobalVariable* boolean;
  TklStringGlobalVariable* text;
  TklVectorGlobalVariable* vector;
};

TEST(KelGlobals, EverySettingWritesNameEqualsValueAndReadsBack) {
  SettingsFile file;
  AllTypes written(file.Manager());
  ASSERT_TRUE(file.Manager().SaveToFile());
  EXPECT_EQ(Content(file.Path()),
            "Byte Value = 7\r\n"
            "Integer Value = -12\r\n"
            "Float Value = 150.0000000000\r\n"
            "Boolean Value = True\r\n"
            "String Value = plain text\r\n"
            "Vector Value = 0.0000000000, 0.0000000000, 1.0000000000\r\n");

  SettingsFile other;
  AllTypes read(other.Manager());
  // Both managers start with the same defaults, so every value is moved away first. Otherwise the
  // checks after loading would pass even if nothing had been read.
  read.byte->SetValue(0);
  read.integer->SetValue(0);
  read.real->SetValue(0);
  read.boolean->SetValue(false);
  read.text->SetValue("");
  read.vector->SetValue(Vector(5, 5, 5));
  // Loading from a given path does not change the manager's own file: the save further down still
  // goes to the second folder.
  ASSERT_TRUE(other.Manager().LoadFromPath(file.Path().string()));
  EXPECT_EQ(read.byte->Value(), 7);
  EXPECT_EQ(read.integer->Value(), -12);
  EXPECT_EQ(read.real->Value(), 150);
  EXPECT_TRUE(read.boolean->Value());
  EXPECT_EQ(read.text->Value(), "plain text");
  EXPECT_TRUE(read.vector->Value().SameAs(Vector(0, 0, 1)));
  // Values taken from a file count as saved, even though they differ from what the settings held
  // just before.
  EXPECT_FALSE(other.Manager().IsModified());
  // Written again, the file is byte-identical.
  ASSERT_TRUE(other.Manager().SaveToFile());
  EXPECT_EQ(Content(other.Path()), Content(file.Path()));
}

TEST(KelGlobals, ReadingRules) {
  // Each row gives the file's text and the values expected of three settings afterwards. The
  // settings start at 4, "<X>, <Y>" and true, so a line that is not accepted shows up as an
  // unchanged default.
  struct Case {
    const char* Lines;
    int Indent;
    const char* Format;
    bool Save;
  };
  // Blanks around the "=" are optional and extra ones are dropped, so "=  6" gives 6. In the sixth
  // row "\n", "\r" and "\r\n" each end a line: the setting takes 6, then 8, and "x" is no number
  // and leaves 8. The last row shows that unknown names, empty lines and a line without a name are
  // passed over and do not fail the load.
  const Case cases[] = {
      {"Report Indent=  6\r\n", 6, "<X>, <Y>", true},
      {"Report Indent:6\r\n", 4, "<X>, <Y>", true},                      // a colon is no "="
      {"report indent = 6\r\n", 4, "<X>, <Y>", true},                    // names are case-sensitive
      {"Report Indent\t= 6\r\n", 4, "<X>, <Y>", true},                   // a tab is not a blank
      {"Point2D Format = X=<X> Y=<Y>\r\n", 4, "X=<X> Y=<Y>", true},      // later "=" belong to the value
      {"Report Indent = 6\nReport Indent = 8\rReport Indent = x\r\n", 8, "<X>, <Y>", true},  // the last valid line wins
      {"Save Configuration = true\r\n", 4, "<X>, <Y>", false},           // only "True" is true
      {"Unknown Name = 3\r\n\r\n  \r\n= 5\r\n", 4, "<X>, <Y>", true},
  };
  // Every row gets a new manager and folder, so no value carries over from the row before.
  for (const Case& c : cases) {
    SettingsFile file;
    auto* indent = TklIntegerGlobalVariable::Create(4, "Report Indent", &file.Manager());
    auto* format = TklStringGlobalVariable::Create("<X>, <Y>", "Point2D Format", &file.Manager());
    auto* save = TklBooleanGlobalVariable::Create(true, "Save Configuration", &file.Manager());
    WriteFile(file.Path(), c.Lines);
    ASSERT_TRUE(file.Manager().LoadFromFile());
    EXPECT_EQ(indent->Value(), c.Indent) << c.Lines;
    EXPECT_EQ(format->Value(), c.Format) << c.Lines;
    EXPECT_EQ(save->Value(), c.Save) << c.Lines;
  }
}

TEST(KelGlobals, TwoSettingsOfOneNameBothWriteButOnlyTheFirstReads) {
  SettingsFile file;
  auto* first = TklIntegerGlobalVariable::Create(1, "Twice", &file.Manager());
  auto* second = TklIntegerGlobalVariable::Create(2, "Twice", &file.Manager());
  ASSERT_TRUE(file.Manager().SaveToFile());
  EXPECT_EQ(Content(file.Path()), "Twice = 1\r\nTwice = 2\r\n");
  // The first setting goes from 1 to 2 because the line written for the second one reaches it. The
  // second started at 2, so its value alone would not show which setting took the line.
  ASSERT_TRUE(file.Manager().LoadFromFile());
  EXPECT_EQ(first->Value(), 2);
  EXPECT_EQ(second->Value(), 2);
}

TEST(KelGlobals, DamagedFilesLoadWhatTheyCan) {
  struct Case {
    const char* Fixture;
    int Indent;
    const char* Format;
  };
  // A value that equals its default below means the fixture held no usable line for it. The
  // truncated file still gives the indent and the format, the garbage file the indent and the
  // flag.
  for (const Case& c : {Case{"settings_truncated.dat", 6, "X=<X> Y=<Y>"}, Case{"settings_garbage.dat", 9, "<X>, <Y>"}}) {
    SettingsFile file;
    auto* indent = TklIntegerGlobalVariable::Create(4, "Report Indent", &file.Manager());
    auto* format = TklStringGlobalVariable::Create("<X>, <Y>", "Point2D Format", &file.Manager());
    auto* decimals = TklIntegerGlobalVariable::Create(2, "Report Decimals", &file.Manager());
    auto* save = TklBooleanGlobalVariable::Create(false, "Save Configuration", &file.Manager());
    // Damage inside the file is no failure: the load reports success and keeps what it could read.
    ASSERT_TRUE(file.Manager().LoadFromPath((TestDataFolder() / c.Fixture).string())) << c.Fixture;
    EXPECT_EQ(indent->Value(), c.Indent) << c.Fixture;
    EXPECT_EQ(format->Value(), c.Format) << c.Fixture;
    EXPECT_EQ(decimals->Value(), 2) << c.Fixture;
    // Fixture is a plain character pointer, so one side is made a std::string to compare the text
    // and not the addresses.
    EXPECT_EQ(save->Value(), c.Fixture == std::string("settings_garbage.dat")) << c.Fixture;
  }
}

TEST(KelGlobals, StringValuesSurviveTheLineFormatExactly) {
  // Each value could be lost in a simple "name = value" line: outer blanks get dropped on reading,
  // a line break would end the value early, and quotes or backslashes could be taken for escapes.
  const std::vector<std::string> values = {
      "  leading", "trailing  ", "two\r\nlines", "\"quoted\"", "back\\slash \\n", "\"", "tab\t", "", "a = b"};
  SettingsFile file, other;
  std::vector<TklStringGlobalVariable*> settings;
  for (std::size_t i = 0; i < values.size(); ++i) {
    settings.push_back(TklStringGlobalVariable::Create(values[i], "Text " + std::to_string(i), &file.Manager()));
    // Starting from "changed" makes the empty string a real test, since it too has to come from
    // the file.
    TklStringGlobalVariable::Create("changed", "Text " + std::to_string(i), &other.Manager());
  }
  ASSERT_TRUE(file.Manager().SaveToFile());
  ASSERT_TRUE(other.Manager().LoadFromPath(file.Path().string()));
  // Both managers got their settings in the order of the values, so index i means the same setting
  // in each. The cast down is valid because only string settings were created here.
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(static_cast<TklStringGlobalVariable*>(other.Manager().Item(static_cast<int>(i)))->Value(), values[i])
        << i;
  // A plain value is written as it is, so older files read the same.
  EXPECT_EQ(settings[4]->ValueText(), "back\\slash \\n");
}

TEST(KelGlobals, VectorsKeepTheirSeparatorAfterALanguageChange) {
  SettingsFile file, other;
  TklVectorGlobalVariable::Create(Vector(1.5, -2, 3), "Vector Value", &file.Manager());
  auto* vector = TklVectorGlobalVariable::Create(Vector(0, 0, 0), "Vector Value", &other.Manager());
  // This text belongs to the whole program. The two results are kept in plain flags so that the
  // separator is put back before ASSERT_TRUE, which leaves the test on failure and would pass ";"
  // on to later tests.
  TklGlobalText* separator = TklGlobalText::Find("VECTOR_SEPARATOR_LANG_STR");
  separator->SetTranslatedText(";");
  const bool saved = file.Manager().SaveToFile().Ok();
  const bool loaded = other.Manager().LoadFromPath(file.Path().string()).Ok();
  separator->SetTranslatedText("");
  ASSERT_TRUE(saved && loaded);
  EXPECT_EQ(Content(file.Path()), "Vector Value = 1.5000000000, -2.0000000000, 3.0000000000\r\n");
  EXPECT_TRUE(vector->Value().SameAs(Vector(1.5, -2, 3)));
}

// Counts the value signals of the settings it watches and checks that the first argument is the
// sender itself.
class ValueWatcher : public TklEventObject {
 public:
  void Watch(TklGlobalVariable* setting) {
    setting->ConnectHandler(this, TklSignalKey(setting, TKL_OPERATION(TklGlobalVariable, SignalValueChanged)),
                            TklHandler(this, TKL_OPERATION(ValueWatcher, ValueChanged)));
  }
  void ValueChanged(TklEventObject* sender, TklSIGArgs* args) {
    ++signals;
    EXPECT_EQ(args->Item(0).Object(), static_cast<TklObject*>(sender));
  }
  int signals = 0;
};

TEST(KelGlobals, EverySetSignalsButOnlyARealChangeSaves) {
  SettingsFile file;
  auto* indent = TklIntegerGlobalVariable::Create(4, "Report Indent", &file.Manager());
  auto* byte = TklByteGlobalVariable::Create(1, "Byte Value", &file.Manager());
  auto* vector = TklVectorGlobalVariable::Create(Vector(1, 0, 0), "Vector Value", &file.Manager());
  ValueWatcher watcher;
  watcher.Watch(indent);
  // Setting 4 over 4 still signals, so listeners must not take a signal as proof that the value
  // differs.
  indent->SetValue(4);
  EXPECT_EQ(watcher.signals, 1);
  EXPECT_FALSE(fs::exists(file.Path()));  // the same value is no change
  vector->SetValue(Vector(1 + 1e-10, 0, 0));
  EXPECT_FALSE(fs::exists(file.Path()));  // within 1e-9 is no change
  // A real change saves at once, and the save writes all settings of the manager, not just the
  // changed one. Ten decimals are just enough to show the vector's 1e-10.
  indent->SetValue(6);
  // The vector keeps the value it was given; that alone just did not count as a change.
  EXPECT_EQ(Content(file.Path()),
            "Report Indent = 6\r\nByte Value = 1\r\nVector Value = 1.0000000001, 0.0000000000, 0.0000000000\r\n");

  // A batch writes once, when it ends.
  fs::remove(file.Path());
  // The old file was removed, so its absence inside the batch shows that neither change has
  // written anything yet.
  file.Manager().BeginUpdate();
  indent->SetValue(7);
  byte->SetValueText("300");  // the low 8 bits
  EXPECT_FALSE(fs::exists(file.Path()));
  file.Manager().EndUpdate();
  // 300 is 256 + 44, so 44 is left in the byte.
  EXPECT_EQ(byte->Value(), 44);
  EXPECT_NE(Content(file.Path()).find("Report Indent = 7\r\n"), std::string::npos);
  EXPECT_FALSE(file.Manager().IsModified());
}

TEST(KelGlobals, AFailedSaveReportsAndStaysModified) {
  TemporaryFolder temp;
  // This folder is never created. The save does not make it either, as the check for an empty
  // temporary folder shows.
  TklFileRootDirectory missing((temp.Path() / "missing").string());
  TklFileName name("settings.dat", nullptr, &missing);
  TklGlobalVariableManager manager(&name);
  auto* indent = TklIntegerGlobalVariable::Create(4, "Report Indent", &manager);
  indent->SetValue(5);  // the autosave fails
  EXPECT_TRUE(manager.IsModified());
  const TklResult<> saved = manager.SaveToFile();
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.Reason().Failure, TklLoadFailure::CannotWrite);
  // The expected text comes from the system's own message for the error, so the check does not
  // depend on the platform's wording.
  EXPECT_EQ(saved.Reason().Detail, std::make_error_code(std::errc::no_such_file_or_directory).message());
  EXPECT_TRUE(fs::is_empty(temp.Path()));

  // A locked manager writes nothing.
  TklFileRootDirectory folder(temp.Path().string());
  TklFileName lockedName("locked.dat", nullptr, &folder);
  TklGlobalVariableManager locked(&lockedName);
  TklIntegerGlobalVariable::Create(1, "Value", &locked);
  locked.SetFileLocked(true);
  EXPECT_FALSE(locked.SaveToFile());
  EXPECT_FALSE(fs::exists(temp.Path() / "locked.dat"));
}

// The hook below is a lambda without captures, so it needs a place it can reach by name. The list
// outlives each test and has to be cleared before use.
std::vector<TklLoadError>& ToldAutoSaveFailures() {
  static std::vector<TklLoadError> told;
  return told;
}

TEST(KelGlobals, AnAutomaticSaveThatFailsIsToldOnceWithWhyAndTheValueHolds) {
  // The settings file's folder would lie under a regular file.
  TemporaryFolder temp;
  // With a regular file where a folder is needed, the error is "not a directory" and not "no such
  // file".
  WriteFile(temp.Path() / "plain", "kept");
  TklFileRootDirectory under((temp.Path() / "plain" / "AppData").string());
  TklFileName name("settings.dat", nullptr, &under);
  TklGlobalVariableManager manager(&name);
  auto* indent = TklIntegerGlobalVariable::Create(4, "Report Indent", &manager);
  ToldAutoSaveFailures().clear();
  TklGlobalVariableManager::SetAutoSaveFailureHook(
      [](const TklLoadError& reason) { ToldAutoSaveFailures().push_back(reason); });
  indent->SetValue(5);
  indent->SetValue(6);  // fails again, told no more
  // The end of a batch saves as well, so this is the third failure, yet the list must still hold
  // one entry.
  manager.BeginUpdate();
  indent->SetValue(7);
  manager.EndUpdate();
  // The hook is taken off before the first ASSERT, so that it cannot stay set for other tests if
  // that check leaves early.
  TklGlobalVariableManager::SetAutoSaveFailureHook(nullptr);
  ASSERT_EQ(ToldAutoSaveFailures().size(), 1u);
  const TklLoadError& reason = ToldAutoSaveFailures()[0];
  EXPECT_EQ(reason.Failure, TklLoadFailure::CannotWrite);
  EXPECT_EQ(reason.Subject, (temp.Path() / "plain" / "AppData" / "settings.dat").string());
  EXPECT_EQ(reason.Detail, std::make_error_code(std::errc::not_a_directory).message());
  EXPECT_TRUE(manager.AutoSaveFailureTold());
  EXPECT_EQ(indent->Value(), 7);
  EXPECT_TRUE(manager.IsModified());
  EXPECT_EQ(Content(temp.Path() / "plain"), "kept");
  // A locked manager's file is not written and nothing is told.
  ToldAutoSaveFailures().clear();
  TklGlobalVariableManager::SetAutoSaveFailureHook(
      [](const TklLoadError& reason) { ToldAutoSaveFailures().push_back(reason); });
  // This manager has the same unwritable path, so an attempted write would fail and could reach
  // the hook. The empty list shows that the lock stops the automatic save before that.
  TklGlobalVariableManager locked(&name);
  auto* value = TklIntegerGlobalVariable::Create(1, "Value", &locked);
  locked.SetFileLocked(true);
  value->SetValue(2);
  TklGlobalVariableManager::SetAutoSaveFailureHook(nullptr);
  EXPECT_TRUE(ToldAutoSaveFailures().empty());
  EXPECT_FALSE(locked.SaveToFile());
}

TEST(KelGlobals, ASettingLeavesItsManagerAndTheManagerFreesTheRest) {
  SettingsFile file;
  auto* a = TklIntegerGlobalVariable::Create(1, "A", &file.Manager());
  TklIntegerGlobalVariable::Create(2, "B", &file.Manager());
  EXPECT_EQ(file.Manager().Count(), 2);
  // Deleting a setting takes it out of its manager and closes the gap, so "B" moves to index 0.
  // Indexes held across a delete are no longer valid.
  delete a;
  EXPECT_EQ(file.Manager().Count(), 1);
  EXPECT_EQ(file.Manager().FindByName("A"), nullptr);
  EXPECT_EQ(file.Manager().Item(0)->Name(), "B");

  TklStringStream names;
  TklIntegerGlobalVariable::Create(3, "C", &file.Manager());
  file.Manager().WriteNamesTo(names);
  EXPECT_EQ(names.Text(), "B C ");

  TklGlobalVariableManager recorder;
  file.Manager().SetAccessRecorder(&recorder);
  // The value is thrown away, as the read itself is what enters the setting in the recorder.
  static_cast<TklIntegerGlobalVariable*>(file.Manager().Item(0))->Value();
  EXPECT_TRUE(recorder.Contains(file.Manager().Item(0)));
  // The recorder is destroyed before the fixture. Emptying it leaves the setting to its own
  // manager, and taking it off below keeps that manager from pointing at a destroyed object.
  recorder.ForgetAll();
  file.Manager().SetAccessRecorder(nullptr);
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelGlobalsTest
