/*
 * Implements the linked lists of a file dialog: files, folders, filters and drives. Control flows
 * one way, from drive to folder list to file list, and from filter to file list; the file list
 * then raises OnChange for its listeners. The file list and the filter box each keep a vector
 * parallel to their visible lines, so a line's index also finds its name or mask. Folders are read
 * with error codes, so one that cannot be opened shows no entries instead of throwing.
 */
#include "shell/KelDesignFileControls.h"

#include "foundation/KelOperation.h"
#include "platform/KelPlatformContainers.h"
#include "platform/KelPlatformFileFilter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF, which bytes above 127 give where char is signed.
std::string LowerCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Splits at semicolons and drops empty parts: "*.k6z;;*.dxf" gives two patterns. When no semicolon
// is left, min turns npos into the text's length, and start then passes the end and stops the
// loop.
std::vector<std::string> SplitMask(const std::string& mask) {
  std::vector<std::string> patterns;
  std::size_t start = 0;
  while (start <= mask.size()) {
    const std::size_t end = std::min(mask.find(';', start), mask.size());
    if (end > start) patterns.push_back(mask.substr(start, end - start));
    start = end + 1;
  }
  return patterns;
}

}  // namespace

// File list ------------------------------------------------------------------------------------

TklFileListBox::TklFileListBox(TklPlatformComponent* owner) : TklPlatformListBox(owner) {
  DeclareEvent("OnChange");
  SetOnClick(TklPlatformEvent(this, TKL_OPERATION(TklFileListBox, ListClicked)));
}

// Both sides are lowered, so "PLAN.K6Z" matches "*.k6z". An empty mask has no patterns and matches
// nothing, which is why SetMask replaces it.
bool TklFileListBox::MatchesAnyMask(const std::string& name, const std::string& mask) {
  const std::string lower = LowerCased(name);
  for (const std::string& pattern : SplitMask(mask))
    if (MatchesMask(lower, LowerCased(pattern))) return true;
  return false;
}

void TklFileListBox::SetDirectory(const std::string& folder) {
  directory_ = folder;
  Update();
}

void TklFileListBox::SetMask(const std::string& mask) {
  mask_ = mask.empty() ? "*.*" : mask;
  Update();
}

// Reads the folder again and refills the lines from the sorted names, so that line i is names_[i];
// FileName and ShowSelectedName depend on that. OnChange is raised even if the names are the same.
void TklFileListBox::Update() {
  names_.clear();
  std::error_code error;
  fs::directory_iterator it(directory_.empty() ? fs::path(".") : fs::path(directory_), error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    // A separate error code, so that an entry whose type cannot be read is skipped without ending
    // the loop.
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    const std::string name = it->path().filename().string();
    if (MatchesAnyMask(name, mask_)) names_.push_back(name);
  }
  // Directory iteration has no fixed order. The sort compares bytes, so "B.k6z" comes before
  // "a.k6z".
  std::sort(names_.begin(), names_.end());
  Clear();
  for (const std::string& name : names_) Add(name);
  ShowSelectedName();
  Changed();
}

std::string TklFileListBox::FileName() const {
  const int index = ItemIndex();
  if (index < 0 || index >= static_cast<int>(names_.size())) return {};
  return (fs::path(directory_) / names_[static_cast<std::size_t>(index)]).string();
}

// A bare name is looked up in the current folder. A path into another folder enters that first,
// which raises OnChange once before the selection raises it again. A name that is not listed
// selects -1.
void TklFileListBox::SetFileName(const std::string& path) {
  const fs::path file(path);
  const std::string folder = file.parent_path().string();
  if (!folder.empty() && fs::path(folder) != fs::path(directory_)) SetDirectory(folder);
  const auto found = std::find(names_.begin(), names_.end(), file.filename().string());
  SelectIndex(found == names_.end() ? -1 : static_cast<int>(found - names_.begin()));
}

void TklFileListBox::SelectIndex(int index) {
  SetItemIndex(index);
  ShowSelectedName();
  Changed();
}

void TklFileListBox::ListClicked(TklPlatformComponent*, TklPlatformEventArgs&) {
  ShowSelectedName();
  Changed();
}

// With no line selected the edit keeps its text, so a mask typed there is not wiped by the update
// it causes.
void TklFileListBox::ShowSelectedName() {
  const int index = ItemIndex();
  if (edit_ && index >= 0 && index < static_cast<int>(names_.size()))
    edit_->SetTextQuietly(names_[static_cast<std::size_t>(index)]);
}

void TklFileListBox::Changed() { FireEvent("OnChange"); }

// Folder list ----------------------------------------------------------------------------------

TklDirectoryListBox::TklDirectoryListBox(TklPlatformComponent* owner) : TklPlatformListBox(owner) {
  SetEvent("OnDblClick", TklPlatformEvent(this, TKL_OPERATION(TklDirectoryListBox, ListDoubleClicked)));
}

void TklDirectoryListBox::SetDirectory(const std::string& folder) {
  directory_ = folder;
  std::vector<std::string> folders;
  std::error_code error;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code kind;
    if (it->is_directory(kind)) folders.push_back(it->path().filename().string());
  }
  std::sort(folders.begin(), folders.end());
  Clear();
  Add("..");
  for (const std::string& name : folders) Add(name);
  if (label_) label_->SetCaption(folder);
  if (files_) files_->SetDirectory(folder);
}

std::string TklDirectoryListBox::FolderOfLine(int index) const {
  if (index < 0 || index >= Count()) return directory_;
  const fs::path here(directory_);
  if (index == 0) return here.has_parent_path() ? here.parent_path().string() : directory_;
  return (here / Item(index)).string();
}

void TklDirectoryListBox::ListDoubleClicked(TklPlatformComponent*, TklPlatformEventArgs&) {
  SetDirectory(FolderOfLine(ItemIndex()));
}

// Filter ---------------------------------------------------------------------------------------

TklFilterComboBox::TklFilterComboBox(TklPlatformComponent* owner) : TklPlatformComboBox(owner) {
  SetStyle(TklComboBoxStyle::DropDownList);
  SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TklFilterComboBox, ComboChanged)));
}

// Joins each entry's patterns with the semicolon that SplitMask expects: "*.k6z" and "*.dxf"
// become "*.k6z;*.dxf". The first entry is chosen; with none, Mask falls back to "*.*".
void TklFilterComboBox::SetFilter(const std::string& filter) {
  filter_ = filter;
  masks_.clear();
  Clear();
  for (const TklFileFilterRec& pair : TklPlatformFileFilter::Parse(filter)) {
    Add(pair.Description);
    std::string mask;
    for (const std::string& pattern : pair.Patterns) mask += (mask.empty() ? "" : ";") + pattern;
    masks_.push_back(mask);
  }
  Choose(masks_.empty() ? -1 : 0);
}

std::string TklFilterComboBox::Mask() const {
  const int index = ItemIndex();
  return index < 0 || index >= static_cast<int>(masks_.size()) ? "*.*" : masks_[static_cast<std::size_t>(index)];
}

// Sets the mask directly, so the file list is updated whether or not SetItemIndex raises OnChange.
void TklFilterComboBox::Choose(int index) {
  SetItemIndex(index);
  if (files_) files_->SetMask(Mask());
}

void TklFilterComboBox::ComboChanged(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (files_) files_->SetMask(Mask());
}

// Drive ----------------------------------------------------------------------------------------

TklDriveComboBox::TklDriveComboBox(TklPlatformComponent* owner) : TklPlatformComboBox(owner) {
  SetStyle(TklComboBoxStyle::DropDownList);
  SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TklDriveComboBox, ComboChanged)));
}

// Made absolute first, since a relative folder has no root path. The box then holds that one root,
// or "/" when none is found; the folder list is not changed here.
void TklDriveComboBox::ShowRootOf(const std::string& folder) {
  std::error_code error;
  const std::string root = fs::absolute(fs::path(folder), error).root_path().string();
  Clear();
  Add(root.empty() ? "/" : root);
  SetItemIndex(0);
}

void TklDriveComboBox::ComboChanged(TklPlatformComponent*, TklPlatformEventArgs&) {
  if (folders_ && ItemIndex() >= 0) folders_->SetDirectory(Item(ItemIndex()));
}
