/*
 * Holds back panel repaints while the processor is busy and paints them once it is idle.
 * RequestRepaint paints at once or queues the panel's messenger, and the processor's idle signal
 * runs FlushPending. Queued messengers are observed, so one destroyed in the meantime leaves the
 * queue. The modal variant puts itself and a processor of its own in force for its lifetime, so
 * nested ones must be destroyed in reverse order.
 */
#include "ui/KelPanelRepainter.h"

#include "foundation/KelProcessor.h"
#include "ui/KelMessengerForm.h"

#include <algorithm>

namespace {

struct RepainterState {
  std::unique_ptr<TklPanelRepainter> Base;
  TklPanelRepainter* Current = nullptr;
};

RepainterState& State() {
  static RepainterState state;
  return state;
}

// The unchecked cast holds because only messengers taken from a TklMessengerPanel get into
// pending_.
TklMessengerPanel* PanelOf(TklMessenger* messenger) { return static_cast<TklMessengerPanel*>(messenger->Owner()); }

}  // namespace

TklPanelRepainter::TklPanelRepainter() = default;

TklPanelRepainter::~TklPanelRepainter() {
  Unwatch();
  // Requests still queued are dropped unpainted; the observers go so that no messenger calls back
  // into a dead object.
  for (TklMessenger* messenger : pending_) messenger->RemoveDestroyObserver(this);
}

void TklPanelRepainter::Watch(TklProcessor* processor) {
  watched_ = processor;
  processor->ConnectHandler(this, TklSignalKey(processor, TKL_OPERATION(TklProcessor, SignalIdle)),
                            TklHandler(this, TKL_OPERATION(TklPanelRepainter, IdleHandler)));
}

void TklPanelRepainter::Unwatch() {
  if (!watched_) return;
  watched_->Disconnect(this, TklSignalKey(watched_, TKL_OPERATION(TklProcessor, SignalIdle)),
                       TklHandler(this, TKL_OPERATION(TklPanelRepainter, IdleHandler)));
  watched_ = nullptr;
}

TklMessengerPanel* TklPanelRepainter::PendingAt(int index) const {
  return PanelOf(pending_.at(static_cast<std::size_t>(index)));
}

bool TklPanelRepainter::IsPending(const TklMessengerPanel* panel) const {
  return std::find(pending_.begin(), pending_.end(), panel->GetMessenger()) != pending_.end();
}

void TklPanelRepainter::RequestRepaint(TklMessengerPanel* panel) {
  if (!panel || !panel->GetMessenger() || IsPending(panel)) return;
  TklProcessor* processor = TklProcessorManager::Instance()->CurrentProcessor();
  if (!processor->IsBusy()) {
    RepaintNow(panel);
    return;
  }
  pending_.push_back(panel->GetMessenger());
  panel->GetMessenger()->AddDestroyObserver(this);
}

void TklPanelRepainter::RemovePending(const TklMessengerPanel* panel) {
  auto found = std::find(pending_.begin(), pending_.end(), panel->GetMessenger());
  if (found == pending_.end()) return;
  (*found)->RemoveDestroyObserver(this);
  pending_.erase(found);
}

void TklPanelRepainter::RepaintNow(TklMessengerPanel* panel) { panel->PaintNow(); }

void TklPanelRepainter::FlushPending() {
  while (!pending_.empty()) {
    TklMessenger* messenger = pending_.front();
    // Taken out before painting, so that a request or a destruction during the paint may change
    // the queue; the loop looks at the front anew each time and holds no iterator.
    pending_.erase(pending_.begin());
    messenger->RemoveDestroyObserver(this);
    RepaintNow(PanelOf(messenger));
  }
}

void TklPanelRepainter::IdleHandler(TklEventObject*, TklSIGArgs*) { FlushPending(); }

void TklPanelRepainter::ObjectDestroyed(TklEventObject* object) {
  pending_.erase(std::remove(pending_.begin(), pending_.end(), object), pending_.end());
}

TklPanelRepainter* TklPanelRepainter::Current() { return State().Current; }

void TklPanelRepainter::SetCurrent(TklPanelRepainter* repainter) { State().Current = repainter; }

void TklPanelRepainter::StartModule() {
  auto& state = State();
  state.Base = std::make_unique<TklPanelRepainter>();
  state.Base->Watch(TklProcessorManager::Instance()->CurrentProcessor());
  state.Current = state.Base.get();
}

void TklPanelRepainter::StopModule() {
  auto& state = State();
  // Cleared first, so Current does not return the repainter while it is being destroyed.
  state.Current = nullptr;
  state.Base.reset();
}

TklModalPanelRepainter::TklModalPanelRepainter()
    : processor_(std::make_unique<TklProcessor>()),
      previous_(Current()),
      previousProcessor_(TklProcessorManager::Instance()->CurrentProcessor()) {
  // The initialisers have saved the old pair before it is replaced here. With the new processor in
  // force, a busy outer one no longer holds repaints back.
  SetCurrent(this);
  TklProcessorManager::Instance()->SetCurrentProcessor(processor_.get());
  Watch(processor_.get());
}

TklModalPanelRepainter::~TklModalPanelRepainter() {
  // Must happen here: processor_ is gone by the time the base destructor runs, whose own Unwatch
  // then finds watched_ null and returns.
  Unwatch();
  SetCurrent(previous_);
  TklProcessorManager::Instance()->SetCurrentProcessor(previousProcessor_);
}
