#include "foundation/KelTextFile.h"

#include "foundation/KelFile.h"

#include <system_error>

namespace {

// A folder opens like a file on some systems but cannot be read as text.
bool OpenForReading(std::fstream& stream, const std::filesystem::path& name) {
  std::error_code error;
  if (name.empty() || std::filesystem::is_directory(name, error)) return false;
  stream.open(name, std::ios::in | std::ios::binary);
  return stream.is_open();
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
  std::filesystem::path temporary = target;
  temporary += ".saving";
  return temporary;
}

}  // namespace

TklTextFile::~TklTextFile() { Abandon(); }

void TklTextFile::Abandon() {
  if (stream_.is_open()) stream_.close();
  if (!temporary_.empty()) {
    std::error_code error;
    std::filesystem::remove(temporary_, error);
    temporary_.clear();
  }
}

void AssignTextFile(TklTextFile& f, const std::filesystem::path& name, int& err) {
  err = 0;
  f.Abandon();
  f.name_ = name;
}

bool OpenTextFileForReading(TklTextFile& f, int& err) {
  if (err != 0) return true;
  f.Abandon();
  f.stream_.clear();
  f.position_ = 0;
  f.lineStart_ = 0;
  f.lineNumber_ = 0;
  if (!OpenForReading(f.stream_, f.name_)) {
    err = TextFileOpenError;
    return true;
  }
  return false;
}

bool OpenTextFileForWriting(TklTextFile& f, int& err) {
  if (err != 0) return true;
  f.Abandon();
  f.stream_.clear();
  std::error_code error;
  if (f.name_.empty() || std::filesystem::is_directory(f.name_, error)) {
    err = TextFileOpenError;
    return true;
  }
  f.temporary_ = TemporaryBeside(f.name_);
  f.stream_.open(f.temporary_, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!f.stream_.is_open()) {
    f.temporary_.clear();
    err = TextFileOpenError;
    return true;
  }
  return false;
}

bool ReadTextFileLine(TklTextFile& f, std::string& line, int& err) {
  if (err != 0) return true;
  if (!f.stream_.is_open() || !f.temporary_.empty()) {
    err = TextFileIOError;
    return true;
  }
  std::string text;
  bool ended = false;
  std::uint64_t breakSize = 0;
  for (int c = f.stream_.get(); c != std::char_traits<char>::eof(); c = f.stream_.get()) {
    if (c == '\n') {
      ended = true;
      breakSize = 1;
      break;
    }
    if (c == '\r') {
      breakSize = 1;
      if (f.stream_.peek() == '\n') {
        f.stream_.get();
        breakSize = 2;
      }
      ended = true;
      break;
    }
    text.push_back(static_cast<char>(c));
  }
  if (f.stream_.bad() || (!ended && text.empty())) {
    err = TextFileIOError;
    return true;
  }
  f.lineStart_ = f.position_;
  f.position_ += text.size() + breakSize;
  ++f.lineNumber_;
  // A last line without a line break is a line like any other.
  if (!ended) f.stream_.clear(std::ios::eofbit);
  line = std::move(text);
  return false;
}

bool ReadTextFileDataLine(TklTextFile& f, std::string& line, int& err) {
  std::string text;
  while (!ReadTextFileLine(f, text, err)) {
    if (!text.empty() && text.find('$') == std::string::npos) {
      line = std::move(text);
      return false;
    }
  }
  return true;
}

bool WriteTextFileLine(TklTextFile& f, const std::string& line, int& err) {
  if (err != 0) return true;
  if (f.temporary_.empty() || !f.stream_.write(line.data(), static_cast<std::streamsize>(line.size())).write("\r\n", 2)) {
    err = TextFileIOError;
    return true;
  }
  return false;
}

bool WriteTextFileString(TklTextFile& f, const std::string& text, int& err) {
  if (err != 0) return true;
  if (f.temporary_.empty() || !f.stream_.write(text.data(), static_cast<std::streamsize>(text.size())).flush()) {
    err = TextFileIOError;
    return true;
  }
  return false;
}

bool CloseTextFile(TklTextFile& f, int& err) {
  const bool writing = !f.temporary_.empty();
  bool failed = !f.stream_.is_open();
  if (!failed) {
    // A read that met the end of the file leaves the fail state set; only a
    // write that failed, or the close itself, makes the close fail.
    if (writing) failed = !f.stream_.flush();
    f.stream_.clear();
    f.stream_.close();
    failed = failed || f.stream_.fail();
    f.stream_.clear();
  }
  if (writing) {
    std::error_code error;
    if (!failed && err == 0) failed = static_cast<bool>(TklFile::ReplaceWithTemporary(f.temporary_, f.name_));
    if (failed || err != 0) std::filesystem::remove(f.temporary_, error);
    f.temporary_.clear();
  }
  if (failed && err == 0) err = TextFileIOError;
  return err != 0;
}

bool TextFileAtEnd(TklTextFile& f) {
  f.stream_.clear();
  if (!f.stream_.is_open() || !f.temporary_.empty()) return true;
  const bool atEnd = f.stream_.peek() == std::char_traits<char>::eof();
  f.stream_.clear();
  return atEnd;
}

bool ProbeTextFile(TklTextFile& f) {
  std::fstream probe;
  return OpenForReading(probe, f.name_);
}

bool ProbeTextFileByName(const std::filesystem::path& name) {
  TklTextFile f;
  int err = 0;
  AssignTextFile(f, name, err);
  return ProbeTextFile(f);
}

std::uint64_t TextFileLineStart(const TklTextFile& f) { return f.lineStart_; }

int TextFileLineNumber(const TklTextFile& f) { return f.lineNumber_; }
