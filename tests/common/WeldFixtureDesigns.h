#pragma once
// Small duct designs that weld, by name, for the suites that link the
// engine: the engine's weld fixtures and the weld task's tests.
//
//   straight-run, elbow, lobster-elbow, tee, round-to-rectangle,
//     cone-to-a-point: the saved fixtures of tests/engine/data/weld;
//   centre-line-between: an elbow chain of three parts, the middle one a
//     centre line; centre-lines-only: the same, all three centre lines;
//   zigzag: sixteen parts turning at every joint;
//   refused-between: an elbow chain of three parts, the middle one with a
//     diameter that is not a number, which the weld refuses;
//   nan-diameter-branch, nan-point-branch: the tee with its branch's
//     diameter, or its branch's start, not a number;
//   zero-length-between: an elbow chain of three parts, the middle one of
//     no length.

#include "engine/KestConduit.h"
#include "engine/KestDuct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

inline std::unique_ptr<DuctPartyp> WeldFixturePart(const TqmXYZArray& start, const TqmXYZArray& finish,
                                                   double diameter) {
  auto part = DuctPartyp::CreateDefault();
  part->GetConduit().SetAxisPoints({start, finish, finish});
  part->SetDiameter(0, diameter);
  part->SetDiameter(1, diameter);
  return part;
}

// Parts through the points, each linked end to end with the one before;
// the parts at the listed positions (from 0) are centre lines.
inline void WeldFixtureChain(Ductsetyp& design, const std::vector<TqmXYZArray>& points,
                             const std::vector<std::size_t>& centreLines = {}) {
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    auto part = WeldFixturePart(points[k], points[k + 1], 100);
    for (std::size_t c : centreLines) {
      if (c == k) part->GetConduit().SetSectionKind(0);
    }
    const int index = design.AddPart(std::move(part));
    if (k > 0) {
      ASSERT_FALSE(design.LinkPartEnds(index - 1, true, index, false));
    }
  }
}

inline void WeldFixtureDesign(const std::string& name, Ductsetyp& design) {
  if (name == "straight-run") {
    WeldFixtureChain(design, {{0, 0, 0}, {300, 0, 0}, {600, 0, 0}, {900, 0, 0}});
  } else if (name == "elbow") {
    WeldFixtureChain(design, {{0, 0, 0}, {300, 0, 0}, {300, 300, 0}});
  } else if (name == "lobster-elbow") {
    // Four segments round a quarter turn of radius 300.
    std::vector<TqmXYZArray> points{{-200, 0, 0}};
    for (int k = 0; k <= 4; ++k) {
      const double a = k * 3.14159265358979323846 / 8;
      points.push_back({300 * std::sin(a), 300 - 300 * std::cos(a), 0});
    }
    WeldFixtureChain(design, points);
  } else if (name == "tee") {
    const int main = design.AddPart(WeldFixturePart({0, 0, 0}, {600, 0, 0}, 100));
    const int branch = design.AddPart(WeldFixturePart({300, 300, 0}, {300, 0, 0}, 100));
    ASSERT_FALSE(design.LinkEndToPart(branch, 1, main, -1.0));
  } else if (name == "round-to-rectangle") {
    auto part = WeldFixturePart({0, 0, 0}, {300, 0, 0}, 200);
    TklMDLMultiConduit& conduit = part->GetConduit();
    conduit.MakeAdapter();
    TqmEndProfileRec rectangle = conduit.GetEndProfile(1);
    rectangle.Corner = 20;
    rectangle.ExtraWidth = 160;
    rectangle.ExtraHeight = 80;
    conduit.SetEndProfile(1, rectangle);
    design.AddPart(std::move(part));
  } else if (name == "cone-to-a-point") {
    // 1024 generators a turn: those of the cone all end in its apex, an end
    // a tenth of the coincidence tolerance across (an end of no width is
    // refused by the weld), so their ends share one place.
    auto cylinder = WeldFixturePart({0, 0, 0}, {300, 0, 0}, 100);
    auto cone = WeldFixturePart({300, 0, 0}, {600, 0, 0}, 100);
    cone->SetDiameter(1, 1e-10);
    for (auto* part : {cylinder.get(), cone.get()}) part->SetAngleStep(2 * 3.14159265358979323846 / 1024);
    const int a = design.AddPart(std::move(cylinder));
    const int b = design.AddPart(std::move(cone));
    ASSERT_FALSE(design.LinkPartEnds(a, true, b, false));
  } else if (name == "centre-line-between") {
    WeldFixtureChain(design, {{0, 0, 0}, {300, 0, 0}, {300, 300, 0}, {600, 300, 0}}, {1});
  } else if (name == "centre-lines-only") {
    WeldFixtureChain(design, {{0, 0, 0}, {300, 0, 0}, {300, 300, 0}, {600, 300, 0}}, {0, 1, 2});
  } else if (name == "refused-between") {
    WeldFixtureChain(design, {{0, 0, 0}, {300, 0, 0}, {300, 300, 0}, {600, 300, 0}});
    design.GetDuctPart(2)->SetDiameter(0, std::nan(""));
  } else if (name == "nan-diameter-branch" || name == "nan-point-branch") {
    WeldFixtureDesign("tee", design);
    DuctPartyp& branch = *design.GetDuctPart(2);
    if (name == "nan-diameter-branch") {
      branch.SetDiameter(0, std::nan(""));
    } else {
      branch.GetConduit().SetAxisPoint(0, {std::nan(""), 300, 0});
    }
  } else if (name == "zero-length-between") {
    WeldFixtureChain(design, {{0, 0, 0}, {300, 0, 0}, {300, 0, 0}, {300, 300, 0}});
  } else if (name == "zigzag") {
    std::vector<TqmXYZArray> points;
    for (int k = 0; k <= 16; ++k) points.push_back({300.0 * ((k + 1) / 2), 300.0 * (k / 2), 0});
    WeldFixtureChain(design, points);
  }
}
