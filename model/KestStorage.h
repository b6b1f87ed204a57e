#pragma once
// Start-up services of the storage module: its keyed texts, the global
// clipboard, the class-tag registry and the halt used when memory cannot be
// had at start-up.

class TklClassTags;
class TklMemoryClipboard;
class TklText;

class KestStorage {
 public:
  static void Start();
  static void Stop();

  // "No_Memory", "TRUE_STR" and "FALSE_STR"; before the module starts they
  // answer their defaults.
  static const TklText& NoMemoryText();
  static const TklText& TrueText();
  static const TklText& FalseText();

  // The clipboard of copy and paste (growth increment 50000 bytes). Throws
  // std::logic_error before the module has started.
  static TklMemoryClipboard& GlobalClipboard();
  // The class-tag registry; throws std::logic_error before the module has started.
  static TklClassTags& ClassTags();
};

// Calls the halt hook, then ends the program at once with exit code 1.
[[noreturn]] void FatalHalt();
// Replaces the hook FatalHalt calls first (an empty procedure when none is set).
void SetFatalHaltHook(void (*hook)());
