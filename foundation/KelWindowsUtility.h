#pragma once
// Environment folders, time-stamped file names, deletion by mask and opening
// the file explorer.
//
// TEMP is $TEMP, else $TMPDIR, else /tmp; APPDATA is $APPDATA, else
// $XDG_CONFIG_HOME, else ~/.config.

#include <string>

class TklWindowsUtility {
 public:
  // The variable's value; empty when it is not set.
  static std::string EnvironmentVariable(const std::string& name);
  static std::string TempFolder();
  static std::string AppDataFolder();
  // Hour, minute, second and millisecond of the local time in decimal
  // without leading zeros, joined without separators: 9:05:03.070 is 95370.
  static std::string MakeTimeStamp();
  static std::string TimeStampOf(int hour, int minute, int second, int millisecond);
  // Deletes every file of Folder named Prefix + anything + Suffix; a file
  // that cannot be deleted stays without notice.
  static void DeleteFilesByMask(const std::string& folder, const std::string& prefix, const std::string& suffix);
  // Prefix + the time stamp + Suffix.
  static std::string MakeStampedName(const std::string& prefix, const std::string& suffix);
  // Starts the desktop's file manager on Folder (xdg-open, found on the
  // search path), with the folder as one argument: no shell, no length limit.
  // True when the program could be started; nobody waits for it.
  static bool OpenExplorerAt(const std::string& folder);

  // The TEMP folder as read once at start-up (empty before and after).
  static const std::string& RememberedTempFolder();
  static void RememberTempFolder();
  static void ForgetTempFolder();
};

// A text with a zero-terminated copy for calls that need one.
class TqnString {
 public:
  explicit TqnString(std::string text = {}) : text_(std::move(text)) {}
  const char* CString() const { return text_.c_str(); }
  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }
  void SetText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};
