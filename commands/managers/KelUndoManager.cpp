/*
 * Takes snapshots of a design and steps back and forth between them with two counters over a row
 * of buffers. A snapshot is written to a spare buffer and swapped into the row only on success.
 * Undo and redo share one step, which moves the position, reads the buffer found there into the
 * design and puts the position back if the read fails. The weld record is kept in the buffer of
 * the current state, so it moves with the position.
 */
#include "commands/managers/KelUndoManager.h"

#include "drawing/KelView.h"
#include "foundation/KelLoadError.h"
#include "foundation/KelTranscript.h"
#include "model/KestAssembly.h"

#include <algorithm>
#include <utility>

namespace {

void ReportUndoFailure(const std::string& text) {
  if (TqnTranscript* transcript = CurrentTranscript()) transcript->WriteLine(text);
}

// The snapshots are named so in the reasons; none is a file of the user's.
constexpr const char* kSnapshotSubject = "undo snapshot";

}  // namespace

TklUndoManager::TklUndoManager() : spare_(std::make_unique<TklUndoClipboard>()) {
  for (int i = 0; i < kSnapshotCount; ++i) ring_.push_back(std::make_unique<TklUndoClipboard>());
}

TklUndoManager::~TklUndoManager() = default;

TklUndoClipboard* TklUndoManager::GetSlot(int index) const {
  return index >= 0 && index < SlotCount() ? ring_[static_cast<std::size_t>(index)].get() : nullptr;
}

// With position 3 and top 5, slot 3 is handed out and both counters become 4, so the old slot 4
// can no longer be redone. With the position at 5 of 5, the oldest buffer is rotated to the back
// and reused while the position stays 5.
TklUndoClipboard* TklUndoManager::NextSlot() {
  if (ring_.empty()) return nullptr;
  TklUndoClipboard* chosen = nullptr;
  if (position_ < SlotCount()) {
    chosen = ring_[static_cast<std::size_t>(position_)].get();
    ++position_;
  } else {
    std::rotate(ring_.begin(), ring_.begin() + 1, ring_.end());
    chosen = ring_.back().get();
  }
  top_ = position_;
  chosen->Rewind();
  return chosen;
}

// Undo needs two states: at position 3 slot 2 is current and slot 1 is returned, while at position
// 1 nothing lies below the current state.
TklUndoClipboard* TklUndoManager::PeekUndo() const { return position_ >= 2 ? GetSlot(position_ - 2) : nullptr; }

TklUndoClipboard* TklUndoManager::TakeUndo() {
  TklUndoClipboard* slot = PeekUndo();
  if (slot) --position_;
  return slot;
}

TklUndoClipboard* TklUndoManager::PeekRedo() const { return position_ < top_ ? GetSlot(position_) : nullptr; }

TklUndoClipboard* TklUndoManager::TakeRedo() {
  TklUndoClipboard* slot = PeekRedo();
  if (slot) ++position_;
  return slot;
}

TklResult<> TklUndoManager::WriteSnapshot(const Assemblytyp& design, TklView& view) {
  if (ring_.empty()) return TklLoadError::CannotWriteFile(kSnapshotSubject, {});
  // The spare may have served in the ring before and still carry the weld record of that state.
  spare_->Welded = {};
  if (TklResult<> written = design.WriteSnapshot(*spare_, view); !written) {
    ReportUndoFailure("The undo snapshot of the design could not be written; the undo steps are unchanged.");
    return written.Reason();
  }
  // The buffer handed out is the one the spare replaces.
  TklUndoClipboard* slot = NextSlot();
  for (auto& held : ring_) {
    // Swapping the owners keeps the ring's order and makes the displaced buffer, already rewound
    // by NextSlot, the next spare.
    if (held.get() == slot) std::swap(held, spare_);
  }
  return {};
}

TklResult<> TklUndoManager::SaveSnapshot(const std::string&, const Assemblytyp& design) {
  TklView view;
  return WriteSnapshot(design, view);
}

TklResult<> TklUndoManager::RestoreSnapshot(TklUndoClipboard* buffer, Assemblytyp& design, TklView& view) {
  if (!buffer) return TklLoadError::Of(TklLoadFailure::CannotOpen, kSnapshotSubject);
  // The design reads into a fresh copy and takes its parts over only on
  // success, so a failed read leaves it as it was.
  TklResult<> restored = design.RestoreSnapshot(*buffer, view);
  if (!restored) {
    ReportUndoFailure("The undo snapshot could not be read; the design is unchanged. " + restored.Reason().Text());
    return restored;
  }
  view.ZoomHome();
  return {};
}

TklResult<> TklUndoManager::StepInto(int step, Assemblytyp& design, TklView& view) {
  // Taking a slot moves the position before the read is tried, so the old value is held for
  // putting back.
  const int position = position_;
  TklUndoClipboard* slot = step < 0 ? TakeUndo() : TakeRedo();
  if (!slot) return TklLoadError::Of(TklLoadFailure::CannotOpen, kSnapshotSubject);
  TklResult<> restored = RestoreSnapshot(slot, design, view);
  if (!restored) position_ = position;
  return restored;
}

TklResult<> TklUndoManager::UndoInto(Assemblytyp& design, TklView& view) { return StepInto(-1, design, view); }

TklResult<> TklUndoManager::RedoInto(Assemblytyp& design, TklView& view) { return StepInto(+1, design, view); }

TklResult<> TklUndoManager::UndoDesign(Assemblytyp& design) {
  TklView view;
  return UndoInto(design, view);
}

TklResult<> TklUndoManager::RedoDesign(Assemblytyp& design) {
  TklView view;
  return RedoInto(design, view);
}

TklWeldedStateRec TklUndoManager::CurrentWelded() const {
  // Position 0 asks for slot -1, which GetSlot answers with null.
  const TklUndoClipboard* current = GetSlot(position_ - 1);
  return current ? current->Welded : TklWeldedStateRec{};
}

void TklUndoManager::KeepWelded(const TklWeldedStateRec& welded) {
  if (TklUndoClipboard* current = GetSlot(position_ - 1)) current->Welded = welded;
}

void TklUndoManager::ResetRing() {
  // The loop is bounded by top_, so the counters may be cleared only after it.
  for (int i = 0; i < top_; ++i) ring_[static_cast<std::size_t>(i)]->Rewind();
  position_ = 0;
  top_ = 0;
}
