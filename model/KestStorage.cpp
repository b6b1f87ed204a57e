/*
 * Holds the storage module's shared objects in one state: three texts, the global clipboard, the
 * class-tag registry and the halt hook. Start fills it and Stop empties it, except for the hook.
 * Outside that span the texts answer fallbacks, while the clipboard and registry accessors throw.
 */
#include "model/KestStorage.h"

#include "foundation/KelText.h"
#include "model/KelClassTags.h"
#include "model/KelMemoryClipboard.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

constexpr std::size_t kGlobalClipboardIncrement = 50000;

struct StorageState {
  TklText* NoMemory = nullptr;
  TklText* True = nullptr;
  TklText* False = nullptr;
  std::unique_ptr<TklMemoryClipboard> Clipboard;
  std::unique_ptr<TklClassTags> ClassTags;
  void (*HaltHook)() = nullptr;
};

// Made on first use, so a halt hook can be set before Start.
StorageState& State() {
  static StorageState state;
  return state;
}

// Returns a reference to one of its arguments, which is why the callers keep their fallbacks
// static.
const TklText& TextOr(const TklText* text, const TklReturnText& fallback) { return text ? *text : fallback; }

}  // namespace

void KestStorage::Start() {
  auto& state = State();
  state.NoMemory = CurrentTextClass::CreateText("No_Memory", "Not Enough Memory");
  state.True = CurrentTextClass::CreateText("TRUE_STR", "True");
  state.False = CurrentTextClass::CreateText("FALSE_STR", "False");
  state.Clipboard = std::make_unique<TklMemoryClipboard>(kGlobalClipboardIncrement);
  // FatalHalt does not return, so start-up goes on only with a buffer.
  if (!state.Clipboard->HasBuffer()) FatalHalt();
  state.ClassTags = std::make_unique<TklClassTags>();
}

// Destroys the registry and clipboard, so references obtained earlier dangle; the text pointers
// are merely dropped, not deleted.
void KestStorage::Stop() {
  auto& state = State();
  state.ClassTags.reset();
  state.Clipboard.reset();
  state.NoMemory = state.True = state.False = nullptr;
}

// Before start-up the texts answer their defaults.
const TklText& KestStorage::NoMemoryText() {
  static const TklReturnText fallback("Not Enough Memory");
  return TextOr(State().NoMemory, fallback);
}

const TklText& KestStorage::TrueText() {
  static const TklReturnText fallback("True");
  return TextOr(State().True, fallback);
}

const TklText& KestStorage::FalseText() {
  static const TklReturnText fallback("False");
  return TextOr(State().False, fallback);
}

TklMemoryClipboard& KestStorage::GlobalClipboard() {
  auto& clipboard = State().Clipboard;
  if (!clipboard) throw std::logic_error("the global clipboard is made when the storage module starts");
  return *clipboard;
}

TklClassTags& KestStorage::ClassTags() {
  auto& tags = State().ClassTags;
  if (!tags) throw std::logic_error("the class-tag registry is made when the storage module starts");
  return *tags;
}

// The hook is the last chance to act: _Exit ends the process with status 1 without running
// destructors or atexit handlers.
void FatalHalt() {
  if (auto hook = State().HaltHook) hook();
  std::_Exit(1);
}

// There is one hook; a later call replaces it and null removes it.
void SetFatalHaltHook(void (*hook)()) { State().HaltHook = hook; }
