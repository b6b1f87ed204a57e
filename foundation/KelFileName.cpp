/*
 * Joins a bare name to the path of a folder object and passes that folder's change signals on as
 * its own. Follow and Unfollow connect and disconnect the handler and the destroy observer as a
 * pair, so a change of folder must go through both.
 */
#include "foundation/KelFileName.h"

TklFileName::TklFileName(std::string name, TklFileType* fileType, TklFileDirectory* directory,
                         std::uint8_t options)
    : name_(std::move(name)), fileType_(fileType), options_(options) {
  Follow(directory);
}

TklFileName::~TklFileName() {
  // Unfollow clears the field, so the pointer is saved first; an owned folder is freed only after
  // this object has stopped observing it.
  TklFileDirectory* directory = directory_;
  Unfollow();
  if (options_ & kFileOwnsDirectory) FreeIfAssigned(directory);
}

std::string TklFileName::FullName() {
  TklFileDirectory* directory = Directory();
  return (directory ? directory->Path() : std::string()) + "/" + name_;
}

TklFileDirectory* TklFileName::Directory() {
  if (directory_ && (options_ & (kFileCreateDirectory | kFileEnsureDirectory))) directory_->EnsureExists();
  return directory_;
}

void TklFileName::SetDirectory(TklFileDirectory* directory) {
  TklFileDirectory* previous = directory_;
  Unfollow();
  Follow(directory);
  // Setting the same folder again must not free it, as it has just been followed anew.
  if ((options_ & kFileOwnsDirectory) && previous != directory) FreeIfAssigned(previous);
  SignalChanged();
}

void TklFileName::SetName(const std::string& name) {
  name_ = name;
  SignalChanged();
}

void TklFileName::Follow(TklFileDirectory* directory) {
  directory_ = directory;
  if (!directory_) return;
  directory_->ConnectHandler(this, TklSignalKey(directory_, TKL_OPERATION(TklEventObject, SignalChanged)),
                             TklHandler(this, TKL_OPERATION(TklFileName, DirectoryChanged)));
  directory_->AddDestroyObserver(this);
}

void TklFileName::Unfollow() {
  if (!directory_) return;
  directory_->Disconnect(this, TklSignalKey(directory_, TKL_OPERATION(TklEventObject, SignalChanged)),
                         TklHandler(this, TKL_OPERATION(TklFileName, DirectoryChanged)));
  directory_->RemoveDestroyObserver(this);
  directory_ = nullptr;
}

void TklFileName::DirectoryChanged(TklEventObject*, TklSIGArgs*) { SignalChanged(); }

void TklFileName::ObjectDestroyed(TklEventObject* object) {
  // The folder is already going away, so it is only forgotten, not disconnected; FullName then
  // gives "/" and the name.
  if (object == directory_) directory_ = nullptr;
}
