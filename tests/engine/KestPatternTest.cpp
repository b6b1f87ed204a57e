/*
 * Checks how pattern parts are made from the pieces of duct parts, laid out, captioned, reported
 * and cloned, and how they follow their source. A pattern part refers to a duct part it does not
 * own: changes and builds of the source's flat pattern reach it as signals, and when the source is
 * destroyed the reference becomes null. Several tests therefore destroy the ducts first and go on
 * using the patterns. Stub parts with a fixed size or piece count keep the expected numbers
 * simple, and real round ducts are used where something must be developed.
 */
#include "drawing/KelCADStream.h"
#include "engine/KestDuct.h"
#include "engine/KestPattern.h"
#include "foundation/KelStream.h"
#include "model/KelSkewConeEntity.h"
#include "model/KestParts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A layout part whose content is a box of the given width and height.
class PatternBoxPart : public LayoutPartyp {
 public:
  PatternBoxPart(double width, double height) : width_(width), height_(height) {}
  void DrawContent(TklCADStream& stream) override {
    // The diagonal alone is enough: its extent is the whole box, and the layout needs no more than
    // the extent.
    stream.MoveTo(TqmPointRec{0, 0, 0, 1});
    stream.LineTo(TqmPointRec{width_, height_, 0, 1});
  }

 private:
  double width_, height_;
};

// A duct part that answers a fixed number of pattern pieces.
class PatternPiecesPart : public DuctPartyp {
 public:
  // The piece count is simply the given number, so a test can ask for three pieces without
  // building a duct that develops into three.
  explicit PatternPiecesPart(int pieces) : pieces_(pieces) { AddNode(0.0), AddNode(1.0); }
  int PatternPieceCount() override { return pieces_; }

 private:
  int pieces_;
};

TEST(Pattern, ArrangeInRowLeavesATenthOfTheMeanWidthBetweenParts) {
  LayoutAssemblytyp design;
  for (const double width : {100.0, 200.0, 300.0}) design.AddPart(std::make_unique<PatternBoxPart>(width, width / 2));
  design.ArrangeInRow();
  // The mean width is (100 + 200 + 300) / 3 = 200, so the gap is 20. The second part starts at 100
  // + 20 = 120 and the third at 120 + 200 + 20 = 340.
  const double expected[] = {0, 120, 340};
  for (int i = 1; i <= 3; ++i) {
    const TqmMatrixRec m = static_cast<TransformedPartyp*>(design.GetPart(i))->GetMatrix();
    // The content starts at its own origin, so the transformed origin is where the part's corner
    // was placed.
    const TqmPointRec placed = m.TransformPoint(TqmPointRec{0, 0, 0, 1});
    EXPECT_NEAR(placed.X, expected[i - 1], 1e-12) << i;
    EXPECT_NEAR(placed.Y, 0, 1e-12) << i;
  }
  const TqmVectorRec row = design.RowSize();
  // The row's width is the sum of the part widths, without the two gaps of 20; its height is that
  // of the tallest part, 300 / 2 = 150.
  EXPECT_EQ(row.X, 600);
  EXPECT_EQ(row.Y, 150);
  const TqmVectorRec largest = design.MaxPartSize();
  EXPECT_EQ(largest.X, 300);
  EXPECT_EQ(largest.Y, 150);
}

TEST(Pattern, PatternDesignHoldsOnePartPerPieceAndCaptionsThem) {
  Ductsetyp ducts;
  std::vector<DuctPartyp*> parts;
  for (const int pieces : {1, 1, 2, 3}) {
    ducts.AddPart(std::make_unique<PatternPiecesPart>(pieces));
    // Parts are counted from 1, so the count after adding is the index of the new part.
    parts.push_back(ducts.GetDuctPart(ducts.PartCount()));
  }
  // Only the third and fourth duct parts are handed over, with 2 and 3 pieces, which makes five
  // pattern parts. The piece number starts again at 1 for each source.
  auto design = PatternAssemblytyp::CreateForParts(&ducts, {parts[2], parts[3]});
  ASSERT_EQ(design->PartCount(), 5);
  const int pieces[] = {1, 2, 1, 2, 3};
  for (int i = 1; i <= 5; ++i) {
    const auto* part = dynamic_cast<PatternPartyp*>(design->GetPart(i));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Piece(), pieces[i - 1]);
    EXPECT_EQ(part->Source(), i <= 2 ? parts[2] : parts[3]);
  }
  // Three numbers meet here: 4 is the place in the pattern design, 2/3 the piece among its
  // source's pieces, and Part-4 the source's place in the duct design.
  EXPECT_EQ(design->GetPart(4)->GetCaption(), "Pattern-4 - Pattern: 2/3 of Part-4");
  // Piece 2 of 3 of Part-4 shown second in its own design.
  LayoutAssemblytyp single;
  single.AddPart(std::make_unique<PatternBoxPart>(10, 10));
  // The same piece stands second here, so only the first number of the caption changes.
  single.AddPart(PatternPartyp::CreateForPiece(parts[3], 2));
  EXPECT_EQ(single.GetPart(2)->GetCaption(), "Pattern-2 - Pattern: 2/3 of Part-4");
}

TEST(Pattern, DuctPartAddsOnePatternPartPerDevelopedPiece) {
  Ductsetyp ducts;
  auto part = DuctPartyp::CreateDefault();
  part->GetConduit().SetAxisPoints({TqmXYZArray{0, 0, 0}, TqmXYZArray{200, 0, 0}, TqmXYZArray{200, 0, 0}});
  part->SetDiameter(0, 100);
  // Equal diameters and an end on the axis make a plain cylinder, which unrolls to a rectangle
  // whose sides can be worked out by hand.
  part->SetDiameter(1, 100);
  ducts.AddPart(std::move(part));
  PatternAssemblytyp design;
  ducts.GetDuctPart(1)->AddPatternPartsTo(design);
  ASSERT_EQ(design.PartCount(), 1);
  design.ArrangeInRow();
  // The developed piece of a plain round duct: its length by its girth.
  const TqmVectorRec size = design.RowSize();
  EXPECT_NEAR(size.X, 200, 1e-9);
  EXPECT_NEAR(size.Y, 100 * 3.14159265358979323846, 1e-9);
}

TEST(Pattern, PartLosesItsSourceWhenTheDuctPartGoes) {
  auto source = std::make_unique<PatternPiecesPart>(1);
  PatternPartyp part(source.get(), 1);
  EXPECT_EQ(part.Source(), source.get());
  // The pattern part outlives its source from here on and must notice that by itself; nothing
  // tells it directly.
  source.reset();
  EXPECT_EQ(part.Source(), nullptr);
  EXPECT_FALSE(part.IsValid());
  PatternAssemblytyp empty;
  EXPECT_FALSE(empty.IsValid());
}

}  // namespace

namespace {

// Counts the built and invalidated signals of a representation.
struct PatternSignalCounter : TklEventObject {
  explicit PatternSignalCounter(Representyp* watched) {
    // The two signals are connected under separate keys, so builds and invalidations are counted
    // apart.
    watched->ConnectHandler(this, TklSignalKey(watched, TKL_OPERATION(Representyp, SignalBuilt)),
                            TklHandler(this, TKL_OPERATION(PatternSignalCounter, OnBuilt)));
    watched->ConnectHandler(this, TklSignalKey(watched, TKL_OPERATION(Representyp, SignalInvalidated)),
                            TklHandler(this, TKL_OPERATION(PatternSignalCounter, OnInvalidated)));
  }
  void OnBuilt(TklEventObject* /*sender*/, TklSIGArgs* /*args*/) { ++built; }
  void OnInvalidated(TklEventObject* /*sender*/, TklSIGArgs* /*args*/) { ++invalidated; }
  int built = 0, invalidated = 0;
};

// Counts what is drawn.
class PatternLineCounter : public TklCADStream {
 public:
  void DrawLine(const TqmPointRec& /*start*/, const TqmPointRec& /*end*/) override { ++lines; }
  void MoveTo(const TqmPointRec& /*point*/) override { ++moves; }
  int lines = 0, moves = 0;
};

std::unique_ptr<DuctPartyp> PatternRoundDuct(double length) {
  auto part = DuctPartyp::CreateDefault();
  part->GetConduit().SetAxisPoints({TqmXYZArray{0, 0, 0}, TqmXYZArray{length, 0, 0}, TqmXYZArray{length, 0, 0}});
  part->SetDiameter(0, 100);
  part->SetDiameter(1, 100);
  return part;
}

TEST(Pattern, PatternPartFollowsItsSourceFlatPatternAndDesign) {
  auto ducts = std::make_unique<Ductsetyp>();
  ducts->AddPart(PatternRoundDuct(200));
  DuctPartyp* source = ducts->GetDuctPart(1);
  PatternPartyp part(source, 1);
  ASSERT_EQ(part.Representations().Count(), 2);
  EXPECT_EQ(part.GetRepresentation(1), part.PatternRepresentation());
  EXPECT_EQ(part.GetRepresentation(2), part.FlatRepresentation());
  EXPECT_EQ(part.FlatRepresentation()->GetKind(), 2);
  EXPECT_EQ(part.FlatRepresentation()->UseGlobalStep(), TklSkewConeEntity::UseGlobalNetAngle());
  // The flat representation works on the duct part, not on the pattern part that holds it.
  EXPECT_EQ(part.FlatRepresentation()->Part(), source);
  EXPECT_EQ(part.PatternRepresentation()->WatchedFlat(), source->Flat());
  // Nothing above asks for a build, yet the source's flat pattern is built once the pattern part
  // exists.
  EXPECT_TRUE(source->Flat()->IsBuilt());
  PatternSignalCounter counter(part.PatternRepresentation());
  // The source's flat pattern passes its invalidation and its build on.
  source->Flat()->Invalidate();
  EXPECT_EQ(counter.invalidated, 1);
  // The result tests true on failure, so false means that the rebuild worked. The failed build
  // below is expected to give true.
  ASSERT_FALSE(source->RebuildRepresentation(DuctPartyp::kFlat));
  EXPECT_EQ(counter.built, 1);
  // A failed build is no build.
  source->Flat()->SetPart(nullptr);
  EXPECT_TRUE(source->Flat()->Build());
  EXPECT_EQ(counter.built, 1);
  source->Flat()->SetPart(source);
  ASSERT_FALSE(source->RebuildRepresentation(DuctPartyp::kFlat));
  EXPECT_EQ(counter.built, 2);
  // A change of the source's design invalidates the pattern.
  const int before = counter.invalidated;
  source->ClearChanged();
  source->SetDiameter(1, 80);
  EXPECT_GT(counter.invalidated, before);
  EXPECT_FALSE(source->Flat()->IsBuilt());
  // The pattern part's own flat representation draws its piece only.
  ASSERT_FALSE(part.FlatRepresentation()->Build());
  PatternLineCounter piece;
  part.FlatRepresentation()->Draw(piece);
  EXPECT_EQ(piece.moves, 1);
  EXPECT_GT(piece.lines, 0);
  // Piece 0, as the virtual constructor makes it, draws the whole result.
  part.FlatRepresentation()->SetPiece(0);
  PatternLineCounter whole;
  part.FlatRepresentation()->Draw(whole);
  // The duct develops into a single piece, so drawing everything and drawing piece 1 must give the
  // same counts.
  EXPECT_EQ(whole.moves, piece.moves);
  EXPECT_EQ(whole.lines, piece.lines);
  part.FlatRepresentation()->SetPiece(1);
  // The source goes with its design: nothing of it is used again.
  ducts.reset();
  EXPECT_EQ(part.Source(), nullptr);
  EXPECT_EQ(part.FlatRepresentation()->Part(), nullptr);
  EXPECT_FALSE(part.FlatRepresentation()->IsBuilt());
  EXPECT_EQ(part.PatternRepresentation()->WatchedFlat(), nullptr);
  PatternLineCounter nothing;
  part.DrawContent(nothing);
  // Drawing without a source must quietly do nothing instead of using the destroyed part.
  EXPECT_EQ(nothing.lines + nothing.moves, 0);
}

// Collects the lines written.
class PatternReportStream : public TklStream {
 public:
  void WriteLine(const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

TEST(Pattern, ReportsCopiesAndClonesKeepPieceAndSource) {
  Ductsetyp ducts;
  ducts.AddPart(std::make_unique<PatternPiecesPart>(3));
  DuctPartyp* source = ducts.GetDuctPart(1);
  auto design = PatternAssemblytyp::CreateForParts(&ducts, {source});
  ASSERT_EQ(design->PartCount(), 3);
  PatternReportStream report;
  design->GetPart(2)->WriteReport("# ", report);
  EXPECT_EQ(report.lines,
            (std::vector<std::string>{"# Pattern: Pattern-2", "#   Duct: Part-1", "#   Piece: 2 of 3"}));
  std::unique_ptr<Assemblytyp> clone = design->CreateClone();
  auto* patterns = dynamic_cast<PatternAssemblytyp*>(clone.get());
  ASSERT_NE(patterns, nullptr);
  // The clone refers to the same duct design as the original; the ducts themselves are not cloned.
  EXPECT_EQ(patterns->DuctDesign(), &ducts);
  ASSERT_EQ(patterns->PartCount(), 3);
  for (int i = 1; i <= 3; ++i) {
    auto* copy = dynamic_cast<PatternPartyp*>(patterns->GetPart(i));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Piece(), i);
    // The piece number is kept by the part and by both of its representations, so a copy has to
    // carry it to all three.
    EXPECT_EQ(copy->PatternRepresentation()->Piece(), i);
    EXPECT_EQ(copy->FlatRepresentation()->Piece(), i);
    EXPECT_EQ(copy->Source(), source);
    EXPECT_EQ(copy->GetCaption(), design->GetPart(i)->GetCaption());
  }
  // Copies only from their own kinds.
  PatternBoxPart box(10, 10);
  EXPECT_THROW(patterns->GetPart(1)->Assign(box), EklInvalidTypeError);
  TransformedPartyp transformed;
  EXPECT_THROW(box.Assign(transformed), EklInvalidTypeError);
  LayoutAssemblytyp layout;
  EXPECT_THROW(layout.AddClonesOf(ducts), EklInvalidTypeError);
  EXPECT_THROW(patterns->AddClonesOf(layout), EklInvalidTypeError);
  // The refused call must not leave some of the clones behind.
  EXPECT_EQ(patterns->PartCount(), 3);
  auto* first = dynamic_cast<PatternPartyp*>(patterns->GetPart(1));
  // A cloned part belongs to the cloned design, not to the one it was copied from.
  EXPECT_EQ(first->GetPatternDesign(), patterns);
  EXPECT_EQ(box.GetOwner(), nullptr);
  // The pattern-changed signal carries its value.
  struct Watcher : TklEventObject {
    void On(TklEventObject* /*sender*/, TklSIGArgs* args) { value = args->Item(0).Integer(); }
    // Starting at -1 tells a signal that did not arrive from one that carried the wrong value.
    std::intptr_t value = -1;
  } watcher;
  first->ConnectHandler(&watcher, first->PatternChangedKey(), TklHandler(&watcher, TKL_OPERATION(Watcher, On)));
  first->SignalPatternChanged(5);
  EXPECT_EQ(watcher.value, 5);
}

TEST(Pattern, LayoutsFromDesignsAndPartListsHoldEveryPiece) {
  Ductsetyp ducts;
  for (const int pieces : {2, 3}) ducts.AddPart(std::make_unique<PatternPiecesPart>(pieces));
  // No parts are chosen here: every duct part gives its pieces in order, 2 + 3 = 5.
  auto fromDesign = LayoutAssemblytyp::CreateFromDesign(ducts);
  ASSERT_EQ(fromDesign->PartCount(), 5);
  const int pieces[] = {1, 2, 1, 2, 3};
  for (int i = 1; i <= 5; ++i) {
    auto* part = dynamic_cast<PatternPartyp*>(fromDesign->GetPart(i));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Piece(), pieces[i - 1]);
    EXPECT_EQ(part->Source(), ducts.GetDuctPart(i <= 2 ? 1 : 2));
  }
  TklParts list;
  list.AddPart(ducts.GetDuctPart(2));
  // The list holds only the second duct part, so its three pieces are all there is.
  EXPECT_EQ(LayoutAssemblytyp::CreateFromParts(list)->PartCount(), 3);
  // The duct design goes: the pattern design is no longer valid.
  auto owned = std::make_unique<Ductsetyp>();
  owned->AddPart(PatternRoundDuct(300));
  auto patterns = PatternAssemblytyp::CreateForParts(owned.get(), {owned->GetDuctPart(1)});
  // Adding to the duct design after the patterns were made must not make them invalid; only its
  // destruction does.
  owned->AddPart(PatternRoundDuct(300));
  EXPECT_TRUE(patterns->IsValid());
  owned.reset();
  EXPECT_EQ(patterns->DuctDesign(), nullptr);
  EXPECT_FALSE(patterns->IsValid());
}

}  // namespace
