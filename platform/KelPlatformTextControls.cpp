/*
 * Wraps Qt's line edit, combo box and list widget as controls that report changes through named
 * events. What a person does arrives from Qt signals and overridden event methods and runs inside
 * RunFromEventLoop, while the setters for text and choice hold the widget's signals back. The edit
 * line and the combo box use widget subclasses that offer a key press to the control before Qt
 * handles it. Those subclasses point back to their control, and its destructor cuts that link
 * through Unhost.
 */
#include "platform/KelPlatformTextControls.h"

#include "foundation/KelException.h"
#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformQt.h"

#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformKeys.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

namespace {

// The line and the box pass keys and focus changes to their control first.
class TklEditLine : public QLineEdit {
 public:
  explicit TklEditLine(TklPlatformEdit* edit) : edit_(edit) {}
  // From here on the widget treats keys and focus as a plain QLineEdit does, so late events do not
  // reach the control.
  void Unhost() { edit_ = nullptr; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (edit_) edit_->HandleKey(*event);
    else QLineEdit::keyPressEvent(event);
  }
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    if (edit_) edit_->HandleFocus(true);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    if (edit_) edit_->HandleFocus(false);
  }

 private:
  friend class ::TklPlatformEdit;
  // Lets HandleKey pass on a key nobody took; calling keyPressEvent there would lead straight back
  // into HandleKey without end.
  void BaseKeyPress(QKeyEvent* event) { QLineEdit::keyPressEvent(event); }
  TklPlatformEdit* edit_;
};

class TklComboWidget : public QComboBox {
 public:
  explicit TklComboWidget(TklPlatformComboBox* box) : box_(box) {}
  void Unhost() { box_ = nullptr; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // A taken key stops here, before Qt can change the choice or the typed text.
    if (box_ && box_->HandleKey(*event)) return;
    QComboBox::keyPressEvent(event);
  }

 private:
  TklPlatformComboBox* box_;
};

// The character a key types: Enter, Escape, Backspace and Tab by their codes,
// a printable character by itself; 0 for none.
int CharacterOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return KeyReturn;
    case Qt::Key_Escape:
      return KeyEscape;
    case Qt::Key_Backspace:
      return KeyBack;
    case Qt::Key_Tab:
      return KeyTab;
    default:
      break;
  }
  const QString text = event.text();
  // Ctrl+A types code 1, which is below 32 and gives 0. A character outside the 16-bit range takes
  // two units, so it gives 0 as well.
  if (text.size() != 1 || text.at(0).unicode() < 32) return 0;
  return text.at(0).unicode();
}

}  // namespace

TklPlatformEdit::TklPlatformEdit(TklPlatformComponent* owner) : TklPlatformControl(owner, new TklEditLine(this)) {
  for (const char* event : {"OnChange", "OnKeyDown", "OnKeyPress", "OnEnter", "OnExit"}) DeclareEvent(event);
  // Qt sends textEdited for a person's edits but not for setText, so SetText does not cause a
  // second OnChange through this connection.
  QObject::connect(Line(), &QLineEdit::textEdited, Line(), [this] { RunFromEventLoop([this] { FireEvent("OnChange"); }); });
}

// Needs the widget to exist still. A focus loss it reports later no longer calls virtual methods
// of a control that is being destroyed.
TklPlatformEdit::~TklPlatformEdit() { static_cast<TklEditLine*>(Line())->Unhost(); }

// Offers the key in two stages, KeyDown and then KeyPress, and gives it to the line only if
// neither set it to 0. If a handler throws, taken is still false and the line gets the key.
void TklPlatformEdit::HandleKey(QKeyEvent& event) {
  bool taken = false;
  RunFromEventLoop([&] {
    TklPlatformEventArgs args;
    args.Key = TklPlatformKeys::FromQt(event);
    args.Shift = TklPlatformKeys::ShiftFromQt(event);
    // A key without a virtual key code skips KeyDown but can still type a character below.
    if (args.Key != 0) {
      // Kept because a handler that takes the key overwrites args.Key, and the test for Return
      // needs the key as it was pressed.
      const int key = args.Key;
      KeyDown(args);
      if (args.Key == 0) {
        if (key == KeyReturn) TklPlatformForm::ReturnTakenOnKeyDown();
        taken = true;
        return;
      }
    }
    TklPlatformEventArgs press;
    press.Key = CharacterOf(event);
    press.Shift = args.Shift;
    if (press.Key == 0) return;
    KeyPress(press);
    taken = press.Key == 0;
  });
  // Accepting the event keeps a taken key from travelling on to the parent widget.
  if (taken) event.accept();
  else static_cast<TklEditLine*>(Line())->BaseKeyPress(&event);
}

void TklPlatformEdit::HandleFocus(bool gained) {
  RunFromEventLoop([&] { gained ? DoEnter() : DoExit(); });
}

void TklPlatformEdit::SetTextQuietly(const std::string& text) {
  QSignalBlocker blocker(Line());
  Line()->setText(ToQt(text));
}

void TklPlatformEdit::SelectAll() { Line()->selectAll(); }

// Qt gives -1 as the start when nothing is selected, so the cursor position stands in: with the
// cursor after the third character the result is 3.
int TklPlatformEdit::SelStart() const {
  return Line()->hasSelectedText() ? Line()->selectionStart() : Line()->cursorPosition();
}

// Counts UTF-16 units, so a character outside the 16-bit range counts as 2.
int TklPlatformEdit::SelLength() const { return static_cast<int>(Line()->selectedText().size()); }

std::string TklPlatformEdit::SelText() const { return ToStd(Line()->selectedText()); }

void TklPlatformEdit::SetSelection(int start, int length) { Line()->setSelection(start, length); }

QLineEdit* TklPlatformEdit::Line() const { return static_cast<QLineEdit*>(Widget()); }

std::string TklPlatformEdit::Text() const { return ToStd(Line()->text()); }

void TklPlatformEdit::SetText(const std::string& text) {
  // Setting the same text again runs no event, which also ends the recursion when an OnChange
  // handler sets the text it already finds.
  if (text == Text()) return;
  {
    QSignalBlocker blocker(Line());
    Line()->setText(ToQt(text));
  }
  // Runs after the blocker's scope has ended, so the line's signals work again while handlers run.
  FireEvent("OnChange");
}

bool TklPlatformEdit::ReadOnly() const { return Line()->isReadOnly(); }

void TklPlatformEdit::SetReadOnly(bool readOnly) { Line()->setReadOnly(readOnly); }

TklPlatformComboBox::TklPlatformComboBox(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklComboWidget(this)) {
  DeclareEvent("OnChange");
  DeclareEvent("OnKeyDown");
  SetStyle(TklComboBoxStyle::DropDown);
  // Qt sends activated when a person picks an item, even the one already chosen, but not when code
  // sets the index.
  QObject::connect(Combo(), &QComboBox::activated, Combo(), [this] { RunFromEventLoop([this] { FireEvent("OnChange"); }); });
}

TklPlatformComboBox::~TklPlatformComboBox() { static_cast<TklComboWidget*>(Combo())->Unhost(); }

// Returns true when a handler set the key to 0. There is no character stage here, and a key
// without a virtual key code goes straight to Qt.
bool TklPlatformComboBox::HandleKey(QKeyEvent& event) {
  TklPlatformEventArgs args;
  args.Key = TklPlatformKeys::FromQt(event);
  args.Shift = TklPlatformKeys::ShiftFromQt(event);
  if (args.Key == 0) return false;
  const int key = args.Key;
  RunFromEventLoop([&] { FireEvent("OnKeyDown", args); });
  if (args.Key == 0 && key == KeyReturn) TklPlatformForm::ReturnTakenOnKeyDown();
  return args.Key == 0;
}

QComboBox* TklPlatformComboBox::Combo() const { return static_cast<QComboBox*>(Widget()); }

TklComboBoxStyle TklPlatformComboBox::Style() const {
  return Combo()->isEditable() ? TklComboBoxStyle::DropDown : TklComboBoxStyle::DropDownList;
}

void TklPlatformComboBox::SetStyle(TklComboBoxStyle style) {
  Combo()->setEditable(style == TklComboBoxStyle::DropDown);
  // Null for a drop-down list, which has no line to type in.
  if (QLineEdit* line = Combo()->lineEdit()) {
    // Otherwise Qt would add the typed text to the items when Enter is pressed.
    Combo()->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(line, &QLineEdit::textEdited, Combo(), [this] { RunFromEventLoop([this] { FireEvent("OnChange"); }); });
  }
}

int TklPlatformComboBox::Count() const { return Combo()->count(); }

std::string TklPlatformComboBox::Item(int index) const {
  if (index < 0 || index >= Count()) throw EklListIndexError(index);
  return ToStd(Combo()->itemText(index));
}

void TklPlatformComboBox::Add(const std::string& item) {
  QSignalBlocker blocker(Combo());
  // Qt may choose the first item put into an empty box and copy it over the typed text, so both
  // are read before adding. With "ab" typed, adding "x" leaves index -1 and text "ab".
  const bool wasEmpty = Count() == 0;
  const QString text = Combo()->currentText();
  Combo()->addItem(ToQt(item));
  // A new first item is not chosen by itself.
  if (wasEmpty) {
    // Choosing -1 empties the line, so the text goes back in after this step.
    Combo()->setCurrentIndex(-1);
    if (Combo()->isEditable()) Combo()->setEditText(text);
  }
}

void TklPlatformComboBox::Clear() {
  QSignalBlocker blocker(Combo());
  Combo()->clear();
}

int TklPlatformComboBox::ItemIndex() const { return Combo()->currentIndex(); }

void TklPlatformComboBox::SetItemIndex(int index) {
  // -1 is allowed and clears the choice: with three items, -1 to 2 pass and 3 throws.
  if (index < -1 || index >= Count()) throw EklListIndexError(index);
  QSignalBlocker blocker(Combo());
  Combo()->setCurrentIndex(index);
}

std::string TklPlatformComboBox::Text() const { return ToStd(Combo()->currentText()); }

void TklPlatformComboBox::SetText(const std::string& text) {
  QSignalBlocker blocker(Combo());
  const int index = Combo()->findText(ToQt(text), Qt::MatchExactly);
  if (Combo()->isEditable()) {
    // The index comes first because it overwrites the line's text. With items "red" and "green",
    // "blue" gives index -1 and still shows in a drop-down, while a drop-down list keeps its
    // choice.
    Combo()->setCurrentIndex(index);
    Combo()->setEditText(ToQt(text));
  } else if (index >= 0) {
    Combo()->setCurrentIndex(index);
  }
}

TklPlatformListBox::TklPlatformListBox(TklPlatformComponent* owner) : TklPlatformControl(owner, new QListWidget) {
  DeclareEvent("OnClick");
  DeclareEvent("OnDblClick");
  QObject::connect(List(), &QListWidget::currentRowChanged, List(), [this] {
    // currentRowChanged also comes when code moves the row, so changing_ tells the two apart.
    if (!changing_) RunFromEventLoop([this] { FireEvent("OnClick"); });
  });
  QObject::connect(List(), &QListWidget::itemDoubleClicked, List(),
                   [this] { RunFromEventLoop([this] { FireEvent("OnDblClick"); }); });
}

QListWidget* TklPlatformListBox::List() const { return static_cast<QListWidget*>(Widget()); }

int TklPlatformListBox::Count() const { return List()->count(); }

std::string TklPlatformListBox::Item(int index) const {
  // QListWidget returns null for a row out of range, which the next line would dereference.
  if (index < 0 || index >= Count()) throw EklListIndexError(index);
  return ToStd(List()->item(index)->text());
}

void TklPlatformListBox::Add(const std::string& item) {
  // The signal arrives during the call itself, so raising the flag just around it is enough.
  changing_ = true;
  List()->addItem(ToQt(item));
  changing_ = false;
}

void TklPlatformListBox::Clear() {
  // Removing a chosen item changes the current row, which would otherwise run OnClick.
  changing_ = true;
  List()->clear();
  changing_ = false;
}

int TklPlatformListBox::ItemIndex() const { return List()->currentRow(); }

void TklPlatformListBox::SetItemIndex(int index) {
  if (index < -1 || index >= Count()) throw EklListIndexError(index);
  changing_ = true;
  List()->setCurrentRow(index);
  changing_ = false;
}
