/*
 * Connects the settings with the text files that hold their values. A setting lists itself with a
 * manager as it is built, so a manager must be passed in or Initialize must have run first.
 * Loading feeds each line's value text to the setting it names, and a changed value reports back
 * through SetModified, which may write the whole file again. Three things hold such a write back:
 * an open batch, the autosave test and the file lock. LoadSettings brings the values in after
 * start-up, and Finalize frees the global manager together with its settings.
 */
#include "foundation/KelGlobals.h"

#include "foundation/KelBaseStream.h"
#include "foundation/KelException.h"
#include "foundation/KelFileGlobals.h"
#include "foundation/KelFileName.h"
#include "foundation/KelOperation.h"
#include "foundation/KelString.h"
#include "foundation/KelSwitches.h"
#include "foundation/KelTextFile.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

namespace {

// The product's short name: the prefix of the settings files and the name
// of the configuration file's folder below the maker folder.
constexpr const char* kProductShortName = "AkPro";

struct ManagerState {
  std::unique_ptr<TklGlobalVariableManager> Global;
  bool (*AutoSaveTest)() = nullptr;
  TklGlobalVariableManager::AutoSaveFailureHook AutoSaveFailure = nullptr;
};

// The state is built at the first call, so code that runs during static initialization can already
// use it.
ManagerState& State() {
  static ManagerState state;
  return state;
}

// Closes the outermost step of a load also when applying a line raised.
class LoadBracket {
 public:
  explicit LoadBracket(TklGlobalVariableManager& manager) : manager_(manager) { manager_.BeginUpdate(); }
  // The flag is cleared before the batch closes. In the other order EndUpdate would find the
  // changes made by the load and could write the file just read.
  ~LoadBracket() {
    manager_.SetModified(false);
    manager_.EndUpdate();
  }
  LoadBracket(const LoadBracket&) = delete;
  LoadBracket& operator=(const LoadBracket&) = delete;

 private:
  TklGlobalVariableManager& manager_;
};

// Marks the manager as applying a file's lines until the load ends, also
// when applying a line raised.
class LoadingFlag {
 public:
  // The earlier value is kept and put back, so a load inside another load does not end the outer
  // one's loading state.
  explicit LoadingFlag(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
  ~LoadingFlag() { flag_ = was_; }
  LoadingFlag(const LoadingFlag&) = delete;
  LoadingFlag& operator=(const LoadingFlag&) = delete;

 private:
  bool& flag_;
  bool was_;
};

// Optional blanks and sign, then digits, and unless whole at most one point
// and an exponent: the form of a number, whatever its size.
bool IsDecimalNumberText(std::string_view text, bool whole) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Steps the index past a run of digits and returns how many there were.
  const auto digitsFrom = [&text](std::size_t& at) {
    const std::size_t from = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at - from;
  };
  std::size_t digits = digitsFrom(i);
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." alone
  // does not.
  if (!whole && i < text.size() && text[i] == '.') digits += digitsFrom(++i);
  if (digits == 0) return false;
  if (!whole && i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digitsFrom(i) == 0) return false;
  }
  // Anything left over refuses the text: "1.5" read as a whole number stops at the point, and a
  // trailing blank is refused too.
  return i == text.size();
}

}  // namespace

// Settings -------------------------------------------------------------------------

TklGlobalVariable::TklGlobalVariable(std::string name, TklGlobalVariableManager* manager)
    : name_(std::move(name)), manager_(manager ? manager : TklGlobalVariableManager::Current()) {
  if (!manager_) throw EklException("No settings manager for \"" + name_ + "\"");
  // The derived part of the setting does not exist yet at this point, so registering may store the
  // pointer but must not call the setting's virtual methods.
  manager_->Add(this);
}

// Add does not check for duplicates, so the list may hold this setting more than once; every entry
// has to go or a dangling pointer would stay behind.
TklGlobalVariable::~TklGlobalVariable() {
  while (manager_->Contains(this)) manager_->Remove(this);
}

std::string TklGlobalVariable::ConfigLine() { return name_ + " = " + ValueText(); }

void TklGlobalVariable::NoteAccessed() { manager_->NoteAccessed(this); }

void TklGlobalVariable::WriteNameTo(TklBaseStream&) {}

void TklGlobalVariable::SignalValueChanged(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklGlobalVariable, SignalValueChanged)));
}

// The reset below marks the manager modified like any other change. The load's open batch keeps
// that from saving, and the flag is cleared when the load ends.
void TklGlobalVariable::RefuseLoadedText(TklLoadFailure why, const std::string& text) {
  if (!manager_->Loading()) return;
  manager_->NoteLoadProblem(TklLoadError::Of(why, name_, text));
  if (why == TklLoadFailure::ValueOutOfRange) ResetToDefault();
}

// Judges the form alone, so it is meant for text a converter has already refused. For a 32-bit
// setting "99999999999" gives ValueOutOfRange and "12x" gives ValueUnreadable.
TklLoadFailure TklGlobalVariable::WhyNotANumber(const std::string& text, bool whole) {
  return IsDecimalNumberText(text, whole) ? TklLoadFailure::ValueOutOfRange : TklLoadFailure::ValueUnreadable;
}

// Manager ------------------------------------------------------------------------

TklGlobalVariableManager::TklGlobalVariableManager(TklFileName* fileName) : fileName_(fileName) {}

TklGlobalVariableManager::~TklGlobalVariableManager() {
  // Each freed setting takes itself out of the list.
  for (std::size_t i = settings_.size(); i-- > 0;) {
    // One delete can remove several entries. With the same setting in slots 1 and 2 of three,
    // freeing it at 2 leaves one entry, so index 1 is past the end and is skipped.
    if (i >= settings_.size()) continue;
    TklGlobalVariable* setting = settings_[i];
    // An access recorder lists settings that belong to another manager; those are left for their
    // owner to free.
    if (setting->Manager() == this) delete setting;
  }
}

void TklGlobalVariableManager::SetModified(bool flag) {
  // The flag is set before the save because a successful SaveToFile clears it again through
  // SetModified(false), which itself never saves.
  modified_ = flag;
  if (flag && batchDepth_ == 0 && AutoSaveAllowed()) AutoSave();
}

void TklGlobalVariableManager::ForgetAll() { settings_.clear(); }

void TklGlobalVariableManager::BeginUpdate() { ++batchDepth_; }

// A call without a matching BeginUpdate is ignored, so the depth cannot go below 0. With two
// batches open, the first call only lowers the depth to 1 and the second one may save.
void TklGlobalVariableManager::EndUpdate() {
  if (batchDepth_ <= 0) return;
  if (--batchDepth_ == 0 && modified_ && AutoSaveAllowed()) AutoSave();
}

void TklGlobalVariableManager::Add(TklGlobalVariable* setting) { settings_.push_back(setting); }

void TklGlobalVariableManager::Remove(TklGlobalVariable* setting) {
  const auto found = std::find(settings_.begin(), settings_.end(), setting);
  if (found != settings_.end()) settings_.erase(found);
}

bool TklGlobalVariableManager::Contains(const TklGlobalVariable* setting) const {
  return std::find(settings_.begin(), settings_.end(), setting) != settings_.end();
}

TklGlobalVariable* TklGlobalVariableManager::Item(int index) const {
  if (index < 0 || index >= Count()) throw EklListIndexError(index);
  return settings_[static_cast<std::size_t>(index)];
}

// When two settings share a name, the one registered first is found, so a loaded line never
// reaches the other.
TklGlobalVariable* TklGlobalVariableManager::FindByName(const std::string& name) const {
  for (TklGlobalVariable* setting : settings_)
    if (setting->Name() == name) return setting;
  return nullptr;
}

TklResult<> TklGlobalVariableManager::SaveToFile() {
  if (!fileName_) return TklLoadError::CannotWriteFile({}, {});
  const std::string path = NativePath(fileName_->FullName());
  // Tested before anything is opened, so a locked manager does not touch the disk.
  if (fileLocked_) return TklLoadError::CannotWriteFile(path, {});
  TklTextFile file;
  int error = 0;
  AssignTextFile(file, path, error);
  OpenTextFileForWriting(file, error);
  // A failed write abandons the temporary file; the old file stays.
  for (TklGlobalVariable* setting : settings_)
    if (setting->Saved() && WriteTextFileLine(file, setting->ConfigLine(), error)) break;
  // The loop above breaks instead of returning, so the close runs after a failed write as well,
  // and its answer alone decides the result.
  if (CloseTextFile(file, error)) return TklLoadError::CannotWriteFile(path, TextFileSystemError(file));
  // A save that worked rearms the failure hook for the next automatic failure.
  autoSaveFailureTold_ = false;
  SetModified(false);
  return {};
}

void TklGlobalVariableManager::AutoSave() {
  if (fileLocked_ || !fileName_) return;
  const TklResult<> saved = SaveToFile();
  if (saved || autoSaveFailureTold_) return;
  // Set before the hook is called: if the hook changes a setting and so starts another failing
  // save, it is not called again from within itself.
  autoSaveFailureTold_ = true;
  if (AutoSaveFailureHook hook = State().AutoSaveFailure) hook(saved.Reason());
}

TklResult<> TklGlobalVariableManager::LoadFromFile() {
  if (!fileName_) return TklLoadError::Of(TklLoadFailure::CannotOpen, {});
  return LoadFromPath(fileName_->FullName());
}

TklResult<> TklGlobalVariableManager::LoadFromPath(const std::string& path) {
  // Declared first and so destroyed last: the batch stays open until the loading flag is restored
  // and the file handle is gone.
  LoadBracket bracket(*this);
  // Cleared before the file is opened, so a file that cannot be opened does not leave the problems
  // of an earlier load.
  loadProblems_.clear();
  TklTextFile file;
  int error = 0;
  AssignTextFile(file, NativePath(path), error);
  if (OpenTextFileForReading(file, error)) return TklLoadError::Of(TklLoadFailure::CannotOpen, path);
  const LoadingFlag loading(loading_);
  std::string line;
  while (!ReadTextFileLine(file, line, error)) ApplyLine(line);
  return {};  // the file closes with its handle, also when a line raised
}

void TklGlobalVariableManager::ApplyLine(const std::string& line) {
  std::string name, value;
  // Only the first "=" splits, so "Path = a=b" gives the name "Path" and the value "a=b".
  if (SplitAtFirst(line, "=", name, value)) return;
  if (TklGlobalVariable* setting = FindByName(TrimSpaces(name))) setting->SetValueText(TrimSpaces(value));
}

void TklGlobalVariableManager::ResetAllToDefaults() {
  BeginUpdate();
  try {
    // Resetting fires value-changed signals, whose handlers may add or remove settings. The index
    // is checked against the current size each time, where an iterator could become invalid.
    for (std::size_t i = 0; i < settings_.size(); ++i) settings_[i]->ResetToDefault();
  } catch (...) {
    // Without this the batch would stay open after an exception, and no later change would save
    // automatically.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TklGlobalVariableManager::StoreAllAsDefaults() {
  BeginUpdate();
  for (TklGlobalVariable* setting : settings_) setting->StoreAsDefault();
  EndUpdate();
}

void TklGlobalVariableManager::NoteAccessed(TklGlobalVariable* setting) {
  // The check keeps each setting in the recorder once. Typed settings read their old value inside
  // SetValue, so setting one counts as an access too.
  if (accessRecorder_ && !accessRecorder_->Contains(setting)) accessRecorder_->Add(setting);
}

void TklGlobalVariableManager::WriteNamesTo(TklBaseStream& stream) {
  for (TklGlobalVariable* setting : settings_) setting->WriteNameTo(stream);
}

TklGlobalVariableManager* TklGlobalVariableManager::Current() { return State().Global.get(); }

void TklGlobalVariableManager::ResetCurrentToDefaults() {
  if (TklGlobalVariableManager* manager = Current()) manager->ResetAllToDefaults();
}

void TklGlobalVariableManager::LoadSettings() {
  TklGlobalVariableManager* manager = Current();
  if (!manager) return;
  const bool noConfig = TklSwitches::HasSwitch("-noconfig");
  // Holds one batch open over both loads, whose own brackets nest inside it, so nothing is saved
  // between the steps.
  LoadBracket bracket(*manager);
  manager->ResetAllToDefaults();
  // Either file may be missing: the program then runs on the defaults.
  std::vector<TklLoadError> problems;
  TklFileName* preset = TklFileGlobals::PresetFileName();
  // The problems are copied here because the next load clears the manager's list.
  if (preset && manager->LoadFromPath(preset->FullName())) problems = manager->LoadProblems();
  // Must stand between the two loads. With a built-in 5, a preset 7 and a configured 9, the value
  // ends as 9 and the default as 7, so a later reset, or an out-of-range configured value, gives
  // 7.
  manager->StoreAllAsDefaults();
  if (!noConfig && manager->LoadFromFile())
    problems.insert(problems.end(), manager->LoadProblems().begin(), manager->LoadProblems().end());
  manager->loadProblems_ = std::move(problems);
  // From now on the configuration file holds what was loaded, so it may be
  // rewritten; with "-noconfig" it was not read and must not be replaced.
  manager->SetFileLocked(noConfig);
}

bool TklGlobalVariableManager::AutoSaveAllowed() {
  bool (*test)() = State().AutoSaveTest;
  return !test || test();
}

void TklGlobalVariableManager::SetAutoSaveTest(bool (*test)()) { State().AutoSaveTest = test; }

void TklGlobalVariableManager::SetAutoSaveFailureHook(AutoSaveFailureHook hook) { State().AutoSaveFailure = hook; }

void TklGlobalVariableManager::Initialize() {
  TklFileGlobals::ApplyProductName(kProductShortName);
  State().Global = std::make_unique<TklGlobalVariableManager>(TklFileGlobals::ConfigFileName());
  State().Global->SetFileLocked(true);
}

void TklGlobalVariableManager::Finalize() {
  // Frees the settings without saving them, so a save at exit has to come earlier. The global
  // pointer is already null while the settings are being freed.
  State().Global.reset();
  State().AutoSaveTest = nullptr;
}
