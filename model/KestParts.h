#pragma once
// A list of parts that does not own them, addressed from 0: selections and
// other sets of parts. When sorted, parts go in the order of their index in
// their design.

#include "foundation/KelCollection.h"
#include "model/KestPart.h"

#include <memory>

class TklParts : public TklCollection {
 public:
  TklParts();
  // Every part of the design, once.
  static std::unique_ptr<TklParts> CreateFromDesign(const Assemblytyp& design);

  void SetSortedByIndex(bool sorted) { sorted_ = sorted; }
  bool IsSortedByIndex() const { return sorted_; }
  // Before the first listed part whose index in its design is higher; the
  // count when none.
  int SortedInsertPosition(const Partyp& part) const;
  std::unique_ptr<TklParts> CloneList() const;
  int AddPart(Partyp* part);
  Partyp* GetPart(int i) const { return ItemAs<Partyp>(i); }
  bool HasPart(const Partyp* part) const { return Contains(part); }
  bool AllSameOwner() const;
  // The first part's design; null for an empty list.
  Assemblytyp* CommonOwner() const;
  void ShowAllSelectedRepresentations() const;
  void ShowAllRequestedRepresentations() const;
  // Every part to move must be listed, with every part physically linked to it.
  void ApplyMatrixToAll(const TqmMatrixRec& matrix) const;
  // Nodes of listed parts at which some part linked there is not listed.
  void CollectBoundaryNodes(TklLinkNodes& nodes) const;
  int BoundaryNodeCount() const;
  // For every node of a listed part, the node of each unlisted part linked
  // there that holds the link back.
  void CollectOutsideBoundaryNodes(TklLinkNodes& nodes) const;
  int OutsideBoundaryNodeCount() const;
  // Widens the box by each listed part's extents.
  void UniteExtents(TqmExtentsBoxRec& box) const;
  // The box of what the listed parts' shown representations draw; invalid
  // when they draw nothing.
  TqmExtentsBoxRec GetExtents() const;
  void DrawRepresentations(TklCADStream& stream) const;
  void DrawAsEntityGroups(TklCADStream& stream, const TklPartDrawCallback& callback, TklEventObject* tag) const;

 private:
  bool sorted_ = false;
};
