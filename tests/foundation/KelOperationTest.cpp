/*
 * Exercises the file-system services, the folder, naming and launching utilities, and the fatal
 * error hook against real files, environment variables and child processes. Tests that need files
 * build them in a temporary folder with Touch, call the service, then compare return codes and
 * listings, where 0 means success. Environment variables and the fatal error hook are shared by
 * the whole process, so a test that changes one puts it back before it ends. Listings pass through
 * Sorted where several entries are expected, because folder order is not fixed.
 */
#include "foundation/KelOperation.h"
#include "foundation/KelWindowsUtility.h"
#include "foundation/KelFatalError.h"

#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace arc_test_KelOperationTest {
namespace {

namespace fs = std::filesystem;

namespace {

// The unnamed stream is destroyed at the end of the statement, so the content is on disk before
// the caller goes on. An existing file is overwritten; a missing parent folder makes the write
// fail silently.
void Touch(const fs::path& file, const std::string& content = "x") { std::ofstream(file) << content; }

std::vector<std::string> Sorted(std::vector<std::string> list) {
  std::sort(list.begin(), list.end());
  return list;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  // A null value unsets the variable. The old value is copied before the change because setenv may
  // invalidate the pointer getenv returned.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, hadValue_ = true;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (hadValue_) ::setenv(name_.c_str(), old_.c_str(), 1);
    else ::unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  // Tells a variable that was set but empty from one that was not set, so the destructor restores
  // the right state.
  bool hadValue_ = false;
};

TEST(KelOperation, SplitFileNameTakesNameToTheFirstDotAndExtensionFromTheLast) {
  WinOperationtyp services;
  std::string folder, name, ext;
  // The middle ".c" lands in none of the three results, so joining folder, name and extension does
  // not give this path back.
  services.SplitFileName("C:\\a\\b.c.d", folder, name, ext);
  EXPECT_EQ(folder, "C:\\a\\");
  EXPECT_EQ(name, "b");
  EXPECT_EQ(ext, ".d");
  // The extension still holds ".d" from the call before, so the empty result shows that it is
  // overwritten.
  services.SplitFileName("/x/readme", folder, name, ext);
  EXPECT_EQ(folder + "|" + name + "|" + ext, "/x/|readme|");
  // ExtractFolder drops the trailing separator that SplitFileName keeps.
  EXPECT_EQ(services.ExtractFolder("C:\\a\\b.c"), "C:\\a");
  EXPECT_EQ(services.ExpandFileName("/a/b/../c.dat"), "/a/c.dat");
  EXPECT_EQ(services.ExpandFileName("x.dat"), (fs::current_path() / "x.dat").string());
}

TEST(KelOperation, NeutralServicesReportOneAndFindNothing) {
  Operationtyp neutral;
  std::vector<std::string> list{"kept"};
  EXPECT_EQ(neutral.ListFiles("/", list), 1);
  EXPECT_EQ(neutral.ListFolders("/", list), 1);
  EXPECT_EQ(neutral.ListSubfolders("/", list), 1);
  EXPECT_EQ(list, std::vector<std::string>{"kept"});
  std::string found = "x";
  std::uint32_t attributes = 7;
  // The name starts as "x" to show that a search that finds nothing clears it, unlike the
  // listings, which leave their list alone.
  EXPECT_EQ(neutral.FindFirstEntry("/*", kFileAttributeAnyFile, found, attributes), -1);
  EXPECT_EQ(found, "");
  EXPECT_EQ(neutral.CopyFile("a", "b"), 1);
}

TEST(KelOperation, ListingsAppendMatchingEntriesAndKeepTheListsEarlierContent) {
  TemporaryFolder temp;
  Touch(temp.Path() / "a.dat");
  Touch(temp.Path() / "b.dat");
  Touch(temp.Path() / "c.txt");
  Touch(temp.Path() / "noext");
  // A folder whose name fits "*.dat" shows that the file listings go by kind of entry as well as
  // by name.
  fs::create_directory(temp.Path() / "sub.dat");
  WinOperationtyp services;
  // Stored with the old separator, read all the same.
  const std::string folder = NativePath(temp.Path().string());
  const std::string backslashed = [&] {
    std::string s = folder;
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
  }();

  std::vector<std::string> list{"earlier"};
  EXPECT_EQ(services.ListFilesByMask(backslashed, "*.dat", list), 0);
  EXPECT_EQ(Sorted(list), (std::vector<std::string>{"a.dat", "b.dat", "earlier"}));

  list.clear();
  EXPECT_EQ(services.ListFiles(folder, list), 0);
  EXPECT_EQ(Sorted(list), (std::vector<std::string>{"a.dat", "b.dat", "c.txt", "noext"}));

  list.clear();
  EXPECT_EQ(services.ListFolders(folder, list), 0);
  EXPECT_EQ(list, std::vector<std::string>{"sub.dat"});

  list = {"kept"};
  EXPECT_EQ(services.ListFilesByMask(folder + "/missing", "*.*", list), 1);
  EXPECT_EQ(list, std::vector<std::string>{"kept"});
}

TEST(KelOperation, FindFirstAndNextWalkTheMatchesAndSkipFoldersUnlessAsked) {
  TemporaryFolder temp;
  Touch(temp.Path() / "one.k6z");
  Touch(temp.Path() / "two.k6z");
  fs::create_directory(temp.Path() / "dir.k6z");
  WinOperationtyp services;
  const std::string pattern = (temp.Path() / "*.k6z").string();
  std::vector<std::string> found;
  std::string name;
  std::uint32_t attributes = 0;
  // FindNextEntry takes no pattern or handle: it carries on the search begun by the last
  // FindFirstEntry. 0 means that name and attributes hold a match, a positive result that there
  // are no more.
  for (int result = services.FindFirstEntry(pattern, 0, name, attributes); result == 0;
       result = services.FindNextEntry(name, attributes))
    found.push_back(name);
  EXPECT_EQ(Sorted(found), (std::vector<std::string>{"one.k6z", "two.k6z"}));
  EXPECT_GT(services.FindNextEntry(name, attributes), 0);

  found.clear();
  // The loop filters on the returned attributes, so the check holds whether or not plain files are
  // reported alongside folders.
  for (int result = services.FindFirstEntry(pattern, kFileAttributeDirectory, name, attributes); result == 0;
       result = services.FindNextEntry(name, attributes))
    if (attributes & kFileAttributeDirectory) found.push_back(name);
  EXPECT_EQ(found, std::vector<std::string>{"dir.k6z"});
  EXPECT_GT(services.FindFirstEntry((temp.Path() / "none" / "*").string(), 0, name, attributes), 0);
}

TEST(KelOperation, CopyFileReportsAFailedCopy) {
  TemporaryFolder temp;
  Touch(temp.Path() / "source", "content");
  WinOperationtyp services;
  // The target already exists, so success here also means that its old content is replaced.
  Touch(temp.Path() / "target", "old");
  EXPECT_EQ(services.CopyFile((temp.Path() / "source").string(), (temp.Path() / "target").string()), 0);
  std::ifstream copied(temp.Path() / "target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "content");

  EXPECT_NE(services.CopyFile((temp.Path() / "absent").string(), (temp.Path() / "t2").string()), 0);
  EXPECT_NE(services.CopyFile((temp.Path() / "source").string(), (temp.Path() / "no" / "t3").string()), 0);
  EXPECT_FALSE(fs::exists(temp.Path() / "t2"));
}

TEST(KelOperation, ForceFolderMakesEveryMissingLevel) {
  TemporaryFolder temp;
  WinOperationtyp services;
  const std::string deep = (temp.Path() / "a" / "b" / "c").string();
  EXPECT_FALSE(services.FolderExists(deep));
  services.ForceFolder(deep);
  EXPECT_TRUE(services.FolderExists(deep));
  EXPECT_FALSE(services.FileExists(deep));
}

TEST(KelOperation, ThePlatformServicesAreCurrentOnceTheFoundationHasStarted) {
  // The pointer form of dynamic_cast gives null for another type, so this checks which class is
  // installed. The test starts nothing itself; the start must come before its body.
  EXPECT_NE(dynamic_cast<WinOperationtyp*>(&GetCurrentOperationtyp()), nullptr);
}

TEST(KelWindowsUtility, EnvironmentFoldersFallBackInOrder) {
  {
    // Both variables are set, so the result shows that TEMP wins over TMPDIR. Later blocks unset
    // the variables that rank higher, since the machine may define them; leaving a block restores
    // them.
    ScopedEnvironment temp("TEMP", "/t1"), tmpdir("TMPDIR", "/t2");
    EXPECT_EQ(TklWindowsUtility::TempFolder(), "/t1");
  }
  {
    ScopedEnvironment temp("TEMP", nullptr), tmpdir("TMPDIR", "/t2");
    EXPECT_EQ(TklWindowsUtility::TempFolder(), "/t2");
  }
  {
    ScopedEnvironment temp("TEMP", nullptr), tmpdir("TMPDIR", nullptr);
    EXPECT_EQ(TklWindowsUtility::TempFolder(), "/tmp");
  }
  {
    ScopedEnvironment appData("APPDATA", nullptr), xdg("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(TklWindowsUtility::AppDataFolder(), "/cfg");
  }
  {
    ScopedEnvironment appData("APPDATA", nullptr), xdg("XDG_CONFIG_HOME", nullptr), home("HOME", "/home/u");
    EXPECT_EQ(TklWindowsUtility::AppDataFolder(), "/home/u/.config");
  }
}

TEST(KelWindowsUtility, TimeStampsJoinTheFieldsWithoutLeadingZeros) {
  // 9, 5, 3 and 70 are joined as they are, giving "95370"; padding would give "090503" at the
  // start. Field widths vary, so a stamp cannot be split back into its fields.
  EXPECT_EQ(TklWindowsUtility::TimeStampOf(9, 5, 3, 70), "95370");
  EXPECT_EQ("_DoziCAD_TEMP" + TklWindowsUtility::TimeStampOf(12, 0, 0, 0) + ".dxf", "_DoziCAD_TEMP12000.dxf");
  const std::string stamped = TklWindowsUtility::MakeStampedName("pre", ".dxf");
  // 7 is the 3 characters of "pre" plus the 4 of ".dxf", so at least one digit must remain. It has
  // to stop the test, because the unsigned subtraction below would wrap around on a shorter name.
  ASSERT_GT(stamped.size(), 7u);
  const std::string stamp = stamped.substr(3, stamped.size() - 7);
  EXPECT_TRUE(stamped.starts_with("pre") && stamped.ends_with(".dxf"));
  EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamped;
}

TEST(KelWindowsUtility, DeleteFilesByMaskRemovesOnlyMatchingFiles) {
  TemporaryFolder temp;
  // "_T1.txt" has only the prefix and "other.dxf" only the extension, so both must survive.
  for (const char* name : {"_T1.dxf", "_T22.dxf", "_T1.txt", "other.dxf"}) Touch(temp.Path() / name);
  TklWindowsUtility::DeleteFilesByMask(temp.Path().string(), "_T", ".dxf");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(temp.Path())) left.push_back(entry.path().filename().string());
  EXPECT_EQ(Sorted(left), (std::vector<std::string>{"_T1.txt", "other.dxf"}));
}

// The launcher gets the folder as one argument, however long and whatever it
// holds: a stand-in xdg-open on the search path records what it was given.
TEST(KelWindowsUtility, OpenExplorerPassesTheFolderAsOneArgumentWithoutLengthLimit) {
  TemporaryFolder temp;
  const fs::path record = temp.Path() / "record";
  const fs::path launcher = temp.Path() / "xdg-open";
  // The script writes the argument count and the first argument to a ".part" file and then renames
  // it, so once the record exists it is complete.
  std::ofstream(launcher) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << ".part'\n"
                          << "mv '" << record.string() << ".part' '" << record.string() << "'\n";
  fs::permissions(launcher, fs::perms::owner_all);
  // The temporary folder comes first so that its xdg-open is found before an installed one; the
  // other two let the script find mv.
  ScopedEnvironment path("PATH", (temp.Path().string() + ":/usr/bin:/bin").c_str());

  // A shell would split or expand these characters, so they arrive unchanged only if no shell
  // interprets the folder.
  const std::string folder = "/a folder/with \"quotes\" $HOME; `x`/" + std::string(300, 'n');
  ASSERT_TRUE(TklWindowsUtility::OpenExplorerAt(folder));
  // The launcher may still be running when OpenExplorerAt returns, so wait up to 500 times 10 ms,
  // about 5 seconds.
  for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(record);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "1|" + folder);
}

// The hook receives nothing but the message, so RecordFatal leaves it here for the test to read.
std::vector<std::string> fatalMessages;
void RecordFatal(const std::string& message) { fatalMessages.push_back(message); }

TEST(KelFatalError, TheInstalledHookReceivesTheMessageAndCanBePutBack) {
  fatalMessages.clear();
  // SetFatalErrorHook hands back the hook it replaces. RecordFatal returns instead of ending the
  // program, which lets the test go on to reinstall the previous one.
  const TklFatalErrorHook previous = SetFatalErrorHook(&RecordFatal);
  ReportFatalError("Units file has no length units");
  SetFatalErrorHook(previous);
  EXPECT_EQ(fatalMessages, std::vector<std::string>{"Units file has no length units"});
}

TEST(KelFatalErrorDeathTest, TheConsoleHookWritesTheMessageAndEndsTheProgram) {
  // EXPECT_EXIT runs the call in a child process, so the test program survives, and matches the
  // text against the child's standard error.
  EXPECT_EXIT(ConsoleFatalError("cannot go on"), ::testing::ExitedWithCode(EXIT_FAILURE), "cannot go on");
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelOperationTest
