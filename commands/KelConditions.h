#pragma once
// Conditions: named questions about the program's state that decide whether
// the operations bound to menu items and controls are enabled, visible or
// checked. A condition never polls: whoever owns the state announces a
// possible change (NotifyChanged) and the announcement travels through the
// compound conditions to every operation and control that depends on it.
// Answers are never cached.
//
// Non-visual: no Qt header may be reached from here.

#include "foundation/KelBoundOperation.h"
#include "foundation/KelCollection.h"
#include "foundation/KelObject.h"

#include <cstdint>
#include <memory>
#include <string>

class TklCondition;

using TklConditionPredicate = TklBoundOperation<bool(TklCondition* condition)>;

class TklCondition : public TklEventObject {
 public:
  // The predicate may be unset; the identity key may be none.
  TklCondition(const void* identity, std::string name, std::string description,
               TklConditionPredicate predicate = {});

  const void* Identity() const { return identity_; }
  const std::string& Name() const { return name_; }
  const std::string& Description() const { return description_; }
  virtual void SetDescription(const std::string& description) { description_ = description; }
  virtual void SetName(const std::string& name) { name_ = name; }
  // The predicate's answer; false without one.
  virtual bool Evaluate();
  // Fires SignalChanged: the answer may have changed.
  virtual void NotifyChanged();
  // Fires with the condition as argument.
  void SignalChanged(TklSIGArgs* callerArgs = nullptr) override;
  // Handler form of NotifyChanged.
  virtual void HandleChange(TklEventObject* sender, TklSIGArgs* args);

 private:
  const void* identity_;
  std::string name_;
  std::string description_;
  TklConditionPredicate predicate_;
};

// The condition table: an ordered collection that watches its conditions, so
// a destroyed one leaves it.
class TklConditions : public TklCollection {
 public:
  TklConditions() : TklCollection(typeid(TklCondition)) {}

  // A new table holding the same conditions (not owning them).
  virtual std::unique_ptr<TklConditions> CloneConditions() const;
  virtual int AddCondition(TklCondition* condition) { return Add(condition); }
  // 0-based.
  virtual TklCondition* GetCondition(int index) const { return ItemAs<TklCondition>(index); }
  // The first condition in table order with that key; none when absent.
  virtual TklCondition* FindByIdentity(const void* identity) const;
  // The first condition in table order with that name; none when absent.
  TklCondition* FindByName(const std::string& name) const;
};

// All-of (mode 0) or any-of (every other mode) over member conditions; with
// no members it holds in every mode. Members stand in the declaring object's
// table too; a compound frees its member list with the members.
class TklCompoundCondition : public TklCondition {
 public:
  TklCompoundCondition(const void* identity, std::string name, std::string description, std::uint8_t mode);
  ~TklCompoundCondition() override;

  std::uint8_t Mode() const { return mode_; }
  // Appends the member and listens to its changes; returns its position.
  virtual int AddCondition(TklCondition* condition);
  virtual int Count() const { return members_->Count(); }
  virtual TklCondition* GetCondition(int index) const { return members_->GetCondition(index); }
  // Stops at the first member that fails.
  virtual bool EvaluateAll();
  // Stops at the first member that holds.
  virtual bool EvaluateAny();
  // A member changed: the compound announces a change of its own.
  virtual void HandleMemberChanged(TklEventObject* sender, TklSIGArgs* args);
  bool Evaluate() override;

 private:
  std::uint8_t mode_;
  std::unique_ptr<TklConditions> members_;
};
