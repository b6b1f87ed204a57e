/*
 * Counts warnings and writes them to the attached stream, or holds them until there is one.
 * Attaching writes the held lines at once; the flush follows at once or on a later timer tick. The
 * count outlives a flush and returns to zero only in Reset.
 */
#include "shell/KelWarnings.h"

#include "foundation/KelStream.h"
#include "shell/KelTimerExecute.h"

namespace {
// The queued call is bound to this stateless object, not to the collector,
// so a collector freed before the tick is never called: it arrives as none.
struct TklWarningsDeferredFlusher {
  void Run(TklObject* subject) {
    // A null subject fails the cast too, so nothing is called.
    if (auto* warnings = dynamic_cast<TklWarnings*>(subject)) warnings->DeferredFlush();
  }
};

TklWarningsDeferredFlusher warningsDeferredFlusher;

std::unique_ptr<TklWarnings>& WarningsInstance() {
  static std::unique_ptr<TklWarnings> instance;
  return instance;
}
}  // namespace

void TklWarnings::SetStream(TklStream* stream) {
  // Null detaches the stream, and later warnings are held again.
  stream_ = stream;
  if (!stream_) return;
  FlushPending();
  if (flushOnAttach_) FlushStream();
}

void TklWarnings::FlushPending() {
  if (!stream_) return;
  for (const std::string& line : pending_) {
    stream_->WriteLine("WARNING: " + line);
    stream_->NewLine();
  }
  // Emptied so that the next attach does not write the same lines twice.
  pending_.clear();
}

void TklWarnings::Reset() {
  count_ = 0;
  pending_.clear();
}

void TklWarnings::Add(const std::string& text) {
  ++count_;
  if (stream_)
    stream_->WriteLine(text);
  else
    pending_.push_back(text);
}

void TklWarnings::FlushStream() {
  // With no warning counted the stream is left unflushed.
  if (stream_ && count_ != 0) stream_->Flush();
}

void TklWarnings::AttachAndFlush(TklStream* stream) {
  SetStream(stream);
  FlushStream();
}

void TklWarnings::DeferredFlush() { FlushStream(); }

void TklWarnings::AttachAndFlushLater(TklStream* stream) {
  SetStream(stream);
  // Without a queue no later flush is arranged.
  if (TklTimerExecuteManager* queue = TklTimerExecuteManager::Instance())
    queue->Enqueue(this, TklTimerExecuteMethod(&warningsDeferredFlusher, TKL_OPERATION(TklWarningsDeferredFlusher, Run)));
}

TklWarnings* TklWarnings::Instance() { return WarningsInstance().get(); }

void TklWarnings::StartModule() { WarningsInstance() = std::make_unique<TklWarnings>(); }

void TklWarnings::StopModule() { WarningsInstance().reset(); }
