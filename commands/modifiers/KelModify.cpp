/*
 * Supplies modifiers that do nothing by default and a list that passes one point by reference
 * through its enabled members, so their order matters. Since the list is itself a modifier, lists
 * can be nested.
 */
#include "commands/modifiers/KelModify.h"

#include "foundation/KelStream.h"

// The list does not override this, so a change climbs from owner to owner and ends at the one
// without an owner.
void TklModify::PropagateChange() {
  if (owner_) owner_->PropagateChange();
}

void TklModify::ModifyPixelPoint(TklView*, Tqm2DPointRec&) {}

void TklModify::ModifyPoint(TklView*, TqmPointRec&) {}

void TklModify::Dump(TklStream& stream) { stream.WriteLine(ClassName()); }

TklModifiers::TklModifiers() : members_(std::make_unique<TklCollection>(typeid(TklModify))) {}

TklModifiers::~TklModifiers() { members_->FreeItems(); }

void TklModifiers::AddModifier(std::unique_ptr<TklModify> modifier) {
  // The owner is set before release, which leaves the pointer empty.
  modifier->SetOwner(this);
  members_->Add(modifier.release());
}

void TklModifiers::ModifyPixelPoint(TklView* view, Tqm2DPointRec& devicePoint) {
  for (int i = 0; i < Count(); ++i) {
    TklModify* member = GetModifier(i);
    if (member && member->IsEnabled()) member->ModifyPixelPoint(view, devicePoint);
  }
}

void TklModifiers::ModifyPoint(TklView* view, TqmPointRec& point) {
  for (int i = 0; i < Count(); ++i) {
    TklModify* member = GetModifier(i);
    if (member && member->IsEnabled()) member->ModifyPoint(view, point);
  }
}

void TklModifiers::Dump(TklStream& stream) {
  TklModify::Dump(stream);
  stream.Indent();
  for (int i = 0; i < Count(); ++i) {
    if (TklModify* member = GetModifier(i)) member->Dump(stream);
  }
  stream.Outdent();
}
