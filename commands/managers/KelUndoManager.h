#pragma once
// Undo and redo by whole copies of a design: a ring of five memory buffers,
// each holding a snapshot written exactly as a design file. The buffer before
// the position holds the current state, those below it the undo states and
// those from the position to the top the redo states.

#include "foundation/KelResult.h"
#include "model/KelMemoryClipboard.h"

#include <memory>
#include <string>
#include <vector>

class Assemblytyp;
class TklView;

// How a state showed its weld: whether the window was welded as a whole
// (welded, and not outlined since), and which parts showed their weld, in
// design order.
struct TklWeldedStateRec {
  bool Whole = false;
  std::vector<bool> Parts;
  bool operator==(const TklWeldedStateRec&) const = default;
};

class TklUndoClipboard : public TklMemoryClipboard {
 public:
  // The start size, and the step by which a buffer grows.
  static constexpr std::size_t kStartSize = 10000;
  TklUndoClipboard() : TklMemoryClipboard(kStartSize) {}
  // How the design showed its weld in this state. A snapshot, like a design
  // file, holds no weld: the window welds the design again when an undo or
  // a redo comes back to the state, and shows each part as it was.
  TklWeldedStateRec Welded;
};

class TklUndoManager {
 public:
  static constexpr int kSnapshotCount = 5;

  TklUndoManager();
  virtual ~TklUndoManager();
  TklUndoManager(const TklUndoManager&) = delete;
  TklUndoManager& operator=(const TklUndoManager&) = delete;

  int Position() const { return position_; }
  int Top() const { return top_; }
  virtual bool CanUndo() const { return PeekUndo() != nullptr; }
  virtual bool CanRedo() const { return PeekRedo() != nullptr; }
  // The buffer the next snapshot goes to: drops the redo states and, with a
  // full ring, the oldest state.
  virtual TklUndoClipboard* NextSlot();
  virtual TklUndoClipboard* PeekUndo() const;
  virtual TklUndoClipboard* TakeUndo();
  virtual TklUndoClipboard* PeekRedo() const;
  virtual TklUndoClipboard* TakeRedo();
  virtual int SlotCount() const { return static_cast<int>(ring_.size()); }
  virtual TklUndoClipboard* GetSlot(int index) const;

  // Each answers why it failed. A snapshot that fails to write or to read
  // leaves the ring and its counters as they were and is reported on the
  // transcript; a failed read also leaves the design as it was, and answers
  // the reader's reason. A step with no state to go to changes nothing.
  virtual TklResult<> WriteSnapshot(const Assemblytyp& design, TklView& view);
  virtual TklResult<> SaveSnapshot(const std::string& name, const Assemblytyp& design);
  virtual TklResult<> RestoreSnapshot(TklUndoClipboard* buffer, Assemblytyp& design, TklView& view);
  virtual TklResult<> UndoInto(Assemblytyp& design, TklView& view);
  virtual TklResult<> RedoInto(Assemblytyp& design, TklView& view);
  virtual TklResult<> UndoDesign(Assemblytyp& design);
  virtual TklResult<> RedoDesign(Assemblytyp& design);
  // Forgets every snapshot; the buffers keep their memory.
  virtual void ResetRing();
  // How the current state (the last snapshot taken, or the one an undo or a
  // redo read back) showed its weld; nothing welded without a state.
  TklWeldedStateRec CurrentWelded() const;
  // Keeps with the current state how the design shows its weld now;
  // nothing without a state.
  void KeepWelded(const TklWeldedStateRec& welded);

 private:
  // Moves to the state `step` away (-1 undo, +1 redo) when restoring succeeds.
  TklResult<> StepInto(int step, Assemblytyp& design, TklView& view);

  std::vector<std::unique_ptr<TklUndoClipboard>> ring_;
  // Written first, swapped into the ring only once the snapshot is whole.
  std::unique_ptr<TklUndoClipboard> spare_;
  int position_ = 0;
  int top_ = 0;
};
