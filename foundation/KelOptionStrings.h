#pragma once
// Option lists: the named choices of a choice value, 0-based.

#include "foundation/KelObject.h"

#include <string>
#include <vector>

class TklOptionStrings : public TklEventObject {
 public:
  virtual int Count() const { return 0; }
  virtual std::string Name(int index) const { return (void)index, std::string(); }
  // The object attached to the name; none in the base.
  virtual TklObject* NameObject(int index) const { return (void)index, nullptr; }
};

// Names held in a list of their own, each with an optional object (not owned).
class TklStringListOptionStrings : public TklOptionStrings {
 public:
  TklStringListOptionStrings() = default;
  // Appends, in order, every name that is not empty.
  explicit TklStringListOptionStrings(std::initializer_list<std::string> names);

  int Count() const override { return static_cast<int>(names_.size()); }
  // Empty for an index outside the list.
  std::string Name(int index) const override;
  TklObject* NameObject(int index) const override;
  // Appends the name; answers its index.
  int AddName(const std::string& name) { return AddNameWithObject(name, nullptr); }
  int AddNameWithObject(const std::string& name, TklObject* object);

 private:
  struct Entry {
    std::string Name;
    TklObject* Object;
  };
  std::vector<Entry> names_;
};
