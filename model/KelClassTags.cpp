/*
 * Keeps a list of class tags and finds an item by its tag or by its class, scanning from the
 * front, so an earlier entry hides a later one with the same key. The static calls work on the
 * registry held by KestStorage, while an instance can also be used on its own.
 */
#include "model/KelClassTags.h"

#include "model/KestStorage.h"

TklClassTags::TklClassTags() : items_(std::make_unique<TklCollection>(typeid(TklClassTagItem))) {}

// AddItem releases each item to the collection as a raw pointer, so the items are freed here
// before items_ itself goes.
TklClassTags::~TklClassTags() { items_->FreePlainItems(); }

void TklClassTags::AddItem(std::unique_ptr<TklClassTagItem> item) { items_->Add(item.release()); }

const TklClassTagItem* TklClassTags::Item(int index) const {
  return static_cast<const TklClassTagItem*>(items_->Item(index));
}

const TklClassTagItem* TklClassTags::FindByTag(std::int32_t tag) const {
  for (int i = 0; i < Count(); ++i)
    if (Item(i)->Tag() == tag) return Item(i);
  return nullptr;
}

const TklClassTagItem* TklClassTags::FindByClass(const std::type_info& cls) const {
  for (int i = 0; i < Count(); ++i)
    if (Item(i)->Class() == cls) return Item(i);
  return nullptr;
}

TklClassTags& TklClassTags::Global() { return KestStorage::ClassTags(); }

void TklClassTags::Register(std::int32_t tag, const std::type_info& cls, TklClassFactory create) {
  Global().AddItem(std::make_unique<TklClassTagItem>(tag, cls, create));
}

const TklClassTagItem* TklClassTags::ClassOfTag(std::int32_t tag) { return Global().FindByTag(tag); }

std::optional<std::int32_t> TklClassTags::TagOfClass(const std::type_info& cls) {
  const TklClassTagItem* item = Global().FindByClass(cls);
  if (!item) return std::nullopt;
  return item->Tag();
}
