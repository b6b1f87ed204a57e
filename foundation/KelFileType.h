#pragma once
// File types: a file kind's name, extension and description, registered in
// one global registry.

#include "foundation/KelCollection.h"
#include "foundation/KelFileDirectory.h"

#include <string>

class TklFileTypeManager;

class TklFileType : public TklFileBase {
 public:
  // Registers the type with the manager, the global one when none is given.
  TklFileType(std::string extension, std::string name, std::string description,
              TklFileTypeManager* manager = nullptr);

  const std::string& Extension() const { return extension_; }  // with its dot: ".dat"
  const std::string& Name() const { return name_; }            // the key: "CONFIG"
  const std::string& Description() const { return description_; }

  // The type of that name in the global registry; none when absent.
  static TklFileType* FindType(const std::string& name);

 private:
  std::string extension_;
  std::string name_;
  std::string description_;
};

// The registered types in registration order. The manager does not own them:
// FreeWithTypes frees them with the manager. A type that is freed leaves it.
class TklFileTypeManager : public TklFileBase {
 public:
  TklFileTypeManager();
  ~TklFileTypeManager() override;

  // Frees every registered type, then the manager.
  void FreeWithTypes();
  void Add(TklFileType* type) { types_.Add(type); }
  int Count() const { return types_.Count(); }
  // 0-based; raises EklListIndexError outside the list.
  TklFileType* Item(int index) const { return types_.ItemAs<TklFileType>(index); }
  // The first type of exactly that name (case included); none when absent.
  TklFileType* FindByName(const std::string& name) const;

  // The global registry, made at start-up; none before.
  static TklFileTypeManager* Global();
  static void SetGlobal(TklFileTypeManager* manager);

 private:
  TklCollection types_;
};
