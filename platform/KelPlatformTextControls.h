#pragma once
// Controls that hold text or lists of text: an edit line, a combo box and a
// list box. Setting Text or ItemIndex from code runs OnChange (edit) or no
// event (combo and list box); a person's typing or choosing runs OnChange
// (edit, combo box) or OnClick (list box).
//
// A key typed into the edit line runs OnKeyDown with its virtual key, then,
// for a key that types a character (Enter 13, Escape 27 and Backspace 8
// included), OnKeyPress with the character; a handler that sets the key to
// 0 takes it, and the line never sees it. A key the line does not use (Enter)
// goes on to the form. Gaining and losing the focus run OnEnter and OnExit.
// Subclasses extend the handling through KeyDown, KeyPress, DoEnter and
// DoExit, which run the events in the base.

#include "platform/KelPlatformControl.h"

#include <vector>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QListWidget;

class TklPlatformEdit : public TklPlatformControl {
 public:
  explicit TklPlatformEdit(TklPlatformComponent* owner);
  ~TklPlatformEdit() override;
  std::string Text() const;
  // Runs OnChange when the text changes; an exception reaches the caller.
  void SetText(const std::string& text);
  // Puts the text in without running OnChange.
  void SetTextQuietly(const std::string& text);
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);
  // The selection, in characters.
  void SelectAll();
  int SelStart() const;
  int SelLength() const;
  std::string SelText() const;
  void SetSelection(int start, int length);

  // Reached from the line's events; an exception of a handler goes to the
  // application's exception handling.
  void HandleKey(QKeyEvent& event);
  void HandleFocus(bool gained);

 protected:
  virtual void KeyDown(TklPlatformEventArgs& args) { FireEvent("OnKeyDown", args); }
  virtual void KeyPress(TklPlatformEventArgs& args) { FireEvent("OnKeyPress", args); }
  virtual void DoEnter() { FireEvent("OnEnter"); }
  virtual void DoExit() { FireEvent("OnExit"); }

 private:
  QLineEdit* Line() const;
};

enum class TklComboBoxStyle : std::uint8_t { DropDown = 0, DropDownList = 2 };

// Keys typed into a combo box run OnKeyDown first, as in the edit line.
class TklPlatformComboBox : public TklPlatformControl {
 public:
  explicit TklPlatformComboBox(TklPlatformComponent* owner);
  ~TklPlatformComboBox() override;
  TklComboBoxStyle Style() const;
  // A drop-down list takes only its items; a drop-down also takes typing.
  void SetStyle(TklComboBoxStyle style);
  int Count() const;
  std::string Item(int index) const;
  void Add(const std::string& item);
  void Clear();
  // -1 when no item is chosen.
  int ItemIndex() const;
  void SetItemIndex(int index);
  std::string Text() const;
  void SetText(const std::string& text);

  // Reached from the box's key events.
  bool HandleKey(QKeyEvent& event);

 private:
  QComboBox* Combo() const;
};

class TklPlatformListBox : public TklPlatformControl {
 public:
  explicit TklPlatformListBox(TklPlatformComponent* owner);
  int Count() const;
  std::string Item(int index) const;
  void Add(const std::string& item);
  void Clear();
  int ItemIndex() const;
  void SetItemIndex(int index);

 private:
  QListWidget* List() const;
  bool changing_ = false;
};
