#pragma once
// The start entries: every design kind the program can make or open offers
// itself as a named, described command in the New or the Open library and
// in one or more categories. New and Open show the Start dialog over their
// library; the chosen entry runs its command (a creator's Execute). The
// creators add their entries at start-up; nothing else does.
//
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TklPlatformComponent;
class TklText;

// One category; its place in the global list orders the dialog's tabs.
class TklStartCategory {
 public:
  explicit TklStartCategory(const TklText* text) : text_(text) {}
  std::string CategoryText() const;

  static int CategoryCount();
  static TklStartCategory* CategoryAt(int index);
  // -1 when absent.
  static int CategoryIndex(const TklStartCategory* category);
  // The sort order of the tabs: A was created before B.
  static bool CategoryPrecedes(const TklStartCategory* a, const TklStartCategory* b);

  // ALL, Files, Import, Special, X-Data, Other.
  static TklStartCategory* All();
  static TklStartCategory* Files();
  static TklStartCategory* Import();
  static TklStartCategory* Special();
  static TklStartCategory* XData();
  static TklStartCategory* Other();

 private:
  const TklText* text_;  // not owned
};

// One entry: every entry is in ALL and in its own category (Files when
// none is given).
class TklStartLog {
 public:
  using Command = std::function<void(TklPlatformComponent* sender)>;

  TklStartLog(const TklText* name, const TklText* description, Command execute, TklStartCategory* category);
  virtual ~TklStartLog() = default;

  std::string Name() const;
  std::string Description() const;
  void Execute(TklPlatformComponent* sender) const {
    if (execute_) execute_(sender);
  }
  void AddCategory(TklStartCategory* category) { categories_.push_back(category); }
  int CategoryCount() const { return static_cast<int>(categories_.size()); }
  TklStartCategory* CategoryAt(int index) const { return categories_.at(static_cast<std::size_t>(index)); }
  bool InCategory(const TklStartCategory* category) const;

 private:
  const TklText* name_;         // not owned
  const TklText* description_;  // not owned
  Command execute_;
  std::vector<TklStartCategory*> categories_;  // not owned
};

// One library of entries with the Start dialog's title and the caption of
// its Start button. It owns its entries.
class TklStartLogLibrary {
 public:
  TklStartLogLibrary(const TklText* title, const TklText* action) : title_(title), action_(action) {}

  int EntryCount() const { return static_cast<int>(entries_.size()); }
  TklStartLog* EntryAt(int index) const { return entries_.at(static_cast<std::size_t>(index)).get(); }
  TklStartLog* AddEntry(std::unique_ptr<TklStartLog> entry);
  int IndexOfEntry(const TklStartLog* entry) const;
  // The entry's place among the library's entries of the category, in
  // library order; -1 for none or when it is not in the category.
  int IndexInCategory(const TklStartLog* entry, const TklStartCategory* category) const;
  std::string EntryName(const TklStartLog* entry) const { return entry->Name(); }
  std::string Title() const;
  std::string Action() const;
  // Takes the entry out and frees it.
  void RemoveEntry(const TklStartLog* entry);

  static TklStartLogLibrary& NewLibrary();
  static TklStartLogLibrary& OpenLibrary();

 private:
  friend class TklStartLogs;
  const TklText* title_;   // not owned
  const TklText* action_;  // not owned
  std::vector<std::unique_ptr<TklStartLog>> entries_;
};

// Entries of the New and of the Open library.
class TklNewLog {
 public:
  static TklStartLog* Create(const TklText* name, const TklText* description, TklStartLog::Command execute,
                             TklStartCategory* category = nullptr);
};

class TklOpenLog {
 public:
  static TklStartLog* Create(const TklText* name, const TklText* description, TklStartLog::Command execute,
                             TklStartCategory* category = nullptr);
};

// The categories' and libraries' texts, the categories and the two
// libraries; stopping frees the libraries with their entries.
class TklStartLogs {
 public:
  static void StartModule();
  static void StopModule();
};
