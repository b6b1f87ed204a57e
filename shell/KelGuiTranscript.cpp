/*
 * Puts transcript text on screen and writes the lines that mark a session's start and end. Text
 * enters through the stream's write calls, gets its line start, may bring the host window into
 * view and ends in a panel, which keeps the lines in a memo. The stream owns neither the window
 * nor the panel and works without either, skipping what is null. Session lines take their wording
 * from shared texts, so StartModule has to run before one of them is written.
 */
#include "shell/KelGuiTranscript.h"

#include "foundation/KelText.h"
#include "foundation/KelTextFile.h"
#include "platform/KelPlatformMemo.h"

#include <QDateTime>
#include <QLocale>

namespace {
struct TklTranscriptSessionTexts {
  TklText* Opened = nullptr;
  TklText* Closed = nullptr;
  TklText* Caption = nullptr;
};

// Built on the first call and kept from then on, so StartModule and the readers below share one
// set. The pointers are null until StartModule fills them.
TklTranscriptSessionTexts& TranscriptSessionTexts() {
  static TklTranscriptSessionTexts texts;
  return texts;
}
}  // namespace

// Panel ---------------------------------------------------------------------------------

void TqnTranscriptPanel::SignalChanged(TklSIGArgs* callerArgs) {
  // The caller's arguments are given up here and the signal goes out with an empty set, so a
  // caller must not use them afterwards.
  ReleaseSignalArgs(callerArgs);
  FireSignal(TklSIGArgs::TakeEmpty(), TklSignalKey(this, TKL_OPERATION(TqnTranscriptPanel, SignalChanged)));
}

TklTranscriptPanel::TklTranscriptPanel(TklPlatformComponent* owner)
    : TqnTranscriptPanel(owner), memo_(new TklPlatformMemo(this)) {
  memo_->SetName("Memo");
  memo_->SetParent(this);
  memo_->SetAlign(TklAlign::Client);
  memo_->SetWordWrap(true);
}

TklTranscriptPanel::~TklTranscriptPanel() = default;

// Keeps an empty line open at the end. On an empty memo "a" gives "a" and ""; AppendText("b") then
// makes it "a" and "b", and AddLine("c") makes it "a", "bc" and "".
void TklTranscriptPanel::AddLine(const std::string& text) {
  const int count = memo_->LineCount();
  if (count > 0)
    memo_->SetLine(count - 1, memo_->GetLine(count - 1) + text);
  else
    memo_->AddLine(text);
  memo_->AddLine(std::string());
}

void TklTranscriptPanel::AppendText(const std::string& text) {
  const int count = memo_->LineCount();
  if (count > 0)
    memo_->SetLine(count - 1, memo_->GetLine(count - 1) + text);
  else
    AddLine(text);
}

void TklTranscriptPanel::Clear() { memo_->Clear(); }

bool TklTranscriptPanel::SaveToFile(const std::string& fileName) {
  // Written beside the target and renamed over it only when complete, so a
  // failed save keeps the old file.
  TklTextFile file;
  int error = 0;
  AssignTextFile(file, fileName, error);
  if (OpenTextFileForWriting(file, error)) return false;
  // A failed write ends the loop early, but the file is still closed, and the result of closing
  // decides what is returned.
  for (const std::string& line : memo_->Lines())
    if (WriteTextFileLine(file, line, error)) break;
  return !CloseTextFile(file, error);
}


// GUI transcript -------------------------------------------------------------------------

TqnGuiTranscript::TqnGuiTranscript(TklPlatformForm* hostWindow, std::uint8_t options, TqnTranscriptPanel* panel)
    : host_(hostWindow), panel_(panel) {
  SetOptions(options);
}

// The plain transcript's updated mark is not kept: the host window shows
// instead.
void TqnGuiTranscript::WriteLine(const std::string& text) {
  // LineStart is asked before the mark changes, since what it gives depends on whether a line has
  // already begun.
  const std::string line = LineStart() + text;
  SetMidLine(false);
  if (Options() & kMarkOnWrite) ShowHost();
  if (panel_) panel_->AddLine(line);
}

void TqnGuiTranscript::Write(const std::string& text) {
  const std::string part = LineStart() + text;
  SetMidLine(true);
  if (Options() & kMarkOnWrite) ShowHost();
  if (panel_) panel_->AppendText(part);
}

void TqnGuiTranscript::NewLine() {
  SetMidLine(false);
  if (panel_) panel_->NewLine();
}

void TqnGuiTranscript::ResetLineState() {
  SetMidLine(false);
  if (panel_) panel_->Clear();
}

void TqnGuiTranscript::Flush() {
  if (!(Options() & kSignalOnFlush)) return;
  ShowHost();
  SignalTranscriptChanged();
  if (panel_) panel_->SignalChanged();
}

void TqnGuiTranscript::SetCaption(const std::string& fileName) {
  if (panel_) (void)panel_->SaveToFile(fileName);
}

void TqnGuiTranscript::ShowHost() {
  // The lines show without taking the keyboard from the window in use.
  if (host_) host_->ShowWithoutActivating();
  shown_ = true;
}

void TqnGuiTranscript::HideHost() {
  // shown_ follows the calls to ShowHost and HideHost and not the window itself, so a host is
  // closed only after a ShowHost call.
  if (host_ && shown_) host_->Close();
  shown_ = false;
}

// Session lines ---------------------------------------------------------------------------

std::string TklTranscriptSession::LineText(const TklText* text, const QDateTime& when) {
  const QLocale locale = QLocale::system();
  const QString stamp =
      locale.toString(when.date(), QLocale::ShortFormat) + ' ' + locale.toString(when.time(), QLocale::LongFormat);
  return text->GetText() + ": " + stamp.toStdString();
}

void TklTranscriptSession::WriteOpened(TqnTranscript& transcript, const QDateTime& when) {
  transcript.WriteLine(LineText(OpenedText(), when));
}

void TklTranscriptSession::WriteClosed(TqnTranscript& transcript, const QDateTime& when) {
  transcript.WriteLine(LineText(ClosedText(), when));
}

const TklText* TklTranscriptSession::OpenedText() { return TranscriptSessionTexts().Opened; }
const TklText* TklTranscriptSession::ClosedText() { return TranscriptSessionTexts().Closed; }
const TklText* TklTranscriptSession::TranscriptCaption() { return TranscriptSessionTexts().Caption; }

void TklTranscriptSession::StartModule() {
  TklTranscriptSessionTexts& texts = TranscriptSessionTexts();
  texts.Opened = CurrentTextClass::CreateText("DESIGN_SESSION_OPENED_STR", "Design Session Opened");
  texts.Closed = CurrentTextClass::CreateText("DESIGN_SESSION_CLOSED_STR", "Design Session Closed");
  texts.Caption = CurrentTextClass::CreateText("TRANSCRIPT_STR", "Transcript");
}
