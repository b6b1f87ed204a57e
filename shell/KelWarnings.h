#pragma once
// Warnings gathered while no report stream is attached, written marked
// "WARNING: " once one is given. One instance, created without a stream.

#include "foundation/KelObject.h"

#include <memory>
#include <string>
#include <vector>

class TklStream;

class TklWarnings : public TklEventObject {
 public:
  // None detaches. With a stream the pending lines are written, and the
  // stream flushed when the flush-on-attach flag is set.
  virtual void SetStream(TklStream* stream);
  // Every pending line as "WARNING: " and the text, then an empty line; the
  // count stays.
  virtual void FlushPending();
  // Count 0, pending lines dropped.
  virtual void Reset();
  // Counts the warning; written unchanged with a stream, kept without.
  virtual void Add(const std::string& text);
  // Flushes the attached stream when a warning was counted.
  virtual void FlushStream();
  virtual void AttachAndFlush(TklStream* stream);
  // FlushStream, as the deferred-call queue runs it.
  virtual void DeferredFlush();
  // Attaches now and flushes on a later tick of the deferred-call queue.
  virtual void AttachAndFlushLater(TklStream* stream);

  TklStream* Stream() const { return stream_; }
  int Count() const { return count_; }
  const std::vector<std::string>& Pending() const { return pending_; }
  bool FlushOnAttach() const { return flushOnAttach_; }
  void SetFlushOnAttach(bool value) { flushOnAttach_ = value; }

  static TklWarnings* Instance();
  static void StartModule();
  static void StopModule();

 private:
  TklStream* stream_ = nullptr;  // not owned
  std::vector<std::string> pending_;
  int count_ = 0;
  bool flushOnAttach_ = false;
};
