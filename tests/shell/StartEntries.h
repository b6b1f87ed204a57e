/*
 * Puts a start log into a library when the object is built and takes it out again when the object
 * goes, so the library must outlive the object.
 */
#pragma once
// An entry of a start library for the length of a test, with texts of its
// own.

#include "foundation/KelText.h"
#include "shell/KelStartLog.h"

#include <string>

inline const TklText* TestText(const std::string& wording) {
  // Counts on over the whole run: the first text gets the key TEST_START_ENTRY_1_STR, the second
  // TEST_START_ENTRY_2_STR, so equal wordings still get keys of their own.
  static int count = 0;
  return CurrentTextClass::CreateText("TEST_START_ENTRY_" + std::to_string(++count) + "_STR", wording);
}

class TemporaryStartEntry {
 public:
  explicit TemporaryStartEntry(TklStartLogLibrary& library, const std::string& name = "Duct design",
                               TklStartCategory* category = nullptr, TklStartLog::Command command = {},
                               const std::string& description = "")
      : library_(library),
        entry_(library.AddEntry(std::make_unique<TklStartLog>(TestText(name), TestText(description),
                                                              std::move(command), category))) {}
  ~TemporaryStartEntry() { library_.RemoveEntry(entry_); }
  TemporaryStartEntry(const TemporaryStartEntry&) = delete;
  TemporaryStartEntry& operator=(const TemporaryStartEntry&) = delete;
  TklStartLog* Entry() const { return entry_; }

 private:
  TklStartLogLibrary& library_;
  // Not owned here: the unique_ptr went to the library, and this pointer serves to find the entry
  // for RemoveEntry.
  TklStartLog* entry_;
};
