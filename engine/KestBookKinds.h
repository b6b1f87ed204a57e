#pragma once
// The books that finish their run: the wire and face books keep the points
// in space, the flat book develops them into the plane.

#include "engine/KestIntersectionBook.h"

class TklBISWireBook : public TklBISBook {
 public:
  using TklBISBook::TklBISBook;
  bool SortAndConvert() override;
};

// Traces one FACE pack per strip between two generators.
class TklBISFaceBook : public TklBISBook {
 public:
  using TklBISBook::TklBISBook;
  bool SortAndConvert() override;
};

class TklBISFlatBook : public TklBISBook {
 public:
  using TklBISBook::TklBISBook;
  bool SortAndConvert() override;
  TklPCTPoint* CreatePointFor(TklPCKPack& pack, std::uint8_t lineKind, TklITMData* item, int end) override;
};
