#pragma once
// For the window suites: what a shown window hides from its user. A widget
// reaching out of the widget it sits on is cut off by it; a label, check
// box, radio button, push button, group box title, empty field's hint,
// list or tree column (its header and its cells) whose text needs more
// room than it has shows that text cut, and so does a text that another
// widget on the same parent is drawn over. Each finding names the widget, its kind and what it needs.
// Only what shows is looked at: a hidden page is looked at when it shows.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace whole_window {

inline std::string NameOf(const QWidget* widget) {
  const std::string name = widget->objectName().toStdString();
  return std::string(widget->metaObject()->className()) + " \"" + (name.empty() ? "?" : name) + "\"";
}

inline std::string SizeText(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The text as it shows: an ampersand marks the next letter and itself shows
// only doubled.
inline QString Shown(QString text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// Whether the widget sits in the scrolled content of a scroll area, whose
// content may be larger than what shows of it.
inline bool InScrolledContent(const QWidget* widget) {
  const QWidget* parent = widget->parentWidget();
  const QWidget* area = parent ? parent->parentWidget() : nullptr;
  const auto* scroll = qobject_cast<const QAbstractScrollArea*>(area);
  return scroll && scroll->viewport() == parent;
}

// The widgets of the window that show, the window itself left out.
inline std::vector<QWidget*> ShownWidgets(QWidget& window) {
  std::vector<QWidget*> shown;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->isWindow() || !widget->isVisibleTo(&window) || widget->size().isEmpty()) continue;
    shown.push_back(widget);
  }
  return shown;
}

// Each shown widget that reaches out of the widget it sits on, with where
// it is and the room it has.
inline std::vector<std::string> WidgetsOutsideTheirParents(QWidget& window) {
  std::vector<std::string> outside;
  for (QWidget* widget : ShownWidgets(window)) {
    const QWidget* parent = widget->parentWidget();
    if (!parent || InScrolledContent(widget)) continue;
    if (!parent->rect().contains(widget->geometry()))
      outside.push_back(NameOf(widget) + " at " + SizeText(widget->geometry()) + " in " + NameOf(parent) + " " +
                        SizeText(parent->rect()));
  }
  return outside;
}

inline std::string Needs(const QWidget* widget, const QString& text, int needed, int room) {
  return NameOf(widget) + " \"" + text.toStdString() + "\" needs " + std::to_string(needed) + " has " +
         std::to_string(room);
}

// The width a line of text takes in the widget's font: the widest of its
// lines.
inline int TextWidth(const QWidget* widget, const QString& text) {
  int width = 0;
  for (const QString& line : text.split('\n')) width = std::max(width, widget->fontMetrics().horizontalAdvance(line));
  return width;
}

inline void CheckLabel(const QLabel* label, std::vector<std::string>& cut) {
  if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return;
  // A label marks a letter only for the buddy it names.
  const QString text = label->buddy() ? Shown(label->text()) : label->text();
  const int margins = 2 * label->margin() + std::max(0, label->indent());
  const QRect room = label->contentsRect();
  if (label->wordWrap()) {
    const int needed = label->heightForWidth(label->width());
    if (needed > label->height()) cut.push_back(Needs(label, text, needed, label->height()) + " high");
    return;
  }
  const int needed = TextWidth(label, text) + margins;
  if (needed > room.width()) cut.push_back(Needs(label, text, needed, room.width()));
}

// A check box or radio button needs its mark, the space after it and its
// text: what the style asks for a button of that text.
inline void CheckButton(const QAbstractButton* button, std::vector<std::string>& cut) {
  if (button->text().isEmpty()) return;
  const QString text = Shown(button->text());
  int needed = TextWidth(button, text);
  if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
    needed = button->sizeHint().width();
  } else if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
    if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
    needed = tool->sizeHint().width();
  } else {
    // A push button's text, its frame and half its margin on each side;
    // the least width the style would like beyond that is no cut.
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle* style = button->style();
    needed += style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
              2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
  }
  if (needed > button->width()) cut.push_back(Needs(button, text, needed, button->width()));
}

inline void CheckGroupBox(const QGroupBox* box, std::vector<std::string>& cut) {
  if (box->title().isEmpty()) return;
  QStyleOptionGroupBox option;
  option.initFrom(box);
  option.text = box->title();
  option.subControls = QStyle::SC_GroupBoxLabel;
  option.lineWidth = 1;
  const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
  const int needed = TextWidth(box, Shown(box->title()));
  if (label.left() + needed > box->width())
    cut.push_back(Needs(box, box->title(), label.left() + needed, box->width()));
}

// An empty field's hint shows whole inside its frame and margins.
inline void CheckLineEdit(const QLineEdit* edit, std::vector<std::string>& cut) {
  if (edit->placeholderText().isEmpty() || !edit->text().isEmpty()) return;
  QStyleOptionFrame option;
  option.initFrom(edit);
  const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
  // The field keeps two pixels each side of its text.
  const QMargins margins = edit->textMargins();
  const int room = edit->width() - 2 * frame - 4 - margins.left() - margins.right();
  const int needed = TextWidth(edit, edit->placeholderText());
  if (needed > room) cut.push_back(Needs(edit, edit->placeholderText(), needed, room));
}

// A column of a list or tree is as wide as its widest shown cell and its
// header's caption need.
inline void CheckColumns(QAbstractItemView* view, std::vector<std::string>& cut) {
  if (!view->model()) return;
  QHeaderView* header = nullptr;
  if (auto* tree = qobject_cast<QTreeView*>(view)) header = tree->header();
  else if (auto* table = qobject_cast<QTableView*>(view)) header = table->horizontalHeader();
  const int columns = header ? header->count() : 1;
  for (int column = 0; column < columns; ++column) {
    if (header && header->isSectionHidden(column)) continue;
    const QString caption = header ? view->model()->headerData(column, Qt::Horizontal).toString() : QString();
    const int room = header ? header->sectionSize(column) : view->viewport()->width();
    if (header && header->isVisible() && !caption.isEmpty()) {
      const int needed = header->sectionSizeHint(column);
      if (needed > room) cut.push_back(Needs(view, "column " + caption, needed, room));
    }
    // The widest cell that shows now.
    const int needed = view->sizeHintForColumn(column);
    if (needed > room)
      cut.push_back(Needs(view, "cells of column " + QString::number(column) + " " + caption, needed, room));
  }
}

// Every shown text of the window that shows cut.
inline std::vector<std::string> CutTexts(QWidget& window) {
  std::vector<std::string> cut;
  for (QWidget* widget : ShownWidgets(window)) {
    if (auto* label = qobject_cast<QLabel*>(widget)) CheckLabel(label, cut);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget)) CheckButton(button, cut);
    else if (auto* box = qobject_cast<QGroupBox*>(widget)) CheckGroupBox(box, cut);
    else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) CheckColumns(view, cut);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget)) CheckLineEdit(edit, cut);
  }
  return cut;
}

// Where the text of a label, check box or radio button lies in the widget
// it sits on; empty for other widgets and for no text.
inline QRect TextPlace(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText || label->wordWrap()) return {};
    const QString text = label->buddy() ? Shown(label->text()) : label->text();
    const QSize size(TextWidth(label, text), label->fontMetrics().height());
    const QRect inLabel = QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, label->contentsRect());
    return inLabel.intersected(label->rect()).translated(label->pos());
  }
  if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
    if (static_cast<QAbstractButton*>(widget)->text().isEmpty()) return {};
    return QRect(widget->pos(), QSize(std::min(widget->sizeHint().width(), widget->width()), widget->height()));
  }
  return {};
}

// Each shown text that a widget shown above it on the same parent covers in
// part: the text shows cut where the other widget starts.
inline std::vector<std::string> TextsCoveredBySiblings(QWidget& window) {
  std::vector<std::string> covered;
  for (QWidget* widget : ShownWidgets(window)) {
    const QRect text = TextPlace(widget);
    if (text.isEmpty() || !widget->parentWidget()) continue;
    const QObjectList& siblings = widget->parentWidget()->children();
    // Siblings after it in the parent's list are drawn over it.
    for (qsizetype i = siblings.indexOf(widget) + 1; i < siblings.size(); ++i) {
      auto* above = qobject_cast<QWidget*>(siblings[i]);
      if (!above || above->isWindow() || !above->isVisibleTo(&window) || above->size().isEmpty()) continue;
      if (above->geometry().intersects(text))
        covered.push_back(NameOf(widget) + " text at " + SizeText(text) + " under " + NameOf(above) + " at " +
                          SizeText(above->geometry()));
    }
  }
  return covered;
}

// Runs the check on the window with each page of each of its tab widgets
// shown in turn (the pages as they were afterwards), the findings of every
// page together, each once.
template <class Check>
std::vector<std::string> OnEveryPage(QWidget& window, Check check, const std::function<void()>& settle) {
  std::vector<std::string> found = check(window);
  const auto add = [&found](const std::vector<std::string>& more) {
    for (const std::string& one : more)
      if (std::find(found.begin(), found.end(), one) == found.end()) found.push_back(one);
  };
  for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
    if (!tabs->isVisibleTo(&window)) continue;
    const int was = tabs->currentIndex();
    for (int page = 0; page < tabs->count(); ++page) {
      if (page == was || !tabs->isTabVisible(page)) continue;
      tabs->setCurrentIndex(page);
      settle();
      add(check(window));
    }
    tabs->setCurrentIndex(was);
    settle();
  }
  return found;
}

}  // namespace whole_window
