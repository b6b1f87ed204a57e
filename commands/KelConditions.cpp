/*
 * Evaluates conditions on demand and carries change announcements upwards. NotifyChanged fires
 * SignalChanged; a compound that took the condition in through AddCondition hears it in
 * HandleMemberChanged and fires its own signal, so a change climbs through nested compounds. The
 * announcement carries no answer, so a listener has to call Evaluate again.
 */
#include "commands/KelConditions.h"

#include <utility>

TklCondition::TklCondition(const void* identity, std::string name, std::string description,
                           TklConditionPredicate predicate)
    : identity_(identity), name_(std::move(name)), description_(std::move(description)), predicate_(predicate) {}

// The predicate receives the condition itself, so one function can serve several conditions and
// tell them apart by name or identity.
bool TklCondition::Evaluate() { return predicate_ ? predicate_(this) : false; }

void TklCondition::NotifyChanged() { SignalChanged(); }

// The key combines this object with the operation. AddCondition of the compound builds the same
// key from its member, so both must name the same operation or the compound hears nothing.
void TklCondition::SignalChanged(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklCondition, SignalChanged)));
}

void TklCondition::HandleChange(TklEventObject*, TklSIGArgs*) { NotifyChanged(); }

std::unique_ptr<TklConditions> TklConditions::CloneConditions() const {
  auto copy = std::make_unique<TklConditions>();
  copy->AddAll(*this);
  return copy;
}

TklCondition* TklConditions::FindByName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    TklCondition* condition = GetCondition(i);
    if (condition && condition->Name() == name) return condition;
  }
  return nullptr;
}

// Keys are compared as addresses, not by content. Passing null finds the first condition that was
// built without a key.
TklCondition* TklConditions::FindByIdentity(const void* identity) const {
  for (int i = 0; i < Count(); ++i) {
    TklCondition* condition = GetCondition(i);
    if (condition && condition->Identity() == identity) return condition;
  }
  return nullptr;
}

TklCompoundCondition::TklCompoundCondition(const void* identity, std::string name, std::string description,
                                           std::uint8_t mode)
    : TklCondition(identity, std::move(name), std::move(description)),
      mode_(mode),
      members_(std::make_unique<TklConditions>()) {}

TklCompoundCondition::~TklCompoundCondition() { members_->FreeItems(); }

// The condition must not be null: it is dereferenced right after being appended.
int TklCompoundCondition::AddCondition(TklCondition* condition) {
  int index = members_->AddCondition(condition);
  condition->ConnectHandler(this, TklSignalKey(condition, TKL_OPERATION(TklCondition, SignalChanged)),
                            TklHandler(this, TKL_OPERATION(TklCompoundCondition, HandleMemberChanged)));
  return index;
}

bool TklCompoundCondition::Evaluate() {
  // Tested before the mode, so an empty compound holds either way. With members answering false
  // and true, mode 0 gives false at the first and mode 1 gives true at the second.
  if (Count() == 0) return true;
  return mode_ == 0 ? EvaluateAll() : EvaluateAny();
}

bool TklCompoundCondition::EvaluateAll() {
  for (int i = 0; i < Count(); ++i) {
    if (!GetCondition(i)->Evaluate()) return false;
  }
  return true;
}

bool TklCompoundCondition::EvaluateAny() {
  // Needed for direct calls, which bypass the test in Evaluate: the loop alone would answer false
  // for an empty list.
  if (Count() == 0) return true;
  for (int i = 0; i < Count(); ++i) {
    if (GetCondition(i)->Evaluate()) return true;
  }
  return false;
}

void TklCompoundCondition::HandleMemberChanged(TklEventObject*, TklSIGArgs*) { SignalChanged(); }
