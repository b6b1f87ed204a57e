#include "platform/KelPlatformTextControls.h"

#include "foundation/KelException.h"
#include "platform/KelPlatformGuard.h"
#include "platform/KelPlatformQt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

TklPlatformEdit::TklPlatformEdit(TklPlatformComponent* owner) : TklPlatformControl(owner, new QLineEdit) {
  DeclareEvent("OnChange");
  QObject::connect(Line(), &QLineEdit::textEdited, Line(), [this] { RunFromEventLoop([this] { FireEvent("OnChange"); }); });
}

QLineEdit* TklPlatformEdit::Line() const { return static_cast<QLineEdit*>(Widget()); }

std::string TklPlatformEdit::Text() const { return ToStd(Line()->text()); }

void TklPlatformEdit::SetText(const std::string& text) {
  if (text == Text()) return;
  {
    QSignalBlocker blocker(Line());
    Line()->setText(ToQt(text));
  }
  FireEvent("OnChange");
}

bool TklPlatformEdit::ReadOnly() const { return Line()->isReadOnly(); }

void TklPlatformEdit::SetReadOnly(bool readOnly) { Line()->setReadOnly(readOnly); }

TklPlatformComboBox::TklPlatformComboBox(TklPlatformComponent* owner) : TklPlatformControl(owner, new QComboBox) {
  DeclareEvent("OnChange");
  SetStyle(TklComboBoxStyle::DropDown);
  QObject::connect(Combo(), &QComboBox::activated, Combo(), [this] { RunFromEventLoop([this] { FireEvent("OnChange"); }); });
}

QComboBox* TklPlatformComboBox::Combo() const { return static_cast<QComboBox*>(Widget()); }

TklComboBoxStyle TklPlatformComboBox::Style() const {
  return Combo()->isEditable() ? TklComboBoxStyle::DropDown : TklComboBoxStyle::DropDownList;
}

void TklPlatformComboBox::SetStyle(TklComboBoxStyle style) {
  Combo()->setEditable(style == TklComboBoxStyle::DropDown);
  if (QLineEdit* line = Combo()->lineEdit()) {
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
  const bool wasEmpty = Count() == 0;
  const QString text = Combo()->currentText();
  Combo()->addItem(ToQt(item));
  // A new first item is not chosen by itself.
  if (wasEmpty) {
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
  if (index < -1 || index >= Count()) throw EklListIndexError(index);
  QSignalBlocker blocker(Combo());
  Combo()->setCurrentIndex(index);
}

std::string TklPlatformComboBox::Text() const { return ToStd(Combo()->currentText()); }

void TklPlatformComboBox::SetText(const std::string& text) {
  QSignalBlocker blocker(Combo());
  const int index = Combo()->findText(ToQt(text), Qt::MatchExactly);
  if (Combo()->isEditable()) {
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
    if (!changing_) RunFromEventLoop([this] { FireEvent("OnClick"); });
  });
  QObject::connect(List(), &QListWidget::itemDoubleClicked, List(),
                   [this] { RunFromEventLoop([this] { FireEvent("OnDblClick"); }); });
}

QListWidget* TklPlatformListBox::List() const { return static_cast<QListWidget*>(Widget()); }

int TklPlatformListBox::Count() const { return List()->count(); }

std::string TklPlatformListBox::Item(int index) const {
  if (index < 0 || index >= Count()) throw EklListIndexError(index);
  return ToStd(List()->item(index)->text());
}

void TklPlatformListBox::Add(const std::string& item) {
  changing_ = true;
  List()->addItem(ToQt(item));
  changing_ = false;
}

void TklPlatformListBox::Clear() {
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
