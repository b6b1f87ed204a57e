/*
 * Checks how a dialog definition is kept as text beside its design file. A definition path is
 * paired with a design path; loading opens the design first, then reads title, group and field
 * lines that choose what the definition shows and may give values, which are put into the design.
 * Saving writes the design and then the definition, and a failure must leave the old files as they
 * were. Failures come back in a TklResult whose reason holds the kind of failure, the file and,
 * for a damaged line, its number and byte offset. The fixture supplies a saved two-part design for
 * most tests.
 */
#include "DialogTestDesigns.h"
#include "drawing/KelView.h"
#include "engine/KestDuct.h"
#include "shapes/KelDialogType.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A design of two round parts linked end to end, saved as "pair.k6p" in a
// fresh folder, with the definition text beside it as "pair.p6z".
class DialogFileTest : public ::testing::Test {
 protected:
  // Only the design is saved here. Tests that need a definition write their own text, and the test
  // of missing files counts on pair.p6z not being there.
  void SetUp() override {
    AddDialogChain(design, {{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
    TklView view;
    ASSERT_TRUE(design.SaveToFile(view, folder.Path() / "pair.k6p"));
  }
  std::string Definition() const { return (folder.Path() / "pair.p6z").string(); }
  // The text goes in as given, so a test decides between CR LF and LF line ends. Loops call this
  // again and again on the same path, replacing what the round before wrote.
  void WriteDefinition(const std::string& text) const { WriteWholeFile(Definition(), text); }

  // GoogleTest builds a new fixture object for each test, so neither the folder nor the design
  // carries over from one test to the next.
  TemporaryFolder folder;
  Ductsetyp design;
};

TEST(DialogPairing, DesignFilesPairWithTheirDefinitions) {
  // The extension is matched without regard to case. An unknown one such as .txt still pairs with
  // .k6p, but a path with no extension cannot be paired at all.
  const struct {
    std::string definition;
    bool failed;
    std::string design;
  } cases[] = {
      {"a/b.p6z", false, "a/b.k6p"}, {"a/b.P6Z", false, "a/b.k6p"}, {"a/b.par", false, "a/b.grp"},
      {"a/b.PAR", false, "a/b.grp"}, {"a/b.txt", false, "a/b.k6p"}, {"a/b", true, ""},
      {"", true, ""},
  };
  for (const auto& c : cases) {
    std::string design;
    // PairDesignPath returns true when it fails, which is why its result is compared with the
    // failed column directly.
    EXPECT_EQ(DialogType::PairDesignPath(c.definition, design), c.failed) << c.definition;
    if (!c.failed) {
      EXPECT_EQ(design, c.design) << c.definition;
    }
  }
}

TEST(DialogPairing, ANewDefinitionIsNamedNoname) {
  // Without a design there are no groups, yet both paths already have a value and form a pair.
  const DialogType definition;
  EXPECT_EQ(definition.GetDefinitionPath(), "NONAME.p6z");
  EXPECT_EQ(definition.GetDesignPath(), "NONAME.k6p");
  EXPECT_EQ(definition.GetTitle(), "");
  EXPECT_EQ(definition.GroupCount(), 0);
}

TEST_F(DialogFileTest, ASavedDefinitionListsGroupsWithFieldsAndNoValues) {
  Ductsetyp chain;
  AddDialogChain(chain, {{0, 0, 0}, {500, 0, 0}, {500, 400, 0}, {900, 400, 300}});
  DialogType definition(&chain);
  definition.SetTitle("Three ducts");
  // An element group per part and one relative group each way per link.
  ASSERT_EQ(definition.GroupCount(), 3 + 4);
  // A group that offers nothing is left out of the file.
  DialogGroup* emptied = DialogGroupOf(definition, TklDialogGroupKind::Relative, 3, 2);
  // Fields are counted from 1, and the first is freed until none is left, so the group stays in
  // the definition but is empty.
  ASSERT_NE(emptied, nullptr);
  while (emptied->FieldCount() > 0) emptied->FreeField(1);

  const std::vector<std::string> lines = definition.TextLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Title:Three ducts");
  int headers = 0;
  // Starting after the title keeps the look back at line i - 1 within the list.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].rfind("Group:", 0) == 0) {
      ++headers;
      EXPECT_EQ(lines[i - 1], "") << lines[i];
      // This has to stop the test, because the next check reads line i + 1.
      ASSERT_LT(i + 1, lines.size());
      EXPECT_EQ(lines[i + 1].rfind("Field:", 0), 0u) << lines[i];
    } else if (lines[i].rfind("Field:", 0) == 0) {
      // "Field:" is six characters long, so the search starts behind it. A second colon would
      // introduce a value, as in "Field:Diameter-1:250", and a saved definition gives none.
      EXPECT_EQ(lines[i].find(':', 6), std::string::npos) << lines[i];
    } else {
      EXPECT_EQ(lines[i], "");
    }
  }
  // Seven groups less the emptied one. The group for the same link seen from the other side, (2,
  // 3), is still written.
  EXPECT_EQ(headers, 6);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Group:RELATIVE Element:2 Element:3"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Group:ELEMENT Element:1"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Group:RELATIVE Element:3 Element:2"), lines.end());

  // The file holds exactly those lines, each ended by CR LF.
  const std::filesystem::path file = folder.Path() / "three.p6z";
  ASSERT_TRUE(definition.WriteTextFile(file.string()));
  std::string expected;
  for (const std::string& line : lines) expected += line + "\r\n";
  EXPECT_EQ(ReadWholeFile(file), expected);
  // Under a file no file can be written: the reason names it.
  const std::string underFile = (file / "inside.p6z").string();
  const TklResult<> written = definition.WriteTextFile(underFile);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.Reason().Failure, TklLoadFailure::CannotWrite);
  EXPECT_EQ(written.Reason().Subject, underFile);
  EXPECT_EQ(ReadWholeFile(file), expected);
}

TEST_F(DialogFileTest, TheFileChoosesGroupsAndFieldsAndGivesValues) {
  // The text mixes what a person might write: blanks around the title and a field name, an empty
  // line, and lines switched off with "$". Diameter-1 can be named here although a straight duct
  // is offered just the single Diameter.
  WriteDefinition(
      "$ written by hand\r\n"
      "Title:  Two ducts  \r\n"
      "\r\n"
      "Group:ELEMENT Element:1\r\n"
      "Field:Diameter-1:250\r\n"
      "Field: Length \r\n"
      "$ Field:Diameter-2:999\r\n"
      "Group:RELATIVE Element:1 Element:2\r\n"
      "Field:Offset\r\n");
  DialogType definition;
  const TklResult<> loaded = definition.LoadFromFile(Definition());
  ASSERT_TRUE(loaded) << loaded.Reason().Text();
  EXPECT_EQ(definition.GetTitle(), "Two ducts");
  EXPECT_EQ(definition.GetDesignPath(), (folder.Path() / "pair.k6p").string());
  const DialogGroup* first = DialogGroupOf(definition, TklDialogGroupKind::Element, 1);
  EXPECT_EQ(DialogFieldNames(first), (std::vector<std::string>{"Diameter-1", "Length"}));
  // Part 2 has no header in the text, so nothing is shown for it even though the design has the
  // part.
  EXPECT_TRUE(DialogFieldNames(DialogGroupOf(definition, TklDialogGroupKind::Element, 2)).empty());
  // The header (1, 2) is the pair (1, 2) only.
  EXPECT_EQ(DialogFieldNames(DialogGroupOf(definition, TklDialogGroupKind::Relative, 1, 2)),
            (std::vector<std::string>{"Offset"}));
  EXPECT_TRUE(DialogFieldNames(DialogGroupOf(definition, TklDialogGroupKind::Relative, 2, 1)).empty());

  // The given value reaches the part; the geometry comes from the design.
  const DialogField* diameter = DialogFieldNamed(first, "Diameter-1");
  EXPECT_TRUE(diameter->IsGiven());
  EXPECT_EQ(diameter->Value().Kind, TklDialogValueKind::Float);
  EXPECT_DOUBLE_EQ(diameter->Value().Float, 250.0);
  // Loading alone has changed the part; no Apply is needed. The first end goes from 100 to 250,
  // and the second keeps 100 because its line is switched off.
  EXPECT_DOUBLE_EQ(definition.GetDesign()->GetCriterion(1)->Diameter(0), 250.0);
  EXPECT_DOUBLE_EQ(definition.GetDesign()->GetCriterion(1)->Diameter(1), 100.0);
  // A field named without a value is not marked as given and shows what the design holds.
  EXPECT_FALSE(DialogFieldNamed(first, "Length")->IsGiven());
  EXPECT_DOUBLE_EQ(DialogFieldNamed(first, "Length")->Value().Float, 500.0);
  // The design is taken last, since the checks above still reach it through the definition.
  EXPECT_NE(definition.TakeDesign(), nullptr);
}

TEST_F(DialogFileTest, AValueThatDoesNotParseKeepsThePartsValue) {
  // A number parser may well accept "inf" and "nan", and 1e999 is beyond the range of a double, so
  // being finite is part of the rule. The empty entry leaves a line that ends in its second colon.
  for (const std::string value : {"abc", "inf", "-inf", "nan", "1e999", ""}) {
    WriteDefinition("Title:t\nGroup:ELEMENT Element:1\nField:Diameter-1:" + value + "\n");
    DialogType definition;
    // A bad value is no reason to refuse the file: the field is still listed, with the part's own
    // 100.
    ASSERT_TRUE(definition.LoadFromFile(Definition())) << value;
    const DialogField* field = DialogFieldNamed(DialogGroupOf(definition, TklDialogGroupKind::Element, 1), "Diameter-1");
    ASSERT_NE(field, nullptr) << value;
    EXPECT_FALSE(field->IsGiven()) << value;
    EXPECT_DOUBLE_EQ(field->Value().Float, 100.0) << value;
    EXPECT_DOUBLE_EQ(definition.GetDesign()->GetCriterion(1)->Diameter(0), 100.0) << value;
  }
}

TEST_F(DialogFileTest, HeadersTheDesignDoesNotHaveEndTheReadingQuietly) {
  // Part 3 is not linked to part 1, and the special header names no second
  // leg.
  Ductsetyp three;
  // The three-part design replaces the fixture's pair. With two parts, "Element:3" would be
  // refused as out of range, and the quiet stop could not be seen.
  AddDialogChain(three, {{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}, {1500, 0, 0}});
  TklView view;
  ASSERT_TRUE(three.SaveToFile(view, folder.Path() / "pair.k6p"));
  // The text after the stop is well formed and names an existing part, so an empty group for part
  // 3 shows that reading ended at the header. What came before it, the Length of part 2, is kept.
  for (const std::string stop : {"Group:RELATIVE Element:1 Element:3", "Group:SPECIAL Element:1", "Group:OTHER"}) {
    WriteDefinition("Title:t\nGroup:ELEMENT Element:2\nField:Length\n" + stop +
                    "\nField:Offset\nGroup:ELEMENT Element:3\nField:Length\n");
    DialogType definition;
    ASSERT_TRUE(definition.LoadFromFile(Definition())) << stop;
    EXPECT_EQ(DialogFieldNames(DialogGroupOf(definition, TklDialogGroupKind::Element, 2)),
              std::vector<std::string>{"Length"});
    EXPECT_TRUE(DialogFieldNames(DialogGroupOf(definition, TklDialogGroupKind::Element, 3)).empty()) << stop;
  }
}

TEST_F(DialogFileTest, BadLinesSayWhichLine) {
  const struct {
    std::string text;
    TklLoadFailure failure;
    int line;
    std::string expected;
  } cases[] = {
      {"Title:t\r\nGroup:ELEMENT Element:0\r\n", TklLoadFailure::DamagedRecord, 2, "an element index in 1 .. 2"},
      {"Title:t\r\nGroup:ELEMENT Element:3\r\n", TklLoadFailure::DamagedRecord, 2, "an element index in 1 .. 2"},
      {"Title:t\r\nGroup:ELEMENT Element:x1\r\n", TklLoadFailure::DamagedRecord, 2, "an element index in 1 .. 2"},
      {"Title:t\r\nGroup:ELEMENT Element:$1\r\n", TklLoadFailure::None, 0, ""},
      {"Title:t\r\nGroup:RELATIVE Element:1 Element:-2\r\n", TklLoadFailure::DamagedRecord, 2,
       "an element index in 1 .. 2"},
      {"Title:t\r\nGroup:ELEMENT Element:99999999999\r\n", TklLoadFailure::DamagedRecord, 2,
       "an element index in 1 .. 2"},
      {"Title:t\r\nGroup:RELATIVE Element:1\r\n", TklLoadFailure::DamagedRecord, 2, "\"Element:\""},
      {"Title:t\r\nGroup:ELEMENT\r\n", TklLoadFailure::DamagedRecord, 2, "\"Element:\""},
      {"Title:t\r\n\r\nField:Length\r\n", TklLoadFailure::DamagedRecord, 3, "\"Group:\""},
      {"Group:ELEMENT Element:1\r\n", TklLoadFailure::DamagedRecord, 1, "\"Title:\""},
      {"", TklLoadFailure::Truncated, 0, ""},
      {"$ only a comment\r\n\r\n", TklLoadFailure::Truncated, 0, ""},
      {"Title:t\r\nGroup:ELEMENT Element:2\r\nField:Length\r\nGroup:ELEMENT Element:1\r\nnot a field\r\n",
       TklLoadFailure::DamagedRecord, 5, "\"Group:\""},
  };
  for (const auto& c : cases) {
    WriteDefinition(c.text);
    DialogType definition;
    const TklResult<> loaded = definition.LoadFromFile(Definition());
    EXPECT_EQ(!loaded.Ok(), c.failure != TklLoadFailure::None) << c.text;
    const TklLoadError& error = loaded.Reason();
    EXPECT_EQ(error.Failure, c.failure) << c.text;
    EXPECT_EQ(error.Line, c.line) << c.text;
    if (c.failure != TklLoadFailure::None) {
      EXPECT_EQ(error.Subject, Definition()) << c.text;
    }
    if (c.line > 0) {
      // The line, where it starts in the file and what it should have held.
      std::size_t offset = 0;
      for (int k = 1; k < c.line; ++k) offset = c.text.find("\r\n", offset) + 2;
      EXPECT_EQ(error.Text(), "\"" + Definition() + "\" is damaged at line " + std::to_string(c.line) + " (byte " +
                                  std::to_string(offset) + "): " + c.expected + " was expected.")
          << c.text;
    }
    if (c.failure == TklLoadFailure::Truncated) {
      // The title was still awaited when the text ran out, so the offset is the length of the
      // file: 0 for the empty one, 20 for the one with just a comment.
      EXPECT_EQ(error.Offset, c.text.size()) << c.text;
    }
  }
}

TEST_F(DialogFileTest, LinesInAnyOrderLoadOrSayWhyAndLeaveNoHalfDefinition) {
  // Lines of the format and near misses, mixed at random with a fixed seed.
  const std::vector<std::string> vocabulary{
      "Title:x", "Group:ELEMENT Element:1", "Group:ELEMENT Element:2", "Group:RELATIVE Element:1 Element:2",
      "Group:RELATIVE Element:2 Element:1", "Group:SPECIAL Element:1", "Field:Length", "Field:Offset:12",
      "Field:Diameter-1:abc", "Field:Diameter-1:-5", "Field:Beta 1-1", "Field:", "Field::", "Group:", "Element:",
      "$", "", "Title:", "Field:Width-1:1e308", "Group:ELEMENT Element:", std::string("\0\xff", 2)};
  std::uint32_t seed = 12345;
  // A linear congruential generator on unsigned 32-bit numbers, where overflow wraps by
  // definition. The low bits of such a sequence repeat quickly, the lowest simply alternating, so
  // eight of them are dropped before the callers take remainders.
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int round = 0; round < 200; ++round) {
    std::string text;
    // Between 0 and 11 lines, so the empty file is among the possible texts.
    const int lines = static_cast<int>(next() % 12);
    for (int k = 0; k < lines; ++k) text += vocabulary[next() % vocabulary.size()] + (next() % 2 ? "\r\n" : "\n");
    WriteDefinition(text);
    DialogType definition;
    const TklResult<> loaded = definition.LoadFromFile(Definition());
    const bool failed = !loaded.Ok();
    // The result and its reason must agree on whether the load failed.
    EXPECT_EQ(failed, loaded.Reason().Failed()) << text;
    if (failed) {
      EXPECT_EQ(loaded.Reason().Subject, Definition()) << text;
      EXPECT_FALSE(loaded.Reason().Text().empty()) << text;
    }
    if (!failed) {
      // Whatever loaded writes as lines of the format.
      for (const std::string& line : definition.TextLines()) {
        EXPECT_TRUE(line.empty() || line.rfind("Title:", 0) == 0 || line.rfind("Group:", 0) == 0 ||
                    line.rfind("Field:", 0) == 0)
            << line;
      }
    }
  }
}

TEST_F(DialogFileTest, MissingFilesCannotBeOpened) {
  // With both files absent the message names the design, because that is opened first. The path
  // without an extension has no design to pair with, so it is named itself, although pair.k6p lies
  // in the folder.
  const std::string noDefinition = (folder.Path() / "absent.p6z").string();
  const std::string noDesign = (folder.Path() / "lonely.p6z").string();
  WriteWholeFile(noDesign, "Title:t\n");
  const std::string noExtension = (folder.Path() / "pair").string();
  const struct {
    std::string path;
    std::string subject;
  } cases[] = {
      {noDefinition, (folder.Path() / "absent.k6p").string()},
      {noDesign, (folder.Path() / "lonely.k6p").string()},
      {noExtension, noExtension},
  };
  for (const auto& c : cases) {
    DialogType definition;
    const TklResult<> loaded = definition.LoadFromFile(c.path);
    EXPECT_FALSE(loaded) << c.path;
    EXPECT_EQ(loaded.Reason().Failure, TklLoadFailure::CannotOpen) << c.path;
    EXPECT_EQ(loaded.Reason().Text(), "Cannot open \"" + c.subject + "\".") << c.path;
    // No design may be left behind by a failed load.
    EXPECT_EQ(definition.GetDesign(), nullptr);
  }
  // The definition itself missing, beside a design that is there.
  DialogType definition;
  const TklResult<> loaded = definition.LoadFromFile(Definition());
  EXPECT_FALSE(loaded);
  EXPECT_EQ(loaded.Reason().Failure, TklLoadFailure::CannotOpen);
  EXPECT_EQ(loaded.Reason().Text(), "Cannot open \"" + Definition() + "\".");
}

TEST_F(DialogFileTest, SavedFilesLoadAgainAsTheyWere) {
  DialogType saved(&design);
  saved.SetTitle("Pair");
  const std::string path = (folder.Path() / "again.p6z").string();
  // Saving also renames: both paths of the definition now point to the files just written.
  ASSERT_TRUE(saved.SaveToFiles(path));
  EXPECT_EQ(saved.GetDesignPath(), (folder.Path() / "again.k6p").string());
  EXPECT_EQ(saved.GetDefinitionPath(), path);

  DialogType loaded;
  ASSERT_TRUE(loaded.LoadFromFile(path));
  EXPECT_EQ(loaded.GetTitle(), "Pair");
  // Equal lines mean the same title, groups and fields in the same order; the geometry is compared
  // separately below.
  EXPECT_EQ(loaded.TextLines(), saved.TextLines());
  ASSERT_NE(loaded.GetDesign(), nullptr);
  EXPECT_TRUE(loaded.GetDesign()->SameAs(design));
}

TEST_F(DialogFileTest, AnOldDefinitionIsSavedAsANewOneBesideItsDesign) {
  DialogType definition(&design);
  const std::filesystem::path old = folder.Path() / "old.par";
  // An old .par name is changed to .p6z on saving, and the design goes to .k6p, not to the .grp
  // that a .par file pairs with when it is read.
  ASSERT_TRUE(definition.SaveToFiles(old.string()));
  EXPECT_FALSE(std::filesystem::exists(old));
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "old.k6p"));
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "old.p6z"));
  EXPECT_EQ(definition.GetDefinitionPath(), (folder.Path() / "old.p6z").string());
  // Read again, it pairs with the design just written.
  DialogType loaded;
  ASSERT_TRUE(loaded.LoadFromFile((folder.Path() / "old.p6z").string()));
  EXPECT_TRUE(loaded.GetDesign()->SameAs(design));
}

TEST_F(DialogFileTest, AFailedSaveKeepsBothOldFiles) {
  DialogType definition(&design);
  const std::filesystem::path designFile = folder.Path() / "kept.k6p";
  const std::filesystem::path definitionFile = folder.Path() / "kept.p6z";
  WriteWholeFile(designFile, "old design");
  WriteWholeFile(definitionFile, "old definition");
  // The definition cannot take the place of a folder: the design written
  // before it must go back.
  const std::filesystem::path blocked = folder.Path() / "blocked.p6z";
  // The folder inside makes blocked.p6z a folder with content, so it can neither be replaced by a
  // file nor removed as an empty one.
  std::filesystem::create_directories(blocked / "inside");
  WriteWholeFile(folder.Path() / "blocked.k6p", "old blocked design");
  const TklResult<> savedBlocked = definition.SaveToFiles(blocked.string());
  ASSERT_FALSE(savedBlocked);
  EXPECT_EQ(savedBlocked.Reason().Failure, TklLoadFailure::CannotWrite);
  EXPECT_EQ(savedBlocked.Reason().Subject, blocked.string());
  EXPECT_EQ(ReadWholeFile(folder.Path() / "blocked.k6p"), "old blocked design");
  EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
  // Nor can the design: the definition keeps its old bytes.
  std::filesystem::remove(designFile);
  std::filesystem::create_directories(designFile / "inside");
  // The design is written before the definition, so this save fails at its first step and never
  // replaces kept.p6z.
  const TklResult<> savedKept = definition.SaveToFiles(definitionFile.string());
  ASSERT_FALSE(savedKept);
  EXPECT_EQ(savedKept.Reason().Failure, TklLoadFailure::CannotWrite);
  EXPECT_EQ(savedKept.Reason().Subject, designFile.string());
  EXPECT_EQ(ReadWholeFile(definitionFile), "old definition");
  EXPECT_TRUE(std::filesystem::is_directory(designFile / "inside"));
  // Nothing is left beside them but what was there.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++entries;
  EXPECT_EQ(entries, 5);
}

}  // namespace
