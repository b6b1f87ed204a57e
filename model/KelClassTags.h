#pragma once
// The class-tag registry: which class a class record's tag stands for. A
// registered class can be written as class records and made again, through
// its argument-free constructor, when one is read. The program registers no
// class, so its streams hold no class records.

#include "foundation/KelCollection.h"
#include "foundation/KelObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <typeinfo>

// Makes a new instance of a registered class.
using TklClassFactory = TklEventObject* (*)();

class TklClassTagItem : public TklObject {
 public:
  TklClassTagItem(std::int32_t tag, const std::type_info& cls, TklClassFactory create)
      : tag_(tag), class_(&cls), create_(create) {}
  std::int32_t Tag() const { return tag_; }
  const std::type_info& Class() const { return *class_; }
  // A new instance; null when none results.
  std::unique_ptr<TklEventObject> CreateInstance() const {
    return std::unique_ptr<TklEventObject>(create_ ? create_() : nullptr);
  }

 private:
  std::int32_t tag_;
  const std::type_info* class_;
  TklClassFactory create_;
};

class TklClassTags : public TklEventObject {
 public:
  TklClassTags();
  ~TklClassTags() override;

  void AddItem(std::unique_ptr<TklClassTagItem> item);
  int Count() const { return items_->Count(); }
  const TklClassTagItem* Item(int index) const;
  // The first item of the tag or class; null when there is none.
  const TklClassTagItem* FindByTag(std::int32_t tag) const;
  const TklClassTagItem* FindByClass(const std::type_info& cls) const;
  bool HasTag(std::int32_t tag) const { return FindByTag(tag) != nullptr; }
  bool HasClass(const std::type_info& cls) const { return FindByClass(cls) != nullptr; }

  // The registry of the program, made when the storage module starts.
  static TklClassTags& Global();
  static void Register(std::int32_t tag, const std::type_info& cls, TklClassFactory create);
  template <class T>
  static void Register(std::int32_t tag) {
    Register(tag, typeid(T), []() -> TklEventObject* { return new T; });
  }
  // The registered item of the tag; null when the tag is not registered.
  static const TklClassTagItem* ClassOfTag(std::int32_t tag);
  static std::optional<std::int32_t> TagOfClass(const std::type_info& cls);
  static bool IsTagRegistered(std::int32_t tag) { return ClassOfTag(tag) != nullptr; }

 private:
  std::unique_ptr<TklCollection> items_;
};

// Called at start-up by each module with every field tag its records use, so
// the tags of the program are listed where their records are; keeps nothing.
inline void RegisterFieldTag(std::int32_t /*tag*/) {}
