#pragma once
// The windows that show the transcript: a separate window with an edit
// menu, or a child window of the main window's document area; the form
// viewer alternative to the panel; the "Processing" window that carries the
// main window's progress bar; and the command display in the status bar.

#include "commands/KelCommandManager.h"
#include "shell/KelGuiTranscript.h"
#include "ui/KelMessengerForm.h"

#include <memory>

class QDateTime;
class TklPlatformMemo;
class TklPlatformPopupMenu;
class TklPlatformProgressBar;
class TklPlatformStatusBar;

// A form that shows transcript lines.
class TqnTranscriptForm : public TklMessengerForm {
 public:
  using TklMessengerForm::TklMessengerForm;
  virtual void AddLine(const std::string& text) = 0;
  virtual void AppendText(const std::string& text) = 0;
  virtual void NewLine() { AddLine(std::string()); }
  virtual void Clear() {}
  // Signal [] through the form's messenger.
  virtual void SignalChanged(TklSIGArgs* callerArgs = nullptr);
};

// One memo filling the form. No window of the program makes it; it is the
// form-based alternative to the panel.
class TTranscriptForm : public TqnTranscriptForm {
 public:
  explicit TTranscriptForm(TklPlatformComponent* owner);
  void AddLine(const std::string& text) override;
  // Continues the last line; on an empty memo it adds a line.
  void AppendText(const std::string& text) override;
  void Clear() override;

  TklPlatformMemo* Memo;
};

// The separate transcript window: closing it only hides it, and a flush of
// its transcript brings it back, in sight but not active (or, minimized,
// asking for attention).
class TTranscriptWindowForm : public TklMessengerForm {
 public:
  explicit TTranscriptWindowForm(TklPlatformComponent* owner);
  ~TTranscriptWindowForm() override;

  TklPlatformMemo* Memo() const;
  TklTranscriptPanel* Panel() const { return panel_; }
  TqnGuiTranscript* Transcript() const { return transcript_.get(); }
  void SessionOpened(const QDateTime& when);
  void SessionClosed(const QDateTime& when);
  // Handler of the panel's changed signal: shows the window without
  // activating it; one the user minimized stays so and asks for attention.
  void ShowWindow(TklEventObject* sender = nullptr, TklSIGArgs* args = nullptr);

  void CloseClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CutClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void CopyClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void PasteClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void DeleteClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void ClearClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void SelectAllClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FormClose(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // The first show puts the window beside its owner, the main window.
  void SetVisible(bool visible) override;

  TklPlatformMainMenu* MainMenu1;
  TklPlatformPopupMenu* PopupMenu1;

 protected:
  void Constructed() override;

 private:
  TklTranscriptPanel* panel_;
  bool spare_ = false;
  bool placed_ = false;
  std::unique_ptr<TqnGuiTranscript> transcript_;
};

// The transcript as a child window of the main window. Closing it only
// hides it; on a flush it takes the window state of the active child. Its
// first show writes the session-opened line.
class TTranscriptChildForm : public TklMessengerForm {
 public:
  explicit TTranscriptChildForm(TklPlatformComponent* owner);
  ~TTranscriptChildForm() override;

  TklTranscriptPanel* Panel() const { return panel_; }
  TqnGuiTranscript* Transcript() const { return transcript_.get(); }
  TklWindowState RememberedState() const { return rememberedState_; }
  void SessionOpened(const QDateTime& when);
  void SessionClosed(const QDateTime& when);
  // Handler of the panel's changed signal.
  void MirrorWindowState(TklEventObject* sender = nullptr, TklSIGArgs* args = nullptr);

  void FormShow(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FormDeactivate(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FormClose(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void FormResize(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  // The smallest client area that still shows three lines of text; the
  // window never gets smaller, however the windows are arranged.
  int SmallestClientHeight() const;
  // Shows the window, un-minimized; one too small to show three lines of
  // text gets its last usable size back.
  void ShowUsable();
  // The last frame, in the document area, that showed its usable size.
  const TklScreenRect& UsableFrame() const { return usableFrame_; }

 protected:
  void Constructed() override;

 private:
  void RememberUsableFrame();

  TklTranscriptPanel* panel_;
  TklWindowState rememberedState_ = TklWindowState::Normal;
  TklScreenRect usableFrame_;
  std::unique_ptr<TqnGuiTranscript> transcript_;
  bool sessionOpened_ = false;
};

// The "Processing" window with the main window's progress bar.
class TProgressForm : public TklMessengerForm {
 public:
  explicit TProgressForm(TklPlatformComponent* owner);
  TklPlatformProgressBar* ProgressBar;
};

// Shows the running command's prompt as the status bar's text.
class TklStatusBarCommandDisplayer : public TklCommandDisplayer {
 public:
  explicit TklStatusBarCommandDisplayer(TklPlatformStatusBar* statusBar) : statusBar_(statusBar) {}
  // The status bar's text now.
  void DisplayedText(std::string& text) const;
  void ShowText(const std::string& text) override;
  TklPlatformStatusBar* StatusBar() const { return statusBar_; }
  void SetStatusBar(TklPlatformStatusBar* statusBar) { statusBar_ = statusBar; }

 private:
  TklPlatformStatusBar* statusBar_;  // not owned
};

class TklTranscriptWindows {
 public:
  // The forms' translations.
  static void StartModule();
};
