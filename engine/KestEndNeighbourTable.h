#pragma once
// Every part's recorded match neighbours at once, for a pass over a whole
// design (the whole-design match order). What it learns of the design's
// list, each place's conduit (none for a part that is no criterion part)
// and the place of each ID, it keeps while the list's stamp stays the same
// (Assemblytyp::ListStamp): a part keeps its conduit for its whole life, so
// a later ask reads again only what changes without the list, the section
// kinds and the match records, one line of each conduit.

#include "engine/KestEndRecords.h"

#include <cstdint>
#include <vector>

class CritereonSetTyp;
class TklMDLMultiConduit;

class TklEndNeighbourTable {
 public:
  // Entry i holds what design.GetEndNeighbourIndexes(i, first, second)
  // gives; entry 0 none.
  void Collect(const CritereonSetTyp& design, std::vector<TqmEndNeighboursRec>& all);

 private:
  void Learn(const CritereonSetTyp& design);
  // The first place in list order of a part with the ID; 0 for none.
  int PlaceOf(const CritereonSetTyp& design, std::int32_t id) const;

  const CritereonSetTyp* design_ = nullptr;
  std::uint64_t stamp_ = 0;
  // By place; entry 0 unused.
  std::vector<const TklMDLMultiConduit*> conduits_;
  // By ID from 0 to the highest, when that is at most a small multiple of
  // the part count; else the design's index answers.
  std::vector<int> places_;
  bool dense_ = false;
  // By place, filled at each ask.
  std::vector<char> sectioned_;
};
