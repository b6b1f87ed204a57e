/*
 * Checks duct parts and the design that holds them through their public calls: representations,
 * welding, drawing, files, transcripts and signals. Parts are built loose, mostly by DuctStraight,
 * then moved into a Ductsetyp, which owns them from there on and hands them out by an index that
 * starts at 1. What the engine does is caught by small subclasses that log or count calls: a
 * logging part, a counting draw stream, a line stream and signal watchers. Being in a design
 * matters, since a part outside one fails to weld. File tests compare whole files byte by byte, so
 * a change in what is written shows up there.
 */
#include "SettingScope.h"
#include "common/ModuleEnvironment.h"
#include "engine/KestDuct.h"
#include "engine/KestDuctOutlines.h"
#include "engine/KestIntersectRepresent.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelView.h"
#include "model/KelSectionExtrudeEntity.h"
#include "drawing/KelEntities.h"
#include "drawing/KelNodeEntity.h"
#include "foundation/KelStream.h"
#include "model/KestParts.h"
#include "model/KestVersionFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <typeinfo>
#include <vector>

namespace {

// Logs which part shows which representation.
struct DuctLog {
  // Pairs of part id and representation index, in the order of the calls.
  std::vector<std::pair<int, int>> shown;
};

// A duct part that notes each request to show a representation and then behaves as its base does,
// so the logged design still really welds.
class DuctLoggingPart : public DuctPartyp {
 public:
  DuctLoggingPart(DuctLog& log, int id) : log_(&log), id_(id) {}
  bool ShowRepresentation(int i) override {
    // Logged before the base call, so a request is on record whatever the base answers.
    log_->shown.emplace_back(id_, i);
    return DuctPartyp::ShowRepresentation(i);
  }

 private:
  // Not owned. The log has to outlive the part, so a test declares it ahead of the design that
  // holds the parts.
  DuctLog* log_;
  int id_;
};

// Gives a part its two end nodes, an axis from x0 to x1 along X and diameter 100 at both ends, and
// hands back the same object, so a subclass passed in stays that subclass. It adds nodes, so it
// expects a part that has none yet, such as one from make_unique and not from CreateDefault, which
// already has two.
std::unique_ptr<DuctPartyp> DuctStraight(std::unique_ptr<DuctPartyp> part, double x0, double x1) {
  part->AddNode(0.0);
  part->AddNode(1.0);
  TklMDLMultiConduit& conduit = part->GetConduit();
  // The third axis point coincides with the second, which makes the part straight. Tests that need
  // an oblique part later move point 2 sideways.
  conduit.SetAxisPoints({TqmXYZArray{x0, 0, 0}, TqmXYZArray{x1, 0, 0}, TqmXYZArray{x1, 0, 0}});
  conduit.SetDiameter(0, 100);
  conduit.SetDiameter(1, 100);
  return part;
}

TEST(Duct, NewPartHasItsEightRepresentationsInOrder) {
  auto part = DuctPartyp::CreateDefault();
  ASSERT_EQ(part->Representations().Count(), 8);
  // The order is what callers rely on when they use an index. Two kinds occur twice: the solid at
  // 3 and 8, the facets at 5 and 7.
  const std::vector<const std::type_info*> kinds = {
      &typeid(TklDuctSectionOutline), &typeid(DuctCLine),        &typeid(IntersectSolidtyp), &typeid(IntersectFlattyp),
      &typeid(IntersectFacetyp),      &typeid(DuctCLink),        &typeid(IntersectFacetyp),  &typeid(IntersectSolidtyp)};
  for (int i = 1; i <= 8; ++i) {
    // Bound to a reference because typeid of a polymorphic object gives its real class, where
    // typeid of the pointer would give the declared one.
    const auto& representation = *part->GetRepresentation(i);
    EXPECT_EQ(typeid(representation), *kinds[static_cast<std::size_t>(i - 1)]) << i;
  }
  // Requested and shown are separate states: a new part asks for its solid but shows its outline
  // until something is built.
  EXPECT_EQ(part->GetRequestedRepresentationIndex(), DuctPartyp::kSolid);
  EXPECT_EQ(part->ShownRepresentationIndex(), DuctPartyp::kOutline);
  EXPECT_EQ(part->GetIntersection(0), part->GetRepresentation(3));
  EXPECT_EQ(part->GetIntersection(1), part->GetRepresentation(4));
  // Intersections count from 0 and do not run parallel to the representations: 0 is representation
  // 3 and 1 is 4, but 3 is 7, because the centre link at 6 lies between. The solid at 8 is not
  // reached this way, so index 4 gives null.
  EXPECT_EQ(part->GetIntersection(3), part->GetRepresentation(7));
  EXPECT_EQ(part->GetIntersection(4), nullptr);
  // The two solids have the same class and differ in this flag, which is set for 8 and clear for
  // 3.
  EXPECT_TRUE(static_cast<IntersectGeneraltyp*>(part->GetRepresentation(8))->UseGlobalStep());
  EXPECT_FALSE(static_cast<IntersectGeneraltyp*>(part->GetRepresentation(3))->UseGlobalStep());
}

// Shows one representation on three parts under a given pass count and compares the order of the
// calls. With two passes the solid goes 1, 2, 3 and then 3, 2, 1, so the last part is shown twice
// in a row; the centre line still takes a single forward run.
TEST(Duct, WeldPassesRunForwardThenBackWithTwoPasses) {
  using Log = std::vector<std::pair<int, int>>;
  struct Case {
    // The value for "Duct_Passes" and the representation index to show.
    int passes, r;
    Log expected;
  };
  const Case cases[] = {
      {2, 3, {{1, 3}, {2, 3}, {3, 3}, {3, 3}, {2, 3}, {1, 3}}},
      {2, 2, {{1, 2}, {2, 2}, {3, 2}}},
      {1, 3, {{1, 3}, {2, 3}, {3, 3}}},
      {1, 4, {{1, 4}, {2, 4}, {3, 4}}},
  };
  for (const Case& c : cases) {
    IntegerSettingScope scope("Duct_Passes", c.passes);
    // Declared before the design, so it is destroyed after the parts that point to it.
    DuctLog log;
    Ductsetyp design;
    // Part k runs from 300(k-1) to 300k-10, so the parts lie at 0 to 290, 300 to 590 and 600 to
    // 890, with a gap of 10 between neighbours.
    for (int k = 1; k <= 3; ++k) design.AddPart(DuctStraight(std::make_unique<DuctLoggingPart>(log, k), 300.0 * (k - 1), 300.0 * k - 10));
    design.ShowRepresentationOfAll(c.r);
    EXPECT_EQ(log.shown, c.expected) << c.passes << " " << c.r;
    if (c.r == 3) {
      for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(design.GetDuctPart(k)->IsWelded()) << k;
        // Showing the solid fills result 1 for every part, the end parts included, and leaves 0
        // and 2 empty.
        EXPECT_NE(design.GetDuctPart(k)->IntersectionResult(1), nullptr) << k;
        EXPECT_EQ(design.GetDuctPart(k)->IntersectionResult(2), nullptr) << k;
        EXPECT_EQ(design.GetDuctPart(k)->IntersectionResult(0), nullptr) << k;
      }
    }
  }
}

// Parts 1 and 2 get section kind 0, a bare centre line, so part 3 is the first to count as a
// pattern part and as weldable.
TEST(Duct, PatternPartsSkipCentreLines) {
  Ductsetyp design;
  for (int k = 0; k < 3; ++k) {
    auto part = DuctStraight(std::make_unique<DuctPartyp>(), 300.0 * k, 300.0 * k + 200);
    if (k < 2) part->GetConduit().SetSectionKind(0);
    design.AddPart(std::move(part));
  }
  // Pattern parts count from 0 and design parts from 1, so pattern part 0 is design part 3, and
  // index 1 is past the end and gives null.
  EXPECT_EQ(design.PatternPart(0), design.GetDuctPart(3));
  EXPECT_EQ(design.PatternPart(1), nullptr);
  EXPECT_EQ(design.PatternPartCount(), 1);
  EXPECT_EQ(design.WeldablePartCount(), 1);
  EXPECT_EQ(design.GetDuctPart(3)->PatternPieceCount(), 1);
}

// Reads a whole file in binary mode, so that no line end is translated. A file that cannot be
// opened gives an empty vector, which is why the tests assert that a save succeeded before they
// compare bytes.
std::vector<char> DuctFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Straight parts from 0 to 200 and from 200 to 500.
void DuctAddTwoParts(Ductsetyp& design) {
  design.AddPart(DuctStraight(std::make_unique<DuctPartyp>(), 0, 200));
  design.AddPart(DuctStraight(std::make_unique<DuctPartyp>(), 200, 500));
}

// Saves a design, loads it into a second one and saves that again; equal bytes mean that nothing
// the file holds is lost or altered on the way. The rest covers files that cannot be loaded and
// the flag that welds on loading.
TEST(Duct, DesignFileReadsBackByteIdentical) {
  TemporaryFolder folder;
  Ductsetyp design;
  DuctAddTwoParts(design);
  const auto first = folder.Path() / "first.k6z";
  ASSERT_TRUE(design.SaveToFileWithDefaultView(first).Ok());
  const std::vector<char> bytes = DuctFileBytes(first);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("Ducting"), std::string::npos);
  {
    auto readerOpened = VersionFiletyp::CreateReader(first, 0, "Ducting");
    // The result is tested before Take, so a failed open ends at the assert below instead of
    // taking a value that is not there.
    auto reader = readerOpened ? readerOpened.Take() : nullptr;
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetVersion(), 500);
  }
  Ductsetyp loaded;
  TklView view;
  ASSERT_TRUE(loaded.LoadFromFile(view, first));
  ASSERT_EQ(loaded.PartCount(), 2);
  EXPECT_NE(loaded.GetDuctPart(2), nullptr);
  const auto second = folder.Path() / "second.k6z";
  // Written with the view that LoadFromFile was given, so the default view in the first file has
  // to survive the round trip as well as the parts.
  ASSERT_TRUE(loaded.SaveToFile(view, second));
  EXPECT_EQ(DuctFileBytes(second), bytes);
  // An unreadable file loads nothing.
  std::ofstream(folder.Path() / "bad.k6z") << "not a design";
  Ductsetyp bad;
  EXPECT_FALSE(bad.LoadFromFile(view, folder.Path() / "bad.k6z"));
  EXPECT_EQ(bad.PartCount(), 0);
  // The design loader hands back why, naming the file.
  const TklResult<std::unique_ptr<Ductsetyp>> damaged = Ductsetyp::LoadDuctDesign(folder.Path() / "bad.k6z", 1);
  EXPECT_FALSE(damaged.Ok());
  EXPECT_NE(damaged.Reason().Text().find((folder.Path() / "bad.k6z").string()), std::string::npos);
  const TklResult<std::unique_ptr<Ductsetyp>> missing = Ductsetyp::LoadDuctDesign(folder.Path() / "missing.k6z");
  EXPECT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Reason().Text(), "Cannot open \"" + (folder.Path() / "missing.k6z").string() + "\".");
  // Loaded with the weld flag, every part is welded; without, none.
  for (const std::uint32_t flags : {0U, 1U}) {
    // The call is made on the filled design but answers a new one, so each round checks a fresh
    // set of parts. The cast below shows that it has the duct design's class.
    TklResult<std::unique_ptr<Assemblytyp>> loadedAgain = design.LoadNewFromFile(first, flags);
    ASSERT_TRUE(loadedAgain) << loadedAgain.Reason().Text();
    std::unique_ptr<Assemblytyp> again = loadedAgain.Take();
    ASSERT_NE(again, nullptr);
    auto* ducts = dynamic_cast<Ductsetyp*>(again.get());
    ASSERT_NE(ducts, nullptr);
    ASSERT_EQ(ducts->PartCount(), 2);
    EXPECT_EQ(ducts->GetDuctPart(1)->IsWelded(), flags == 1U);
    EXPECT_EQ(ducts->GetDuctPart(2)->IsWelded(), flags == 1U);
  }
}

}  // namespace

namespace {

// Counts the drawing calls that reach it and remembers a few sizes. The counts add up over several
// Draw calls, so a test that needs an exact number takes a new stream.
class DuctCountingStream : public TklCADStream {
 public:
  void DrawLine(const TqmPointRec& /*start*/, const TqmPointRec& /*end*/) override { ++lines; }
  void DrawFace(const TqmPointListRec& /*points*/) override { ++faces; }
  void DrawMarker(const TqmPointRec& /*point*/, double size) override {
    ++markers;
    markerSize = size;
  }
  TklCADEntity* AddEntity(TklCADEntity* entity, bool keep) override {
    // Keeps the angle step of the last section extrusion seen; it stays 0 if none was added.
    if (auto* extrude = dynamic_cast<TklSectionExtrudeEntity*>(entity)) step = extrude->AngleStep();
    if (dynamic_cast<TklSmallNodeEntity*>(entity) != nullptr) ++nodes;
    // Still handed to the base, so that recording an entity here does not replace the normal
    // handling.
    return TklCADStream::AddEntity(entity, keep);
  }
  int lines = 0, markers = 0, faces = 0, nodes = 0;
  double markerSize = 0, step = 0;
};

TEST(Duct, PartWithoutSectionShowsItsCentreLineAndDrawsNothing) {
  auto part = DuctStraight(std::make_unique<DuctPartyp>(), 0, 200);
  DuctCountingStream welded;
  part->Draw(welded);
  // Drawing a part outside a design leaves the faces unbuilt; the same call builds them once a
  // design owns the part.
  EXPECT_FALSE(static_cast<IntersectGeneraltyp*>(part->GetRepresentation(DuctPartyp::kFaces))->IsBuilt());
  Ductsetyp design;
  design.AddPart(std::move(part));
  // The move has emptied the local pointer, so the part is reached through its design from here
  // on.
  DuctPartyp* owned = design.GetDuctPart(1);
  owned->Draw(welded);
  EXPECT_TRUE(static_cast<IntersectGeneraltyp*>(owned->GetRepresentation(DuctPartyp::kFaces))->IsBuilt());
  EXPECT_GT(welded.lines + welded.faces, 0);
  owned->GetConduit().SetSectionKind(0);
  // Without a section there is nothing to lay flat, so the request for the flat pattern ends at
  // the centre line instead.
  owned->ShowRepresentation(DuctPartyp::kFlat);
  EXPECT_EQ(owned->ShownRepresentationIndex(), DuctPartyp::kCentreLine);
  DuctCountingStream none;
  owned->Draw(none);
  EXPECT_EQ(none.lines + none.faces, 0);
}

TEST(Duct, CentreLinesAndOutlineDrawFromTheAxis) {
  auto part = DuctStraight(std::make_unique<DuctPartyp>(), 0, 200);
  for (const bool oblique : {false, true}) {
    // Moves the finish centre 30 aside, leaving the second axis point where it is. The same part
    // then draws three lines instead of one.
    if (oblique) part->GetConduit().SetAxisPoint(2, TqmXYZArray{200, 30, 0});
    DuctCountingStream stream;
    part->GetRepresentation(DuctPartyp::kCentreLine)->Draw(stream);
    EXPECT_EQ(stream.lines, oblique ? 3 : 1);
  }
  DuctCountingStream link;
  part->GetRepresentation(DuctPartyp::kCentreLink)->Draw(link);
  EXPECT_EQ(link.lines, 1);
  EXPECT_EQ(link.markers, 2);
  EXPECT_EQ(link.markerSize, 3.0);
  auto* radials = dynamic_cast<TklIntegerGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName("RADIALS"));
  ASSERT_NE(radials, nullptr);
  // 24 radials divide the turn into steps of 2 pi / 24, which is the pi / 12 expected below.
  radials->SetValue(24);
  DuctCountingStream outline;
  part->GetRepresentation(DuctPartyp::kOutline)->Draw(outline);
  // Put back before the check, since the variable belongs to the current manager and would
  // otherwise keep 24 after this test.
  radials->ResetToDefault();
  EXPECT_NEAR(outline.step, 3.14159265358979323846 / 12, 1e-15);
}

}  // namespace

namespace {

// Collects the lines written, an empty text for each line end.
class DuctLineStream : public TklStream {
 public:
  void WriteLine(const std::string& text) override { lines.push_back(text); }
  void NewLine() override { lines.emplace_back(); }
  std::vector<std::string> lines;
};

TEST(Duct, NewPartsAreDefaultCylindersOrFollowTheirFrame) {
  auto part = DuctPartyp::CreateDefault();
  EXPECT_TRUE(part->HasSection());
  EXPECT_EQ(part->GetConduit().SectionKind(), 1);
  EXPECT_EQ(part->StartDiameter(), TklMDLMorphConduit::DefaultDiameter());
  EXPECT_EQ(part->NodeCount(), 2);
  TqmLineRec frame;
  // The two points differ by 300 in Z alone, which gives the length and the finish height of 330
  // expected below.
  frame.MakeFromPoints(TqmPointRec{10, 20, 30, 1}, TqmPointRec{10, 20, 330, 1});
  auto framed = DuctPartyp::CreateFromFrame(frame, 80);
  EXPECT_EQ(framed->NodeCount(), 2);
  EXPECT_NEAR(framed->Length(), 300, 1e-9);
  EXPECT_NEAR(framed->FinishPointRec().Z, 330, 1e-9);
  EXPECT_EQ(framed->StartDiameter(), 80);
  EXPECT_EQ(framed->FinishDiameter(), 80);
  EXPECT_EQ(framed->GetRequestedRepresentationIndex(), DuctPartyp::kSolid);
  EXPECT_EQ(framed->GetConduit().SectionKind(), static_cast<int>(TklSectionKind::Cylinder));
  EXPECT_TRUE(framed->IsWeldable());
}

TEST(Duct, ARoundSectionIsACylinderForEqualEndsAndAConeForATaper) {
  // A centre line only never welds; the round section makes it weldable,
  // and follows the diameters it has.
  auto part = DuctPartyp::CreateDefault();
  part->GetConduit().SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::CentreLine));
  ASSERT_FALSE(part->IsWeldable());
  part->SetDiameter(0, 150);
  part->SetDiameter(1, 150);
  part->SetRoundSection();
  EXPECT_EQ(part->GetConduit().SectionKind(), static_cast<int>(TklSectionKind::Cylinder));
  EXPECT_TRUE(part->IsWeldable());
  part->SetDiameter(1, 250);
  // Run again because the kind is chosen from the diameters at the time of the call: 150 and 150
  // gave a cylinder, 150 and 250 give a cone. The diameters themselves are kept.
  part->SetRoundSection();
  EXPECT_EQ(part->GetConduit().SectionKind(), static_cast<int>(TklSectionKind::Cone));
  EXPECT_EQ(part->StartDiameter(), 150);
  EXPECT_EQ(part->FinishDiameter(), 250);
}

TEST(Duct, SameAsAndGeometryCopiesKeepToDuctParts) {
  auto part = DuctStraight(std::make_unique<DuctPartyp>(), 0, 200);
  auto criterion = CritereonTyp::CreateDefault();
  criterion->GetConduit().Assign(part->GetConduit());
  // The comparison is not symmetric: a criterion with the same conduit matches a duct part, but a
  // duct part does not match a criterion.
  EXPECT_TRUE(criterion->SameAs(*part));
  EXPECT_FALSE(part->SameAs(*criterion));
  std::unique_ptr<Partyp> copy = part->CreateGeometryCopy();
  ASSERT_NE(dynamic_cast<DuctPartyp*>(copy.get()), nullptr);
  EXPECT_TRUE(part->SameAs(*copy));
  // The geometry copy has no nodes while its source has two, yet they count as the same, so nodes
  // play no part in SameAs.
  EXPECT_EQ(copy->NodeCount(), 0);
  // The copy's finish diameter goes from 100 to 60, and that one difference is enough to tell them
  // apart.
  static_cast<DuctPartyp*>(copy.get())->SetDiameter(1, 60);
  EXPECT_FALSE(part->SameAs(*copy));
  // Duplicating in a design gives a duct part.
  Ductsetyp design;
  design.AddPart(std::move(part));
  // Answers the index of the new part in the design, counted from 1, so a positive value means
  // success.
  const int i = design.DuplicatePart(1);
  ASSERT_GT(i, 0);
  EXPECT_NE(design.GetDuctPart(i), nullptr);
}

TEST(Duct, DumpsWriteTheHeaderAndSectionedParts) {
  Ductsetyp design;
  DuctAddTwoParts(design);
  DuctLineStream header;
  design.DumpToTranscript("", header);
  EXPECT_EQ(header.lines, (std::vector<std::string>{"Design Type: Design", "Elements: 2", ""}));
  DuctLineStream part;
  design.GetDuctPart(2)->DumpToTranscript("> ", part);
  // The prefix goes before each line of text but not before the closing line end, and the index is
  // the part's place in the design.
  EXPECT_EQ(part.lines, (std::vector<std::string>{"> PART: Part", "> Index: 2", "> Name: Part-2", ""}));
  design.GetDuctPart(2)->GetConduit().SetSectionKind(0);
  DuctLineStream none;
  design.GetDuctPart(2)->DumpToTranscript("> ", none);
  EXPECT_TRUE(none.lines.empty());
}

// Follows validity as a design grows, then collects the sectioned parts and makes a second design
// from the first.
TEST(Duct, DesignClassValidityAndSectionedParts) {
  Ductsetyp design;
  EXPECT_TRUE(design.MatchesDesignClass(typeid(Ductsetyp)));
  EXPECT_FALSE(design.MatchesDesignClass(typeid(CritereonSetTyp)));
  design.AddPart(DuctStraight(std::make_unique<DuctPartyp>(), 0, 200));
  // One straight part alone is not valid; an oblique one is.
  EXPECT_FALSE(design.GetDuctPart(1)->IsValid());
  EXPECT_FALSE(design.IsValid());
  design.GetDuctPart(1)->GetConduit().SetAxisPoint(2, TqmXYZArray{200, 40, 0});
  EXPECT_TRUE(design.GetDuctPart(1)->IsValid());
  EXPECT_TRUE(design.IsValid());
  // Made straight again, so that the validity checked below comes from the parts added after it
  // and not from its own oblique end.
  design.GetDuctPart(1)->GetConduit().SetAxisPoint(2, TqmXYZArray{200, 0, 0});
  auto line = DuctStraight(std::make_unique<DuctPartyp>(), 200, 400);
  line->GetConduit().SetSectionKind(0);
  design.AddPart(std::move(line));
  design.AddPart(DuctStraight(std::make_unique<DuctPartyp>(), 400, 600));
  EXPECT_TRUE(design.GetDuctPart(1)->IsValid());
  EXPECT_TRUE(design.IsValid());
  TklParts sectioned;
  design.CollectSectionedParts(sectioned);
  // The centre line in the middle is left out and the order of the other two is kept. The
  // collection counts from 0, so its item 1 is design part 3.
  ASSERT_EQ(sectioned.Count(), 2);
  EXPECT_EQ(sectioned.GetPart(0), design.GetDuctPart(1));
  EXPECT_EQ(sectioned.GetPart(1), design.GetDuctPart(3));
  std::unique_ptr<Assemblytyp> clone = design.CreateDesignOfClass();
  ASSERT_NE(dynamic_cast<Ductsetyp*>(clone.get()), nullptr);
  // The new design comes with its own three parts, the centre line among them.
  EXPECT_EQ(clone->PartCount(), 3);
  EXPECT_TRUE(clone->GetPart(1)->SameAs(*design.GetPart(1)));
}

TEST(Duct, SecondSolidsAndOutlinesOfAll) {
  Ductsetyp design;
  DuctAddTwoParts(design);
  design.ShowSecondSolidOfAll();
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(design.GetDuctPart(k)->ShownRepresentationIndex(), DuctPartyp::kNetSolid) << k;
    // The net solid is built although no part is marked as welded: that mark does not follow from
    // this representation.
    EXPECT_TRUE(design.GetDuctPart(k)->GetRepresentation(DuctPartyp::kNetSolid)->IsBuilt()) << k;
    EXPECT_FALSE(design.GetDuctPart(k)->IsWelded()) << k;
  }
  design.OutlineAll();
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(design.GetDuctPart(k)->ShownRepresentationIndex(), DuctPartyp::kOutline);
}

// Records the duct-changed signals of a part.
struct DuctChangedWatcher : TklEventObject {
  void OnDuctChanged(TklEventObject* /*sender*/, TklSIGArgs* args) {
    // A signal without arguments is logged as -1, which keeps it apart from the 0 that a part
    // sends at its end.
    values.push_back(args != nullptr && args->Count() > 0 ? args->Item(0).Integer() : -1);
  }
  std::vector<std::intptr_t> values;
};

TEST(Duct, DuctChangedSignalCarriesItsValueAndFiresAtTheEnd) {
  DuctChangedWatcher watcher;
  auto part = DuctPartyp::CreateDefault();
  part->ConnectHandler(&watcher, part->DuctChangedKey(),
                       TklHandler(&watcher, TKL_OPERATION(DuctChangedWatcher, OnDuctChanged)));
  part->SignalDuctChanged(7);
  // Destroying the part sends the final 0. The watcher was declared first, so it is still alive to
  // receive it.
  part.reset();
  EXPECT_EQ(watcher.values, (std::vector<std::intptr_t>{7, 0}));
  // A part on the stack signals its end once too.
  DuctChangedWatcher local;
  {
    DuctPartyp stacked;
    stacked.ConnectHandler(&local, stacked.DuctChangedKey(),
                           TklHandler(&local, TKL_OPERATION(DuctChangedWatcher, OnDuctChanged)));
  }
  EXPECT_EQ(local.values, (std::vector<std::intptr_t>{0}));
}

// Tag 451 is written as an integer 0 in every part block.
TEST(Duct, EveryPartBlockCarriesTag451AsZero) {
  TemporaryFolder folder;
  Ductsetyp design;
  for (int k = 0; k < 3; ++k) design.AddPart(DuctStraight(std::make_unique<DuctPartyp>(), 300.0 * k, 300.0 * k + 200));
  const auto file = folder.Path() / "tags.k6z";
  ASSERT_TRUE(design.SaveToFileWithDefaultView(file).Ok());
  const std::vector<char> bytes = DuctFileBytes(file);
  // Head: integer type with its marker bit, 4 payload bytes, tag 451.
  const std::vector<char> head = {9, 4, 0, 0, static_cast<char>(451 & 0xFF), static_cast<char>(451 >> 8), 0, 0};
  // Every place where the head occurs is counted, split by whether its payload is zero. One zero
  // for each of the three parts and no others means that the tag is neither missing nor given
  // another value. In the head, 451 stands low byte first, as 195 and 1.
  int zeros = 0, others = 0;
  for (auto it = std::search(bytes.begin(), bytes.end(), head.begin(), head.end()); it != bytes.end();
       it = std::search(it + 1, bytes.end(), head.begin(), head.end())) {
    // The head takes 8 bytes and the payload the next 4, so a match too close to the end of the
    // file must stop the test before those bytes are read.
    ASSERT_LE(it + 12, bytes.end());
    const bool zero = std::all_of(it + 8, it + 12, [](char c) { return c == 0; });
    (zero ? zeros : others) += 1;
  }
  EXPECT_EQ(zeros, 3);
  EXPECT_EQ(others, 0);
}

TEST(Duct, FailedLoadLeavesTheDesignAsItWas) {
  TemporaryFolder folder;
  Ductsetyp design;
  DuctAddTwoParts(design);
  const auto before = folder.Path() / "before.k6z";
  ASSERT_TRUE(design.SaveToFileWithDefaultView(before).Ok());
  // A truncated copy of a good file.
  std::vector<char> bytes = DuctFileBytes(before);
  // Half of the bytes keeps a genuine beginning, so the load starts on good data and fails further
  // in, unlike a file that is wrong from its first byte.
  bytes.resize(bytes.size() / 2);
  const auto broken = folder.Path() / "broken.k6z";
  // The stream is a temporary and is closed at the end of this statement, so the file is complete
  // on disk before it is loaded.
  std::ofstream(broken, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  TklView view;
  EXPECT_FALSE(design.LoadFromFile(view, broken));
  EXPECT_FALSE(Ductsetyp::LoadDuctDesign(broken, 1).Ok());
  const auto after = folder.Path() / "after.k6z";
  ASSERT_TRUE(design.SaveToFileWithDefaultView(after).Ok());
  // Two saves of the same design, one on each side of the failed load, must match; a load that
  // cleared or half filled the design would change the second.
  EXPECT_EQ(DuctFileBytes(after), DuctFileBytes(before));
}

TEST(Duct, OutlineIsADuctExtrusionThatCopiesOnlyFromItsKind) {
  auto part = DuctStraight(std::make_unique<DuctPartyp>(), 0, 200);
  // Records what the outline draws as a list of entities instead of drawing it, so the single
  // extrusion can be examined and copied.
  auto list = TklEntity::RecordEntities([&](TklCADStream& s) { part->GetRepresentation(DuctPartyp::kOutline)->Draw(s); });
  ASSERT_EQ(list->Count(), 1);
  auto* extrusion = dynamic_cast<TklDuctSectionExtrudeEntity*>(list->Items(0));
  ASSERT_NE(extrusion, nullptr);
  TklOwnedEntity<> copy = extrusion->Clone();
  auto* copied = dynamic_cast<TklDuctSectionExtrudeEntity*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->AngleStep(), extrusion->AngleStep());
  DuctCountingStream original, again;
  extrusion->Draw(original);
  // Equal line counts show that the copy draws by itself as the original does, beyond having the
  // same angle step.
  copied->Draw(again);
  EXPECT_GT(original.lines, 0);
  EXPECT_EQ(again.lines, original.lines);
  TklSectionExtrudeEntity plain;
  // The plain extrusion is of the base kind and lacks what a duct extrusion holds, so assigning
  // from it throws instead of copying a part of it.
  EXPECT_THROW(copied->Assign(plain), EklInvalidTypeError);
}

}  // namespace

namespace {

// A part outside a design cannot weld: the failed build is no build, and
// the part shows its selected outline again.
TEST(Duct, FailedWeldShowsTheSelectedRepresentation) {
  auto part = DuctStraight(std::make_unique<DuctPartyp>(), 0, 200);
  int built = 0;
  struct Counter : TklEventObject {
    explicit Counter(int& n) : count(&n) {}
    void OnBuilt(TklEventObject* /*sender*/, TklSIGArgs* /*args*/) { ++*count; }
    int* count;
  } counter(built);
  Representyp* solid = part->GetRepresentation(DuctPartyp::kSolid);
  // Listens for the solid's built signal. The count must stay at 0, because a build that fails is
  // not announced.
  solid->ConnectHandler(&counter, TklSignalKey(solid, TKL_OPERATION(Representyp, SignalBuilt)),
                        TklHandler(&counter, TKL_OPERATION(Counter, OnBuilt)));
  EXPECT_FALSE(part->Weld());
  EXPECT_FALSE(part->IsWelded());
  EXPECT_EQ(built, 0);
  EXPECT_EQ(part->ShownRepresentationIndex(), DuctPartyp::kOutline);
}

}  // namespace

namespace {

// The shown representation or an intersection result, then the centre line
// and the node markers as the two drawing settings say; a part without a
// section draws its centre line alone.
TEST(Duct, CentreLinesAndNodeMarkersFollowTheirSettings) {
  Ductsetyp design;
  DuctAddTwoParts(design);
  DuctPartyp* part = design.GetDuctPart(1);
  struct Case {
    bool centreLines, nodes;
  };
  // The case with both settings off is not run; each setting is seen on and off in the three that
  // are.
  for (const Case c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
    BooleanSettingScope lines("Draw Center Lines", c.centreLines);
    BooleanSettingScope nodes("Draw Nodes", c.nodes);
    DuctCountingStream outline, result, bare;
    // The centre link draws exactly one line of its own, so a second line can be put down to the
    // "Draw Center Lines" setting.
    part->SelectRepresentation(DuctPartyp::kCentreLink);
    part->ShowSelectedRepresentation();
    part->DrawRepresentation(outline);
    // The centre link: one line and two markers, and the extras.
    EXPECT_EQ(outline.lines, 1 + (c.centreLines ? 1 : 0));
    EXPECT_EQ(outline.nodes, c.nodes ? part->NodeCount() : 0);
    ASSERT_TRUE(part->Weld());
    part->DrawIntersectionResult(result, part->Solid());
    EXPECT_GT(result.lines, 4);
    EXPECT_EQ(result.nodes, c.nodes ? part->NodeCount() : 0);
    DuctCountingStream none;
    // With no result to draw, what remains is the extra centre line, and that only when its
    // setting is on.
    part->DrawIntersectionResult(none, nullptr);
    EXPECT_EQ(none.lines, c.centreLines ? 1 : 0);
    DuctPartyp* line = design.GetDuctPart(2);
    line->GetConduit().SetSectionKind(0);
    line->DrawRepresentation(bare);
    // This line appears even in the case where centre lines are off, because it is the part's own
    // drawing and not an extra. The node setting has no effect here either.
    EXPECT_EQ(bare.lines, 1);
    EXPECT_EQ(bare.nodes, 0);
    // The design serves all three cases, so part 2 gets its section back before part 1 is welded
    // beside it again.
    line->GetConduit().SetSectionKind(1);
  }
}

}  // namespace
