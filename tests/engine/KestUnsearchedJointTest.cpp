// Faceted joints end to end that neither mirror nor meet wall on wall at a
// bend of straight tubes: straight tubes in line, and tapered or oblique
// tubes at a bend. Cut by the face-hit search they came out off the
// neighbour (points 4.1 mm off a hexagon in line, 14.6 mm off a square
// turned 45 degrees in line; segments 3.6 mm inside a hexagon taper's
// neighbour, 3.1 mm inside an oblique square's) or were left unwelded
// without a word (unequal rectangles in line). Both parts of such a joint
// are refused, each naming the other; a transition in line with its duct
// keeps its cut (FacetedWeld.TransitionsJoinTheirDucts).
#include "FacetedWeldFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace faceted_weld {
namespace {

const char* const kInLine =
    "cannot be developed: the parts meet in line with sections that do not match, so their walls never cross";
const char* const kNotStraight =
    "cannot be developed: a tapered or oblique part meets the other at a bend, and their ends do not mirror";

struct Case {
  const char* Name;
  std::function<std::unique_ptr<DuctPartyp>()> A, B;
  const char* Reason;
};

TEST(UnsearchedJoint, BothPartsAreRefusedWithTheReason) {
  const V3 o{0, 0, 0}, joint{400, 0, 0}, on{800, 0, 0}, up{400, 400, 0};
  const Case cases[] = {
      {"400x200 in line with 300x200", [&] { return MakePart(o, joint, Rect(200, 400), Rect(200, 400)); },
       [&] { return MakePart(joint, on, Rect(200, 300), Rect(200, 300)); }, kInLine},
      {"hexagon in line with a hexagon turned", [&] { return MakePart(o, joint, Polygon(6, 100), Polygon(6, 100)); },
       [&] { return MakePart(joint, on, Polygon(6, 100), Polygon(6, 100), 0.2); }, kInLine},
      {"square in line with a square turned 45", [&] { return MakePart(o, joint, Polygon(4, 100), Polygon(4, 100)); },
       [&] { return MakePart(joint, on, Polygon(4, 100), Polygon(4, 100), kPi / 4); }, kInLine},
      {"square in line with a rounded square", [&] { return MakePart(o, joint, Rect(100, 100), Rect(100, 100)); },
       [&] { return MakePart(joint, on, Rect(100, 100, 20), Rect(100, 100, 20)); }, kInLine},
      {"round in line with a square about it", [&] { return MakePart(o, joint, Round(100), Round(100)); },
       [&] { return MakePart(joint, on, Rect(100, 100), Rect(100, 100)); }, kInLine},
      {"square turned back onto itself", [&] { return MakePart(o, joint, Rect(100, 100), Rect(100, 100)); },
       [&] { return MakePart(joint, o, Rect(100, 100), Rect(100, 100), 0.3); }, kInLine},
      {"hexagon taper on a hexagon turned", [&] { return MakePart(o, joint, Polygon(6, 120), Polygon(6, 100)); },
       [&] { return MakePart(joint, up, Polygon(6, 100), Polygon(6, 100), 0.2); }, kNotStraight},
      {"oblique square on a square turned",
       [&] { return MakePart(o, joint, Polygon(4, 100), Polygon(4, 100), 0, {0, 20, 10}); },
       [&] { return MakePart({400, 20, 10}, {400, 420, 10}, Polygon(4, 100), Polygon(4, 100), 0.3); }, kNotStraight},
      {"round taper on a square", [&] { return MakePart(o, joint, Round(100), Round(80)); },
       [&] { return MakePart(joint, up, Rect(80, 80), Rect(80, 80)); }, kNotStraight},
  };
  for (const Case& c : cases) {
    Ductsetyp design;
    design.AddPart(c.A());
    design.AddPart(c.B());
    ASSERT_FALSE(design.LinkPartEnds(1, true, 2, false)) << c.Name;
    design.WeldAll();
    ExpectJointRefused(design, *design.GetDuctPart(1), *design.GetDuctPart(2), c.Reason, c.Name);
  }
}

// The same sections in line, not turned: the ends mirror and weld on the
// plane between them, as before.
TEST(UnsearchedJoint, MatchingSectionsInLineStillWeld) {
  for (const Section& s : {Rect(200, 400), Polygon(6, 100), Rect(100, 100, 20)}) {
    Ductsetyp design;
    design.AddPart(MakePart({0, 0, 0}, {400, 0, 0}, s, s));
    design.AddPart(MakePart({400, 0, 0}, {800, 0, 0}, s, s));
    ASSERT_FALSE(design.LinkPartEnds(1, true, 2, false));
    design.WeldAll();
    EXPECT_TRUE(design.RefusedParts().empty());
    ExpectWelded(design, "in line");
  }
}

}  // namespace
}  // namespace faceted_weld
