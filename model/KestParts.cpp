/*
 * Holds a working list of parts and applies drawing, transforming and measuring to it by passing
 * each call on to the parts in list order. AddPart keeps a sorted list ordered by the parts' index
 * in their owner. The boundary methods compare the links at each part's nodes with membership in
 * the list, to find where the listed parts join others.
 */
#include "model/KestParts.h"

#include "model/KestAssembly.h"

TklParts::TklParts() : TklCollection(typeid(Partyp)) { SetMarked(true); }

std::unique_ptr<TklParts> TklParts::CreateFromDesign(const Assemblytyp& design) {
  auto list = std::make_unique<TklParts>();
  design.AddAllPartsTo(*list);
  return list;
}

// A part goes after those with an equal index: with indexes 2, 5, 5, 9, a part of index 5 gets
// position 3. Only indexes are compared, not owners, and the list must already be in order.
int TklParts::SortedInsertPosition(const Partyp& part) const {
  const int index = part.IndexInOwner();
  for (int i = 0; i < Count(); ++i) {
    if (GetPart(i)->IndexInOwner() > index) return i;
  }
  return Count();
}

// The sorted state goes along, so a later AddPart on the clone picks positions by the same rule.
std::unique_ptr<TklParts> TklParts::CloneList() const {
  auto list = std::make_unique<TklParts>();
  list->sorted_ = sorted_;
  list->AddAll(*this);
  return list;
}

int TklParts::AddPart(Partyp* part) {
  if (!sorted_) return Add(part);
  const int position = SortedInsertPosition(*part);
  InsertAt(position, part);
  return position;
}

// True for an empty list and for a single part.
bool TklParts::AllSameOwner() const {
  for (int i = 1; i < Count(); ++i) {
    if (GetPart(i)->GetOwner() != GetPart(0)->GetOwner()) return false;
  }
  return true;
}

// Speaks for the whole list only when AllSameOwner holds, as just the first part is asked.
Assemblytyp* TklParts::CommonOwner() const { return IsEmpty() ? nullptr : GetPart(0)->GetOwner(); }

void TklParts::ShowAllSelectedRepresentations() const {
  for (int i = 0; i < Count(); ++i) GetPart(i)->ShowSelectedRepresentation();
}

void TklParts::ShowAllRequestedRepresentations() const {
  for (int i = 0; i < Count(); ++i) GetPart(i)->ShowRequestedRepresentation();
}

void TklParts::ApplyMatrixToAll(const TqmMatrixRec& matrix) const {
  for (int i = 0; i < Count(); ++i) GetPart(i)->ApplyMatrix(matrix);
}

void TklParts::CollectBoundaryNodes(TklLinkNodes& nodes) const {
  for (int i = 0; i < Count(); ++i) {
    const Partyp* part = GetPart(i);
    for (int n = 1; n <= part->NodeCount(); ++n) {
      TklParts linked;
      part->CollectPartsLinkedAtNodeAll(part->GetNode(n), linked);
      for (int k = 0; k < linked.Count(); ++k) {
        if (!HasPart(linked.GetPart(k))) {
          nodes.AddNode(part->GetNode(n));
          // One linked part outside the list makes this a boundary node; further ones add nothing.
          break;
        }
      }
    }
  }
}

int TklParts::BoundaryNodeCount() const {
  TklLinkNodes nodes;
  CollectBoundaryNodes(nodes);
  return nodes.Count();
}

void TklParts::CollectOutsideBoundaryNodes(TklLinkNodes& nodes) const {
  for (int i = 0; i < Count(); ++i) {
    const Partyp* part = GetPart(i);
    for (int n = 1; n <= part->NodeCount(); ++n) {
      TklParts linked;
      part->CollectPartsLinkedAtNodeAll(part->GetNode(n), linked);
      for (int k = 0; k < linked.Count(); ++k) {
        const Partyp* outside = linked.GetPart(k);
        if (HasPart(outside)) continue;
        // No break here, since every outside part linked at this node can contribute its own node.
        if (LinkNodetyp* back = outside->NodeLinkedTo(*part)) nodes.AddNode(back);
      }
    }
  }
}

int TklParts::OutsideBoundaryNodeCount() const {
  TklLinkNodes nodes;
  CollectOutsideBoundaryNodes(nodes);
  return nodes.Count();
}

// Widens what the box already holds, so the caller clears it first unless earlier extents are to
// be kept.
void TklParts::UniteExtents(TqmExtentsBoxRec& box) const {
  for (int i = 0; i < Count(); ++i) {
    TqmExtentsBoxRec partBox;
    partBox.ClearExtentsBox();
    GetPart(i)->GetExtents(partBox);
    box.MergeExtentsBox(partBox);
  }
}

TqmExtentsBoxRec TklParts::GetExtents() const {
  TqmExtentsBoxRec box;
  box.ClearExtentsBox();
  UniteExtents(box);
  return box;
}

void TklParts::DrawRepresentations(TklCADStream& stream) const {
  for (int i = 0; i < Count(); ++i) GetPart(i)->DrawRepresentation(stream);
}

void TklParts::DrawAsEntityGroups(TklCADStream& stream, const TklPartDrawCallback& callback,
                                  TklEventObject* tag) const {
  for (int i = 0; i < Count(); ++i) GetPart(i)->DrawAsEntityGroup(stream, callback, tag);
}
