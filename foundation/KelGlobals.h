#pragma once
// Settings: named, typed values with built-in defaults that live for the
// whole run, and the manager that loads and saves them.
//
// Settings files are plain 8-bit text, one line per setting: the name, " = "
// and the value text, ended by CR LF. Reading splits a line at its first "=",
// strips blanks (not tabs) from both parts and hands the value text to the
// first setting of exactly that name; lines without "=" and unknown names
// are ignored, and the last line of a name wins.
//
// The configuration file is written only while it may be: never before the
// start-up load has read it (a write then would replace the user's saved
// settings with defaults), and never while "-noconfig" is in force. Saves
// write a temporary file and rename it over the old one.

#include "foundation/KelLoadError.h"
#include "foundation/KelResult.h"
#include "foundation/KelObject.h"

#include <string>
#include <vector>

class TklBaseStream;
class TklFileName;
class TklGlobalVariableManager;

class TklGlobalVariable : public TklEventObject {
 public:
  ~TklGlobalVariable() override;

  const std::string& Name() const { return name_; }
  // Only saved settings are written to the configuration file.
  bool Saved() const { return saved_; }
  void SetSaved(bool value) { saved_ = value; }
  TklGlobalVariableManager* Manager() const { return manager_; }

  // The value as settings-file text.
  virtual std::string ValueText() = 0;
  // Sets the value from settings-file text. Text the setting cannot take
  // leaves it unchanged; during a load it is also noted as a load problem
  // (RefuseLoadedText).
  virtual void SetValueText(const std::string& text) = 0;
  virtual void ResetToDefault() = 0;
  // The current value becomes the default.
  virtual void StoreAsDefault() = 0;
  // Name + " = " + ValueText.
  virtual std::string ConfigLine();
  virtual void NoteAccessed();
  // A report stream gets the name as one line; other streams nothing.
  virtual void WriteNameTo(TklBaseStream& stream);
  // Signal [this setting]: the value was set (also to the same value).
  virtual void SignalValueChanged(TklSIGArgs* callerArgs = nullptr);

 protected:
  // Registers with the manager, the global one when none is given, which
  // owns the setting from then on.
  TklGlobalVariable(std::string name, TklGlobalVariableManager* manager);

  // Text the setting cannot take. During a load the manager notes why with
  // the text found, and a number out of range sets the default, as a bounded
  // setting's does; text that cannot be read leaves the value as it is, so
  // the last readable line of a name still wins. Outside a load (text the
  // program hands it) nothing is noted and the value stays as it is.
  void RefuseLoadedText(TklLoadFailure why, const std::string& text);
  // Why number text the setting's converter refused is refused: written as a
  // decimal number (a whole one when whole), it is too large for the value's
  // type, and out of range; anything else cannot be read.
  static TklLoadFailure WhyNotANumber(const std::string& text, bool whole);

 private:
  std::string name_;
  bool saved_ = true;
  TklGlobalVariableManager* manager_;
};

class TklGlobalVariableManager {
 public:
  // The file name names the configuration file (not owned).
  explicit TklGlobalVariableManager(TklFileName* fileName = nullptr);
  TklGlobalVariableManager(const TklGlobalVariableManager&) = delete;
  TklGlobalVariableManager& operator=(const TklGlobalVariableManager&) = delete;
  // Frees every listed setting that registered with this manager, last first.
  virtual ~TklGlobalVariableManager();

  // Setting the flag outside a batch saves at once when autosave is allowed
  // (AutoSave).
  virtual void SetModified(bool flag);
  bool IsModified() const { return modified_; }
  // Empties the list without freeing the settings.
  virtual void ForgetAll();
  virtual void BeginUpdate();
  // Closing the outermost batch with the modified flag set saves when
  // autosave is allowed.
  virtual void EndUpdate();
  int UpdateDepth() const { return batchDepth_; }
  virtual void Add(TklGlobalVariable* setting);
  // Removes the first occurrence; a removed setting is no longer freed here.
  virtual void Remove(TklGlobalVariable* setting);
  int Count() const { return static_cast<int>(settings_.size()); }
  bool Contains(const TklGlobalVariable* setting) const;
  // 0-based; raises EklListIndexError outside the list.
  TklGlobalVariable* Item(int index) const;
  // The first setting of exactly that name; none when absent.
  TklGlobalVariable* FindByName(const std::string& name) const;

  // Writes every saved setting in list order. Fails, with the old file and
  // the modified flag left as they were, when the file may not be written
  // now (locked, or no file named) or the system refused it, and says why.
  virtual TklResult<> SaveToFile();
  // The save a change or the end of a batch makes: a locked file or none is
  // not written, and no failure. A failed write keeps the values in memory
  // and the manager modified, so the next change or the save at exit tries
  // again; the first failure is handed to the failure hook, later ones only
  // once a save (automatic or not) has worked again in between.
  void AutoSave();
  // The last automatic save's failure was handed to the hook.
  bool AutoSaveFailureTold() const { return autoSaveFailureTold_; }
  // The configuration file's load; fails when no file is named.
  virtual TklResult<> LoadFromFile();
  // Applies every line of a settings file; fails, with why, when it cannot
  // be opened, and then changes no setting. Loading marks the manager
  // unmodified, so it never writes the file.
  virtual TklResult<> LoadFromPath(const std::string& path);
  // Every value the last load refused, in the file's order: out of range
  // (the default was used) or unreadable (the line was passed over). The
  // load itself worked, so these are no failure of it. Empty after a failed
  // load.
  const std::vector<TklLoadError>& LoadProblems() const { return loadProblems_; }
  // A setting refused a value of the load in progress. Outside a load
  // nothing is noted: a value the program sets is no problem of the file.
  void NoteLoadProblem(TklLoadError problem) {
    if (loading_) loadProblems_.push_back(std::move(problem));
  }
  // A file's lines are being applied to the settings.
  bool Loading() const { return loading_; }
  virtual void ResetAllToDefaults();
  virtual void StoreAllAsDefaults();
  // Adds the setting to the access recorder, when one is attached.
  virtual void NoteAccessed(TklGlobalVariable* setting);
  virtual void WriteNamesTo(TklBaseStream& stream);

  TklFileName* FileName() const { return fileName_; }
  // A second manager that collects the settings that were read (not owned).
  void SetAccessRecorder(TklGlobalVariableManager* recorder) { accessRecorder_ = recorder; }
  // While locked, SaveToFile writes nothing and answers false.
  bool IsFileLocked() const { return fileLocked_; }
  void SetFileLocked(bool locked) { fileLocked_ = locked; }

  // The global manager; none before start-up.
  static TklGlobalVariableManager* Current();
  // Every setting back to the defaults stored at start-up, in one batch.
  static void ResetCurrentToDefaults();
  // The start-up load: built-in defaults, then the preset file, whose values
  // become the defaults, then the configuration file unless "-noconfig" is
  // given. The configuration file may be written from then on, unless
  // "-noconfig" is given. Loading never writes it. LoadProblems then holds
  // the values either file held that were out of range or could not be
  // read; a missing file is none.
  static void LoadSettings();
  // True when no autosave test is installed, else the test's answer.
  static bool AutoSaveAllowed();
  static void SetAutoSaveTest(bool (*test)());
  // Told why an automatic save failed (the windows show it); none: nobody.
  using AutoSaveFailureHook = void (*)(const TklLoadError& reason);
  static void SetAutoSaveFailureHook(AutoSaveFailureHook hook);

  // Module start-up: the global manager on the configuration file name,
  // locked until LoadSettings has run.
  static void Initialize();
  static void Finalize();

 private:
  void ApplyLine(const std::string& line);

  std::vector<TklGlobalVariable*> settings_;
  TklFileName* fileName_;
  int batchDepth_ = 0;
  bool modified_ = false;
  bool fileLocked_ = false;
  bool autoSaveFailureTold_ = false;
  bool loading_ = false;
  TklGlobalVariableManager* accessRecorder_ = nullptr;
  std::vector<TklLoadError> loadProblems_;
};
