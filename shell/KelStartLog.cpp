/*
 * Keeps the categories and the two libraries of start entries from which the Start dialog builds
 * its tabs and lists. StartModule creates six categories and gives the libraries their texts;
 * after that, an entry made through TklNewLog or TklOpenLog is put in ALL and in one more category
 * and is owned by its library. Entries point to categories without owning them, and callers get
 * plain pointers to entries. StopModule drops the entries first and the categories after them, and
 * no such pointer may be used from then on.
 */
#include "shell/KelStartLog.h"

#include "foundation/KelText.h"

#include <algorithm>
#include <array>

namespace {

struct TklStartLogState {
  std::vector<std::unique_ptr<TklStartCategory>> Categories;
  // Points into Categories. The pointers survive growth of that vector because each category is
  // allocated on its own. All six are null before StartModule and after StopModule.
  std::array<TklStartCategory*, 6> Named{};
};

TklStartLogState& StartLogState() {
  static TklStartLogState state;
  return state;
}

std::string StartLogText(const TklText* text, const char* fallback) { return text ? text->GetText() : fallback; }

TklStartCategory* NamedCategory(std::size_t index) { return StartLogState().Named[index]; }

}  // namespace

// Categories ---------------------------------------------------------------------------------

std::string TklStartCategory::CategoryText() const { return StartLogText(text_, ""); }

int TklStartCategory::CategoryCount() { return static_cast<int>(StartLogState().Categories.size()); }

TklStartCategory* TklStartCategory::CategoryAt(int index) {
  return StartLogState().Categories.at(static_cast<std::size_t>(index)).get();
}

int TklStartCategory::CategoryIndex(const TklStartCategory* category) {
  const auto& categories = StartLogState().Categories;
  for (std::size_t i = 0; i < categories.size(); ++i)
    if (categories[i].get() == category) return static_cast<int>(i);
  return -1;
}

// A category missing from the list has index -1 and so sorts before the listed ones.
bool TklStartCategory::CategoryPrecedes(const TklStartCategory* a, const TklStartCategory* b) {
  return CategoryIndex(a) < CategoryIndex(b);
}

TklStartCategory* TklStartCategory::All() { return NamedCategory(0); }
TklStartCategory* TklStartCategory::Files() { return NamedCategory(1); }
TklStartCategory* TklStartCategory::Import() { return NamedCategory(2); }
TklStartCategory* TklStartCategory::Special() { return NamedCategory(3); }
TklStartCategory* TklStartCategory::XData() { return NamedCategory(4); }
TklStartCategory* TklStartCategory::Other() { return NamedCategory(5); }

// Entries ------------------------------------------------------------------------------------

TklStartLog::TklStartLog(const TklText* name, const TklText* description, Command execute,
                         TklStartCategory* category)
    : name_(name), description_(description), execute_(std::move(execute)) {
  // All() is null until the module has started; an entry made that early with no category given
  // ends up in none. AddCategory does not filter duplicates, so passing All() as the category
  // lists it twice.
  if (TklStartCategory* all = TklStartCategory::All()) AddCategory(all);
  if (!category) category = TklStartCategory::Files();
  if (category) AddCategory(category);
}

std::string TklStartLog::Name() const { return StartLogText(name_, ""); }

std::string TklStartLog::Description() const { return StartLogText(description_, ""); }

bool TklStartLog::InCategory(const TklStartCategory* category) const {
  return std::find(categories_.begin(), categories_.end(), category) != categories_.end();
}

// Libraries ----------------------------------------------------------------------------------

TklStartLog* TklStartLogLibrary::AddEntry(std::unique_ptr<TklStartLog> entry) {
  // The entry must not be null, because IndexInCategory dereferences each one. The returned
  // pointer stays valid while more entries are added, since a growing vector moves only the owning
  // pointers.
  entries_.push_back(std::move(entry));
  return entries_.back().get();
}

int TklStartLogLibrary::IndexOfEntry(const TklStartLog* entry) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].get() == entry) return static_cast<int>(i);
  return -1;
}

// Counts only the entries that share the category. With A in Files, B in Import and C in Files, C
// has index 1 in Files, since B is skipped, but index 2 in ALL. The Start dialog uses the result
// as a line number in its list.
int TklStartLogLibrary::IndexInCategory(const TklStartLog* entry, const TklStartCategory* category) const {
  if (!entry) return -1;
  int count = 0;
  for (const auto& each : entries_) {
    if (!each->InCategory(category)) continue;
    if (each.get() == entry) return count;
    ++count;
  }
  return -1;
}

std::string TklStartLogLibrary::Title() const { return StartLogText(title_, ""); }

std::string TklStartLogLibrary::Action() const { return StartLogText(action_, ""); }

// Matches by address, so an entry that is not in this library removes nothing. After a match the
// caller's pointer is dangling.
void TklStartLogLibrary::RemoveEntry(const TklStartLog* entry) {
  std::erase_if(entries_, [entry](const std::unique_ptr<TklStartLog>& each) { return each.get() == entry; });
}

TklStartLogLibrary& TklStartLogLibrary::NewLibrary() {
  static TklStartLogLibrary library(nullptr, nullptr);
  return library;
}

TklStartLogLibrary& TklStartLogLibrary::OpenLibrary() {
  static TklStartLogLibrary library(nullptr, nullptr);
  return library;
}

TklStartLog* TklNewLog::Create(const TklText* name, const TklText* description, TklStartLog::Command execute,
                               TklStartCategory* category) {
  return TklStartLogLibrary::NewLibrary().AddEntry(
      std::make_unique<TklStartLog>(name, description, std::move(execute), category));
}

TklStartLog* TklOpenLog::Create(const TklText* name, const TklText* description, TklStartLog::Command execute,
                                TklStartCategory* category) {
  return TklStartLogLibrary::OpenLibrary().AddEntry(
      std::make_unique<TklStartLog>(name, description, std::move(execute), category));
}

// Module -------------------------------------------------------------------------------------

void TklStartLogs::StartModule() {
  TklStartLogState& state = StartLogState();
  // Created in the order of the tabs.
  static constexpr std::array<std::pair<const char*, const char*>, 6> kCategories{{
      {"ALL_CATEGORY_STR", "ALL"},
      {"FILES_CATEGORY_STR", "Files"},
      {"IMPORT_CATEGORY_STR", "Import"},
      {"SPECIAL_CATEGORY_STR", "Special"},
      {"XDATA_CATEGORY_STR", "X-Data"},
      {"OTHER_CATEGORY_STR", "Other"},
  }};
  // Starting again frees the former categories, so the old entries must be gone by then, as
  // StopModule leaves it; otherwise they would point at freed categories.
  state.Categories.clear();
  for (std::size_t i = 0; i < kCategories.size(); ++i) {
    state.Categories.push_back(
        std::make_unique<TklStartCategory>(CurrentTextClass::CreateText(kCategories[i].first, kCategories[i].second)));
    // The accessors read these slots by number: i = 2 creates Import, and Import() reads slot 2.
    // Reordering the table means changing the accessors too.
    state.Named[i] = state.Categories.back().get();
  }
  TklStartLogLibrary& newLibrary = TklStartLogLibrary::NewLibrary();
  newLibrary.title_ = CurrentTextClass::CreateText("NEW_TITLE_STR", "New");
  newLibrary.action_ = CurrentTextClass::CreateText("NEW_ACTION_STR", "New");
  TklStartLogLibrary& openLibrary = TklStartLogLibrary::OpenLibrary();
  openLibrary.title_ = CurrentTextClass::CreateText("OPEN_TITLE_STR", "Open");
  openLibrary.action_ = CurrentTextClass::CreateText("OPEN_ACTION_STR", "Open");
}

void TklStartLogs::StopModule() {
  for (TklStartLogLibrary* library : {&TklStartLogLibrary::NewLibrary(), &TklStartLogLibrary::OpenLibrary()}) {
    library->entries_.clear();
    library->title_ = nullptr;
    library->action_ = nullptr;
  }
  // Frees the categories and sets the named slots back to null, once the entries that pointed to
  // them are gone.
  StartLogState() = {};
}
