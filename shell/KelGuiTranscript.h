#pragma once
// The transcript on screen: a panel keeping the lines with an open last
// line, and the transcript stream that forwards every line to it and shows
// its host window. Main thread only.

#include "foundation/KelTranscript.h"
#include "ui/KelMessengerForm.h"

#include <memory>
#include <string>

class QDateTime;
class TklPlatformMemo;
class TklText;

class TqnTranscriptPanel : public TklMessengerPanel {
 public:
  using TklMessengerPanel::TklMessengerPanel;
  virtual void AddLine(const std::string& text) = 0;
  virtual void AppendText(const std::string& text) = 0;
  virtual void NewLine() { AddLine(std::string()); }
  virtual void Clear() {}
  // False when the file cannot be written.
  virtual bool SaveToFile(const std::string& fileName) = 0;
  // Signal [] through the panel's messenger: the transcript was flushed.
  virtual void SignalChanged(TklSIGArgs* callerArgs = nullptr);
};

class TklTranscriptPanel : public TqnTranscriptPanel {
 public:
  explicit TklTranscriptPanel(TklPlatformComponent* owner);
  ~TklTranscriptPanel() override;

  // Text ends the open last line (or becomes the first line), and a new
  // empty line opens.
  void AddLine(const std::string& text) override;
  // Text continues the open last line; on an empty panel it is AddLine.
  void AppendText(const std::string& text) override;
  void Clear() override;
  bool SaveToFile(const std::string& fileName) override;

  // The memo filling the panel, with both scroll bars and word wrap.
  TklPlatformMemo* Memo() const { return memo_; }

 private:
  TklPlatformMemo* memo_;  // owned by the panel
};

class TqnGuiTranscript : public TqnTranscript {
 public:
  TqnGuiTranscript(TklPlatformForm* hostWindow, std::uint8_t options, TqnTranscriptPanel* panel);

  // At line start the indentation goes first; option bit 1 shows the host.
  void WriteLine(const std::string& text) override;
  void Write(const std::string& text) override;
  // An empty line on the panel.
  void NewLine() override;
  // Also empties the panel.
  void ResetLineState() override;
  // With option bit 0: shows the host, then tells the viewers and the panel.
  void Flush() override;
  // The panel saves its lines to the file the text names.
  void SetCaption(const std::string& fileName) override;

  void ShowHost();
  void HideHost();
  bool HostShown() const { return shown_; }
  TklPlatformForm* HostWindow() const { return host_; }
  void SetHostWindow(TklPlatformForm* host) { host_ = host; }
  TqnTranscriptPanel* ViewerPanel() const { return panel_; }
  void SetViewerPanel(TqnTranscriptPanel* panel) { panel_ = panel; }

 private:
  bool shown_ = false;
  TklPlatformForm* host_;        // not owned
  TqnTranscriptPanel* panel_;    // not owned
};

// The session lines: the keyed text, ": " and the date and time (short date,
// long time of the system's locale).
class TklTranscriptSession {
 public:
  static std::string LineText(const TklText* text, const QDateTime& when);
  static void WriteOpened(TqnTranscript& transcript, const QDateTime& when);
  static void WriteClosed(TqnTranscript& transcript, const QDateTime& when);
  static const TklText* OpenedText();
  static const TklText* ClosedText();
  static const TklText* TranscriptCaption();
  static void StartModule();
};
