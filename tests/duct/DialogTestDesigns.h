#pragma once
// Small duct designs for the parametric definition tests: straight round
// parts along given points, linked end to end, a parametric chain saved
// with its definition, ways to find a definition's fields by name, and a
// DXF drawing of centre lines to import.

#include "common/ModuleEnvironment.h"
#include "drawing/KelView.h"
#include "engine/KestConduit.h"
#include "engine/KestDuct.h"
#include "shapes/KelDialogType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline TqmXYZTriple DialogAxis(const TqmXYZArray& p0, const TqmXYZArray& p1, const TqmXYZArray& p2) {
  return {p0, p1, p2};
}

inline DuctPartyp* AddDialogPart(Ductsetyp& design, const TqmXYZArray& start, const TqmXYZArray& finish,
                                 double d1, double d2) {
  auto part = DuctPartyp::CreateDefault();
  part->GetConduit().SetAxisPoints({start, finish, finish});
  part->SetDiameter(0, d1);
  part->SetDiameter(1, d2);
  DuctPartyp* raw = part.get();
  design.AddPart(std::move(part));
  return raw;
}

// Parts of diameter 100 through the points, each linked end to end with the
// one before.
inline void AddDialogChain(Ductsetyp& design, const std::vector<TqmXYZArray>& points, double diameter = 100) {
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    AddDialogPart(design, points[k], points[k + 1], diameter, diameter);
    const int index = design.PartCount();
    if (k > 0) {
      ASSERT_FALSE(design.LinkPartEnds(index - 1, true, index, false));
    }
  }
}

// The group of the kind and element indexes (Second 0 for an element group).
inline DialogGroup* DialogGroupOf(const DialogType& definition, TklDialogGroupKind kind, int first, int second = 0) {
  for (int i = 1; i <= definition.GroupCount(); ++i) {
    DialogGroup* group = definition.GetGroup(i);
    if (group->GetKind() == kind && group->ElementIndex(1) == first &&
        (kind != TklDialogGroupKind::Relative || group->ElementIndex(2) == second)) {
      return group;
    }
  }
  return nullptr;
}

inline std::vector<std::string> DialogFieldNames(const DialogGroup* group) {
  std::vector<std::string> names;
  for (int i = 1; group && i <= group->FieldCount(); ++i) names.push_back(group->GetField(i)->GetName());
  return names;
}

inline bool OffersField(const DialogGroup* group, const std::string& name) {
  const std::vector<std::string> names = DialogFieldNames(group);
  return std::find(names.begin(), names.end(), name) != names.end();
}

inline DialogField* DialogFieldNamed(const DialogGroup* group, const std::string& name) {
  for (int i = 1; group && i <= group->FieldCount(); ++i) {
    if (group->GetField(i)->GetName() == name) return group->GetField(i);
  }
  return nullptr;
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Three round parts linked end to end, turning at each joint, saved with a
// definition that offers part 1's length and diameter.
inline constexpr const char* kChainDefinition = "Title:Chain\nGroup:ELEMENT Element:1\nField:Length\nField:Diameter\n";

inline void WriteParametricChain(const std::filesystem::path& definition) {
  Ductsetyp chain;
  AddDialogChain(chain, {{0, 0, 0}, {500, 0, 0}, {500, 400, 0}, {900, 400, 300}});
  TklView view;
  ASSERT_TRUE(chain.SaveToFile(view, std::filesystem::path(definition).replace_extension(".k6p")));
  WriteWholeFile(definition, kChainDefinition);
}

inline void ExpectSameXYZ(const TqmXYZArray& actual, const TqmXYZArray& expected) {
  EXPECT_NEAR(actual[0], expected[0], 1e-6);
  EXPECT_NEAR(actual[1], expected[1], 1e-6);
  EXPECT_NEAR(actual[2], expected[2], 1e-6);
}

// Two centre lines on the layer "Ducts" meeting at a corner, as a DXF
// drawing for the centre-line import.
constexpr const char* kCornerDuctsDXF =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\nDucts\n10\n0\n20\n0\n30\n0\n11\n1000\n21\n0\n31\n0\n"
    "0\nLINE\n8\nDucts\n10\n1000\n20\n0\n30\n0\n11\n1000\n21\n800\n31\n0\n"
    "0\nENDSEC\n0\nEOF\n";
