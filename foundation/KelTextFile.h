#pragma once
// Line-oriented text files that report failures through an error code the
// caller owns instead of exceptions.
//
// Every function that takes Err does nothing and answers true at once while
// Err is not 0, so a sequence of calls can be written without checks and
// tested once, usually through CloseTextFile's result. Lines are read with
// CR LF, LF or a lone CR as the line end and written with CR LF.
//
// Writing goes to a temporary file beside the target (TklFile::
// CreateTemporaryBeside: a random name, made exclusively, never through a
// link), which CloseTextFile forces to storage and renames over the target
// only when no error occurred: a failed save never leaves a half-written
// file in place of a good one.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

inline constexpr int TextFileOpenError = -4;
// End of file, or a read, write or close failure.
inline constexpr int TextFileIOError = -16;

// The caller's handle of one text file.
class TklTextFile {
 public:
  TklTextFile() = default;
  TklTextFile(const TklTextFile&) = delete;
  TklTextFile& operator=(const TklTextFile&) = delete;
  // A file still open for writing is abandoned: its temporary file is removed
  // and the target is left as it was.
  ~TklTextFile();

 private:
  friend void AssignTextFile(TklTextFile& f, const std::filesystem::path& name, int& err);
  friend bool OpenTextFileForReading(TklTextFile& f, int& err);
  friend bool OpenTextFileForWriting(TklTextFile& f, int& err);
  friend bool ReadTextFileLine(TklTextFile& f, std::string& line, int& err);
  friend bool WriteTextFileLine(TklTextFile& f, const std::string& line, int& err);
  friend bool WriteTextFileString(TklTextFile& f, const std::string& text, int& err);
  friend bool CloseTextFile(TklTextFile& f, int& err);
  friend bool TextFileAtEnd(TklTextFile& f);
  friend bool ProbeTextFile(TklTextFile& f);
  friend std::uint64_t TextFileLineStart(const TklTextFile& f);
  friend int TextFileLineNumber(const TklTextFile& f);
// Why the system refused the last writing of the file (no such folder, not a
// folder, disk full); clear when it gave no reason or nothing failed.
// AssignTextFile clears it.
std::error_code TextFileSystemError(const TklTextFile& f);
  friend std::error_code TextFileSystemError(const TklTextFile& f);

  void Abandon();
  // Writes what is pending through the descriptor; false on failure.
  bool WritePending();

  std::filesystem::path name_;
  std::filesystem::path temporary_;  // set while open for writing
  // The system's reason of the first write that failed; clear until one did.
  std::error_code systemError_;
  // Writing: the temporary file's descriptor, and the bytes not yet
  // written through it.
  int descriptor_ = -1;
  std::string pending_;
  std::fstream stream_;
  // Reading: the bytes read, and where the last line read starts and its
  // number from 1.
  std::uint64_t position_ = 0;
  std::uint64_t lineStart_ = 0;
  int lineNumber_ = 0;
};

// Err := 0 and binds F to the file name.
void AssignTextFile(TklTextFile& f, const std::filesystem::path& name, int& err);
// On failure Err := -4 and true; else false.
bool OpenTextFileForReading(TklTextFile& f, int& err);
bool OpenTextFileForWriting(TklTextFile& f, int& err);
// At the end of the file or on a read failure Err := -16 and true; else Line
// := the next line and false.
bool ReadTextFileLine(TklTextFile& f, std::string& line, int& err);
// As ReadTextFileLine, skipping empty lines and every line holding "$".
bool ReadTextFileDataLine(TklTextFile& f, std::string& line, int& err);
// Writes the line and a line break; on failure Err := -16 and true.
bool WriteTextFileLine(TklTextFile& f, const std::string& line, int& err);
// Writes the text without a line break and flushes; on failure Err := -16 and true.
bool WriteTextFileString(TklTextFile& f, const std::string& text, int& err);
// Closes (also while Err is set); a failed close sets Err := -16 unless it
// already held a code. The result is Err != 0, so it reports earlier failures too.
bool CloseTextFile(TklTextFile& f, int& err);
// End of file; clears a pending error state of the handle.
bool TextFileAtEnd(TklTextFile& f);
// Opens the bound file for reading and closes it again; true when that worked.
bool ProbeTextFile(TklTextFile& f);
bool ProbeTextFileByName(const std::filesystem::path& name);
// The byte offset where the last line read starts, and its line number from
// 1 (empty and skipped lines count too).
std::uint64_t TextFileLineStart(const TklTextFile& f);
int TextFileLineNumber(const TklTextFile& f);
