#pragma once
// A docked dialog: a prompt strip that a running command shows inside a host
// panel (a dock panel of the main window or of a view) and takes out again
// when it closes. It remembers the designed bounds of its controls, lays a
// row of them out from the right edge, keeps an accepted or canceled state
// and offers the events through which the host and the command learn what
// the user did. The host supplies OnClose, which decides whether a close
// undocks the dialog.

#include "ui/KelMessengerForm.h"

#include <memory>
#include <string>
#include <vector>

class TklControlRect {
 public:
  TklControlRect(TklPlatformControl* control, int left, int top, int right, int bottom)
      : Control(control), Left(left), Top(top), Right(right), Bottom(bottom) {}
  TklPlatformControl* Control;
  // Right and bottom exclusive.
  int Left;
  int Top;
  int Right;
  int Bottom;
};

class TklDialogForm : public TklMessengerFrame {
 public:
  // Made through Create, which remembers, once the subclass has built its
  // controls, the dialog's own bounds and then those of every control it
  // owns: the designed layout.
  explicit TklDialogForm(TklPlatformComponent* owner);
  ~TklDialogForm() override;

  // Appends the control's current bounds; answers the index.
  int RememberControlBounds(TklPlatformControl* control);
  // Remembers the dialog and every control it owns, in component order.
  void RememberDesign();
  // What LayOutRowRightToLeft lays out: the remembered rectangles, or the
  // row that a subclass builds with AddToRow (none is a gap).
  virtual const std::vector<TklControlRect*>& GetControlRects();
  // None appends a gap; a control appends each of its remembered rectangles
  // (answers the last index), or -1 when it was never remembered.
  int AddToRow(TklPlatformControl* control);
  void ClearRow() { row_.clear(); }
  const std::vector<TklControlRect*>& Row() const { return row_; }
  void RestoreDesignBounds();
  void LayOutRowRightToLeft();

  TklPlatformControl* DisplayPanel() const { return displayPanel_; }
  // Undocks, then docks into the panel (filling it) and runs OnShow.
  void SetDisplayPanel(TklPlatformControl* panel);
  void Undock() { SetDisplayPanel(nullptr); }
  virtual int DialogHeight() const { return 25; }
  virtual void BeforeDock() {}

  bool Accepted() const { return state_ == 1; }
  bool Canceled() const { return state_ == 0; }
  void MarkAccepted() { state_ = 1; }
  void MarkCanceled() { state_ = 0; }
  // Runs OnAction.
  void DoAction(TklPlatformComponent* sender);
  // Marks canceled, runs OnCancel, then CloseDialog.
  void Cancel(TklPlatformComponent* sender);
  // OnClose decides: hide or free fires the closed signal and undocks; no
  // handler, none or minimize leaves the dialog as it is.
  void CloseDialog();

  TklObject* Handler() const { return handler_; }
  void SetHandler(TklObject* handler) { handler_ = handler; }
  TklObject* Disposer() const { return disposer_; }
  void SetDisposer(TklObject* disposer) { disposer_ = disposer; }
  // The help topic of the dialog, the hint of a command that has none.
  const std::string& HelpKeyword() const { return helpKeyword_; }
  std::string GetHelpKeywordCurrent() const override { return helpKeyword_; }
  void SetHelpKeyword(const std::string& keyword) { helpKeyword_ = keyword; }
  int Rows() const { return rows_; }
  void SetRows(int rows) { rows_ = rows; }

  void RaisePrimarySignal() { SignalPrimary(); }
  void RaiseSecondarySignal() { SignalSecondary(); }
  virtual void SignalPrimary(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalSecondary(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalClosed(TklSIGArgs* callerArgs = nullptr);

 protected:
  void Constructed() override { RememberDesign(); }

 private:
  void FireOwn(const TklSignalKey& signal, TklSIGArgs* callerArgs);

  std::vector<std::unique_ptr<TklControlRect>> rects_;
  std::vector<TklControlRect*> remembered_;
  std::vector<TklControlRect*> row_;
  TklObject* handler_ = nullptr;
  TklObject* disposer_ = nullptr;
  std::string helpKeyword_;
  int rows_ = 1;
  std::uint8_t state_ = 0;
  TklPlatformControl* displayPanel_ = nullptr;
};
