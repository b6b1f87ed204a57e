#pragma once
// Object filters decide which entities take part in a drawing pass, a pick or
// a collection. Bit 0 of the flags inverts the answer.

#include "drawing/KelClassRef.h"
#include "foundation/KelCollection.h"
#include "foundation/KelObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

using TklObjectTest = std::function<bool(TklObject* object)>;

class TklObjectFilter : public TklEventObject {
 public:
  explicit TklObjectFilter(std::string name = {}) : name_(std::move(name)) {}

  virtual const std::string& GetName() const { return name_; }
  virtual bool IsInverted() const { return flags_ & 1u; }
  virtual void SetInverted(bool inverted);
  // The raw test; everything passes in the base.
  virtual bool Test(TklObject* object);
  virtual bool TestWithInversion(TklObject* object);
  virtual bool Accepts(TklObject* object) { return TestWithInversion(object); }
  // The method's answer for an accepted object; false otherwise.
  virtual bool IfAccepted(TklObject* object, const TklObjectTest& method);

  // The program-wide class filter "Lines", accepting line entities.
  static TklObjectFilter* LinesFilter();
  static void CreateGlobalFilters();
  static void FreeGlobalFilters();

 private:
  std::string name_;
  std::uint8_t flags_ = 0;
};

// Accepts what every member accepts, asked in order; an empty list accepts
// everything. The list owns its members.
class TklObjectFilters : public TklObjectFilter {
 public:
  explicit TklObjectFilters(std::string name = {});
  ~TklObjectFilters() override;

  bool Test(TklObject* object) override;
  int Count() const { return members_->Count(); }
  void Clear();
  int Add(std::unique_ptr<TklObjectFilter> filter);
  TklObjectFilter* Items(int index) const { return members_->ItemAs<TklObjectFilter>(index); }

 private:
  std::unique_ptr<TklCollection> members_;
};

class TklANDObjectFilters : public TklObjectFilters {
 public:
  using TklObjectFilters::TklObjectFilters;
};

// Accepts instances of the class and of classes derived from it; a nil
// class accepts everything.
class TklClassObjectFilter : public TklObjectFilter {
 public:
  TklClassObjectFilter(std::string name, TklClassRef objectClass)
      : TklObjectFilter(std::move(name)), class_(objectClass) {}
  bool Test(TklObject* object) override;

 private:
  TklClassRef class_;
};

// Accepts objects whose own class is in the list; derived classes do not count.
class TklClassesObjectFilter : public TklObjectFilter {
 public:
  explicit TklClassesObjectFilter(std::string name, TklClassList classes = {})
      : TklObjectFilter(std::move(name)), classes_(std::move(classes)) {}
  bool Test(TklObject* object) override;
  void AddClass(TklClassRef objectClass) { classes_.push_back(objectClass); }

 private:
  TklClassList classes_;
};

// The class test, then the method's answer; the method is not asked about
// objects of other classes.
class TklFUNCObjectFilter : public TklClassObjectFilter {
 public:
  TklFUNCObjectFilter(std::string name, TklObjectTest method)
      : TklClassObjectFilter(std::move(name), TklClassRef()), method_(std::move(method)) {}
  TklFUNCObjectFilter(std::string name, TklClassRef objectClass, TklObjectTest method)
      : TklClassObjectFilter(std::move(name), objectClass), method_(std::move(method)) {}
  bool Test(TklObject* object) override;

 private:
  TklObjectTest method_;
};
