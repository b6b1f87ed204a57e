#pragma once
// Why a load failed, or what it had to correct; also why a save or export
// could not write its file. Carried by TklResult (KelResult.h) for what
// failed, and listed by a settings load for each value it corrected, with a
// text a window can show as it is.

#include <cstdint>
#include <string>
#include <system_error>

enum class TklLoadFailure : std::uint8_t {
  None = 0,
  // Detail, when given, says why (the system's words).
  CannotOpen = 1,
  // The stream names another kind of file.
  WrongIdentifier = 2,
  UnsupportedVersion = 3,
  // The data ends inside or before a record that had to be there.
  Truncated = 4,
  // A record that cannot be what it claims; Offset is where it starts.
  DamagedRecord = 5,
  // A setting's value outside its range; the default was used instead.
  ValueOutOfRange = 6,
  // Larger than any file of its kind may be; Detail is the most, in bytes.
  TooLarge = 7,
  // A save or export could not write the file; Detail is the system's
  // reason (no such folder, permission denied, disk full), empty when the
  // system gave none.
  CannotWrite = 8,
  // A file was read but gave nothing to make (a drawing without centre
  // lines, a read that failed part way); Detail is the whole sentence,
  // already in the language of the keyed texts, shown as it is.
  Described = 9,
  // A design was read but the window has nowhere to put it: no design of
  // its own, or no command that places one.
  CannotPlace = 10,
  // Output (a print) had nowhere to go: no printer and no file is named.
  NoDestination = 11,
  // The device Subject names (a printer) did not take the output.
  Refused = 12,
  // No program could be started to open Subject (the desktop's opener is
  // missing or would not start); Detail is the system's words. Worded as
  // CannotOpen; a caller that knows what Subject is says more.
  NoProgram = 13,
  // A setting's value text that the setting cannot read (no number, not
  // three numbers, no unit it knows); Detail is the text. The line was
  // passed over: the setting keeps what it held.
  ValueUnreadable = 14,
};

struct TklLoadError {
  TklLoadFailure Failure = TklLoadFailure::None;
  // The file, or the setting a value was meant for.
  std::string Subject;
  // The byte offset of a damaged record or line.
  std::uint64_t Offset = 0;
  // The line of a damaged text line, counted from 1; 0 for record streams.
  int Line = 0;
  // The refused version or value, the kind of file expected (the stream's
  // identifier), the tag of a damaged record when the reader knows which
  // record it refused, or what a damaged text line should have held.
  std::string Detail;

  bool Failed() const { return Failure != TklLoadFailure::None; }
  // One sentence naming the subject and what was wrong, in the language of
  // the keyed texts.
  std::string Text() const;

  static TklLoadError Of(TklLoadFailure failure, std::string subject, std::string detail = {});
  // CannotWrite for the file, with the system's words for the error as the
  // detail; no detail when error is clear.
  static TklLoadError CannotWriteFile(std::string fileName, std::error_code error);

  // Module start-up: the keyed, translatable wordings of Text.
  static void RegisterTexts();
  static void ForgetTexts();
};
