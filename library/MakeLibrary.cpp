// Builds the library the program ships, with the program's own design and
// definition writers: the parametric templates (a ".k6p" duct design and the
// ".p6z" definition that names the dimensions a user edits) under
// Parametric and a few duct designs (".k6z") under Designs. Sizes are in
// millimetres. The files it writes are checked in beside it; run it again
// only to change them:
//
//   cmake --build build/release --target make_library
//   build/release/library/make_library library
//
// With "-list" it prints, for each template, every field the definition
// could offer, so that a template's dimensions are chosen among them.

#include "drawing/KelView.h"
#include "engine/KestConduit.h"
#include "engine/KestDuct.h"
#include "engine/KestEndRecords.h"
#include "foundation/KelStartup.h"
#include "model/KestSection.h"
#include "shapes/KelDialogLobsterFields.h"
#include "shapes/KelDialogType.h"
#include "shapes/KelLobster.h"
#include "shapes/KelShapesLibrary.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Point = TqmXYZArray;

int AddPart(Ductsetyp& design, const Point& start, const Point& axisPoint, const Point& finish, double d0,
            double d1) {
  auto part = DuctPartyp::CreateDefault();
  part->GetConduit().SetAxisPoints({start, axisPoint, finish});
  part->SetDiameter(0, d0);
  part->SetDiameter(1, d1);
  return design.AddPart(std::move(part));
}

int AddStraight(Ductsetyp& design, const Point& start, const Point& finish, double diameter) {
  return AddPart(design, start, finish, finish, diameter, diameter);
}

// Straight parts of one diameter through the points, linked end to end.
void AddChain(Ductsetyp& design, const std::vector<Point>& points, double diameter) {
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    const int index = AddStraight(design, points[k], points[k + 1], diameter);
    if (k > 0 && design.LinkPartEnds(index - 1, true, index, false))
      std::fprintf(stderr, "cannot link parts %d and %d\n", index - 1, index);
  }
}

// A lobster-back bend of the segments between two straight legs meeting at
// the origin: leg A from the far point to the corner, leg B from the corner.
void AddLobsterBend(Ductsetyp& design, const Point& farA, const Point& farB, double diameter, int segments,
                    double radius) {
  const int a = AddStraight(design, farA, {0, 0, 0}, diameter);
  const int b = AddStraight(design, {0, 0, 0}, farB, diameter);
  if (design.LinkPartEnds(a, true, b, false)) std::fprintf(stderr, "cannot link the legs\n");
  LobsterTyp bend;
  bend.SetDesign(&design);
  bend.PartA = a;
  bend.PartB = b;
  bend.Segments = segments;
  bend.UseMaxRadius = false;
  bend.Radius = radius;
  if (!bend.Build()) std::fprintf(stderr, "cannot build the bend\n");
}

// A branch from the far point to the main's axis, its finish linked there.
void AddBranch(Ductsetyp& design, int main, const Point& far, const Point& onAxis, double diameter) {
  const int branch = AddStraight(design, far, onAxis, diameter);
  if (design.LinkEndToPart(branch, 1, main, -1.0)) std::fprintf(stderr, "cannot link the branch\n");
}

// A dimension a template offers: the field of that name in the element
// group of a part (Second 0) or the relative group of a pair.
struct Named {
  int First;
  int Second;
  const char* Field;
};

struct Template {
  const char* File;
  const char* Title;
  std::function<void(Ductsetyp&)> Build;
  std::vector<Named> Dimensions;
  // The segments of the lobster-back bend between two legs (First, Second)
  // as a dimension too.
  std::vector<Named> BendSegments;
};

bool IsNamed(const Template& entry, const DialogGroup& group, const std::string& field) {
  const int second = group.GetKind() == TklDialogGroupKind::Relative ? group.ElementIndex(2) : 0;
  for (const Named& named : entry.Dimensions)
    if (named.First == group.ElementIndex(1) && named.Second == second && field == named.Field) return true;
  return false;
}

const std::vector<Template>& Templates() {
  static const std::vector<Template> templates{
      {"Bend 90 Lobster", "90 Degree Lobster-Back Bend",
       [](Ductsetyp& d) { AddLobsterBend(d, {-600, 0, 0}, {0, 600, 0}, 300, 5, 450); },
       {{1, 0, "Length"}, {2, 0, "Length"}},
       {{1, 2, "Segments"}}},
      {"Tee Equal", "Equal Tee",
       [](Ductsetyp& d) {
         const int main = AddStraight(d, {0, 0, 0}, {1000, 0, 0}, 300);
         AddBranch(d, main, {500, 600, 0}, {500, 0, 0}, 300);
       },
       {{1, 0, "Diameter"}, {1, 0, "Length"}, {1, 2, "Distance1"}}, {}},
      {"Tee Unequal", "Unequal Tee",
       [](Ductsetyp& d) {
         const int main = AddStraight(d, {0, 0, 0}, {1000, 0, 0}, 400);
         AddBranch(d, main, {500, 600, 0}, {500, 0, 0}, 200);
       },
       {{1, 0, "Diameter"}, {1, 0, "Length"}, {2, 0, "Diameter"}, {1, 2, "Distance1"}}, {}},
      {"Reducer Concentric", "Concentric Reducer",
       [](Ductsetyp& d) { AddPart(d, {0, 0, 0}, {400, 0, 0}, {400, 0, 0}, 300, 200); },
       {{1, 0, "Diameter-1"}, {1, 0, "Diameter-2"}, {1, 0, "Length"}}, {}},
      {"Reducer Eccentric", "Eccentric Reducer",
       [](Ductsetyp& d) { AddPart(d, {0, 0, 0}, {400, 0, 0}, {400, 50, 0}, 300, 200); },
       {{1, 0, "Length"}, {1, 0, "OBLQ Y-Offset"}}, {}},
      {"Square To Round", "Square to Round Adapter",
       [](Ductsetyp& d) {
         const int part = AddPart(d, {0, 0, 0}, {500, 0, 0}, {500, 0, 0}, 300, 300);
         d.GetCriterion(part)->SetEndSection(1, RectangleSectionPartyp(400, 400));
         d.GetCriterion(part)->MakeAdapter();
       },
       {{1, 0, "Width-1"}, {1, 0, "Height-1"}, {1, 0, "Diameter-2"}, {1, 0, "Length"}}, {}},
      {"Offset", "Offset of Two Bends",
       [](Ductsetyp& d) { AddChain(d, {{0, 0, 0}, {500, 0, 0}, {800, 300, 0}, {1300, 300, 0}}, 250); },
       {{1, 0, "Length"}, {2, 0, "Length"}, {3, 0, "Length"}, {1, 2, "Beta 1-2"}}, {}},
      {"Y Branch", "Y-Branch",
       [](Ductsetyp& d) {
         const int main = AddStraight(d, {0, 0, 0}, {1000, 0, 0}, 300);
         AddBranch(d, main, {150, 350, 0}, {500, 0, 0}, 200);
       },
       {{1, 0, "Diameter"}, {1, 0, "Length"}, {2, 0, "Diameter"}, {1, 2, "Distance1"}, {1, 2, "Beta 1-1"}}, {}},
  };
  return templates;
}

struct Design {
  const char* File;
  std::function<void(Ductsetyp&)> Build;
};

const std::vector<Design>& Designs() {
  static const std::vector<Design> designs{
      {"Elbow", [](Ductsetyp& d) { AddChain(d, {{-800, 0, 0}, {0, 0, 0}, {0, 800, 0}}, 300); }},
      {"Lobster Bend Run",
       [](Ductsetyp& d) {
         AddLobsterBend(d, {-800, 0, 0}, {0, 800, 0}, 250, 5, 400);
       }},
      {"Branch Run",
       [](Ductsetyp& d) {
         const int main = AddStraight(d, {0, 0, 0}, {1500, 0, 0}, 400);
         AddBranch(d, main, {500, 700, 0}, {500, 0, 0}, 250);
         AddBranch(d, main, {1000, 0, -700}, {1000, 0, 0}, 200);
       }},
      {"Reducing Run",
       [](Ductsetyp& d) {
         AddStraight(d, {0, 0, 0}, {600, 0, 0}, 400);
         AddPart(d, {600, 0, 0}, {1000, 0, 0}, {1000, 0, 0}, 400, 250);
         AddStraight(d, {1000, 0, 0}, {1600, 0, 0}, 250);
         if (d.LinkPartEnds(1, true, 2, false) || d.LinkPartEnds(2, true, 3, false))
           std::fprintf(stderr, "cannot link the run\n");
       }},
  };
  return designs;
}

void ListFields(const Template& entry, const DialogType& definition) {
  std::printf("%s\n", entry.File);
  for (int g = 1; g <= definition.GroupCount(); ++g) {
    const DialogGroup* group = definition.GetGroup(g);
    std::printf("  %s %d %d:", group->GetKind() == TklDialogGroupKind::Relative ? "RELATIVE" : "ELEMENT",
                group->ElementIndex(1), group->ElementIndex(2));
    for (int f = 1; f <= group->FieldCount(); ++f) std::printf(" [%s]", group->GetField(f)->GetName().c_str());
    std::printf("\n");
  }
}

bool WriteTemplate(const Template& entry, const std::filesystem::path& folder, bool list) {
  Ductsetyp design;
  entry.Build(design);
  DialogType definition(&design);
  if (list) ListFields(entry, definition);
  for (int g = 1; g <= definition.GroupCount(); ++g) {
    DialogGroup* group = definition.GetGroup(g);
    for (int f = group->FieldCount(); f >= 1; --f)
      if (!IsNamed(entry, *group, group->GetField(f)->GetName())) group->FreeField(f);
  }
  for (const Named& legs : entry.BendSegments) {
    auto group =
        std::make_unique<DialogLobsterGroup>(&definition, design.GetPart(legs.First), design.GetPart(legs.Second));
    if (!group->AddFieldByName(legs.Field) || group->GetField(1)->IsHidden())
      std::fprintf(stderr, "%s: no bend between parts %d and %d\n", entry.File, legs.First, legs.Second);
    definition.AddGroup(std::move(group));
  }
  definition.SetTitle(entry.Title);
  const std::filesystem::path file = folder / (std::string(entry.File) + ".p6z");
  if (TklResult<> saved = definition.SaveToFiles(file.string()); !saved) {
    std::fprintf(stderr, "%s: %s\n", file.string().c_str(), saved.Reason().Text().c_str());
    return false;
  }
  return true;
}

bool WriteDesign(const Design& entry, const std::filesystem::path& folder) {
  Ductsetyp design;
  entry.Build(design);
  const std::filesystem::path file = folder / (std::string(entry.File) + ".k6z");
  TklView view;
  if (auto saved = design.SaveToFile(view, file); !saved) {
    std::fprintf(stderr, "%s: %s\n", file.string().c_str(), saved.Reason().Text().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool list = argc > 2 && std::string(argv[2]) == "-list";
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_library LIBRARY_FOLDER [-list]\n");
    return 2;
  }
  TklShapesLibrary::Start();
  const std::filesystem::path root(argv[1]);
  bool good = true;
  std::filesystem::create_directories(root / "Parametric");
  std::filesystem::create_directories(root / "Designs");
  for (const Template& entry : Templates()) good = WriteTemplate(entry, root / "Parametric", list) && good;
  for (const Design& entry : Designs()) good = WriteDesign(entry, root / "Designs") && good;
  TklModuleStartup::StopAll();
  return good ? 0 : 1;
}
