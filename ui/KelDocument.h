#pragma once
// An in-memory text document, a report stream that writes into one, and the
// one document clipboard that pairs them, so that report output can be
// collected and later written to another stream such as the transcript.

#include "foundation/KelStream.h"

#include <memory>
#include <string>
#include <vector>

class TklDocument : public TklEventObject {
 public:
  int LineCount() const { return static_cast<int>(lines_.size()); }
  const std::string& GetLine(int index) const { return lines_.at(static_cast<std::size_t>(index)); }
  void SetLine(int index, const std::string& text) { lines_.at(static_cast<std::size_t>(index)) = text; }
  int AddLine(const std::string& text);
  const std::vector<std::string>& Lines() const { return lines_; }
  void ClearLines() { lines_.clear(); }
  // The character at a 1-based position of the lines joined without
  // separators; false outside them.
  bool CharAt(int position, char& character) const;
  // Replaces the lines by those of a text file (CR LF, LF or CR ended);
  // false, with the lines unchanged, when it cannot be read to its end.
  bool LoadFromFile(const std::string& fileName);
  // A new line, then every line.
  void WriteTo(TklBaseStream& stream) const;

 private:
  std::vector<std::string> lines_;
};

class TklDocumentStream : public TklStream {
 public:
  explicit TklDocumentStream(TklDocument* document) : document_(document) {}
  void WriteLine(const std::string& text) override;
  void Write(const std::string& text) override;
  // Ends the current line; adds no empty line.
  void NewLine() override { SetMidLine(false); }
  // Also empties the document.
  void ResetLineState() override;

 private:
  TklDocument* document_;  // not owned
};

class TklDocumentClipboard : public TklEventObject {
 public:
  TklDocumentClipboard();
  ~TklDocumentClipboard() override;
  void Clear() { document_->ClearLines(); }
  TklDocument* Document() const { return document_.get(); }
  TklDocumentStream* Stream() const { return stream_.get(); }
  void WriteTo(TklBaseStream& stream) const { document_->WriteTo(stream); }

  static TklDocumentClipboard* Instance();
  static void StartModule();
  static void StopModule();

 private:
  std::unique_ptr<TklDocument> document_;
  std::unique_ptr<TklDocumentStream> stream_;
};
