/*
 * Writes report text to a file and hands it to the base stream as well. The constructor opens the
 * file, WriteLine, Write and NewLine throw as soon as a write reports an error, and the destructor
 * closes it. Exception wordings come from one shared set of texts that Initialize fills; until
 * then the literal fallbacks serve, so a stream can fail with a readable message before start-up
 * has reached this module.
 */
#include "foundation/KelFileStream.h"

#include "foundation/KelFileException.h"
#include "foundation/KelOperation.h"
#include "foundation/KelText.h"

namespace {

struct StepTexts {
  TklText* FileOpen = nullptr;
  TklText* WriteLine = nullptr;
  TklText* Write = nullptr;
  TklText* EndOfLine = nullptr;
};

StepTexts& Texts() {
  static StepTexts texts;
  return texts;
}

[[noreturn]] void Fail(TklText* text, const char* fallback) {
  throw EkxFileStreamException(text ? text->GetText() : fallback);
}

}  // namespace

TklFileStream::TklFileStream(std::string fileName) : fileName_(std::move(fileName)) {
  AssignTextFile(file_, NativePath(fileName_), error_);
  // A throw here leaves the object unconstructed, so the destructor body does not run; only the
  // members clean up after themselves.
  if (OpenTextFileForWriting(file_, error_)) Fail(Texts().FileOpen, "File Open");
  open_ = true;
}

TklFileStream::~TklFileStream() {
  if (open_) CloseTextFile(file_, error_);  // a close error is not reported
  open_ = false;
}

void TklFileStream::WriteLine(const std::string& text) {
  // The prefix is taken before the base class handles the text and can change the line state.
  const std::string line = LineStart() + text;
  TklStream::WriteLine(text);
  if (WriteTextFileLine(file_, line, error_)) Fail(Texts().WriteLine, "Write Line");
}

void TklFileStream::Write(const std::string& text) {
  const std::string part = LineStart() + text;
  TklStream::Write(text);
  if (WriteTextFileString(file_, part, error_)) Fail(Texts().Write, "Write");
}

void TklFileStream::NewLine() {
  SetMidLine(false);
  if (WriteTextFileLine(file_, "", error_)) Fail(Texts().EndOfLine, "EOL");
}

void TklFileStream::Initialize() {
  StepTexts& texts = Texts();
  texts.FileOpen = CurrentTextClass::CreateText("FILE_OPEN_STR", "File Open");
  texts.WriteLine = CurrentTextClass::CreateText("WRITE_LINE_STR", "Write Line");
  texts.Write = CurrentTextClass::CreateText("WRITE_STR", "Write");
  texts.EndOfLine = CurrentTextClass::CreateText("EOL_STR", "EOL");
}
