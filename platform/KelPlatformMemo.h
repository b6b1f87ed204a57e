#pragma once
// A memo: a box of text lines with scroll bars, which a person can edit and
// whose lines code reads and writes. A memo without lines shows nothing;
// one with a single empty line has one line. Cut, copy, paste and delete work
// on the selection through the clipboard; a popup menu may be given.

#include "platform/KelPlatformControl.h"

#include <string>
#include <vector>

class QPlainTextEdit;
class TklPlatformPopupMenu;

class TklPlatformMemo : public TklPlatformControl {
 public:
  explicit TklPlatformMemo(TklPlatformComponent* owner);
  ~TklPlatformMemo() override;

  int LineCount() const;
  // The line at a 0-based index; an index outside the lines raises.
  std::string GetLine(int index) const;
  void SetLine(int index, const std::string& text);
  // Appends a line; answers its index.
  int AddLine(const std::string& text);
  std::vector<std::string> Lines() const;
  // No lines at all.
  void Clear();

  // The height that shows the given number of lines in the memo's font,
  // its border included.
  int HeightForLines(int lines) const;

  bool WordWrap() const;
  void SetWordWrap(bool wrap);
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);

  // The selection, in characters of the lines joined by line breaks.
  std::string SelText() const;
  void SetSelection(int start, int length);
  void SelectAll();
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  // Deletes the selected text.
  void ClearSelection();

  // Shown on a right click; not owned.
  TklPlatformPopupMenu* PopupMenu() const { return popup_; }
  void SetPopupMenu(TklPlatformPopupMenu* menu) { popup_ = menu; }

 private:
  QPlainTextEdit* Editor() const;
  void CheckIndex(int index) const;

  TklPlatformPopupMenu* popup_ = nullptr;
  // The text box cannot tell no lines from one empty line.
  bool hasLines_ = false;
};
