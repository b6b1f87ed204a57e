#pragma once
// Duct designs built in code for the weld tests, and what a weld left in
// their parts' flat patterns.

#include "engine/KestBookPack.h"
#include "engine/KestConduit.h"
#include "engine/KestDuct.h"
#include "engine/KestIntersectRepresent.h"

#include <gtest/gtest.h>

#include <vector>

// A duct part on the three axis points (start, axis point, end), with its
// two end diameters.
inline std::unique_ptr<DuctPartyp> WeldTestPart(const TqmXYZArray& start, const TqmXYZArray& axisPoint,
                                                const TqmXYZArray& end, double d0, double d1) {
  auto part = DuctPartyp::CreateDefault();
  part->GetConduit().SetAxisPoints({start, axisPoint, end});
  part->SetDiameter(0, d0);
  part->SetDiameter(1, d1);
  return part;
}

// A straight part of one diameter.
inline std::unique_ptr<DuctPartyp> WeldTestStraight(const TqmXYZArray& start, const TqmXYZArray& end, double d) {
  return WeldTestPart(start, end, end, d, d);
}

// Welds every part and develops every part's flat pattern.
inline void WeldAndDevelop(Ductsetyp& design) {
  design.WeldAll();
  for (int i = 1; i <= design.PartCount(); ++i) design.GetDuctPart(i)->RebuildRepresentation(DuctPartyp::kFlat);
}

struct WeldTestPoint {
  std::uint8_t Kind = 0;
  TqmPointRec Position{};
  double Parameter = 0;
};

// Every point of the part's flat pattern, pack after pack.
inline std::vector<WeldTestPoint> FlatPoints(const DuctPartyp& part) {
  std::vector<WeldTestPoint> points;
  const TklPCKPackManager* packs = part.Flat()->ResultPacks();
  for (TklPCKPack* pack = packs != nullptr ? packs->FirstPack() : nullptr; pack != nullptr; pack = pack->NextPack())
    for (TklPCTPoint* p = pack->FirstPoint(); p != nullptr; p = p->NextIn(*pack))
      points.push_back({pack->Kind(), p->DrawPosition(), p->Parameter()});
  return points;
}

// The box of the outline points (PLATE packs) of the flat pattern.
inline TqmExtentsBoxRec PlateBox(const DuctPartyp& part) {
  TqmExtentsBoxRec box;
  box.ClearExtentsBox();
  for (const WeldTestPoint& p : FlatPoints(part))
    if (p.Kind == static_cast<std::uint8_t>(LineKind::Plate)) box.AddExtentsBoxPoint(p.Position);
  return box;
}
