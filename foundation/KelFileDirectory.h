#pragma once
// Folder objects: a folder given by an absolute path, or by a name below
// another folder object. A folder can be created on demand, and every change
// of its path is announced by its changed signal, so that sub-folders and
// file names built on it follow at once.
//
// Paths are joined with "/"; a path stored with "\" is read all the same.

#include "foundation/KelObject.h"

#include <cstdint>
#include <string>

// The base of the file objects: their changed signal carries no arguments.
class TklFileBase : public TklEventObject {
 public:
  void SignalChanged(TklSIGArgs* callerArgs = nullptr) override;
};

// Option bits of folders and file names.
enum : std::uint8_t {
  kFileOwnsDirectory = 1,     // a file name owns and frees its folder object
  kFileCreateDirectory = 2,   // the folder is made when it gets its path and when its parent changes
  kFileEnsureDirectory = 4,   // the folder is made, if missing, whenever its path is asked for
};

class TklFileDirectory : public TklFileBase {
 public:
  explicit TklFileDirectory(std::uint8_t options) : options_(options) {}

  // The folder path without a trailing separator; with the create or ensure
  // flag the folder is made to exist first.
  virtual std::string Path() = 0;
  std::string PathWithSeparator() { return Path() + "/"; }
  // Whether the folder exists after trying to make it.
  bool EnsureExists() { return ForceIfMissing(Path()); }
  // True when the folder exists, else whether making it, with every missing
  // folder above it, succeeded.
  static bool ForceIfMissing(const std::string& path);
  static bool Exists(const std::string& path);

  std::uint8_t Options() const { return options_; }

 protected:
  bool CreatesOnDemand() const { return options_ & (kFileCreateDirectory | kFileEnsureDirectory); }
  bool CreatesOnChange() const { return options_ & kFileCreateDirectory; }

 private:
  std::uint8_t options_;
};

class TklFileRootDirectory : public TklFileDirectory {
 public:
  // With the create flag the folder is made at once.
  explicit TklFileRootDirectory(std::string path, std::uint8_t options = 0);
  std::string Path() override;
  // With the create flag the new folder is made first; then the change is
  // announced.
  virtual void SetPath(const std::string& path);

 private:
  std::string path_;
};

class TklFileSubDirectory : public TklFileDirectory {
 public:
  // Makes no folder yet.
  TklFileSubDirectory(std::string name, TklFileDirectory* parent, std::uint8_t options = 0);
  ~TklFileSubDirectory() override;

  // The parent's path, "/" and the name.
  std::string Path() override;
  const std::string& Name() const { return name_; }
  // Announces the change; makes no folder.
  virtual void SetName(const std::string& name);
  TklFileDirectory* Parent() const { return parent_; }
  // Stops following the old parent and follows the new one (not owned).
  virtual void SetParent(TklFileDirectory* parent);
  // The parent's path changed: with the create flag the folder is made, and
  // the change is passed on.
  virtual void ParentChanged(TklEventObject* sender, TklSIGArgs* args);
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  void Unfollow();

  std::string name_;
  TklFileDirectory* parent_ = nullptr;
};
