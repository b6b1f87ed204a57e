#include "engine/KestStatus.h"

#include "foundation/KelThread.h"

#include <memory>

namespace {

struct StatusState {
  TklStatusHook Hook = &IgnoreStatus;
  TklStatusMessage Last = TklStatusMessage::None;
  std::unique_ptr<TklReportArray> Reports;
  TklStandardStatusMessages Messages;
};

// Made before any code runs, so that the reports of a weld, one for every
// generator and point, read it without asking whether it is made yet.
constinit StatusState state;

StatusState& State() { return state; }

const std::string kBlankLine(14, ' ');

// Empty, made before main: no status is reported from a static
// initialiser. (clang 14 cannot make std::string constinit.)
const std::string kNoText;

}  // namespace

std::string CutStatusText(const std::string& text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A byte that does not continue a character starts the next one.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == kStatusTextLimit) {
      return text.substr(0, i);
    }
  }
  return text;
}

// The kind and text document the message where it is registered; nothing
// keeps them.
TklStatusMessage RegisterStatusMessage(std::uint8_t /*kind*/, const std::string& /*text*/) {
  return TklStatusMessage::None;
}

void ReportStatus(TklStatusMessage message, std::int32_t value, const std::string& text) {
  // The hook and the last status belong to the main thread.
  if (!TklBaseThread::IsMainThread()) return;
  StatusState& state = State();
  // A weld reports for every generator, with no text: one of no more bytes
  // than the limit has no more characters, and goes to the hook as it is.
  if (text.size() <= kStatusTextLimit) {
    state.Hook(message, value, text);
  } else {
    state.Hook(message, value, CutStatusText(text));
  }
  state.Last = message;
}

void ReportStatus(TklStatusMessage message, std::int32_t value) {
  if (!TklBaseThread::IsMainThread()) return;
  StatusState& state = State();
  // The default hook does nothing: a weld's thousands of reports skip the
  // call.
  if (state.Hook != &IgnoreStatus) state.Hook(message, value, kNoText);
  state.Last = message;
}

TklStatusMessage LastStatus() { return State().Last; }

void IgnoreStatus(TklStatusMessage /*message*/, std::int32_t /*value*/, const std::string& /*text*/) {}

TklStatusHook StatusHook() { return State().Hook; }

void SetStatusHook(TklStatusHook hook) { State().Hook = hook ? hook : &IgnoreStatus; }

TklReportArray* ReportArray() { return State().Reports.get(); }

const TklStandardStatusMessages& StandardStatusMessages() { return State().Messages; }

void KestStatus::Start() {
  auto& state = State();
  state.Hook = &IgnoreStatus;
  state.Reports = std::make_unique<TklReportArray>();
  state.Last = TklStatusMessage::None;
  auto& m = state.Messages;
  m.Space = RegisterStatusMessage(kPlainStatus, " ");
  m.Blank = RegisterStatusMessage(kPlainStatus, kBlankLine);
  m.Saving = RegisterStatusMessage(kProgressStatus, "Saving........");
  m.Loading = RegisterStatusMessage(kProgressStatus, "Loading.......");
  m.Calculating = RegisterStatusMessage(kProgressStatus, "Calculating...");
  m.Sorting = RegisterStatusMessage(kProgressStatus, "Sorting.......");
  m.Aborting = RegisterStatusMessage(kProgressStatus, "Aborting......");
  m.Disposing = RegisterStatusMessage(kProgressStatus, "Disposing.....");
  m.Refused = RegisterStatusMessage(kPlainStatus, "Refused");
}

void KestStatus::RegisterSecondGroup() {
  auto& m = State().Messages;
  m.Converting = RegisterStatusMessage(kProgressStatus, "Converting....");
  m.Matching = RegisterStatusMessage(kProgressStatus, "Matching......");
  m.Despatching = RegisterStatusMessage(kProgressStatus, "Despatching...");
  m.PressAnyKey = RegisterStatusMessage(kProgressStatus, "Press Any Key.");
  m.Analysing = RegisterStatusMessage(kProgressStatus, "Analysing.....");
  m.Plotting = RegisterStatusMessage(kProgressStatus, "Plotting......");
  m.Propagating = RegisterStatusMessage(kProgressStatus, "Propogating...");
  m.Welding = RegisterStatusMessage(kProgressStatus, "Welding.......");
  m.Cutting = RegisterStatusMessage(kProgressStatus, "Cutting.......");
  m.ZoomIn = RegisterStatusMessage(kPlainStatus, " Zoom IN      ");
  m.ZoomOut = RegisterStatusMessage(kPlainStatus, " Zoom OUT     ");
  m.Command = RegisterStatusMessage(kPlainStatus, " Command:     ");
  m.BlankLine = RegisterStatusMessage(kPlainStatus, kBlankLine);
  m.Empty = RegisterStatusMessage(kPlainStatus, "");
}

void KestStatus::Stop() {
  auto& state = State();
  state.Hook = &IgnoreStatus;
  state.Reports.reset();
  state.Last = TklStatusMessage::None;
  state.Messages = {};
}
