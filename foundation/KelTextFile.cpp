/*
 * Reads and writes text files through one handle that is reading, writing or closed. Reading uses
 * the stream and counts bytes and lines as it goes; writing collects bytes in memory and passes
 * them to the descriptor of a temporary file. A non-empty temporary_ is the mark of writing,
 * tested by reads, writes and the close alike. AssignTextFile comes first, then an open, the reads
 * or writes, and CloseTextFile, which alone puts the temporary file in the target's place.
 */
#include "foundation/KelTextFile.h"

#include "foundation/KelFile.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {

// A folder opens like a file on some systems but cannot be read as text.
bool OpenForReading(std::fstream& stream, const std::filesystem::path& name) {
  std::error_code error;
  if (name.empty() || std::filesystem::is_directory(name, error)) return false;
  // Binary mode keeps line ends as stored, which the byte offsets counted by ReadTextFileLine
  // depend on.
  stream.open(name, std::ios::in | std::ios::binary);
  return stream.is_open();
}

// Lines are collected up to this many bytes before they are written.
constexpr std::size_t kPendingLimit = 65536;

}  // namespace

TklTextFile::~TklTextFile() { Abandon(); }

// Returns the handle to its closed state and can be repeated, since each member is reset once its
// resource is released. After CloseTextFile temporary_ is empty, so the destructor removes
// nothing.
void TklTextFile::Abandon() {
  if (stream_.is_open()) stream_.close();
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  pending_.clear();
  if (!temporary_.empty()) {
    std::error_code error;
    std::filesystem::remove(temporary_, error);
    temporary_.clear();
  }
}

bool TklTextFile::WritePending() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    // write may take only a part: with 10 bytes pending and 6 accepted, done becomes 6 and the
    // next round asks for the last 4. A call interrupted by a signal is simply repeated.
    const ssize_t written = ::write(descriptor_, pending_.data() + done, pending_.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A result of 0 sets no errno, so EIO is recorded for it.
      if (!systemError_) systemError_ = std::error_code(written < 0 ? errno : EIO, std::generic_category());
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  pending_.clear();
  return true;
}

void AssignTextFile(TklTextFile& f, const std::filesystem::path& name, int& err) {
  err = 0;
  f.Abandon();
  f.name_ = name;
  f.systemError_.clear();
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
    f.systemError_ = std::make_error_code(f.name_.empty() ? std::errc::no_such_file_or_directory
                                                           : std::errc::is_a_directory);
    err = TextFileOpenError;
    return true;
  }
  f.descriptor_ = TklFile::CreateTemporaryBeside(f.name_, ".saving", f.temporary_, error);
  if (f.descriptor_ < 0) {
    // An empty path keeps the handle out of writing mode, so later writes fail and Abandon has no
    // file to remove.
    f.temporary_.clear();
    f.systemError_ = error;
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
      // peek tells whether an LF belongs to the same break without consuming the first character
      // of the next line.
      if (f.stream_.peek() == '\n') {
        f.stream_.get();
        breakSize = 2;
      }
      ended = true;
      break;
    }
    text.push_back(static_cast<char>(c));
  }
  // An empty line has ended set and passes; only a bad stream, or the end of the file with nothing
  // collected, counts as failure.
  if (f.stream_.bad() || (!ended && text.empty())) {
    err = TextFileIOError;
    return true;
  }
  // For "ab\r\ncd" the first line starts at 0 and moves position_ to 4; the second starts at 4 and
  // moves it to 6, its breakSize being 0.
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
  if (f.temporary_.empty()) {
    err = TextFileIOError;
    return true;
  }
  f.pending_ += line;
  f.pending_ += "\r\n";
  // With 65530 bytes pending, a line of 10 and its break make 65542, which reaches the limit, so
  // everything is written out.
  if (f.pending_.size() >= kPendingLimit && !f.WritePending()) {
    err = TextFileIOError;
    return true;
  }
  return false;
}

bool WriteTextFileString(TklTextFile& f, const std::string& text, int& err) {
  if (err != 0) return true;
  if (f.temporary_.empty()) {
    err = TextFileIOError;
    return true;
  }
  // Appending first keeps the text behind lines still pending; both go out together.
  f.pending_ += text;
  if (!f.WritePending()) {
    err = TextFileIOError;
    return true;
  }
  return false;
}

bool CloseTextFile(TklTextFile& f, int& err) {
  const bool writing = !f.temporary_.empty();
  bool failed = false;
  if (writing) {
    // The descriptor written through is the one forced before the rename.
    failed = !f.WritePending();
    // An earlier error held in err blocks the replacement, so the target keeps its old content.
    if (!failed && err == 0) {
      const std::error_code replaced = TklFile::ReplaceWithTemporary(f.descriptor_, f.temporary_, f.name_);
      if (replaced && !f.systemError_) f.systemError_ = replaced;
      failed = static_cast<bool>(replaced);
    }
    if (::close(f.descriptor_) != 0) {
      if (!f.systemError_) f.systemError_ = std::error_code(errno, std::generic_category());
      failed = true;
    }
    f.descriptor_ = -1;
    std::error_code error;
    if (failed || err != 0) std::filesystem::remove(f.temporary_, error);
    f.temporary_.clear();
  } else {
    failed = !f.stream_.is_open();
    if (!failed) {
      // A read that met the end of the file leaves the fail state set; only
      // the close itself makes the close fail.
      f.stream_.clear();
      f.stream_.close();
      failed = f.stream_.fail();
      f.stream_.clear();
    }
  }
  // A code already held survives: after a failed opening err stays -4, though closing the unopened
  // handle fails too.
  if (failed && err == 0) err = TextFileIOError;
  return err != 0;
}

bool TextFileAtEnd(TklTextFile& f) {
  f.stream_.clear();
  if (!f.stream_.is_open() || !f.temporary_.empty()) return true;
  const bool atEnd = f.stream_.peek() == std::char_traits<char>::eof();
  // Peeking at the end sets the end-of-file flag, which must not linger in the handle after a mere
  // question.
  f.stream_.clear();
  return atEnd;
}

bool ProbeTextFile(TklTextFile& f) {
  // A separate stream leaves the reading position of f untouched.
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

std::error_code TextFileSystemError(const TklTextFile& f) { return f.systemError_; }
