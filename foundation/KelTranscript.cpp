/*
 * Keeps the default, current and debug transcripts and the message hook in one shared state block,
 * which the static functions of both classes read and change. Writing hands the text to the stream
 * base and raises the updated mark, while viewers are told only through the change signal, which
 * Flush fires. Until InitializeDefault runs or SetCurrent is given a transcript, Current returns
 * null.
 */
#include "foundation/KelTranscript.h"

#include "foundation/KelText.h"
#include "foundation/KelTextLayer.h"

#include <cstdio>
#include <memory>

namespace {

void ErrorOutputMessage(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
}

// Default and Debug are owned here. Current is a plain pointer, to the default or to a transcript
// whose owner must keep it alive while it is current.
struct TranscriptState {
  std::unique_ptr<TqnTranscript> Default;
  TqnTranscript* Current = nullptr;
  std::unique_ptr<TqnTranscript> Debug;
  TklText* Unsupported = nullptr;
  TklMessageHook MessageHook = &ErrorOutputMessage;
};

TranscriptState& State() {
  // Built on the first call, so ShowMessage already has its error-output hook before Initialize
  // has run.
  static TranscriptState state;
  return state;
}

TklBaseStream* DebugTraceOutput() { return State().Debug.get(); }

}  // namespace

// Transcript -----------------------------------------------------------------------

void TqnTranscript::WriteLine(const std::string& text) {
  TklStream::WriteLine(text);
  // The mark depends on bit 1 alone: with options 1, 1 & 2 is 0, so a write leaves no mark
  // although Flush still signals.
  if (options_ & kMarkOnWrite) MarkUpdated();
}

void TqnTranscript::Write(const std::string& text) {
  TklStream::Write(text);
  if (options_ & kMarkOnWrite) MarkUpdated();
}

void TqnTranscript::Flush() {
  if (options_ & kSignalOnFlush) SignalTranscriptChanged();
}

void TqnTranscript::SignalTranscriptChanged(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TqnTranscript, SignalTranscriptChanged)));
}

void TqnTranscript::SetCurrent(TqnTranscript* transcript) {
  State().Current = transcript ? transcript : State().Default.get();
}

TqnTranscript* TqnTranscript::Current() { return State().Current; }

void TqnTranscript::InitializeDefault() {
  State().Default = std::make_unique<TqnTranscript>();
  State().Current = State().Default.get();
}

void TqnTranscript::FinalizeDefault() {
  // Cleared before the default is freed, so Current never returns a freed default.
  State().Current = nullptr;
  State().Default.reset();
}

TqnTranscript* CurrentTranscript() { return TqnTranscript::Current(); }

// Debug ------------------------------------------------------------------------------

void TklDebug::SetTranscript(TqnTranscript* transcript) { State().Debug.reset(transcript); }

TqnTranscript* TklDebug::Transcript() { return State().Debug.get(); }

void TklDebug::WriteHelp() {
  if (TqnTranscript* transcript = Transcript()) {
    transcript->WriteLine("  -t no transcript window");
    transcript->WriteLine("  /? write out help to transcript");
  }
}

void TklDebug::ShowMessage(const std::string& text) { State().MessageHook(text); }

void TklDebug::ShowUnsupportedFeature() {
  TklText* text = State().Unsupported;
  // The text is null before Initialize and after Finalize; the hook is then still called, with an
  // empty message.
  ShowMessage(text ? text->GetText() : std::string());
}

TklMessageHook TklDebug::SetMessageHook(TklMessageHook hook) {
  const TklMessageHook previous = State().MessageHook;
  // Null is replaced here because ShowMessage calls the hook without checking it.
  State().MessageHook = hook ? hook : &ErrorOutputMessage;
  return previous;
}

void TklDebug::Initialize() {
  SetTranscript(new TqnTranscript);
  State().Unsupported = CurrentTextClass::CreateText(
      "UNSUPPORTED_PRERELEASE_FEATURE_STR",
      "This feature is unsupported in the pre-release version. Contact the program vendor for more information.");
  // The address of the pointer is passed, not its value; it lies in static state and so outlasts
  // this call.
  TklTextLayer::AddReplaceable("UNSUPPORTED_PRERELEASE_FEATURE_STR", &State().Unsupported);
  // The hook looks the debug transcript up on every call, so a later SetTranscript needs no new
  // hook.
  TklEventObject::SetTraceHook(&DebugTraceOutput);
}

void TklDebug::Finalize() {
  // Taken out before the debug transcript is freed below.
  TklEventObject::SetTraceHook(nullptr);
  State().Unsupported = nullptr;
  SetTranscript(nullptr);
}

TqnTranscript* DebugTranscript() { return TklDebug::Transcript(); }
