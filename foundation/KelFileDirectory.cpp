/*
 * Builds folder paths from a root and named sub-folders, and makes the folders on disk as the
 * option bits ask. A sub-folder stores only its name and asks its parent for the rest at each
 * call, so no path goes stale. A change at the root travels down through the changed signal:
 * ParentChanged handles it and signals again for the next level.
 */
#include "foundation/KelFileDirectory.h"

#include "foundation/KelOperation.h"

#include <filesystem>
#include <system_error>

void TklFileBase::SignalChanged(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklEventObject, SignalChanged)));
}

bool TklFileDirectory::Exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(NativePath(path), error);
}

bool TklFileDirectory::ForceIfMissing(const std::string& path) {
  if (Exists(path)) return true;
  if (path.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(NativePath(path), error);
  // Looking again, rather than trusting the result of create_directories, also accepts a folder
  // that something else made meanwhile.
  return Exists(path);
}

TklFileRootDirectory::TklFileRootDirectory(std::string path, std::uint8_t options)
    : TklFileDirectory(options), path_(std::move(path)) {
  if (CreatesOnChange()) ForceIfMissing(path_);
}

std::string TklFileRootDirectory::Path() {
  if (CreatesOnDemand()) ForceIfMissing(path_);
  return path_;
}

void TklFileRootDirectory::SetPath(const std::string& path) {
  if (CreatesOnChange()) ForceIfMissing(path);
  // The path is stored before the signal, because listeners ask for it while handling the change.
  path_ = path;
  SignalChanged();
}

TklFileSubDirectory::TklFileSubDirectory(std::string name, TklFileDirectory* parent, std::uint8_t options)
    : TklFileDirectory(options), name_(std::move(name)) {
  SetParent(parent);
}

TklFileSubDirectory::~TklFileSubDirectory() { Unfollow(); }

std::string TklFileSubDirectory::Path() {
  const std::string path = parent_ ? parent_->Path() + "/" + name_ : name_;
  if (CreatesOnDemand()) ForceIfMissing(path);
  return path;
}

void TklFileSubDirectory::SetName(const std::string& name) {
  name_ = name;
  SignalChanged();
}

void TklFileSubDirectory::Unfollow() {
  if (!parent_) return;
  // Both links to the parent must go, or it would later call an object that no longer exists.
  parent_->Disconnect(this, TklSignalKey(parent_, TKL_OPERATION(TklEventObject, SignalChanged)),
                      TklHandler(this, TKL_OPERATION(TklFileSubDirectory, ParentChanged)));
  parent_->RemoveDestroyObserver(this);
  parent_ = nullptr;
}

void TklFileSubDirectory::SetParent(TklFileDirectory* parent) {
  Unfollow();
  parent_ = parent;
  if (!parent_) return;
  parent_->ConnectHandler(this, TklSignalKey(parent_, TKL_OPERATION(TklEventObject, SignalChanged)),
                          TklHandler(this, TKL_OPERATION(TklFileSubDirectory, ParentChanged)));
  // The parent is not owned: forget it when it goes.
  parent_->AddDestroyObserver(this);
}

void TklFileSubDirectory::ParentChanged(TklEventObject*, TklSIGArgs*) {
  // Called only for its side effect of making the folder.
  if (CreatesOnChange()) Path();
  SignalChanged();
}

void TklFileSubDirectory::ObjectDestroyed(TklEventObject* object) {
  if (object == parent_) parent_ = nullptr;
}
