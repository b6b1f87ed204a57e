#pragma once
// The file-system services of the operating-system layer. Operationtyp
// defines them with neutral answers; WinOperationtyp is the desktop
// platform's implementation, made current at start-up. Exactly one instance
// is current at a time.
//
// Result codes of the listing operations: 0 done; 1 the folder does not
// exist, or the services in force have no implementation. Folder names
// stored with "\" are read with either separator.

#include "foundation/KelObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Attribute bits of a directory entry, as stored in old files and masks.
enum : std::uint32_t {
  kFileAttributeReadOnly = 0x01,
  kFileAttributeHidden = 0x02,
  kFileAttributeSystem = 0x04,
  kFileAttributeVolumeId = 0x08,
  kFileAttributeDirectory = 0x10,
  kFileAttributeArchive = 0x20,
  kFileAttributeAnyFile = 0x3F,
};

// The path with every "\" read as a folder separator.
std::string NativePath(std::string_view path);
// "*" any run of characters, "?" any one character, compared exactly; the
// mask "*.*" keeps its old meaning of every name, also one without a dot.
bool MatchesMask(std::string_view name, std::string_view mask);

class Operationtyp : public TklEventObject {
 public:
  virtual std::string ExpandFileName(const std::string& name);
  // Folder: up to and including the last separator; Name: the file name up
  // to its first "."; Ext: from the last "." on, dot included.
  virtual void SplitFileName(const std::string& path, std::string& folder, std::string& name, std::string& ext);
  // One process-wide search: the first entry matching the pattern and the
  // attribute mask; 0 when found, else a positive error code.
  virtual int FindFirstEntry(const std::string& pattern, std::uint32_t attributes, std::string& name,
                             std::uint32_t& foundAttributes);
  virtual int FindNextEntry(std::string& name, std::uint32_t& foundAttributes);
  virtual bool FolderExists(const std::string& folder);
  virtual bool FileExists(const std::string& name);
  // The list operations append to the caller's list and keep what it held.
  virtual int ListSubfolders(const std::string& folder, std::vector<std::string>& list);
  virtual int ListFiles(const std::string& folder, std::vector<std::string>& list);
  virtual int ListFilesByMask(const std::string& folder, const std::string& mask, std::vector<std::string>& list);
  virtual int ListFoldersByMask(const std::string& folder, const std::string& mask, std::vector<std::string>& list);
  virtual int ListFolders(const std::string& folder, std::vector<std::string>& list);
  // The folder part of Name without the trailing separator.
  virtual std::string ExtractFolder(const std::string& name);
  // Creates the folder and every missing folder above it.
  virtual void ForceFolder(const std::string& folder);
  // Copies Source over Target; 0 when the copy was made, else non-zero.
  virtual int CopyFile(const std::string& source, const std::string& target);

  // Makes the instance current; the previous one is not freed.
  static void MakeCurrent(Operationtyp* instance);
};

// The current services; neutral ones until a module has made some current.
Operationtyp& GetCurrentOperationtyp();

class WinOperationtyp : public Operationtyp {
 public:
  std::string ExpandFileName(const std::string& name) override;
  void SplitFileName(const std::string& path, std::string& folder, std::string& name, std::string& ext) override;
  int FindFirstEntry(const std::string& pattern, std::uint32_t attributes, std::string& name,
                     std::uint32_t& foundAttributes) override;
  int FindNextEntry(std::string& name, std::uint32_t& foundAttributes) override;
  bool FolderExists(const std::string& folder) override;
  bool FileExists(const std::string& name) override;
  int ListSubfolders(const std::string& folder, std::vector<std::string>& list) override;
  int ListFilesByMask(const std::string& folder, const std::string& mask, std::vector<std::string>& list) override;
  int ListFoldersByMask(const std::string& folder, const std::string& mask, std::vector<std::string>& list) override;
  std::string ExtractFolder(const std::string& name) override;
  void ForceFolder(const std::string& folder) override;
  int CopyFile(const std::string& source, const std::string& target) override;

  // Forgets the process-wide search state.
  static void ReleaseSearch();
};

// Start-up of the layer: first neutral services, then the platform's
// services together with the console fatal-error hook.
class TklOperationModule {
 public:
  static void Initialize();
  static void Finalize();
  static void InitializePlatform();
  static void FinalizePlatform();
};
