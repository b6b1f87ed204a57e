#pragma once
// A group of properties: the branches of the tree a property editor shows.
// The group owns its members and shows a free text as its value. A member
// freed elsewhere leaves the group.

#include "drawing/KelProperty.h"

#include <memory>

class TklCollection;

class TklProperties : public TklProperty {
 public:
  explicit TklProperties(std::string name);
  ~TklProperties() override;

  // "-" before the name when expanded, "+" when collapsed.
  std::string GetCaption() const override;
  std::string ValueToText(TqmPrimitive* holder) const override;
  std::string GetText() const override { return text_; }
  bool SetText(const std::string& text) override;
  bool IsGroup() const override { return true; }
  TklProperties* AsGroup() override { return this; }
  void ExpandAll() override;
  void CollapseAll() override;
  // Opens every collapsed group on the way to the property.
  bool Reveal(const TklProperty* property, bool& expanded) override;
  bool Contains(const TklProperty* property) const override;
  TklProperty* Find(const TklProperty* property) override;
  // Also the expanded flag, then the members indented by two blanks.
  void Dump(const std::string& prefix) const override;

  virtual bool IsExpanded() const { return expanded_; }
  virtual void SetExpanded(bool expanded) { expanded_ = expanded; }
  virtual int Count() const;
  // The group takes the property over.
  virtual void Add(TklProperty* property);
  // 0-based.
  virtual TklProperty* Items(int index) const;
  // Forgets every member without freeing it.
  virtual void Clear();
  // The properties below the group that are not groups.
  virtual int LeafCount() const;

 private:
  std::unique_ptr<TklCollection> members_;
  bool expanded_ = false;
  std::string text_;
};
