#include "RecordingCADSystem.h"
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelView.h"
#include "model/KestAssembly.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const Assemblytyp& design) { return DesignSnapshotBytes(design); }

std::vector<std::int32_t> IDsOf(const Assemblytyp& design) {
  std::vector<std::int32_t> ids;
  for (int i = 1; i <= design.PartCount(); ++i) ids.push_back(design.GetPart(i)->GetID());
  return ids;
}

class UndoRing : public ::testing::Test {
 protected:
  UndoRing() : manager(TklDesignManager::kUndoOption) {}

  // Edit k adds a part with k nodes, then the edit becomes an undo step.
  void Edit(int k) {
    Partyp* part = AddLinePart(design, 10.0 * k);
    for (int n = 0; n < k; ++n) part->AddNode(0.1 * n);
    design.SetModified(1);
    manager.SnapshotIfModified();
  }
  int Position() const { return manager.UndoManager()->Position(); }
  int Top() const { return manager.UndoManager()->Top(); }

  LineDesign design;
  TklDesignManager manager;
};

TEST_F(UndoRing, AttachingTakesTheFirstSnapshotWithNothingToUndoOrRedo) {
  manager.AttachDesign(&design);
  EXPECT_EQ(Position(), 1);
  EXPECT_EQ(Top(), 1);
  EXPECT_FALSE(manager.CanUndo());
  EXPECT_FALSE(manager.CanRedo());
  EXPECT_FALSE(manager.IsModified());
}

TEST_F(UndoRing, FiveEditsKeepTheLastFiveStatesAndFourUndosReachTheFirstEdit) {
  manager.AttachDesign(&design);
  std::vector<Bytes> states;
  std::vector<int> positions;
  for (int k = 1; k <= 5; ++k) {
    Edit(k);
    states.push_back(BytesOf(design));
    positions.push_back(Position());
  }
  EXPECT_EQ(positions, (std::vector<int>{2, 3, 4, 5, 5}));
  EXPECT_EQ(Top(), 5);
  for (int undo = 4; undo >= 1; --undo) {
    ASSERT_TRUE(manager.CanUndo());
    manager.Undo();
    EXPECT_EQ(BytesOf(design), states[static_cast<std::size_t>(undo - 1)]);
  }
  // The state before the first edit was lost at the fifth.
  EXPECT_FALSE(manager.CanUndo());
  manager.Undo();
  EXPECT_EQ(BytesOf(design), states[0]);
  EXPECT_EQ(Position(), 1);
  EXPECT_EQ(design.PartCount(), 1);
}

TEST_F(UndoRing, UndoThenANewEditDropsTheRedoStates) {
  manager.AttachDesign(&design);
  Edit(1);
  Edit(2);
  manager.Undo();
  EXPECT_TRUE(manager.CanRedo());
  Edit(3);
  EXPECT_FALSE(manager.CanRedo());
  EXPECT_EQ(Position(), 3);
  EXPECT_EQ(Top(), 3);
}

TEST_F(UndoRing, RedoGivesBackTheDesignBeforeTheUndoWithTheSamePartIDs) {
  manager.AttachDesign(&design);
  Edit(1);
  Edit(2);
  const Bytes before = BytesOf(design);
  const std::vector<std::int32_t> ids = IDsOf(design);
  manager.Undo();
  EXPECT_NE(BytesOf(design), before);
  EXPECT_EQ(manager.GetAllParts().Count(), 1);
  manager.Redo();
  EXPECT_EQ(BytesOf(design), before);
  EXPECT_EQ(IDsOf(design), ids);
  EXPECT_FALSE(manager.CanRedo());
  // The roles show the parts read back.
  EXPECT_EQ(manager.GetAllParts().Count(), 2);
  EXPECT_EQ(manager.GetEntities()->Count(), 2);
}

TEST_F(UndoRing, ASnapshotLargerThanTheStartSizeRestoresWhole) {
  manager.AttachDesign(&design);
  Edit(1500);
  const Bytes big = BytesOf(design);
  ASSERT_GT(big.size(), TklUndoClipboard::kStartSize);
  Edit(1);
  manager.Undo();
  EXPECT_EQ(BytesOf(design), big);
}

TEST_F(UndoRing, AFailedWriteLeavesTheRingAsItWas) {
  manager.AttachDesign(&design);
  Edit(1);
  const Bytes state = BytesOf(design);
  auto* part = static_cast<DisplayLinePart*>(AddLinePart(design, 5.0));
  part->failWrite = true;
  design.SetModified(1);
  manager.SnapshotIfModified();
  EXPECT_EQ(Position(), 2);
  EXPECT_EQ(Top(), 2);
  part->failWrite = false;
  design.DeletePart(design.PartCount());
  EXPECT_EQ(BytesOf(design), state);
  manager.Undo();
  EXPECT_EQ(design.PartCount(), 0);
}

TEST_F(UndoRing, AnUnreadableSnapshotLeavesTheDesignAndTheCountersAsTheyWere) {
  manager.AttachDesign(&design);
  Edit(1);
  Edit(2);
  const Bytes state = BytesOf(design);
  const std::vector<std::int32_t> ids = IDsOf(design);
  TklUndoClipboard* previous = manager.UndoManager()->PeekUndo();
  ASSERT_NE(previous, nullptr);
  // Cut the previous state short: its records end in the middle.
  Bytes kept;
  for (std::size_t i = 1; i <= previous->Size() / 2; ++i) kept.push_back(previous->ByteAt(i));
  ASSERT_TRUE(previous->Replace(kept.data(), kept.size()));
  manager.Undo();
  EXPECT_EQ(BytesOf(design), state);
  EXPECT_EQ(IDsOf(design), ids);
  EXPECT_EQ(Position(), 3);
  EXPECT_EQ(manager.GetAllParts().Count(), 2);
}

TEST(UndoRingDisabled, WithoutTheUndoOptionNothingHappens) {
  LineDesign design;
  TklDesignManager manager;
  manager.AttachDesign(&design);
  EXPECT_EQ(manager.UndoManager(), nullptr);
  AddLinePart(design, 1.0);
  design.SetModified(1);
  manager.SnapshotIfModified();
  manager.TakeSnapshot();
  manager.ResetUndo();
  EXPECT_FALSE(manager.CanUndo());
  EXPECT_FALSE(manager.CanRedo());
  const Bytes before = BytesOf(design);
  manager.Undo();
  EXPECT_EQ(BytesOf(design), before);
}

// "Changed since made, opened or saved": what the close question asks about.
TEST_F(UndoRing, AnEditAnUndoAndARedoMarkTheDesignChangedAndAttachingADesignUnmarksIt) {
  design.SetModified(1);  // as parts are marked while being made or read
  manager.AttachDesign(&design);
  EXPECT_FALSE(manager.IsBusy());
  manager.SnapshotIfModified();
  EXPECT_FALSE(manager.IsBusy());  // no edit, no change
  Edit(1);
  EXPECT_TRUE(manager.IsBusy());
  manager.AttachDesign(&design);  // as opening into the window does
  EXPECT_FALSE(manager.IsBusy());
  manager.Undo();
  EXPECT_FALSE(manager.IsBusy());  // nothing to undo after attaching: no change
  Edit(3);
  manager.SetBusy(false);  // as a save leaves it
  manager.Undo();
  EXPECT_TRUE(manager.IsBusy());
  manager.SetBusy(false);
  manager.Redo();
  EXPECT_TRUE(manager.IsBusy());
  // A part added outside the undo steps is a change too, and so is a part
  // deleted; deleting with nothing selected is none.
  manager.SetBusy(false);
  AddLinePart(design, 50.0);
  design.SignalChanged();
  EXPECT_TRUE(manager.IsBusy());
  manager.SetBusy(false);
  manager.DeleteSelectedParts();
  EXPECT_FALSE(manager.IsBusy());
  manager.SelectPart(design.GetPart(1));
  manager.DeleteSelectedParts();
  EXPECT_TRUE(manager.IsBusy());
}

// A manager whose design shows the weld the test says, and which keeps how
// each undo or redo showed the design it read back.
class WeldingManager : public TklDesignManager {
 public:
  WeldingManager() : TklDesignManager(kUndoOption) {}
  TklWeldedStateRec ShowsWelded() const override { return Welded; }
  void ShowWelded(const TklWeldedStateRec& welded) override {
    Welded = welded;
    Shown.push_back(welded);
  }
  TklWeldedStateRec Welded;
  std::vector<TklWeldedStateRec> Shown;
};

// A snapshot holds no weld: each state keeps how the design showed its weld
// when it was last left (the window welded or not, and each part), and a
// step shows the design it reads back so. A weld of the unchanged design
// belongs to the state it shows; one during an edit belongs to the edit's
// state.
TEST(UndoRingWeld, EachStateKeepsHowTheDesignShowedItsWeld) {
  LineDesign design;
  WeldingManager manager;
  manager.AttachDesign(&design);
  const TklWeldedStateRec welded{true, {true}};
  manager.Welded = welded;  // welded after the window opened
  manager.KeepWeldWithState();
  AddLinePart(design, 10.0);
  design.SetModified(1);
  // The new part in outline beside the welded one, during the edit: kept
  // with the edit.
  const TklWeldedStateRec edited{true, {true, false}};
  manager.Welded = edited;
  manager.KeepWeldWithState();
  manager.SnapshotIfModified();
  manager.Undo();
  manager.Redo();
  manager.Undo();
  EXPECT_EQ(manager.Shown, (std::vector<TklWeldedStateRec>{welded, edited, welded}));
  // Outlined once back: so it stays when left and come back to.
  const TklWeldedStateRec outlined{false, {false}};
  manager.Welded = outlined;
  manager.KeepWeldWithState();
  manager.Redo();
  manager.Undo();
  EXPECT_EQ(manager.Shown, (std::vector<TklWeldedStateRec>{welded, edited, welded, edited, outlined}));
}

TEST(UndoRingSlots, NextSlotRotatesTheOldestBufferToTheEndOnceFull) {
  TklUndoManager ring;
  std::vector<TklUndoClipboard*> buffers;
  for (int i = 0; i < TklUndoManager::kSnapshotCount; ++i) buffers.push_back(ring.NextSlot());
  for (int i = 0; i < TklUndoManager::kSnapshotCount; ++i) EXPECT_EQ(ring.GetSlot(i), buffers[static_cast<std::size_t>(i)]);
  EXPECT_EQ(ring.NextSlot(), buffers[0]);
  EXPECT_EQ(ring.GetSlot(0), buffers[1]);
  EXPECT_EQ(ring.Position(), 5);
  ring.ResetRing();
  EXPECT_EQ(ring.Position(), 0);
  EXPECT_EQ(ring.Top(), 0);
  EXPECT_FALSE(ring.CanUndo());
  EXPECT_EQ(ring.GetSlot(5), nullptr);
}

// A step with no state to go to, and a snapshot that cannot be read, answer
// why; neither moves the ring nor changes the design.
TEST(UndoRingSlots, AStepThatCannotBeTakenAnswersWhy) {
  TklUndoManager ring;
  LineDesign design;
  AddLinePart(design, 10.0);
  const Bytes before = BytesOf(design);
  const TklResult<> nothing = ring.UndoDesign(design);
  EXPECT_FALSE(nothing);
  EXPECT_EQ(nothing.Reason().Failure, TklLoadFailure::CannotOpen);
  ASSERT_TRUE(ring.SaveSnapshot("", design));
  TklUndoClipboard unreadable;
  TklView view;
  const TklResult<> damaged = ring.RestoreSnapshot(&unreadable, design, view);
  EXPECT_FALSE(damaged);
  EXPECT_TRUE(damaged.Reason().Failed());
  EXPECT_EQ(ring.Position(), 1);
  EXPECT_EQ(BytesOf(design), before);
}

}  // namespace
