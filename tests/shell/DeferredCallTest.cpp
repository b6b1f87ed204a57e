/*
 * Checks the queue that runs one deferred call per timer tick, and the warning collector that uses
 * it to flush its stream later. Calls are bound to a recorder, and the timer is ticked by hand, so
 * order and timing are exact and need no event loop. The warning tests follow the text from the
 * pending list to a stream that counts flushes. The last test joins the two through the shared
 * queue instance, which it leaves empty again.
 */
#include "foundation/KelStream.h"
#include "platform/KelPlatformTimer.h"
#include "shell/KelTimerExecute.h"
#include "shell/KelWarnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records which subject each queued call received.
struct DeferredCallRecorder {
  std::vector<TklObject*> Subjects;
  void Record(TklObject* subject) { Subjects.push_back(subject); }
};

// The method refers to the recorder by address, so the recorder must live until the queued calls
// have run.
TklTimerExecuteMethod RecordInto(DeferredCallRecorder& recorder) {
  return TklTimerExecuteMethod(&recorder, TKL_OPERATION(DeferredCallRecorder, Record));
}

// Runs what the timer would run when its interval is over; one tick takes at most one call off the
// queue.
void TickQueue(TklTimerExecuteManager& queue) {
  queue.Timer()->Tick();
}

}  // namespace

TEST(DeferredCalls, ThreeCallsRunOnThreeTicksInOrderThenTheTimerStops) {
  TklTimerExecuteManager queue;
  EXPECT_FALSE(queue.Timer()->Enabled());
  EXPECT_EQ(queue.Timer()->Interval(), 10);
  DeferredCallRecorder recorder;
  TklEventObject first, second, third;
  queue.Enqueue(&first, RecordInto(recorder));
  queue.Enqueue(&second, RecordInto(recorder));
  queue.Enqueue(&third, RecordInto(recorder));
  EXPECT_TRUE(queue.Timer()->Enabled());

  // Row n is the whole record after tick n + 1, so a tick that ran two calls or changed the order
  // would fail at its own row.
  const std::vector<std::vector<TklObject*>> afterTick{
      {&first}, {&first, &second}, {&first, &second, &third}};
  for (std::size_t tick = 0; tick < afterTick.size(); ++tick) {
    TickQueue(queue);
    EXPECT_EQ(recorder.Subjects, afterTick[tick]) << "tick " << tick;
  }
  EXPECT_EQ(queue.QueuedCount(), 0);
  EXPECT_FALSE(queue.Timer()->Enabled());
  TickQueue(queue);  // a disabled timer runs nothing
  EXPECT_EQ(recorder.Subjects.size(), 3u);
}

TEST(DeferredCalls, ADestroyedSubjectArrivesAsNil) {
  TklTimerExecuteManager queue;
  DeferredCallRecorder recorder;
  auto* subject = new TklEventObject;
  TklEventObject kept;
  queue.Enqueue(subject, RecordInto(recorder));
  queue.Enqueue(&kept, RecordInto(recorder));
  // Destroyed between queuing and its tick. The call is not dropped: it still uses up a tick and
  // receives null in place of the dead pointer, and the call behind it is not disturbed.
  TklEventObject::FreeIfAssigned(subject);
  TickQueue(queue);
  TickQueue(queue);
  EXPECT_EQ(recorder.Subjects, (std::vector<TklObject*>{nullptr, &kept}));
}

TEST(DeferredCalls, ACallQueuedWhileOneRunsWaitsForTheNextTick) {
  TklTimerExecuteManager queue;
  struct Chain {
    TklTimerExecuteManager* Queue;
    DeferredCallRecorder* Recorder;
    void Run(TklObject* subject) {
      Recorder->Record(subject);
      // Queued from inside a running call, with null as a permitted subject. If the queue ran
      // until empty within one tick, the record would already hold two entries after the first.
      Queue->Enqueue(nullptr, RecordInto(*Recorder));
    }
  };
  DeferredCallRecorder recorder;
  Chain chain{&queue, &recorder};
  TklEventObject subject;
  queue.Enqueue(&subject, TklTimerExecuteMethod(&chain, TKL_OPERATION(Chain, Run)));
  TickQueue(queue);
  EXPECT_EQ(recorder.Subjects, std::vector<TklObject*>{&subject});
  EXPECT_TRUE(queue.Timer()->Enabled());
  TickQueue(queue);
  EXPECT_EQ(recorder.Subjects, (std::vector<TklObject*>{&subject, nullptr}));
  EXPECT_FALSE(queue.Timer()->Enabled());
}

namespace {

// A stream that keeps its lines and counts its flushes.
class WarningLinesStream : public TklStream {
 public:
  std::vector<std::string> Lines;
  int Flushes = 0;
  void WriteLine(const std::string& text) override { Lines.push_back(text); }
  void Write(const std::string& text) override { Lines.push_back(text); }
  void NewLine() override { Lines.emplace_back(); }
  void Flush() override { ++Flushes; }
};

}  // namespace

TEST(Warnings, PendingWarningsAreMarkedWhenAStreamIsAttachedLaterOnesAreNot) {
  TklWarnings warnings;
  warnings.Add("first");
  warnings.Add("second");
  EXPECT_EQ(warnings.Pending().size(), 2u);
  WarningLinesStream stream;
  warnings.SetStream(&stream);
  warnings.Add("third");
  // Each pending warning gets the prefix and an empty line after it; "third" finds the stream
  // attached and is written bare.
  EXPECT_EQ(stream.Lines, (std::vector<std::string>{"WARNING: first", "", "WARNING: second", "", "third"}));
  EXPECT_TRUE(warnings.Pending().empty());
  // Handing the pending warnings to the stream does not take them out of the count.
  EXPECT_EQ(warnings.Count(), 3);
  EXPECT_EQ(stream.Flushes, 0);  // the flag is clear
}

TEST(Warnings, FlushesOnlyWithAStreamAndAWarningCounted) {
  TklWarnings warnings;
  WarningLinesStream stream;
  warnings.AttachAndFlush(&stream);
  // A stream is there, but the count is still 0.
  EXPECT_EQ(stream.Flushes, 0);
  warnings.Add("one");
  warnings.FlushStream();
  EXPECT_EQ(stream.Flushes, 1);
  // Reset brings the count back to 0, so the next flush request has nothing to do although the
  // stream is still attached.
  warnings.Reset();
  warnings.FlushStream();
  EXPECT_EQ(stream.Flushes, 1);
  warnings.SetFlushOnAttach(true);
  warnings.Add("two");
  // Attaching the same stream again is enough to flush, now that the flag is set and one warning
  // is counted.
  warnings.SetStream(&stream);
  EXPECT_EQ(stream.Flushes, 2);
  warnings.SetStream(nullptr);
  // With the stream detached the warning goes back to the pending list, and the flush request has
  // no target.
  warnings.Add("kept");
  warnings.FlushStream();
  EXPECT_EQ(stream.Flushes, 2);
  EXPECT_EQ(warnings.Pending(), std::vector<std::string>{"kept"});
}

TEST(Warnings, AttachAndFlushLaterFlushesOnTheQueuesNextTick) {
  // AttachAndFlushLater takes no queue, so the tick has to go to the shared instance.
  TklTimerExecuteManager* queue = TklTimerExecuteManager::Instance();
  ASSERT_NE(queue, nullptr);
  ASSERT_NE(TklWarnings::Instance(), nullptr);
  // Declared outside the block, so that it outlives both collectors that write to it.
  WarningLinesStream stream;
  {
    TklWarnings warnings;
    warnings.Add("early");
    warnings.AttachAndFlushLater(&stream);
    EXPECT_EQ(stream.Lines, (std::vector<std::string>{"WARNING: early", ""}));
    EXPECT_EQ(stream.Flushes, 0);
    TickQueue(*queue);
    EXPECT_EQ(stream.Flushes, 1);

    // Freed before its tick: the queued flush finds no collector.
    auto* gone = new TklWarnings;
    gone->Add("lost");
    gone->AttachAndFlushLater(&stream);
    TklEventObject::FreeIfAssigned(gone);
  }
  // The queued call is still taken, which empties the queue and stops the timer, but the flush
  // count stays at 1.
  TickQueue(*queue);
  EXPECT_EQ(stream.Flushes, 1);
  EXPECT_FALSE(queue->Timer()->Enabled());
}
