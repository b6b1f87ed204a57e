#pragma once
// The transcript behind the program's report window, and the debug
// transcript for diagnostic listings. The base transcript keeps no text: it
// records that something was written and tells its viewers when it is
// flushed; window transcripts of the shell store and show the text.

#include "foundation/KelStream.h"

#include <cstdint>
#include <string>

class TklText;

class TqnTranscript : public TklStream {
 public:
  // Option bits.
  enum : std::uint8_t { kSignalOnFlush = 1, kMarkOnWrite = 2 };

  void WriteLine(const std::string& text) override;
  void Write(const std::string& text) override;
  void ResetLineState() override {}
  // Tells the viewers, when option bit 0 is set.
  void Flush() override;

  void MarkUpdated() { updated_ = true; }
  void ClearUpdated() { updated_ = false; }
  bool IsUpdated() const { return updated_; }
  std::uint8_t Options() const { return options_; }
  void SetOptions(std::uint8_t options) { options_ = options; }
  // Signal with no arguments: the transcript was flushed; viewers refresh.
  virtual void SignalTranscriptChanged(TklSIGArgs* callerArgs = nullptr);

  // The current transcript; none makes the default one current again.
  static void SetCurrent(TqnTranscript* transcript);
  static TqnTranscript* Current();
  static void InitializeDefault();
  static void FinalizeDefault();

 private:
  bool updated_ = false;
  std::uint8_t options_ = kSignalOnFlush | kMarkOnWrite;
};

TqnTranscript* CurrentTranscript();

using TklMessageHook = void (*)(const std::string& message);

// The debug transcript and simple information messages.
class TklDebug {
 public:
  // Releases the previous debug transcript and keeps this one (owned).
  static void SetTranscript(TqnTranscript* transcript);
  static TqnTranscript* Transcript();
  // The two help lines, "  -t no transcript window" and
  // "  /? write out help to transcript", on the debug transcript.
  static void WriteHelp();
  // Shows an information message through the installed hook: the shell's
  // message box; until one is installed, a line on the error output.
  static void ShowMessage(const std::string& text);
  static void ShowUnsupportedFeature();
  // Installs a hook (none: the error output) and returns the previous one.
  static TklMessageHook SetMessageHook(TklMessageHook hook);

  // Module start-up: the debug transcript, which is also the object model's
  // trace output, and the unsupported-feature text.
  static void Initialize();
  static void Finalize();
};

TqnTranscript* DebugTranscript();
