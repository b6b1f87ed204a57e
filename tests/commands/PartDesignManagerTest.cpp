/*
 * Drives a part design manager over small designs of straight segments and checks what a user
 * would notice: which operations are enabled, what the clipboard, edits, undo and exports do to
 * the design, and what the message boxes say. A test usually builds a window, selects parts and
 * queues the answer to a dialog before it triggers the operation that opens that dialog. The form
 * hooks, the current transcript and TEMP are shared by the process, so helper objects hold them
 * for a scope and release them in their destructors. The memory clipboard is global too, and the
 * tests fill or clear it before they read it.
 */
#include "common/EzdxfReadBack.h"
#include "PartDesignFixture.h"
#include "commands/managers/KelDesignExport.h"
#include "SelectedApplication.h"
#include "commands/selection/KelMeasureCommand.h"
#include "commands/KelOperations.h"
#include "commands/moves/KelPartMoveCommand.h"
#include "commands/selection/KelScreenPickCommands.h"
#include "commands/moves/KelSpinDesignCommand.h"
#include "common/ModuleEnvironment.h"
#include "common/OffscreenEnvironment.h"
#include "drawing/KelExtentsBox.h"
#include "drawing/KelView.h"
#include "foundation/KelTranscript.h"
#include "model/KelMemoryClipboard.h"
#include "foundation/KelWindowsUtility.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformModalDriver.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelNumericInputDlg.h"
#include "ui/KelOpenApplicationForm.h"
#include "platform/KelPlatformTextControls.h"
#include "foundation/KelGlobalVariables.h"
#include "ui/KelPropertyEdits.h"
#include "ui/KelRadioOptionsDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Searches the manager's table by exact name. A name that is not there records a failure and gives
// null; PdmEnabled and the tests use the result at once, so the name has to be in the table.
TklOperation* PdmOperation(TklPartDesignManager& manager, const std::string& name) {
  TklOperations* table = manager.GetOperations();
  for (int i = 0; i < table->Count(); ++i) {
    if (table->GetOperation(i)->Name() == name) return table->GetOperation(i);
  }
  ADD_FAILURE() << "no operation " << name;
  return nullptr;
}

// Evaluates the condition at the moment of the call, so the answer follows the selection and the
// current command. An unknown name gives false but also records a failure, so an EXPECT_FALSE
// cannot pass on a misspelt name unnoticed.
bool PdmCondition(TklPartDesignManager& manager, const std::string& name) {
  TklConditions* table = manager.GetConditions();
  for (int i = 0; i < table->Count(); ++i) {
    if (table->GetCondition(i)->Name() == name) return table->GetCondition(i)->Evaluate();
  }
  ADD_FAILURE() << "no condition " << name;
  return false;
}

bool PdmEnabled(TklPartDesignManager& manager, const std::string& name) {
  return PdmOperation(manager, name)->IsEnabled();
}

// A command that stays current and accepts the snap requests it is given.
class SnapAnsweringCommand : public TklCommand {
 public:
  explicit SnapAnsweringCommand(std::vector<std::string> accepted) : accepted_(std::move(accepted)) {}
  // Gives an answer for every key: one outside the list is set to disabled rather than left as the
  // caller had it. With an empty list the command refuses everything, which suits a test that
  // merely needs another command on top of the selection.
  bool QueryOperationEnabled(const std::string& key, bool& enabled) override {
    enabled = std::find(accepted_.begin(), accepted_.end(), key) != accepted_.end();
    return true;
  }
  bool QueryOperationChecked(const std::string& key, bool& checked) override {
    // The first accepted request doubles as the one in force. The test for emptiness has to come
    // first, because front() of an empty vector is undefined.
    checked = !accepted_.empty() && key == accepted_.front();
    return true;
  }

 private:
  std::vector<std::string> accepted_;
};

// A clipboard that keeps the design a paste or insert would place.
class RecordingClipboard : public TklDesignClipboard {
 public:
  // Holds a reference to the manager's own pointer, so a test finds the design in the manager
  // after the paste and can inspect it there.
  RecordingClipboard(TklPartDesignManager& manager, std::unique_ptr<Assemblytyp>& placed)
      : TklDesignClipboard(manager), placed_(placed) {}
  // Takes over the incoming design and reports success without starting a command. The target
  // design therefore keeps its parts, and a successful paste shows up in placed alone.
  TklResult<> StartPasteCommand(std::unique_ptr<Assemblytyp> incoming) override {
    placed_ = std::move(incoming);
    return {};
  }

 private:
  std::unique_ptr<Assemblytyp>& placed_;
};

// A manager whose clipboard keeps the design a paste or insert would place.
class RecordingPartManager : public TklPartDesignManager {
 public:
  // The members are constructed before this body runs, so the clipboard can bind its reference to
  // placed. On destruction placed goes before the base class, so the clipboard must not use that
  // reference while it is being destroyed.
  RecordingPartManager() { SetClipboard(std::make_unique<RecordingClipboard>(*this, placed)); }
  std::unique_ptr<Assemblytyp> placed;
};

// Three linked segments under a recording manager with its selection.
struct ClipboardWindow {
  // The design is filled first, then attached, and the selection command starts last.
  // SelectFirstTwo goes through GetSelectCommand, so that command must be running before a test
  // selects parts.
  ClipboardWindow() : manager(TklOperationsObject::Create<RecordingPartManager>()) {
    BuildThreeLinkedSegments(design);
    manager->AttachDesign(&design);
    manager->StartObjectSelectCommand(nullptr);
  }
  // The order of these members matters twice: the manager is destroyed before the design it is
  // attached to, and the tests unpack the window with structured bindings that take design,
  // manager and view in this order.
  SegmentDesign design;
  std::unique_ptr<RecordingPartManager> manager;
  TklView view;
};

// Parts 1 and 2 of the design become the selection.
void SelectFirstTwo(RecordingPartManager& manager, Assemblytyp& design) {
  TklParts two;
  two.AddPart(design.GetPart(1));
  two.AddPart(design.GetPart(2));
  manager.GetSelectCommand()->ApplySelection(two);
}

// Reads the next message box and answers it with the button.
struct MessageCatcher {
  // Queues its hook at once, so the catcher must exist before the call that opens the message box.
  // It answers one form; a test that expects another box needs another catcher.
  MessageCatcher(const char* button = "OK")
      : text(std::make_shared<std::string>()), message(std::make_shared<std::string>()) {
    auto held = text;
    auto shown = message;
    // The hook holds its own shares of the two strings, so it can write to them however long it
    // stays queued. If the button is missing, the ASSERT leaves just this lambda: the failure is
    // recorded, but nothing is pressed.
    TklPlatformModalDriver::DriveNextForm([held, shown, button](TklPlatformForm& form) {
      *held = static_cast<TklMessageForm&>(form).ClipboardText();
      if (const TklPlatformComponent* label = form.FindComponent("Message")) *shown = label->Caption();
      auto* pressed = dynamic_cast<TklPlatformButton*>(form.FindComponent(button));
      ASSERT_NE(pressed, nullptr);
      pressed->Click();
    });
  }
  // Empties the whole queue, not just the hook of this catcher. A hook whose form never opened
  // would otherwise answer the first form of a later test.
  ~MessageCatcher() { TklPlatformModalDriver::Clear(); }
  bool Says(const std::string& wording) const { return text->find(wording) != std::string::npos; }
  // The dialog's texts as Ctrl+C copies them, and its message alone.
  std::shared_ptr<std::string> text;
  std::shared_ptr<std::string> message;
};

// Each link is met twice, once from either of its parts, hence the halving. In the chain 1-2-3 the
// parts have 1, 2 and 1 links, which is 4, so the result is 2. Part indexes start at 1.
int LinkCount(const Assemblytyp& design) {
  int count = 0;
  for (int i = 1; i <= design.PartCount(); ++i) count += design.LinkCountOfPart(i, 0);
  return count / 2;
}

TqmPointRec DesignCentre(const Assemblytyp& design) { return design.GetCentre(); }

// The temporary folder of the program is the test's while this lives, also
// when a check stops the test early.
struct TempVariable {
  // Remembers whether TEMP was set at all, apart from its value, so that an unset variable can be
  // told from an empty one when it is put back.
  explicit TempVariable(const std::filesystem::path& path) : had(std::getenv("TEMP") != nullptr) {
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    if (had) old = std::getenv("TEMP");
    setenv("TEMP", path.c_str(), 1);
  }
  ~TempVariable() {
    if (had) setenv("TEMP", old.c_str(), 1);
    else unsetenv("TEMP");
  }
  bool had;
  std::string old;
};

}  // namespace

TEST(PartDesignConditions, FollowTheSelectionAndTheCurrentCommand) {
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  PartWindow window(&design);
  TklPartDesignManager& m = *window.manager;
  // The sizes of both tables are pinned. Adding or removing a condition or an operation means
  // changing these numbers, and is a reminder to cover the new entry here.
  ASSERT_EQ(m.GetConditions()->Count(), 32);
  ASSERT_EQ(m.GetOperations()->Count(), 29);
  EXPECT_FALSE(PdmEnabled(m, "DoNothing"));

  struct Case {
    std::vector<int> selected;
    bool singleAndUnselected;
    bool anySelectedActive;
  };
  // The cases are none, one and all of the three parts. With part 1 chosen there is a single
  // selected part and others remain unselected, so the combined condition holds; with all three
  // chosen both halves of it fail, while UnselectAll still has something to undo.
  for (const Case& c : {Case{{}, false, false}, Case{{1}, true, true}, Case{{1, 2, 3}, false, true}}) {
    TklParts parts;
    for (int i : c.selected) parts.AddPart(design.GetPart(i));
    // Replaces the selection instead of adding to it, so the cases do not build on one another.
    window.select->ApplySelection(parts);
    EXPECT_EQ(PdmCondition(m, "SelectActiveAndSingleSelectedAndAnyUnselected"), c.singleAndUnselected);
    EXPECT_EQ(PdmEnabled(m, "UnselectAll"), c.anySelectedActive);
    EXPECT_FALSE(PdmEnabled(m, "DoNothing"));
  }

  // Another command on top: the selection stays, but is not active.
  window.Select({1});
  // This command accepts no request, so it changes nothing except which command is current. The
  // select command stays in the chain below it and keeps its selected part.
  m.RunCommand(std::make_unique<SnapAnsweringCommand>(std::vector<std::string>{}));
  EXPECT_NE(m.GetCurrentCommand(), window.select);
  // This condition asks whether something is selected, wherever the select command stands in the
  // chain. The operations in the loop below also need that command to be the current one, so they
  // are disabled although part 1 is still selected.
  EXPECT_TRUE(PdmCondition(m, "SelectAnySelected"));
  for (const char* name : {"UnselectAll", "SelectLinked", "DeleteParts", "ReportSelected", "ReportSelectedStatistics."}) {
    EXPECT_FALSE(PdmEnabled(m, name)) << name;
  }
  // Reporting the whole design does not depend on the selection being active, so it stays
  // available under the other command.
  EXPECT_TRUE(PdmEnabled(m, "ReportDesign"));
  EXPECT_TRUE(PdmCondition(m, "SelectedIsLinked"));
}

TEST(PartDesignConditions, SnapConditionsAskTheCommandChainOnlyForADesignWithParts) {
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  PartWindow window(&design);
  TklPartDesignManager& m = *window.manager;
  // With just the selection command running, nothing in the chain accepts a snap to a node or a
  // centre line.
  EXPECT_FALSE(PdmCondition(m, "canSnapNodeOrCentreLine"));
  m.RunCommand(std::make_unique<SnapAnsweringCommand>(
      std::vector<std::string>{TklPartDesignManager::kSnapCentreLineRequest}));
  // The command accepts the centre line request alone. The combined condition needs one of its two
  // requests, so it holds although the node request is refused, and its "is" form holds because
  // the first accepted request is also reported as checked.
  EXPECT_TRUE(PdmCondition(m, "canSnapCentreLine"));
  EXPECT_FALSE(PdmCondition(m, "canSnapNode"));
  EXPECT_TRUE(PdmCondition(m, "canSnapNodeOrCentreLine"));
  EXPECT_TRUE(PdmCondition(m, "isSnapNodeOrCentreLine"));
  EXPECT_TRUE(PdmEnabled(m, "SnapCentreLine"));
  EXPECT_FALSE(PdmEnabled(m, "SnapNode"));

  // The command on top accepts seven snap requests, so the refusals below come from the design
  // having no parts. Without that rule the centre line conditions would hold in both forms, since
  // the centre line is the first request and so counts as checked.
  SegmentDesign empty;
  PartWindow emptyWindow(&empty);
  emptyWindow.manager->RunCommand(std::make_unique<SnapAnsweringCommand>(std::vector<std::string>{
      TklPartDesignManager::kSnapCentreLineRequest, TklPartDesignManager::kSnapNodeRequest,
      TklPartDesignManager::kSnapPointRequest, TklPartDesignManager::kAxisSnapRequest,
      TklPartDesignManager::kAngleSnapRequest, TklPartDesignManager::kPerpendicularSnapRequest,
      TklPartDesignManager::kAlignLinkedSnapRequest}));
  for (const char* name :
       {"canSnapCentreLine", "canSnapNode", "canSnapPoint", "canAxisSnap", "canAngleSnap", "canPerpendicularSnap",
        "canSnapNodeOrCentreLine", "canLinkedAlignSnap", "isSnapCentreLine", "isSnapNode", "isSnapPoint",
        "isAxisSnap", "isAngleSnap", "isPerpendicularSnap", "isSnapNodeOrCentreLine", "isLinkedAlignSnap"}) {
    EXPECT_FALSE(PdmCondition(*emptyWindow.manager, name)) << name;
  }
}

TEST(PartDesignConditions, UnlinkSelectedNeedsALinkToAPartOutsideTheSelection) {
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  // A fourth segment, linked to nothing, gives the last selection a part that has no links at all.
  design.AddSegment(Pt(5, 0, 0), Pt(6, 0, 0));
  PartWindow window(&design);
  // With the whole chain selected both links lie inside the selection, so there is nothing to cut
  // off. Selecting 1 and 2 leaves the link 2-3 crossing its edge, which enables the operation;
  // part 4 has no link to cross it.
  window.Select({1, 2, 3});
  EXPECT_FALSE(PdmEnabled(*window.manager, "UnlinkSelected"));
  window.Select({1, 2});
  EXPECT_TRUE(PdmEnabled(*window.manager, "UnlinkSelected"));
  window.Select({4});
  EXPECT_FALSE(PdmEnabled(*window.manager, "UnlinkSelected"));
}

TEST(PartDesignManager, SnapOperationsFireTheirRequests) {
  SegmentDesign design;
  PartWindow window(&design);
  struct Heard : TklEventObject {
    void Node(TklEventObject*, TklSIGArgs*) { ++nodes; }
    int nodes = 0;
  } heard;
  // The key joins the sender with one of its signals, so this handler hears the node request of
  // this manager and no other signal. Counting the calls, rather than setting a flag, would also
  // show a request that is sent twice.
  window.manager->ConnectHandler(
      &heard, TklSignalKey(window.manager.get(), TKL_OPERATION(TklPartDesignManager, SignalSnapNodeRequested)),
      TklHandler(&heard, TKL_OPERATION(Heard, Node)));
  PdmOperation(*window.manager, "SnapNode")->Execute();
  EXPECT_EQ(heard.nodes, 1);
  // A snap to a point has a signal of its own, so the node count has to stay at 1.
  window.manager->ForwardSnapPointRequest();
  EXPECT_EQ(heard.nodes, 1);
}

// A clipboard without a design says so, and no more: nothing ever copied
// leaves it holding nothing, a copy of no parts holds an empty design.
TEST(PartDesignClipboard, AClipboardWithoutADesignSaysSoAloneAndChangesNothing) {
  for (const bool copiedNothing : {false, true}) {
    SCOPED_TRACE(copiedNothing ? "copied nothing" : "nothing ever copied");
    ClipboardWindow window;
    auto& [design, manager, view] = window;
    // The clipboard belongs to the process and may still hold what another test copied, so it is
    // emptied before either case.
    TklMemoryClipboard::Global().Clear();
    if (copiedNothing) {
      // No part has been selected in this window, so the copy succeeds with a design of no parts.
      // The paste has to refuse that in the same words as an empty clipboard.
      ASSERT_TRUE(manager->Clipboard().CopySelectedToClipboard(view));
    }
    MessageCatcher message;
    const TklResult<> pasted = manager->Clipboard().PasteFromClipboard(view, design);
    ASSERT_FALSE(pasted);
    // Compared whole rather than searched, so a reason added on a second line would fail here. The
    // answer returned to the caller carries the same sentence as the box.
    EXPECT_EQ(*message.message, "The Clipboard currently has no valid design");
    EXPECT_EQ(pasted.Reason().Text(), "The Clipboard currently has no valid design");
    EXPECT_EQ(manager->placed, nullptr);
    EXPECT_EQ(design.PartCount(), 3);
    EXPECT_EQ(LinkCount(design), 2);
  }
}

TEST(PartDesignClipboard, AClipboardThatCannotBeReadSaysWhyAndChangesNothing) {
  ClipboardWindow window;
  auto& [design, manager, view] = window;
  const std::string garbage = "not a design at all";
  // The bytes go into the clipboard directly, past the code that writes designs, so there is
  // content to read and the failure arises while reading it.
  TklMemoryClipboard::Global().Replace(reinterpret_cast<const std::uint8_t*>(garbage.data()), garbage.size());
  MessageCatcher message;
  const TklResult<> pasted = manager->Clipboard().PasteFromClipboard(view, design);
  ASSERT_FALSE(pasted);
  // The text, then why the clipboard could not be read on a line of its own.
  EXPECT_EQ(*message.message, "The Clipboard currently has no valid design\n" + pasted.Reason().Text());
  EXPECT_FALSE(pasted.Reason().Text().empty());
  EXPECT_EQ(manager->placed, nullptr);
  EXPECT_EQ(design.PartCount(), 3);
  EXPECT_EQ(LinkCount(design), 2);
}

// Without a paste command maker nothing is pasted: the plain manager
// starts nothing and the design stays as it was.
TEST(PartDesignClipboard, WithoutAMakerNothingIsPasted) {
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  // A plain manager, not the recording one: its own clipboard handles the paste and therefore has
  // to find a command maker.
  auto manager = TklPartDesignManager::CreateFor(&design);
  manager->StartObjectSelectCommand(nullptr);
  // The maker is static state. If something registered one earlier in the process, the refusal
  // expected below would not apply, so the test stops here instead.
  ASSERT_EQ(TklDesignClipboard::GetPasteCommandMaker(), nullptr);
  TklView view;
  // Puts a readable design of three parts on the clipboard, so the refusal below is due to the
  // missing maker and not to the content.
  ASSERT_TRUE(design.CopyToClipboard(view));
  TklCommand* select = manager->GetCurrentCommand();
  EXPECT_FALSE(manager->Clipboard().PasteFromClipboard(view, design));
  EXPECT_EQ(manager->GetCurrentCommand(), select);
  EXPECT_EQ(design.PartCount(), 3);
}

TEST(PartDesignClipboard, TwoOfThreeLinkedPartsTravelWithTheirOneLink) {
  ClipboardWindow window;
  auto& [design, manager, view] = window;
  SelectFirstTwo(*manager, design);
  // Copying leaves the source as it was: still three parts and two links.
  ASSERT_TRUE(manager->Clipboard().CopySelectedToClipboard(view));
  EXPECT_EQ(design.PartCount(), 3);
  EXPECT_EQ(LinkCount(design), 2);
  ASSERT_TRUE(manager->Clipboard().PasteFromClipboard(view, design));
  ASSERT_NE(manager->placed, nullptr);
  const Assemblytyp& pasted = *manager->placed;
  // The link 1-2 has both ends among the copied parts and travels with them. The link 2-3 has one
  // end outside, so it is left behind and the pasted design has 1 link.
  ASSERT_EQ(pasted.PartCount(), 2);
  EXPECT_EQ(LinkCount(pasted), 1);
  EXPECT_TRUE(pasted.ArePartsLinked(*pasted.GetPart(1), *pasted.GetPart(2)));
  // Cut takes them out of the design as well, with their link to the third.
  ASSERT_TRUE(manager->Clipboard().CutSelectedToClipboard(view));
  // Part 3 is left alone. The link 1-2 went with its two parts and 2-3 lost one end, so the count
  // falls from 2 to 0.
  EXPECT_EQ(design.PartCount(), 1);
  EXPECT_EQ(LinkCount(design), 0);
}

// A design whose copies cannot be written to the clipboard.
class UnwritableDesign : public SegmentDesign {
 public:
  // Returns the same class, so that an empty design made from this one, and then filled with
  // copied parts, refuses to be written as well.
  std::unique_ptr<Assemblytyp> CreateEmpty() const override { return std::make_unique<UnwritableDesign>(); }
  // True stands for a failed write here: the cut in the next test is expected to fail because of
  // it.
  bool WriteToFile(VersionFiletyp&, TklView&) const override { return true; }
};

TEST(PartDesignClipboard, ACutThatCannotReachTheClipboardDeletesNothing) {
  UnwritableDesign design;
  BuildThreeLinkedSegments(design);
  auto manager = TklOperationsObject::Create<RecordingPartManager>();
  manager->AttachDesign(&design);
  manager->StartObjectSelectCommand(nullptr);
  TklView view;
  SelectFirstTwo(*manager, design);
  // Cut may delete parts after they have reached the clipboard and not before; in the other order
  // a failed write would lose them. The selection has to survive as well, so that the user can try
  // again.
  EXPECT_FALSE(manager->Clipboard().CutSelectedToClipboard(view));
  EXPECT_EQ(design.PartCount(), 3);
  EXPECT_EQ(LinkCount(design), 2);
  EXPECT_EQ(manager->GetSelectedParts().Count(), 2);
}

TEST(PartDesignClipboard, AMissingOrEmptyFileIsRefusedWithItsMessage) {
  ClipboardWindow window;
  auto& [design, manager, view] = window;
  const TemporaryFolder temp;
  const std::filesystem::path& folder = temp.Path();
  {
    // Creates a file of zero bytes. It can be opened, so it reaches a later step of reading than
    // the missing file does.
    std::ofstream(folder / "empty.dsg").flush();
  }
  for (const auto& name : {folder / "missing.dsg", folder / "empty.dsg"}) {
    // A new catcher for each file, since a hook answers one form and the text of the first message
    // must not pass for that of the second.
    MessageCatcher message;
    EXPECT_FALSE(manager->Clipboard().InsertDesignFile(design, name));
    // The fixed text, then the reason on a line of its own.
    EXPECT_TRUE(message.Says("Invalid file or file empty\n")) << *message.text;
    EXPECT_GT(message.text->size(), std::string("Invalid file or file empty\n").size());
    EXPECT_EQ(manager->placed, nullptr);
    EXPECT_EQ(design.PartCount(), 3);
  }
  {
    MessageCatcher message;
    // Asks for the missing file once more, by itself, because the wording of its reason is known:
    // the failure to open and the quoted path.
    EXPECT_FALSE(manager->Clipboard().InsertDesignFile(design, folder / "missing.dsg"));
    EXPECT_TRUE(message.Says("Invalid file or file empty\nCannot open \"")) << *message.text;
    EXPECT_TRUE(message.Says("missing.dsg\".")) << *message.text;
  }
  // A saved design file arrives whole.
  ASSERT_TRUE(design.SaveToFileWithDefaultView(folder / "three.dsg").Ok());
  // Shows that the refusals above came from the files and not from this window. The recording
  // clipboard keeps the three parts that were read, so the design itself still has 3 and not 6.
  EXPECT_TRUE(manager->Clipboard().InsertDesignFile(design, folder / "three.dsg"));
  ASSERT_NE(manager->placed, nullptr);
  EXPECT_EQ(manager->placed->PartCount(), 3);
  EXPECT_EQ(design.PartCount(), 3);
}

// A design file cut anywhere short of its end inserts nothing and leaves
// the design as it was, byte for byte.
TEST(PartDesignClipboard, AFileCutAtAnyByteInsertsNothingAndLeavesTheDesign) {
  ClipboardWindow window;
  auto& [design, manager, view] = window;
  const TemporaryFolder temp;
  const std::filesystem::path& folder = temp.Path();
  // Read in binary so that line ends are not translated and two files can be compared byte for
  // byte.
  const auto bytes = [](const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ASSERT_TRUE(design.SaveToFileWithDefaultView(folder / "whole.dsg").Ok());
  const std::string whole = bytes(folder / "whole.dsg");
  // Makes sure there is real content to cut; with a nearly empty file the loop below would prove
  // little.
  ASSERT_GT(whole.size(), 16u);
  // Runs from 0 up to one byte short of the whole file. A file of 100 bytes is cut at 0 to 99; the
  // full length is left out because that file would load.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the insert opens the file. The trunc flag drops what the previous round wrote.
    std::ofstream(folder / "cut.dsg", std::ios::binary | std::ios::trunc) << whole.substr(0, length);
    MessageCatcher message;
    EXPECT_FALSE(manager->Clipboard().InsertDesignFile(design, folder / "cut.dsg")) << "cut at " << length;
    EXPECT_TRUE(message.Says("Invalid file or file empty\n")) << "cut at " << length;
    EXPECT_EQ(manager->placed, nullptr) << "cut at " << length;
  }
  ASSERT_TRUE(design.SaveToFileWithDefaultView(folder / "after.dsg").Ok());
  // Saves the design again and compares the bytes, which also catches changes that the numbers of
  // parts and links would not show.
  EXPECT_EQ(bytes(folder / "after.dsg"), whole);
}

// A refused insert answers why: the reader's reason for a file that cannot
// be read, the message shown for a design without parts, and CannotPlace,
// shown to nobody, for a window with no command that places a design.
TEST(PartDesignClipboard, ARefusedInsertAnswersWhy) {
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  const TemporaryFolder temp;
  const std::filesystem::path& folder = temp.Path();
  TklView view;
  // A properly written file without parts. It can be opened and read, and is refused just because
  // it brings nothing to insert.
  ASSERT_TRUE(SegmentDesign().SaveToFile(view, folder / "none.dsg"));
  ASSERT_TRUE(design.SaveToFile(view, folder / "three.dsg"));
  auto manager = TklPartDesignManager::CreateFor(&design);
  manager->StartObjectSelectCommand(nullptr);
  ASSERT_EQ(TklDesignClipboard::GetPasteCommandMaker(), nullptr);
  // The cases stop an insert at three successive points: opening the file, finding parts in it,
  // and finding a command to place them. An empty shown text means that no message box may appear,
  // although the caller still gets a reason.
  const struct {
    std::string file;
    TklLoadFailure failure;
    std::string reason;
    std::string shown;
  } cases[] = {
      {"missing.dsg", TklLoadFailure::CannotOpen, "Cannot open \"" + (folder / "missing.dsg").string() + "\".",
       "\nInvalid file or file empty\nCannot open \""},
      {"none.dsg", TklLoadFailure::Described, "Invalid file or file empty", "\nInvalid file or file empty\r\n---"},
      {"three.dsg", TklLoadFailure::CannotPlace, "The design read cannot be placed in this window.", ""},
  };
  for (const auto& c : cases) {
    TklCommand* select = manager->GetCurrentCommand();
    MessageCatcher message;
    const TklResult<> inserted = manager->Clipboard().InsertDesignFile(design, folder / c.file);
    EXPECT_FALSE(inserted) << c.file;
    EXPECT_EQ(inserted.Reason().Failure, c.failure) << c.file;
    EXPECT_EQ(inserted.Reason().Text(), c.reason) << c.file;
    // Searching for an empty text succeeds in whatever was shown, so silence needs a check of its
    // own.
    if (c.shown.empty()) {
      EXPECT_TRUE(message.text->empty()) << *message.text;
    }
    else EXPECT_TRUE(message.Says(c.shown)) << *message.text;
    EXPECT_EQ(manager->GetCurrentCommand(), select) << c.file;
    EXPECT_EQ(design.PartCount(), 3) << c.file;
  }
}

TEST(PartDesignEditing, ScalingByTwoKeepsTheCentreAndCancelChangesNothing) {
  SegmentDesign design;
  design.AddSegment(Pt(1, 2, 3), Pt(4, 6, 3));
  design.AddSegment(Pt(-1, 0, 5), Pt(2, 2, 2));
  PartWindow window(&design);
  const TqmPointRec centre = DesignCentre(design);
  // Queues the answer, then runs the operation, so the dialog finds its hook waiting. The text is
  // typed in both cases; ok decides whether Return accepts it or the Cancel button drops it.
  const auto scaleBy = [&](const std::string& text, bool ok) {
    TklPlatformModalDriver::DriveNextForm([text, ok](TklPlatformForm& form) {
      auto& dialog = static_cast<TNumericInputDlg&>(form);
      EXPECT_EQ(dialog.Caption(), "Scale Design");
      EXPECT_EQ(dialog.GetPrompt(), "Scale Factor");
      EXPECT_DOUBLE_EQ(dialog.GetValue(), 1.0);
      dialog.NumberEdit()->SetText(text);
      if (ok) {
        TklPlatformInput::SendKey(dialog.NumberEdit(), KeyReturn);
      } else {
        dialog.CancelButton()->Click();
      }
    });
    PdmOperation(*window.manager, "ScaleDesign")->Execute();
    RunOffscreenEventLoopOnce();
  };
  // Cancelled with 2 already typed in: the value in the edit must not reach the design. The
  // comparison after it is exact because no arithmetic may have touched the coordinate.
  scaleBy("2", false);
  EXPECT_EQ(static_cast<SegmentPart*>(design.GetPart(1))->End().X, 4.0);
  scaleBy("2", true);
  const TqmPointRec after = DesignCentre(design);
  EXPECT_NEAR(after.X, centre.X, 1e-9);
  EXPECT_NEAR(after.Y, centre.Y, 1e-9);
  EXPECT_NEAR(after.Z, centre.Z, 1e-9);
  const auto* first = static_cast<SegmentPart*>(design.GetPart(1));
  // The first segment ran 3 along X, from 1 to 4, and 4 along Y, from 2 to 6. Doubled, that is 6
  // and 8, while the centre of the design stays where it was within rounding.
  EXPECT_NEAR(first->End().X - first->Start().X, 6.0, 1e-9);
  EXPECT_NEAR(first->End().Y - first->Start().Y, 8.0, 1e-9);
}

TEST(PartDesignEditing, AFactorThatIsNotAPositiveNumberIsRefused) {
  SegmentDesign design;
  design.AddSegment(Pt(1, 2, 3), Pt(4, 6, 3));
  PartWindow window(&design);
  // Zero and a negative number fail a plain comparison with 0. NaN makes every ordered comparison
  // false, so a test for "not above 0" written as factor <= 0 would let it through, and infinity
  // is above 0 but not finite.
  for (double factor : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()}) {
    MessageCatcher message;
    EXPECT_FALSE(window.manager->ScaleDesignBy(factor));
    EXPECT_TRUE(message.Says("The scale factor must be a number above 0"));
    const auto* part = static_cast<SegmentPart*>(design.GetPart(1));
    // Exact values again, as a refused factor must not lead to any arithmetic. The same design
    // serves all four factors, so a change made by one of them would also show in the next round.
    EXPECT_EQ(part->Start().X, 1.0);
    EXPECT_EQ(part->End().Y, 6.0);
  }
}

TEST(PartDesignEditing, UnlinkOptionsRemoveTheChosenLinksOnly) {
  struct Case {
    int option;  // -1: Cancel
    bool link12;
    bool link23;
    bool message;
  };
  // Parts 1 and 2 are selected. Option 1 cuts them off from the rest, so 2-3 goes and 1-2 stays,
  // and a message confirms it. Option 2 removes the links inside the selection, so 1-2 goes and
  // 2-3 stays. Cancel keeps both.
  for (const Case& c : {Case{-1, true, true, false}, Case{1, true, false, true}, Case{2, false, true, false}}) {
    SegmentDesign design;
    BuildThreeLinkedSegments(design);
    PartWindow window(&design);
    window.Select({1, 2});
    TklPlatformModalDriver::DriveNextForm([c](TklPlatformForm& form) {
      auto& dialog = static_cast<TRadioOptionsDialog&>(form);
      EXPECT_EQ(dialog.Caption(), "Unlink Options");
      ASSERT_EQ(dialog.OptionCount(), 3);
      EXPECT_EQ(dialog.Option(1)->Caption(), "Unlink Static Parts");
      EXPECT_EQ(dialog.Option(2)->Caption(), "Unlink Static Parts Interlinks");
      if (c.option < 0) {
        static_cast<TklPlatformButton*>(form.FindComponent("CancelButton"))->Click();
        return;
      }
      dialog.CheckOption(c.option);
      dialog.OKButton()->Click();
    });
    // Queued after the hook for the options dialog, because the hooks are used in order: the
    // confirmation is the second form to open. The text is shared with the hook so that it can be
    // read after the operation.
    auto text = std::make_shared<std::string>();
    if (c.message) {
      TklPlatformModalDriver::DriveNextForm([text](TklPlatformForm& form) {
        *text = static_cast<TklMessageForm&>(form).ClipboardText();
        static_cast<TklPlatformButton*>(form.FindComponent("OK"))->Click();
      });
    }
    PdmOperation(*window.manager, "UnlinkSelected")->Execute();
    RunOffscreenEventLoopOnce();
    // Nothing left in the queue means that the options dialog opened and, for option 1, the
    // confirmation after it. Clearing the queue next keeps a hook left over from a failed case
    // away from the following one.
    EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
    TklPlatformModalDriver::Clear();
    EXPECT_EQ(design.ArePartsLinked(*design.GetPart(1), *design.GetPart(2)), c.link12) << c.option;
    EXPECT_EQ(design.ArePartsLinked(*design.GetPart(2), *design.GetPart(3)), c.link23) << c.option;
    if (c.message) {
      EXPECT_NE(text->find("The selected objects have been unlinked from the rest of the design."),
                std::string::npos);
    }
  }
}

TEST(PartDesignEditing, DeletingAsksFirst) {
  for (const char* answer : {"Cancel", "OK"}) {
    SegmentDesign design;
    BuildThreeLinkedSegments(design);
    PartWindow window(&design);
    // Part 2 is the middle of the chain and holds both links. Deleting it leaves 2 parts and no
    // link, while Cancel leaves 3 parts and 2 links.
    window.Select({2});
    MessageCatcher message(answer);
    PdmOperation(*window.manager, "DeleteParts")->Execute();
    EXPECT_TRUE(message.Says("Delete Parts."));
    const bool deleted = std::string(answer) == "OK";
    EXPECT_EQ(design.PartCount(), deleted ? 2 : 3);
    EXPECT_EQ(LinkCount(design), deleted ? 0 : 2);
  }
}

TEST(PartDesignManager, TheSelectCommandsRestartAfterAnEditTakesOneSnapshot) {
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  PartWindow window(&design, TklDesignManager::kUndoOption);
  TklPartDesignManager& m = *window.manager;
  // The design as it was attached is the starting point and does not count as a step to undo.
  EXPECT_FALSE(m.CanUndo());
  // A bare command stands for an edit in progress; what matters is just that it is current instead
  // of the selection.
  TklCommand* edit = m.RunCommand(std::make_unique<TklCommand>());
  EXPECT_EQ(m.GetCurrentCommand(), edit);
  // Snapshots wait while another command is current.
  design.GetPart(1)->ApplyMatrix(TqmMatrixRec().MakeTranslationXYZ(0, 1, 0));
  m.SetModified(true);
  m.SnapshotIfModified();
  EXPECT_FALSE(m.CanUndo());
  // Completing the edit brings the selection command back, and its restart takes the snapshot that
  // was put off. The design then counts as unmodified, so the same change is not recorded twice.
  m.CompleteCommand(edit);
  EXPECT_EQ(m.GetCurrentCommand(), window.select);
  EXPECT_TRUE(m.CanUndo());
  EXPECT_FALSE(m.IsModified());
  // One undo uses up the history, which shows that the edit left a single snapshot and not one for
  // each call above.
  m.Undo();
  EXPECT_FALSE(m.CanUndo());
}

// Undo replaces every part of the design: a command working on the parts
// (here a move) ends first, or, when it cannot be escaped, the undo waits;
// no command is ever left holding parts that are gone.
TEST(PartDesignManager, UndoWhileAMoveRunsEndsTheMoveFirstOrWaits) {
  for (const bool escapable : {true, false}) {
    SCOPED_TRACE(escapable ? "escapable" : "not escapable");
    SegmentDesign design;
    BuildThreeLinkedSegments(design);
    PartWindow window(&design, TklDesignManager::kUndoOption);
    TklPartDesignManager& m = *window.manager;
    // Prepares one step to undo: part 1 is shifted by 1 along Y, so its start has Y 1 now and Y 0
    // after an undo.
    TklCommand* edit = m.RunCommand(std::make_unique<TklCommand>());
    design.GetPart(1)->ApplyMatrix(TqmMatrixRec().MakeTranslationXYZ(0, 1, 0));
    m.SetModified(true);
    m.CompleteCommand(edit);
    ASSERT_TRUE(m.CanUndo());
    TklParts third;
    third.AddPart(design.GetPart(3));
    // The move works on part 3, while the change to be undone was made to part 1. The undo still
    // affects the move, because it replaces the parts of the whole design.
    auto command = TklPartMoveCommand::CreateFromPoint(&design, third, Pt(2, 0, 0), 0);
    command->SetEscapable(escapable);
    TklCommand* move = m.RunCommand(std::move(command));
    // Kept as an address, to tell below whether the parts were replaced. After an undo that went
    // through, it must not be dereferenced.
    const Partyp* first = design.GetPart(1);
    ASSERT_NE(m.GetCurrentCommand(), window.select);
    PdmOperation(m, "Undo")->Execute();
    ASSERT_EQ(design.PartCount(), 3);
    if (escapable) {
      EXPECT_EQ(m.GetCurrentCommand(), window.select);
      // The escaped move may be destroyed by now, so this test passes it on as an address to look
      // for and does not use the object.
      EXPECT_FALSE(m.GetCommandManager()->Root().Contains(move));
      EXPECT_FALSE(m.CanUndo());
      EXPECT_EQ(static_cast<SegmentPart*>(design.GetPart(1))->Start().Y, 0.0);
    } else {
      EXPECT_TRUE(m.GetCommandManager()->Root().Contains(move));
      EXPECT_TRUE(m.CanUndo());
      // The undo has waited: part 1 is still the same object and still shifted, and the step
      // remains available for later.
      EXPECT_EQ(design.GetPart(1), first);
      EXPECT_EQ(static_cast<SegmentPart*>(design.GetPart(1))->Start().Y, 1.0);
    }
  }
}

TEST(PartDesignManager, TheSelectionCountChoosesThePopupMenu) {
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  PartWindow window(&design);
  // Plain event objects are enough as menus here, because the test compares which one was chosen
  // and does not open it.
  TklEventObject none, one, several;
  window.manager->NoneSelectedMenu = &none;
  window.manager->OneSelectedMenu = &one;
  window.manager->SeveralSelectedMenu = &several;
  window.Select({1});
  EXPECT_EQ(window.select->GetPopupMenu(), &one);
  window.Select({1, 3});
  EXPECT_EQ(window.select->GetPopupMenu(), &several);
  window.Select({});
  EXPECT_EQ(window.select->GetPopupMenu(), &none);
  // The linked closure of one part is the whole chain.
  window.Select({1});
  EXPECT_EQ(window.manager->SelectedAndLinkedParts().Count(), 3);
  // The menus are declared after the window and so are destroyed before it. The command has to let
  // go of the one it holds while that menu still exists.
  window.select->SetPopupMenu(nullptr);
}

TEST(PartDesignExport, OnlyOneTemporaryExportOfOursRemainsAndForeignFilesStay) {
  const TemporaryFolder temp;
  const std::filesystem::path& folder = temp.Path();
  const TempVariable variable(folder);
  // Shares the prefix and the extension of our own exports but has letters and a dash where theirs
  // carry digits and underscores. Clearing away old exports by prefix alone would delete it.
  const std::filesystem::path foreign = folder / "_DoziCAD_TEMPsomeone-else.dxf";
  std::ofstream(foreign) << "not ours";

  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  PartWindow window(&design);
  const TklResult<std::filesystem::path> firstExport = window.manager->Export().ExportToTemporaryFile(false);
  // The second export, of the other kind, has to clear away the first, so wire and face exports
  // share one temporary file between them.
  TklResult<std::filesystem::path> secondExport = window.manager->Export().ExportToTemporaryFile(true);
  ASSERT_TRUE(firstExport.Ok() && secondExport.Ok());
  const std::filesystem::path first = firstExport.Value();
  const std::filesystem::path second = secondExport.Take();
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.parent_path(), folder);
  const std::string name = second.filename().string();
  // Searching backwards from position 0 can match at the start alone, so this tests for a prefix.
  EXPECT_EQ(name.rfind("_DoziCAD_TEMP", 0), 0u);
  EXPECT_EQ(name.substr(name.size() - 4), ".dxf");
  // The prefix has 13 characters and the extension 4, together 17. A name of 30 characters
  // therefore has a stamp of 13, starting at index 13.
  const std::string stamp = name.substr(13, name.size() - 17);
  EXPECT_FALSE(stamp.empty());
  EXPECT_TRUE(std::all_of(stamp.begin(), stamp.end(), [](char ch) { return std::isdigit(ch) || ch == '_'; }));
  // Within one millisecond the second export takes the first one's name.
  EXPECT_TRUE(first == second || !std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::exists(second));
  EXPECT_TRUE(std::filesystem::exists(foreign));
  int ours = 0;
  // Adds 1 for each entry other than the foreign file, so a leftover under whatever name would
  // raise the count above 1.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) ours += entry.path() != foreign;
  EXPECT_EQ(ours, 1);
}

TEST(PartDesignExport, AnExportThatCannotBeWrittenSaysSoAndFails) {
  const TemporaryFolder temp;
  // A folder inside the temporary one that is not created. Pointing TEMP at it makes the write
  // fail without depending on file permissions.
  const std::filesystem::path missing = temp.Path() / "missing";
  const TempVariable variable(missing);
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  PartWindow window(&design);
  for (bool faces : {false, true}) {
    MessageCatcher message;
    EXPECT_FALSE((faces ? window.manager->Export().ExportFacesToCAD() : window.manager->Export().ExportToCAD()).Ok());
    // The reason on a line of its own: the folder is missing.
    EXPECT_TRUE(message.Says("The design could not be exported: the temporary DXF file could not be written\n"
                             "Cannot write \"" +
                             missing.string() + "/"))
        << *message.text;
    EXPECT_NE(message.text->find("\": No such file or directory."), std::string::npos) << *message.text;
  }
  // A failed export must not create the missing folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

namespace {

// A window of three linked segments whose temporary exports go to a folder
// of the test.
struct ExportingWindow {
  // The members are set up in this order and torn down in reverse: the window goes first, then
  // TEMP gets its old value back, and the folder is removed last, when the variable no longer
  // points to it.
  TemporaryFolder temp;
  TempVariable variable{temp.Path()};
  SegmentDesign design;
  // A member just so that the parts are added between the construction of the design and that of
  // the window. The comma operator runs the build and then yields true.
  bool built = (BuildThreeLinkedSegments(design), true);
  PartWindow window{&design};
};

}  // namespace

TEST(PartDesignExport, ExportToCADStartsTheSelectedProgramWithTheTemporaryFileAsItsOneArgument) {
  ExportingWindow exporting;
  PartWindow& window = exporting.window;
  // The quotes keep a program path with a space in one piece, and the bracketed placeholder gives
  // way to the path of the exported file.
  const SelectedApplication application("\"/opt/test cad/cad\" [%FILENAME]");
  for (bool faces : {false, true}) {
    // The list grows with every start, so it is emptied for the second kind of export to be
    // counted by itself.
    SelectedApplication::Started().clear();
    EXPECT_TRUE((faces ? window.manager->Export().ExportFacesToCAD() : window.manager->Export().ExportToCAD()).Ok());
    ASSERT_EQ(SelectedApplication::Started().size(), 1u);
    const std::vector<std::string>& arguments = SelectedApplication::Started().front();
    // The program comes first and the file second. Had the path been split at its space, there
    // would be three entries.
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments[0], "/opt/test cad/cad");
    const std::filesystem::path file = arguments[1];
    EXPECT_EQ(file.parent_path(), exporting.temp.Path());
    EXPECT_EQ(file.extension(), ".dxf");
    EXPECT_TRUE(std::filesystem::exists(file));
  }
}

TEST(PartDesignExport, AProgramThatCannotStartIsReportedWithTheExportedFile) {
  ExportingWindow exporting;
  PartWindow& window = exporting.window;
  const SelectedApplication application("\"/nonexistent/cad\" -open [%FILENAME]");
  MessageCatcher message;
  // The export itself succeeded, so the result is Ok although the program did not start. The
  // message names the file, so the user can still open it by hand.
  EXPECT_TRUE(window.manager->Export().ExportToCAD().Ok());
  ASSERT_EQ(SelectedApplication::Started().size(), 1u);
  const std::vector<std::string>& arguments = SelectedApplication::Started().front();
  // The program, its -open option and the file, which is why the message is compared with the
  // entry at index 2.
  ASSERT_EQ(arguments.size(), 3u);
  EXPECT_TRUE(message.Says("The program could not be started. The design was exported to <" + arguments[2] + ">"))
      << *message.text;
}

TEST(PartDesignExport, WithoutASelectedProgramTheOpenApplicationFormAsksAndItsProgramStarts) {
  ExportingWindow exporting;
  PartWindow& window = exporting.window;
  const SelectedApplication application("");
  std::string asked;
  // The hook captures asked by reference, which works because the form opens during the
  // ExportToCAD call below, while this test is still running. The cast to a reference throws if
  // some other form comes first.
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TOpenApplicationForm&>(form);
    asked = dialog.GetFileName();
    dialog.ApplicationEdit()->SetText("\"/opt/chosen\" [%FILENAME]");
    dialog.OKButton()->Click();
  });
  EXPECT_TRUE(window.manager->Export().ExportToCAD().Ok());
  ASSERT_EQ(SelectedApplication::Started().size(), 1u);
  // The file shown in the form and the file handed to the chosen program have to be the same one.
  EXPECT_EQ(SelectedApplication::Started().front(), (std::vector<std::string>{"/opt/chosen", asked}));
}

namespace {

std::string ExportedText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(PartDesignExport, TheTemporaryExportsCarryTheWindowsDrawingAndTheNamedFilesTheDesigns) {
  ExportingWindow exporting;
  TklDesignExport& exporter = exporting.window.manager->Export();
  // The window supplies the text of the temporary file and is told which kind is wanted. Two
  // different texts show that the faces flag reaches it.
  exporter.SetTemporaryDrawing([](bool faces) { return std::string(faces ? "faces drawing\n" : "wire drawing\n"); });
  for (bool faces : {false, true}) {
    const TklResult<std::filesystem::path> file = exporter.ExportToTemporaryFile(faces);
    ASSERT_TRUE(file.Ok()) << file.Reason().Text();
    EXPECT_EQ(ExportedText(file.Value()), faces ? "faces drawing\n" : "wire drawing\n");
  }
  // A file the user names holds the design's own wire: its three segments.
  const std::filesystem::path named = exporting.temp.Path() / "named.dxf";
  // A file named by the user does not go through the callback, which is still set at this point;
  // its three entities come from the three segments of the design.
  ASSERT_TRUE(exporter.ExportWireDXF(named).Ok());
  EXPECT_EQ(ReadWithEzdxf(named).Entities.size(), 3u);
  // Without a drawing of the window's, the temporary export is the design's.
  exporter.SetTemporaryDrawing(nullptr);
  const TklResult<std::filesystem::path> own = exporter.ExportToTemporaryFile(false);
  ASSERT_TRUE(own.Ok()) << own.Reason().Text();
  EXPECT_EQ(ReadWithEzdxf(own.Value()).Entities.size(), 3u);
}

TEST(PartDesignExport, WithoutADesignNothingIsWrittenStartedOrSaid) {
  const TemporaryFolder temp;
  const TempVariable variable(temp.Path());
  const SelectedApplication application("\"/opt/test cad/cad\" [%FILENAME]");
  TklProgramLauncher launcher;
  // Built without a manager, so that the source of the design can answer null. The return type is
  // written out because a lambda returning nullptr would otherwise have the type std::nullptr_t.
  const TklDesignExport exporter([]() -> const Assemblytyp* { return nullptr; }, launcher);
  // Expected to stay unused: its text remains empty if no box opens, and its destructor takes the
  // waiting hook away.
  MessageCatcher message;
  EXPECT_FALSE(exporter.ExportToCAD().Ok());
  EXPECT_FALSE(exporter.ExportFacesToApplication().Ok());
  EXPECT_FALSE(exporter.ExportWireDXF(temp.Path() / "wire.dxf").Ok());
  EXPECT_TRUE(message.text->empty()) << *message.text;
  EXPECT_TRUE(SelectedApplication::Started().empty());
  EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
}

TEST(ProgramLauncher, AClosedFormStartsNothingAndAProgramThatCannotStartIsNamed) {
  const SelectedApplication application("");
  TklProgramLauncher launcher;
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    static_cast<TklPlatformButton*>(form.FindComponent("CancelButton"))->Click();
  });
  // Closing the form is a choice and not a failure, so the result is Ok with the value Cancelled.
  // The caller can then stay silent instead of reporting an error.
  const TklResult<TklProgramLauncher::Launch> closed = launcher.StartSelectedApplication("/tmp/drawing.dxf");
  ASSERT_TRUE(closed.Ok());
  EXPECT_EQ(closed.Value(), TklProgramLauncher::Launch::Cancelled);
  EXPECT_TRUE(SelectedApplication::Started().empty());

  application.setting->SetValue("\"/nonexistent/cad\" [%FILENAME]");
  const TklResult<TklProgramLauncher::Launch> refused = launcher.StartSelectedApplication("/tmp/drawing.dxf");
  ASSERT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Reason().Failure, TklLoadFailure::CannotOpen);
  EXPECT_EQ(refused.Reason().Subject, "/nonexistent/cad");
  // The failed attempt is recorded with its arguments and is the one entry in the list, so the
  // closed form before it has added nothing.
  EXPECT_EQ(SelectedApplication::Started(),
            (std::vector<std::vector<std::string>>{{"/nonexistent/cad", "/tmp/drawing.dxf"}}));
}

TEST(PartDesignExport, TheWireIsWrittenAsLinesAndReadsBackExactly) {
  SegmentDesign design;
  design.AddSegment(Pt(0, 0, 0), Pt(1.5, -2, 3));
  design.AddSegment(Pt(4, 5, 6), Pt(7, 8, 9));
  PartWindow window(&design);
  const TemporaryFolder temp;
  const std::filesystem::path file = temp.Path() / "pdm-wire.dxf";
  ASSERT_TRUE(window.manager->Export().ExportWireDXF(file).Ok());
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Drops the carriage return of a CR LF line end, so that the comparisons with "0", "LINE" and
    // "EOF" hold with either kind of line end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::vector<double> values;
  int entities = 0;
  // DXF text comes in pairs of lines, a group code and then its value, hence the step of 2. The
  // bound i + 1 keeps the value line inside the list.
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (lines[i] == "0" && lines[i + 1] == "LINE") ++entities;
    const int code = std::stoi(lines[i]);
    // Codes 10, 20 and 30 carry the start of a line and 11, 21 and 31 its end. The range is wider
    // than those six, so other groups in it would add values and fail the exact comparison below.
    if (code >= 10 && code <= 31) values.push_back(std::stod(lines[i + 1]));
  }
  EXPECT_EQ(entities, 2);
  // Two lines of six coordinates each, in the order in which the parts were added. The comparison
  // is exact, so the numbers have to be written without loss.
  EXPECT_EQ(values, (std::vector<double>{0, 0, 0, 1.5, -2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(lines.back(), "EOF");
  // An independent reader takes the file and finds the same lines.
  const EzdxfDrawing read = ReadWithEzdxf(file);
  EXPECT_EQ(read.Error, "");
  ASSERT_EQ(read.Entities.size(), 2u);
  EXPECT_EQ(read.Entities[0].Kind, "LINE");
  EXPECT_EQ(read.Entities[1].Coordinates, (std::vector<double>{4, 5, 6, 7, 8, 9}));
  std::filesystem::remove(file);
}

TEST(PartDesignManager, TheViewCommandsRunOnTopOfTheSelection) {
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  PartWindow window(&design);
  TklPartDesignManager& m = *window.manager;
  // Pairs the way a command is started with the check that it runs. Plain function pointers are
  // enough because the lambdas capture nothing; the manager is passed in.
  struct Case {
    void (*start)(TklPartDesignManager& manager);
    bool (*running)(TklPartDesignManager& manager);
  };
  const std::vector<Case> cases{
      {[](TklPartDesignManager& manager) { manager.ZoomWindowRequest(); },
       [](TklPartDesignManager& manager) { return manager.ChainHasClass<TklZoomCommand>(); }},
      {[](TklPartDesignManager& manager) { manager.StartPanCommand(); },
       [](TklPartDesignManager& manager) { return manager.ChainHasClass<TklPanCommand>(); }},
      {[](TklPartDesignManager& manager) { PdmOperation(manager, "Measure")->Execute(); },
       [](TklPartDesignManager& manager) { return manager.ChainHasClass<TklMeasurePointPointCommand>(); }},
      {[](TklPartDesignManager& manager) { PdmOperation(manager, "SpinDesign")->Execute(); },
       [](TklPartDesignManager& manager) { return manager.ChainHasClass<TklSpinDesignCommand>(); }},
  };
  for (const Case& c : cases) {
    c.start(m);
    EXPECT_TRUE(c.running(m));
    // One escape ends the view command and returns to the selection, so the next case starts from
    // the same state as this one.
    EXPECT_TRUE(m.Escape());
    EXPECT_EQ(m.GetCurrentCommand(), window.select);
  }
}

namespace {

// Keeps the lines written while it is the current transcript.
class PdmTranscript : public TqnTranscript {
 public:
  // Becomes the current transcript for as long as it lives. On destruction the current transcript
  // is set to none, not to the one before it, so these objects are not meant to be nested.
  PdmTranscript() { TqnTranscript::SetCurrent(this); }
  ~PdmTranscript() override { TqnTranscript::SetCurrent(nullptr); }
  void WriteLine(const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

}  // namespace

TEST(PartDesignManager, StatisticsGoToTheTranscriptUnderTheirHeading) {
  SegmentDesign design;
  BuildThreeLinkedSegments(design);
  PartWindow window(&design);
  // Created after the window, so whatever is written while the window starts up is not among the
  // lines compared below.
  PdmTranscript transcript;
  PdmOperation(*window.manager, "ReportDesignStatistics")->Execute();
  EXPECT_EQ(transcript.lines, (std::vector<std::string>{"", "[STATISTICS]", "Design Type: Design", "Elements: 3"}));
  transcript.lines.clear();
  window.manager->ReportSelectedStatistics();
  // Nothing is selected, so the blank line and the heading are written and no figures follow.
  EXPECT_EQ(transcript.lines, (std::vector<std::string>{"", "[STATISTICS]"}));
  transcript.lines.clear();
  window.manager->ReportDesignPartsStatistics();
  // Checked with ASSERT because the lines at index 1 and 3 are read next; a shorter transcript
  // would put them out of range.
  ASSERT_GE(transcript.lines.size(), 4u);
  EXPECT_EQ(transcript.lines[1], "[STATISTICS]");
  EXPECT_EQ(transcript.lines[3], "Elements: 3");
}
