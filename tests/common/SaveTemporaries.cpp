/*
 * Runs a save in a temporary folder with planted names beside the target, then checks what
 * changed. Two rounds overwrite an existing target, first with a link and then with a plain file
 * at the fixed name; a last save makes a new file under a set umask. Both planted links point to
 * the victim, so a write through either shows in its content.
 */
#include "common/SaveTemporaries.h"

#include "common/ModuleEnvironment.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string SavedContent(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::perms SavedBits(const fs::path& file) { return fs::status(file).permissions() & fs::perms::mask; }

}  // namespace

void ExpectSavesWriteOnlyTheirOwnFiles(const std::string& name, const std::string& tag,
                                       const std::function<TklResult<>(const fs::path&)>& save) {
  TemporaryFolder folder;
  const fs::path target = folder.Path() / name;
  const fs::path victim = folder.Path() / "victim.txt";
  std::ofstream(victim, std::ios::binary) << "keep";
  const fs::path fixedName = folder.Path() / (name + tag);
  const fs::path leftover = folder.Path() / (name + tag + "-Ab3dEf9h");
  const fs::path plantedOfPattern = folder.Path() / (name + tag + "-Zz0Zz0Zz");
  for (const bool link : {true, false}) {
    SCOPED_TRACE(link ? "a link planted" : "a file planted");
    // Removes the link itself, not the victim. Were it still there in the second round, writing
    // "planted" would go through it into the victim.
    fs::remove(fixedName);
    if (link)
      fs::create_symlink(victim, fixedName);
    else
      std::ofstream(fixedName, std::ios::binary) << "planted";
    // A leftover of a save killed before its rename, and a link of the
    // pattern that is no leftover of ours.
    std::ofstream(leftover, std::ios::binary) << "half a save";
    fs::remove(plantedOfPattern);
    fs::create_symlink(victim, plantedOfPattern);
    std::ofstream(target, std::ios::binary) << "old";
    // Set to 0600 so that a save which gives the target default bits, such as 0644, is noticed.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);

    const TklResult<> saved = save(target);
    ASSERT_TRUE(saved.Ok()) << saved.Reason().Text();
    // symlink_status does not follow links, so a planted link renamed onto the target fails here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_NE(SavedContent(target), "old");
    EXPECT_EQ(SavedBits(target), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(SavedContent(victim), "keep");
    EXPECT_EQ(fs::is_symlink(fs::symlink_status(fixedName)), link);
    if (!link) {
      EXPECT_EQ(SavedContent(fixedName), "planted");
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(leftover)));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(plantedOfPattern)));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
      (void)entry;
      ++files;
    }
    // A fifth entry would be a temporary the save left behind.
    EXPECT_EQ(files, 4);  // the target, the victim and the two planted names
  }
  // A new file: 0666 less the umask.
  const fs::path fresh = folder.Path() / ("new-" + name);
  // 0666 less 027 is 0640, the bits expected below. The umask belongs to the whole process, so it
  // is put back before the assertion, which can return early.
  const mode_t mask = ::umask(027);
  const TklResult<> saved = save(fresh);
  ::umask(mask);
  ASSERT_TRUE(saved.Ok()) << saved.Reason().Text();
  EXPECT_EQ(SavedBits(fresh), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
