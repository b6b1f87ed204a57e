/*
 * Puts file and folder work behind one replaceable current instance: callers get it from
 * GetCurrentOperationtyp, and the module functions decide which object that is. The base class
 * answers without touching the disk, while WinOperationtyp works through std::filesystem and
 * reports failures as return values or empty results. Folder listings and the find-first/find-next
 * pair share one path: ReadFolder collects the names that match a mask, and each caller then
 * filters them by attribute. The state of a find-first/find-next search is held once for the whole
 * process. Initialize is meant to run before InitializePlatform, as each makes its own services
 * current, and the finalizers undo this in reverse.
 */
#include "foundation/KelOperation.h"

#include "foundation/KelFatalError.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Does not own the instance. The reference lets MakeCurrent assign through it; null means that
// GetCurrentOperationtyp answers with its fallback.
Operationtyp*& CurrentInstance() {
  static Operationtyp* current = nullptr;
  return current;
}

// The services the modules make current, owned here for the whole run.
std::unique_ptr<Operationtyp>& NeutralServices() {
  static std::unique_ptr<Operationtyp> services;
  return services;
}

// Held apart from the neutral services so that these stay alive underneath, and FinalizePlatform
// can make them current again.
std::unique_ptr<Operationtyp>& PlatformServices() {
  static std::unique_ptr<Operationtyp> services;
  return services;
}

std::size_t LastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

struct FoundEntry {
  std::string Name;
  std::uint32_t Attributes = 0;
};

// A type query that fails counts as "not a folder", so such an entry is listed as a file. A
// leading dot adds the hidden attribute to either kind: a folder named .cache gets both directory
// and hidden.
std::uint32_t AttributesOf(const fs::directory_entry& entry) {
  std::error_code error;
  std::uint32_t attributes = entry.is_directory(error) ? kFileAttributeDirectory : kFileAttributeArchive;
  const std::string name = entry.path().filename().string();
  if (!name.empty() && name.front() == '.') attributes |= kFileAttributeHidden;
  return attributes;
}

// Every entry of the folder whose name matches the mask, in the order in
// which the platform enumerates them; false when the folder cannot be read.
bool ReadFolder(const std::string& folder, std::string_view mask, std::vector<FoundEntry>& entries) {
  std::error_code error;
  fs::directory_iterator it(NativePath(folder.empty() ? "." : folder), error);
  if (error) return false;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::string name = it->path().filename().string();
    if (MatchesMask(name, mask)) entries.push_back({name, AttributesOf(*it)});
  }
  return true;
}

// The entries are collected in full by FindFirstEntry, so later changes in the folder do not
// affect a running search. Next is the index of the entry to hand out next and never exceeds the
// size of Entries.
struct SearchState {
  std::vector<FoundEntry> Entries;
  std::size_t Next = 0;
};

SearchState& Search() {
  static SearchState state;
  return state;
}

// At the end of the entries it returns ENOENT and leaves both outputs untouched, so the callers
// clear them first.
int TakeNextFound(std::string& name, std::uint32_t& foundAttributes) {
  SearchState& search = Search();
  if (search.Next >= search.Entries.size()) return ENOENT;
  name = search.Entries[search.Next].Name;
  foundAttributes = search.Entries[search.Next].Attributes;
  ++search.Next;
  return 0;
}

}  // namespace

std::string NativePath(std::string_view path) {
  std::string native(path);
  for (char& c : native)
    if (c == '\\') c = '/';
  return native;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  // Needed for names without a dot: the general match below would refuse README for "*.*", since
  // the dot in the mask must match a dot.
  if (mask == "*.*" || mask == "*") return true;
  // Matches greedily and goes back only to the latest star; case counts. For "a.b.c" and "*.c" the
  // star first takes nothing, then "a"; the dot matches but "c" fails against "b", so the star
  // grows to "a.b" and the remaining ".c" matches to the end.
  std::size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
      ++n, ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::string_view::npos) {
      // Lets the latest star take one more character and retries the mask just after it. starName
      // only grows, so the loop ends.
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

// Neutral services -----------------------------------------------------------

std::string Operationtyp::ExpandFileName(const std::string& name) { return name; }

void Operationtyp::SplitFileName(const std::string&, std::string& folder, std::string& name, std::string& ext) {
  folder.clear();
  name.clear();
  ext.clear();
}

int Operationtyp::FindFirstEntry(const std::string&, std::uint32_t, std::string& name,
                                 std::uint32_t& foundAttributes) {
  name.clear();
  foundAttributes = 0;
  return -1;
}

int Operationtyp::FindNextEntry(std::string& name, std::uint32_t& foundAttributes) {
  name.clear();
  foundAttributes = 0;
  return -1;
}

bool Operationtyp::FolderExists(const std::string&) { return false; }
bool Operationtyp::FileExists(const std::string&) { return false; }
int Operationtyp::ListSubfolders(const std::string&, std::vector<std::string>&) { return 1; }

int Operationtyp::ListFiles(const std::string& folder, std::vector<std::string>& list) {
  return ListFilesByMask(folder, "*.*", list);
}

int Operationtyp::ListFilesByMask(const std::string&, const std::string&, std::vector<std::string>&) { return 1; }
int Operationtyp::ListFoldersByMask(const std::string&, const std::string&, std::vector<std::string>&) { return 1; }

int Operationtyp::ListFolders(const std::string& folder, std::vector<std::string>& list) {
  return ListFoldersByMask(folder, "*.*", list);
}

std::string Operationtyp::ExtractFolder(const std::string&) { return {}; }
void Operationtyp::ForceFolder(const std::string&) {}
int Operationtyp::CopyFile(const std::string&, const std::string&) { return 1; }

void Operationtyp::MakeCurrent(Operationtyp* instance) { CurrentInstance() = instance; }

Operationtyp& GetCurrentOperationtyp() {
  if (CurrentInstance()) return *CurrentInstance();
  // Reached before any instance is made current and after Finalize has cleared it, so callers
  // always get a usable object.
  static Operationtyp* const fallback = new Operationtyp;  // never freed: usable during exit
  return *fallback;
}

// Platform services ----------------------------------------------------------

std::string WinOperationtyp::ExpandFileName(const std::string& name) {
  std::error_code error;
  // Neither step needs the file to exist. The normal form is worked out from the text alone, so
  // "a/../b" loses its first two parts without links being followed.
  const fs::path full = fs::absolute(NativePath(name), error);
  return error ? name : full.lexically_normal().string();
}

void WinOperationtyp::SplitFileName(const std::string& path, std::string& folder, std::string& name,
                                    std::string& ext) {
  const std::size_t separator = LastSeparator(path);
  const std::size_t nameAt = separator == std::string::npos ? 0 : separator + 1;
  // The folder keeps its closing separator, unlike the result of ExtractFolder: "data\part.txt"
  // splits into "data\", "part" and ".txt". Without a separator the folder is empty.
  folder = path.substr(0, nameAt);
  const std::string fileName = path.substr(nameAt);
  name = fileName.substr(0, fileName.find('.'));
  const std::size_t dot = fileName.rfind('.');
  ext = dot == std::string::npos ? std::string() : fileName.substr(dot);
}

int WinOperationtyp::FindFirstEntry(const std::string& pattern, std::uint32_t attributes, std::string& name,
                                    std::uint32_t& foundAttributes) {
  SearchState& search = Search();
  // Dropped before the folder is read, so that after a failed start FindNextEntry reports ENOENT
  // instead of going on with the former search.
  search = SearchState{};
  name.clear();
  foundAttributes = 0;
  const std::size_t separator = LastSeparator(pattern);
  const std::string folder = separator == std::string::npos ? "." : pattern.substr(0, separator + 1);
  const std::string mask = pattern.substr(separator == std::string::npos ? 0 : separator + 1);
  std::vector<FoundEntry> entries;
  if (!ReadFolder(folder, mask, entries)) return ENOENT;
  // Entries with a special attribute are found only when the mask asks for it.
  constexpr std::uint32_t special =
      kFileAttributeHidden | kFileAttributeSystem | kFileAttributeVolumeId | kFileAttributeDirectory;
  // An entry is kept when each special attribute it has was asked for. A hidden folder is
  // therefore dropped when only directories are requested, while a plain file, having just the
  // archive attribute, is found whatever the request.
  for (FoundEntry& entry : entries)
    if ((entry.Attributes & special & ~attributes) == 0) search.Entries.push_back(std::move(entry));
  return TakeNextFound(name, foundAttributes);
}

int WinOperationtyp::FindNextEntry(std::string& name, std::uint32_t& foundAttributes) {
  name.clear();
  foundAttributes = 0;
  return TakeNextFound(name, foundAttributes);
}

bool WinOperationtyp::FolderExists(const std::string& folder) {
  std::error_code error;
  return !folder.empty() && fs::is_directory(NativePath(folder), error);
}

bool WinOperationtyp::FileExists(const std::string& name) {
  std::error_code error;
  return !name.empty() && fs::is_regular_file(NativePath(name), error);
}

int WinOperationtyp::ListSubfolders(const std::string& folder, std::vector<std::string>& list) {
  return ListFoldersByMask(folder, "*", list);
}

int WinOperationtyp::ListFilesByMask(const std::string& folder, const std::string& mask,
                                     std::vector<std::string>& list) {
  std::vector<FoundEntry> entries;
  // An empty folder name fails here, although ReadFolder alone would take it as the current
  // folder. The names are appended without their path, and what the list already holds stays.
  if (!FolderExists(folder) || !ReadFolder(folder, mask, entries)) return 1;
  for (const FoundEntry& entry : entries)
    if (!(entry.Attributes & (kFileAttributeDirectory | kFileAttributeVolumeId))) list.push_back(entry.Name);
  return 0;
}

int WinOperationtyp::ListFoldersByMask(const std::string& folder, const std::string& mask,
                                       std::vector<std::string>& list) {
  std::vector<FoundEntry> entries;
  if (!FolderExists(folder) || !ReadFolder(folder, mask, entries)) return 1;
  for (const FoundEntry& entry : entries)
    if (entry.Attributes & kFileAttributeDirectory) list.push_back(entry.Name);
  return 0;
}

std::string WinOperationtyp::ExtractFolder(const std::string& name) {
  const std::size_t separator = LastSeparator(name);
  return separator == std::string::npos ? std::string() : name.substr(0, separator);
}

void WinOperationtyp::ForceFolder(const std::string& folder) {
  // Takes the error so that nothing is thrown; a folder that already exists is no error. Callers
  // that need to know the outcome can ask FolderExists.
  std::error_code error;
  if (!folder.empty()) fs::create_directories(NativePath(folder), error);
}

int WinOperationtyp::CopyFile(const std::string& source, const std::string& target) {
  std::error_code error;
  // A source that exists but is no regular file, such as a folder, sets no error and is reported
  // as ENOENT.
  if (!fs::is_regular_file(NativePath(source), error)) return error ? error.value() : ENOENT;
  fs::copy_file(NativePath(source), NativePath(target), fs::copy_options::overwrite_existing, error);
  // Zero is kept for success: an error whose value is negative becomes 1, so a failure here is
  // always positive.
  return error ? (error.value() > 0 ? error.value() : 1) : 0;
}

void WinOperationtyp::ReleaseSearch() { Search() = SearchState{}; }

// Start-up ---------------------------------------------------------------------

void TklOperationModule::Initialize() {
  NeutralServices() = std::make_unique<Operationtyp>();
  Operationtyp::MakeCurrent(NeutralServices().get());
}

void TklOperationModule::Finalize() {
  // The pointer is cleared before the object is destroyed, or it would dangle. An instance that
  // someone else made current is left in place.
  if (CurrentInstance() == NeutralServices().get()) Operationtyp::MakeCurrent(nullptr);
  NeutralServices().reset();
}

void TklOperationModule::InitializePlatform() {
  PlatformServices() = std::make_unique<WinOperationtyp>();
  Operationtyp::MakeCurrent(PlatformServices().get());
  SetFatalErrorHook(&ConsoleFatalError);
}

void TklOperationModule::FinalizePlatform() {
  WinOperationtyp::ReleaseSearch();
  SetFatalErrorHook(nullptr);
  // Goes back to the neutral services before the platform ones are destroyed. If Finalize has
  // already run, this sets null and the fallback takes over.
  if (CurrentInstance() == PlatformServices().get()) Operationtyp::MakeCurrent(NeutralServices().get());
  PlatformServices().reset();
}
