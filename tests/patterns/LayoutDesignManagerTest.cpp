/*
 * Checks the layout design manager without a main window. A fixture holds a layout of two squares,
 * a recording CAD system and the manager with its select command started; the tests select parts
 * by index, look operations up by name and call the exports directly. Drawings are read back with
 * ezdxf, and the coordinate file is compared byte for byte with the lines a report stream
 * received. Part indexes count from 1, operation indexes from 0.
 */
#include "LayoutTestParts.h"
#include "commands/PartDesignFixture.h"
#include "commands/SelectedApplication.h"
#include "common/EzdxfReadBack.h"
#include "common/ModuleEnvironment.h"
#include "commands/KelOperations.h"
#include "commands/managers/KelDesignExport.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "commands/moves/KelPartMovePointSelect.h"
#include "drawing/KelCADStreamScopes.h"
#include "drawing/KelPolygon.h"
#include "engine/KestPattern.h"
#include "foundation/KelStream.h"
#include "patterns/KelLayoutDesignManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// A pattern whose outline is a closed square on "Profile", placed at x.
class LayoutSquare : public LayoutRectangle {
 public:
  // The corner stays on y = 0, so LayoutSquare(5, 20) covers x 20 to 25 and y 0 to 5.
  LayoutSquare(double side, double x) : LayoutRectangle(x, 0, side, side) {}
};

// The manager is given the addresses of design and cad. Members go in reverse order of
// declaration, so both must stay declared above manager to outlive it.
struct LayoutWindow {
  LayoutWindow() {
    design.AddPart(std::make_unique<LayoutSquare>(10, 0));
    design.AddPart(std::make_unique<LayoutSquare>(5, 20));
    manager = TklLayoutDesignManager::CreateFor(&design);
    manager->SetCADSystem(&cad);
    // Started before the next line fetches the command, because Select works through that pointer.
    manager->StartObjectSelectCommand(nullptr);
    select = manager->GetSelectCommand();
  }
  // A new selection replaces the old one, and an empty list clears it: the first test's second
  // round begins with part 1 still selected and expects the operation to be disabled again.
  void Select(std::initializer_list<int> indexes) {
    TklParts parts;
    for (int i : indexes) parts.AddPart(design.GetPart(i));
    select->ApplySelection(parts);
  }
  TklOperation* Operation(const std::string& name) {
    TklOperations* table = manager->GetOperations();
    for (int i = 0; i < table->Count(); ++i)
      if (table->GetOperation(i)->Name() == name) return table->GetOperation(i);
    // A fatal assertion needs a function returning void, so the failure is recorded here and null
    // returned.
    ADD_FAILURE() << "no operation " << name;
    return nullptr;
  }
  LayoutAssemblytyp design;
  RecordingCADSystem cad;
  std::unique_ptr<TklLayoutDesignManager> manager;
  TklSelectMultipleObjectsCommand* select = nullptr;
};

// Sets TEMP for one test.
struct LayoutTempVariable {
  explicit LayoutTempVariable(const std::filesystem::path& path) : had(std::getenv("TEMP") != nullptr) {
    // Copied into a string before setenv, which may invalidate the text that getenv points to.
    if (had) old = std::getenv("TEMP");
    setenv("TEMP", path.c_str(), 1);
  }
  ~LayoutTempVariable() {
    // An unset TEMP and an empty one are different states; had tells them apart, so that the
    // variable is removed again if it was not there before.
    if (had)
      setenv("TEMP", old.c_str(), 1);
    else
      unsetenv("TEMP");
  }
  bool had;
  std::string old;
};

// Keeps finished lines without their line ends. NewLine counts as an empty line, which is how the
// blank line closing a pattern gets into Lines.
class LinesStream : public TklStream {
 public:
  void WriteLine(const std::string& line) override { Lines.push_back(line); }
  void NewLine() override { Lines.emplace_back(); }
  std::vector<std::string> Lines;
};

// Binary mode leaves "\r\n" as it stands in the file. A file that cannot be opened gives an empty
// string.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(LayoutDesignManager, MovingAndDuplicatingNeedASelectedPart) {
  LayoutWindow window;
  EXPECT_EQ(window.manager->DesignClass(), typeid(LayoutAssemblytyp));
  EXPECT_EQ(window.manager->GetLayoutDesign(), &window.design);
  for (const char* name : {"MoveParts", "DuplicateParts"}) {
    SCOPED_TRACE(name);
    window.Select({});
    EXPECT_FALSE(window.Operation(name)->IsEnabled());
    window.Select({1});
    EXPECT_TRUE(window.Operation(name)->IsEnabled());
  }
  EXPECT_EQ(window.Operation("MoveParts")->Description(), "Move the selected parts.");
  // Part 1 is still selected from the loop's last round, hence the one part to move expected
  // below.
  window.Operation("DuplicateParts")->Execute();
  // The command just started is the last child of the root; the cast gives null if a command of
  // another class is there.
  auto* running = dynamic_cast<TklLayoutPartDuplicatePointSelectCommand*>(
      window.manager->GetCommandManager()->Root().LastChild());
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->MoveCommand()->GetMoveParts().Count(), 1);
}

TEST(LayoutDesignManager, TheFileExportsWriteAllOrTheSelectedPatterns) {
  LayoutWindow window;
  const TemporaryFolder folder;
  const std::filesystem::path all = folder.Path() / "all.dxf";
  const std::filesystem::path selected = folder.Path() / "selected.dxf";
  ASSERT_TRUE(window.manager->ExportDXFPatterns(all).Ok());
  window.Select({2});
  ASSERT_TRUE(window.manager->ExportDXFPatternsSelected(selected).Ok());
  const EzdxfDrawing readAll = ReadWithEzdxf(all);
  const EzdxfDrawing readSelected = ReadWithEzdxf(selected);
  ASSERT_EQ(readAll.Error, "");
  ASSERT_EQ(readSelected.Error, "");
  EXPECT_EQ(readAll.Entities.size(), 2u);
  ASSERT_EQ(readSelected.Entities.size(), 1u);
  // The second square, placed at x = 20.
  EXPECT_EQ(readSelected.Entities[0].Layer, "Profile");
  EXPECT_TRUE(readSelected.Entities[0].Closed);
  EXPECT_NEAR(readSelected.Entities[0].Coordinates[0], 20, 1e-9);
  // Coordinates come three to a point, so index 3 is the x of the second corner: 20 + 5 = 25.
  EXPECT_NEAR(readSelected.Entities[0].Coordinates[3], 25, 1e-9);

  const std::filesystem::path xy = folder.Path() / "selected.txt";
  ASSERT_TRUE(window.manager->ExportXYCoordinatesSelected(xy).Ok());
  LinesStream transcript;
  window.manager->SetReportStream(&transcript);
  window.manager->ExportXYCoordinatesSelectedToTranscript();
  // The file and the transcript carry the same lines: the name, four
  // corners, the first again, an empty line.
  ASSERT_EQ(transcript.Lines.size(), 7u);
  EXPECT_EQ(transcript.Lines[0], window.design.GetPart(2)->GetName());
  EXPECT_EQ(transcript.Lines[1], transcript.Lines[5]);
  EXPECT_EQ(transcript.Lines[6], "");
  std::string joined;
  // The stream gets lines without their ends, while the file closes every line with CR LF, the
  // empty last one too.
  for (const std::string& line : transcript.Lines) joined += line + "\r\n";
  EXPECT_EQ(FileText(xy), joined);
  transcript.Lines.clear();
  window.manager->ExportXYCoordinatesToTranscript();
  // Part 2 is still selected, yet both patterns are written: 2 * 7 lines.
  EXPECT_EQ(transcript.Lines.size(), 14u);

  // A file that cannot be written: the reason, and nothing is left there.
  const std::filesystem::path missing = folder.Path() / "missing" / "all.dxf";
  // The parent folder does not exist, and the export must not create it.
  const TklResult<> refused = window.manager->ExportDXFPatterns(missing);
  EXPECT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Reason().Text(), "Cannot write \"" + missing.string() + "\": No such file or directory.");
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
}

TEST(LayoutDesignManager, ExportToCADLeavesOneTemporaryDrawingOfTheLayout) {
  const TemporaryFolder temp;
  // Declared after the folder, so TEMP is restored before the folder object is destroyed.
  const LayoutTempVariable variable(temp.Path());
  // Shares the prefix and extension of the export's own drawings, so clearing these by name
  // pattern alone would remove it too.
  const std::filesystem::path foreign = temp.Path() / "_DoziCAD_TEMPsomeone-else.dxf";
  std::ofstream(foreign) << "not ours";
  const SelectedApplication application("\"/opt/test cad/cad\" [%FILENAME]");
  LayoutWindow window;
  EXPECT_TRUE(window.manager->Export().ExportToCAD().Ok());
  // The second export finds the first one's drawing in the folder; one file remaining below means
  // that the older one was cleared away.
  EXPECT_TRUE(window.manager->Export().ExportToCAD().Ok());
  // Each export starts the program on its temporary drawing.
  ASSERT_EQ(SelectedApplication::Started().size(), 2u);
  std::vector<std::filesystem::path> ours;
  for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
    if (entry.path() != foreign) ours.push_back(entry.path());
  ASSERT_EQ(ours.size(), 1u);
  const std::string name = ours[0].filename().string();
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix.
  EXPECT_EQ(name.rfind("_DoziCAD_TEMP", 0), 0u);
  EXPECT_EQ(name.substr(name.size() - 4), ".dxf");
  EXPECT_TRUE(std::filesystem::exists(foreign));
  const EzdxfDrawing read = ReadWithEzdxf(ours[0]);
  ASSERT_EQ(read.Error, "");
  EXPECT_EQ(read.Entities.size(), 2u);
  for (const EzdxfEntity& e : read.Entities) EXPECT_TRUE(e.Closed);
  // The drawing left is the one the last export started the program on.
  EXPECT_EQ(SelectedApplication::Started().back().back(), ours[0].string());
}
