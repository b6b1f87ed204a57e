/*
 * These tests follow how a full file name is built from a chain of directory objects, and how file
 * types and the program's standard files are found. A root holds a path, sub-folders add their
 * names to it, and a file name asks its directory for the rest. A change anywhere in the chain
 * travels down to the file name as a signal. Flags decide whether asking for a path also makes the
 * folder on disk and who frees the directory object. Tests that touch the disk work in a temporary
 * folder.
 */
#include "foundation/KelFileDirectory.h"
#include "foundation/KelFileGlobals.h"
#include "foundation/KelFileName.h"

#include "common/ModuleEnvironment.h"
#include "common/ProgramFolderAt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Counts the change signals of a watched object, so a test can tell one notification from several
// caused by a single change.
class ChangeCounter : public TklEventObject {
 public:
  // Ties the object's SignalChanged to Count on this object. Changes made before this call are not
  // counted.
  void Watch(TklEventObject* object) {
    object->ConnectHandler(this, TklSignalKey(object, TKL_OPERATION(TklEventObject, SignalChanged)),
                           TklHandler(this, TKL_OPERATION(ChangeCounter, Count)));
  }
  void Count(TklEventObject*, TklSIGArgs* args) {
    ++changes;
    arguments = args->Count();
  }
  int changes = 0;
  // Starts at -1, so that a 0 proves the handler ran and was given no arguments.
  int arguments = -1;
};

TEST(KelFileDirectory, RenamingTheRootMovesEveryFolderAndFileBuiltOnIt) {
  TemporaryFolder temp;
  const std::string first = (temp.Path() / "first").string(), second = (temp.Path() / "second").string();
  TklFileRootDirectory root(first);
  // Only this folder carries the create flag. The one below it has none, so building the full name
  // must not make that one on disk.
  TklFileSubDirectory maker("Vandrel", &root, kFileCreateDirectory);
  TklFileSubDirectory plain("Plain", &maker);
  TklFileName file("AkPro_Config.dat", nullptr, &plain);
  ChangeCounter counter;
  counter.Watch(&file);

  EXPECT_EQ(file.FullName(), first + "/Vandrel/Plain/AkPro_Config.dat");
  EXPECT_TRUE(fs::is_directory(first + "/Vandrel"));  // asking the path made the folder
  EXPECT_FALSE(fs::exists(first + "/Vandrel/Plain"));

  root.SetPath(second);
  // The sub-folder with the create flag made its folder at once.
  EXPECT_TRUE(fs::is_directory(second + "/Vandrel"));
  // The new root path passes through both sub-folders, yet the file name reports it once.
  EXPECT_EQ(counter.changes, 1);
  EXPECT_EQ(counter.arguments, 0);
  EXPECT_EQ(file.FullName(), second + "/Vandrel/Plain/AkPro_Config.dat");
  plain.SetName("Other");
  EXPECT_EQ(file.FullName(), second + "/Vandrel/Other/AkPro_Config.dat");
  EXPECT_EQ(counter.changes, 2);
}

TEST(KelFileDirectory, AMissingFolderStillGivesTheFullName) {
  TemporaryFolder temp;
  const std::string missing = (temp.Path() / "no" / "temp").string();
  TklFileRootDirectory tempFolder(missing);
  TklFileName file("AkPro_Config.dat", nullptr, &tempFolder);
  // Without a create or ensure flag, a folder that does not exist is neither made nor treated as
  // an error.
  EXPECT_EQ(file.FullName(), missing + "/AkPro_Config.dat");
  EXPECT_FALSE(fs::exists(missing));
  TklFileRootDirectory empty("");
  TklFileName rooted("a.dat", nullptr, &empty);
  EXPECT_EQ(rooted.FullName(), "/a.dat");
}

TEST(KelFileDirectory, EnsureAndOwnershipFlags) {
  TemporaryFolder temp;
  // Declared before the file name and so destroyed after it: the folder object owned by the file
  // name has this root as its parent.
  TklFileRootDirectory root(temp.Path().string());
  auto* ensured = new TklFileSubDirectory("made", &root);
  // The file name takes over the folder object, so the test does not free it. The ensure flag acts
  // only when the name is asked for, which is why nothing is on disk yet on the next line.
  TklFileName file("x.dat", nullptr, ensured, kFileOwnsDirectory | kFileEnsureDirectory);
  EXPECT_FALSE(fs::exists(temp.Path() / "made"));
  file.FullName();
  EXPECT_TRUE(fs::is_directory(temp.Path() / "made"));
  // The owning file name frees the folder it gives up.
  file.SetDirectory(new TklFileSubDirectory("next", &root));
  EXPECT_EQ(file.FullName(), temp.Path().string() + "/next/x.dat");
}

TEST(KelFileDirectory, ASubFolderForgetsAParentThatGoes) {
  // On the heap, so that the parent can be freed while the sub-folder still lives. Afterwards the
  // path shrinks from the full chain to the sub-folder's own name.
  auto* root = new TklFileRootDirectory("/base");
  TklFileSubDirectory sub("child", root);
  TklEventObject::FreeIfAssigned(root);
  EXPECT_EQ(sub.Parent(), nullptr);
  EXPECT_EQ(sub.Path(), "child");
}

}  // namespace

#include "foundation/KelFileGlobals.h"
#include "foundation/KelFileType.h"

namespace {

TEST(KelFileType, TypesAreFoundByExactNameInTheGlobalRegistry) {
  TklFileType* config = TklFileType::FindType("CONFIG");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->Extension(), ".dat");
  EXPECT_EQ(config->Description(), "Configuration file");
  // Names are matched with their case, so the small letters find nothing.
  EXPECT_EQ(TklFileType::FindType("config"), nullptr);
  EXPECT_EQ(TklFileGlobals::ConfigFileName()->FileType(), config);

  TklFileTypeManager local;
  // The type enters the registry it is given, not the global one, so FindType does not see it
  // below.
  auto* dxf = new TklFileType(".dxf", "DXF", "Drawing", &local);
  EXPECT_EQ(local.FindByName("DXF"), dxf);
  EXPECT_EQ(TklFileType::FindType("DXF"), nullptr);
  TklEventObject::FreeIfAssigned(dxf);  // a freed type leaves its registry
  EXPECT_EQ(local.Count(), 0);
}

TEST(KelFileGlobals, TheSettingsFilesCarryTheProductPrefix) {
  EXPECT_EQ(TklFileGlobals::PresetFileName()->FullName(),
            TklFileGlobals::ProgramFolder()->Path() + "/AkPro_Preset.dat");
  EXPECT_EQ(TklFileGlobals::MakerFolder()->Name(), "Vandrel");
  EXPECT_EQ(TklFileGlobals::DefaultBaseName(), "NONAME");
}

// The program's Library and what lies below it, by the path as written or
// as its links lead; a neighbour whose name begins alike, a path that
// climbs out, and a bare name lie elsewhere.
TEST(KelFileGlobals, AFileLiesInTheLibraryByItsPathOrWhereItsLinksLead) {
  TemporaryFolder folder;
  ProgramFolderAt program(folder.Path().string());
  // The cases below expect the temporary folder to be the program's own, so the test stops here if
  // the move failed.
  ASSERT_TRUE(program.Moved());
  const fs::path library = folder.Path() / "Library";
  fs::create_directories(library / "Parametric");
  // A link outside the Library that leads into it: templates/mine.p6z counts as inside although
  // its written path does not say so.
  fs::create_directory_symlink(library / "Parametric", folder.Path() / "templates");
  // Comparing only the leading characters of the paths would wrongly take this folder for the
  // Library.
  fs::create_directories(folder.Path() / "Library2");
  struct Case {
    fs::path File;
    bool Inside;
  };
  // None of these files is created, and the folder "new" does not exist either, so the answer
  // cannot depend on the file being there.
  for (const Case& c : {Case{library / "Parametric" / "tee.p6z", true}, Case{library / "new" / "a.k6z", true},
                        Case{folder.Path() / "templates" / "mine.p6z", true},
                        Case{folder.Path() / "x" / ".." / "Library" / "a.k6z", true},
                        Case{folder.Path() / "Library2" / "a.k6z", false},
                        Case{library / ".." / "a.k6z", false}, Case{folder.Path() / "a.k6z", false},
                        Case{"a.k6z", false}}) {
    SCOPED_TRACE(c.File.string());
    EXPECT_EQ(TklFileGlobals::IsInLibraryFolder(c.File.string()), c.Inside);
  }
}

}  // namespace
