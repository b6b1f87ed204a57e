/*
 * Keeps a memo's text in a Qt plain text editor, one document block per line, so that a line index
 * is a block number. The flag hasLines_ stands beside the document, and both typing and code must
 * keep it right. Line access checks its index against LineCount, which reads that flag; selection
 * and clipboard calls go straight to the editor.
 */
#include "platform/KelPlatformMemo.h"

#include "foundation/KelException.h"
#include "platform/KelPlatformPopupMenu.h"
#include "platform/KelPlatformQt.h"
#include "platform/KelPlatformWidget.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

TklPlatformMemo::TklPlatformMemo(TklPlatformComponent* owner)
    : TklPlatformControl(owner, new TklHostedWidget<QPlainTextEdit>(this)) {
  QPlainTextEdit* editor = Editor();
  editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Qt emits customContextMenuRequested only under this policy; otherwise the editor would open
  // its own edit menu.
  editor->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(editor, &QPlainTextEdit::customContextMenuRequested, editor, [this](const QPoint& at) {
    if (!popup_) return;
    const QPoint global = Editor()->viewport()->mapToGlobal(at);
    popup_->Popup(global.x(), global.y());
  });
  // A person's typing into an empty box makes a line.
  QObject::connect(editor, &QPlainTextEdit::textChanged, editor, [this] {
    // This only raises the flag: when a person deletes all the text, one empty line remains until
    // Clear is called.
    if (!Editor()->document()->isEmpty()) hasLines_ = true;
  });
}

TklPlatformMemo::~TklPlatformMemo() { static_cast<TklHostedWidget<QPlainTextEdit>*>(Editor())->Unhost(); }

QPlainTextEdit* TklPlatformMemo::Editor() const { return static_cast<QPlainTextEdit*>(Widget()); }

// An empty document still has one block, so the block count alone would answer 1 for a memo
// without lines.
int TklPlatformMemo::LineCount() const { return hasLines_ ? Editor()->document()->blockCount() : 0; }

void TklPlatformMemo::CheckIndex(int index) const {
  if (index < 0 || index >= LineCount()) throw EklException("The memo has no line " + std::to_string(index));
}

std::string TklPlatformMemo::GetLine(int index) const {
  CheckIndex(index);
  return ToStd(Editor()->document()->findBlockByNumber(index).text());
}

void TklPlatformMemo::SetLine(int index, const std::string& text) {
  CheckIndex(index);
  QTextCursor cursor(Editor()->document()->findBlockByNumber(index));
  // The selection stops before the line break, so the insertion replaces this line's text and
  // leaves its neighbours alone.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(ToQt(text));
}

int TklPlatformMemo::AddLine(const std::string& text) {
  QTextCursor cursor(Editor()->document());
  cursor.movePosition(QTextCursor::End);
  // The first line goes into the block an empty document already has and answers 0; the second
  // inserts a block and answers 1.
  if (hasLines_) cursor.insertBlock();
  cursor.insertText(ToQt(text));
  // An added empty line leaves the document empty, so the textChanged handler would not raise the
  // flag.
  hasLines_ = true;
  return LineCount() - 1;
}

std::vector<std::string> TklPlatformMemo::Lines() const {
  std::vector<std::string> lines;
  if (!hasLines_) return lines;
  lines.reserve(static_cast<std::size_t>(LineCount()));
  for (QTextBlock block = Editor()->document()->begin(); block.isValid(); block = block.next())
    lines.push_back(ToStd(block.text()));
  return lines;
}

void TklPlatformMemo::Clear() {
  Editor()->clear();
  hasLines_ = false;
}

bool TklPlatformMemo::WordWrap() const { return Editor()->lineWrapMode() != QPlainTextEdit::NoWrap; }

void TklPlatformMemo::SetWordWrap(bool wrap) {
  Editor()->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool TklPlatformMemo::ReadOnly() const { return Editor()->isReadOnly(); }

void TklPlatformMemo::SetReadOnly(bool readOnly) { Editor()->setReadOnly(readOnly); }

std::string TklPlatformMemo::SelText() const {
  // The box marks its line breaks as paragraph separators.
  return ToStd(Editor()->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n'));
}

void TklPlatformMemo::SetSelection(int start, int length) {
  QTextCursor cursor(Editor()->document());
  cursor.setPosition(start);
  // Keeping the anchor makes the selection: start 3 and length 2 select from 3 to 5, a line break
  // counting as one.
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  Editor()->setTextCursor(cursor);
}

void TklPlatformMemo::SelectAll() { Editor()->selectAll(); }

void TklPlatformMemo::CutToClipboard() { Editor()->cut(); }

void TklPlatformMemo::CopyToClipboard() { Editor()->copy(); }

void TklPlatformMemo::PasteFromClipboard() { Editor()->paste(); }

void TklPlatformMemo::ClearSelection() { Editor()->textCursor().removeSelectedText(); }

int TklPlatformMemo::HeightForLines(int lines) const {
  const QPlainTextEdit* editor = Editor();
  const QMargins margins = editor->contentsMargins();
  const int documentMargin = static_cast<int>(editor->document()->documentMargin());
  // With 3 lines at a spacing of 15, a document margin of 4 and margins of 1: 45 + 8 + 2 = 55.
  return lines * editor->fontMetrics().lineSpacing() + 2 * documentMargin + margins.top() + margins.bottom();
}
