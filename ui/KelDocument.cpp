/*
 * Collects report output as lines in memory and copies it to another stream on demand. The
 * document stream turns writes into added or extended lines, with its mid-line flag deciding
 * which. The shared clipboard pairs a document with its stream and exists only between StartModule
 * and StopModule.
 */
#include "ui/KelDocument.h"

#include "foundation/KelTextFile.h"

namespace {
std::unique_ptr<TklDocumentClipboard> clipboard;
}  // namespace

int TklDocument::AddLine(const std::string& text) {
  lines_.push_back(text);
  return LineCount() - 1;
}

bool TklDocument::CharAt(int position, char& character) const {
  if (position < 1) return false;
  auto remaining = static_cast<std::size_t>(position - 1);
  for (const std::string& line : lines_) {
    if (remaining < line.size()) {
      character = line[remaining];
      return true;
    }
    // Empty lines take no position: with "ab", "" and "cd", position 3 leaves 0 after "ab" and
    // finds 'c'.
    remaining -= line.size();
  }
  return false;
}

bool TklDocument::LoadFromFile(const std::string& fileName) {
  TklTextFile file;
  int err = 0;
  AssignTextFile(file, fileName, err);
  OpenTextFileForReading(file, err);
  std::vector<std::string> lines;
  std::string line;
  while (err == 0 && !TextFileAtEnd(file))
    if (!ReadTextFileLine(file, line, err)) lines.push_back(line);
  // The close runs even after a failed read, and the lines are replaced only once it reports no
  // error.
  if (CloseTextFile(file, err)) return false;
  lines_ = std::move(lines);
  return true;
}

void TklDocument::WriteTo(TklBaseStream& stream) const {
  stream.NewLine();
  for (const std::string& line : lines_) stream.WriteLine(line);
}

void TklDocumentStream::WriteLine(const std::string& text) {
  Write(text);
  SetMidLine(false);
}

void TklDocumentStream::Write(const std::string& text) {
  // Clearing the clipboard empties the document but leaves the flag set, so the count is checked
  // before the last line is extended.
  if (IsMidLine() && document_->LineCount() > 0) {
    const int last = document_->LineCount() - 1;
    document_->SetLine(last, document_->GetLine(last) + text);
  } else {
    document_->AddLine(IndentText() + text);
  }
  SetMidLine(true);
}

void TklDocumentStream::ResetLineState() {
  TklStream::ResetLineState();
  document_->ClearLines();
}

TklDocumentClipboard::TklDocumentClipboard()
    : document_(std::make_unique<TklDocument>()), stream_(std::make_unique<TklDocumentStream>(document_.get())) {}

TklDocumentClipboard::~TklDocumentClipboard() = default;

TklDocumentClipboard* TklDocumentClipboard::Instance() { return clipboard.get(); }

void TklDocumentClipboard::StartModule() { clipboard = std::make_unique<TklDocumentClipboard>(); }

void TklDocumentClipboard::StopModule() { clipboard.reset(); }
