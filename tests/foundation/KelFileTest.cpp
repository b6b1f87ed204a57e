/*
 * These tests cover the static file helpers: taking names apart, and copying, moving, deleting and
 * replacing files. The name functions are checked on text alone, with no files behind it. The
 * others work on small files in a temporary folder and tell their outcome by a return value, which
 * the tests compare with what is then on disk.
 */
#include "foundation/KelFile.h"

#include "common/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace arc_test_KelFileTest {
namespace {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so whether a file exists is checked
// separately.
std::string Content(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Slash, backslash and colon all end the directory part, and the colon stays with it, as in "C:".
// A dot counts only after the last separator: "dir.v2/readme" has no extension.
TEST(KelFile, NamePartsFollowTheLastSeparatorAndTheLastDot) {
  struct Case {
    const char* Name;
    const char* Bare;
    const char* Extension;
    const char* Directory;
    const char* WithoutExtension;
  };
  const Case cases[] = {
      {"C:\\a\\b.c.d", "b.c.d", ".d", "C:\\a", "b.c"},
      {"/home/u/a.b.c", "a.b.c", ".c", "/home/u", "a.b"},
      {"plain", "plain", "", "", "plain"},
      {"dir.v2/readme", "readme", "", "dir.v2", "readme"},
      {"C:x.dat", "x.dat", ".dat", "C:", "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TklFile::ExtractName(c.Name), c.Bare) << c.Name;
    EXPECT_EQ(TklFile::ExtractExtension(c.Name), c.Extension) << c.Name;
    EXPECT_EQ(TklFile::ExtractDirectory(c.Name), c.Directory) << c.Name;
    EXPECT_EQ(TklFile::ExtractNameWithoutExtension(c.Name), c.WithoutExtension) << c.Name;
  }
  EXPECT_EQ(TklFile::ChangeExtension("a/b.k6z", ".k6p"), "a/b.k6p");
  EXPECT_EQ(TklFile::ChangeExtension("dir.v2/b", ".dat"), "dir.v2/b.dat");
  // The first path is taken as a folder: one step up from /a/b leads to /a, then down to c/x.txt.
  EXPECT_EQ(TklFile::RelativePath("/a/b", "/a/c/x.txt"), "../c/x.txt");
}

TEST(KelFile, CopyOverwritesButMoveRefusesAnExistingDestination) {
  TemporaryFolder temp;
  const std::string a = (temp.Path() / "a").string(), b = (temp.Path() / "b").string();
  std::ofstream(a) << "first";
  std::ofstream(b) << "second";
  EXPECT_TRUE(TklFile::Copy(a, b));
  EXPECT_EQ(Content(b), "first");
  // Both files exist at this point, so the move is refused. Deleting the destination is what lets
  // the rename below succeed.
  EXPECT_FALSE(TklFile::Move(b, a));
  EXPECT_TRUE(TklFile::Delete(a));
  EXPECT_FALSE(TklFile::Exists(a));
  EXPECT_TRUE(TklFile::Rename(b, a));
  EXPECT_EQ(Content(a), "first");
  EXPECT_FALSE(TklFile::Copy((temp.Path() / "absent").string(), b));
  EXPECT_FALSE(TklFile::Delete(temp.Path().string()));  // a folder is not deleted as a file
  EXPECT_TRUE(TklFile::DirectoryExists(temp.Path().string()));
}

TEST(KelFile, ReplaceWithTemporaryPutsTheNewFileInPlaceOrKeepsTheOldOne) {
  TemporaryFolder temp;
  const fs::path target = temp.Path() / "design.k6z", temporary = temp.Path() / "design.k6z.~save";
  std::ofstream(target) << "old";
  std::ofstream(temporary) << "new";
  // The return value is true on failure, the reverse of Copy, Move and Delete above.
  EXPECT_FALSE(TklFile::ReplaceWithTemporary(temporary, target));
  EXPECT_EQ(Content(target), "new");
  EXPECT_FALSE(fs::exists(temporary));
  // A missing temporary file, and a target that cannot be replaced: the old
  // target stays and no temporary file is left behind.
  EXPECT_TRUE(TklFile::ReplaceWithTemporary(temporary, target));
  EXPECT_EQ(Content(target), "new");
  const fs::path folder = temp.Path() / "folder";
  // The inner folder keeps the target from being empty, so a file cannot take its place.
  fs::create_directories(folder / "inside");
  // Written anew, because the first replacement used up the temporary file.
  std::ofstream(temporary) << "newer";
  EXPECT_TRUE(TklFile::ReplaceWithTemporary(temporary, folder));
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_FALSE(fs::exists(temporary));
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelFileTest
