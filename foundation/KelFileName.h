#pragma once
// A bare file name bound to a folder object: it yields the full path, and
// follows every change of its folder.

#include "foundation/KelFileDirectory.h"

#include <cstdint>
#include <string>

class TklFileType;

class TklFileName : public TklFileBase {
 public:
  // Options: kFileOwnsDirectory makes the file name own its folder object;
  // kFileCreateDirectory or kFileEnsureDirectory make the folder exist
  // whenever the file name hands out its folder or full name.
  TklFileName(std::string name, TklFileType* fileType, TklFileDirectory* directory, std::uint8_t options = 0);
  ~TklFileName() override;

  // The folder's path, "/" and the bare name. No normalisation: an empty
  // folder path gives a name that begins with "/".
  std::string FullName();
  TklFileDirectory* Directory();
  // Announces the change; an owning file name frees the folder it held
  // before, when that is another object.
  virtual void SetDirectory(TklFileDirectory* directory);
  const std::string& Name() const { return name_; }
  virtual void SetName(const std::string& name);
  TklFileType* FileType() const { return fileType_; }
  std::uint8_t Options() const { return options_; }

  void ObjectDestroyed(TklEventObject* object) override;

 private:
  void Follow(TklFileDirectory* directory);
  void Unfollow();
  void DirectoryChanged(TklEventObject* sender, TklSIGArgs* args);

  std::string name_;
  TklFileType* fileType_;
  TklFileDirectory* directory_ = nullptr;
  std::uint8_t options_;
};
