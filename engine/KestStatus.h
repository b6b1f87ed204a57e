#pragma once
// The engine's report channel: a status hook that long operations report
// their progress to, the last status reported, the standard status messages
// and an always-empty report list.
//
// Everything here is module-level state of the main thread: a report from
// another thread is ignored (see docs/ARCHITECTURE.md, Threads).

#include <cstddef>
#include <cstdint>
#include <string>

// A registered status message. The registry keeps no message objects, so
// every registration yields the null handle; callers only pass handles on.
enum class TklStatusMessage : std::intptr_t { None = 0 };

// Status and message texts are cut to this many characters.
inline constexpr std::size_t kStatusTextLimit = 80;

using TklStatusHook = void (*)(TklStatusMessage message, std::int32_t value, const std::string& text);

// Message kinds: plain texts and progress texts.
inline constexpr std::uint8_t kPlainStatus = 0;
inline constexpr std::uint8_t kProgressStatus = 2;

TklStatusMessage RegisterStatusMessage(std::uint8_t kind, const std::string& text);
// Hands the message, the value and the text cut to its first 80 characters
// to the status hook, then records the message as the last status. Nothing
// happens on a thread other than the main one.
void ReportStatus(TklStatusMessage message, std::int32_t value, const std::string& text);
// The same with an empty text: the reports of a weld, one for every
// generator and point, make no text of their own.
void ReportStatus(TklStatusMessage message, std::int32_t value);
// The message of the last ReportStatus; the null handle before the first.
TklStatusMessage LastStatus();
// The default hook: does nothing.
void IgnoreStatus(TklStatusMessage message, std::int32_t value, const std::string& text);
TklStatusHook StatusHook();
// Null puts IgnoreStatus back.
void SetStatusHook(TklStatusHook hook);

// The first characters of a UTF-8 text, never splitting a character.
std::string CutStatusText(const std::string& text);

// The report list: no lines.
class TklReportArray {
 public:
  std::string GetLine(int /*index*/) const { return {}; }
  int Count() const { return 0; }
};

// Made when the module starts, freed when it stops; null outside.
TklReportArray* ReportArray();

// The handles of the standard messages, for callers to pass on.
struct TklStandardStatusMessages {
  TklStatusMessage Space{}, Blank{}, Saving{}, Loading{}, Calculating{}, Sorting{}, Aborting{}, Disposing{};
  TklStatusMessage Converting{}, Matching{}, Despatching{}, PressAnyKey{}, Analysing{}, Plotting{}, Propagating{},
      Welding{}, Cutting{}, ZoomIn{}, ZoomOut{}, Command{}, BlankLine{}, Empty{};
  // A part the weld refused: its ID is the value, the reason the text.
  TklStatusMessage Refused{};
};
const TklStandardStatusMessages& StandardStatusMessages();

class KestStatus {
 public:
  // Module start-up: the hook, the report list, the last status and the
  // first group of standard messages.
  static void Start();
  static void Stop();
  // The second group of standard messages ("Converting...." to the empty
  // text); called by the engine settings module.
  static void RegisterSecondGroup();
};
