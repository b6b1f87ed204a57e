#pragma once
// Links parts of a design exactly as Assemblytyp::LinkPartNodes does, faster
// where many parts join one place one at a time. LinkPartNodes links every
// part already meeting at either node with the other side, a walk in the
// order of each node's links; a part joining a place of m parts that all
// link each other walks m lists of m links to make m links. A part without
// links joining such a place gets its links in an order this object works
// out from the place alone, so each join costs its m links; the order of
// the links in every node is the one the walk gives (the place is surveyed
// once, and kept while only this object links the design's parts).

#include <cstdint>
#include <unordered_map>
#include <vector>

class Assemblytyp;
class LinkNodetyp;
class Partyp;

class PlaceLinkertyp {
 public:
  explicit PlaceLinkertyp(Assemblytyp& design) : design_(design) {}

  // The design's LinkPartsAtPositions and LinkPartNodes, with their results.
  // Links changed other than through this object need Forget() before the
  // next call.
  bool LinkPartsAtPositions(int a, int b, double positionA, double positionB);
  bool LinkPartNodes(int a, int b, int na, int nb);
  void Forget();

 private:
  bool JoinPlace(int a, int b, int na, int nb, bool freshIsA);
  bool Survey(Partyp& anchor, LinkNodetyp& node);
  void WalkFrom(const Partyp& anchor);

  Assemblytyp& design_;
  // The place: parts that each link every other at one node of their own and
  // at no other node, by ID.
  std::unordered_map<std::int32_t, int> memberOfID_;
  std::vector<Partyp*> members_;
  std::vector<LinkNodetyp*> nodes_;
  // The order in which a part joining through walkAnchor_ meets the others.
  const Partyp* walkAnchor_ = nullptr;
  std::vector<int> walk_;
};
