#include "drawing/KelCADStream.h"
#include "engine/KestDuct.h"
#include "engine/KestPattern.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A layout part whose content is a box of the given width and height.
class PatternBoxPart : public LayoutPartyp {
 public:
  PatternBoxPart(double width, double height) : width_(width), height_(height) {}
  void DrawContent(TklCADStream& stream) override {
    stream.MoveTo(TqmPointRec{0, 0, 0, 1});
    stream.LineTo(TqmPointRec{width_, height_, 0, 1});
  }

 private:
  double width_, height_;
};

// A duct part that answers a fixed number of pattern pieces.
class PatternPiecesPart : public DuctPartyp {
 public:
  explicit PatternPiecesPart(int pieces) : pieces_(pieces) { AddNode(0.0), AddNode(1.0); }
  int PatternPieceCount() override { return pieces_; }

 private:
  int pieces_;
};

TEST(Pattern, ArrangeInRowLeavesATenthOfTheMeanWidthBetweenParts) {
  LayoutAssemblytyp design;
  for (const double width : {100.0, 200.0, 300.0}) design.AddPart(std::make_unique<PatternBoxPart>(width, width / 2));
  design.ArrangeInRow();
  const double expected[] = {0, 120, 340};
  for (int i = 1; i <= 3; ++i) {
    const TqmMatrixRec m = static_cast<TransformedPartyp*>(design.GetPart(i))->GetMatrix();
    const TqmPointRec placed = m.TransformPoint(TqmPointRec{0, 0, 0, 1});
    EXPECT_NEAR(placed.X, expected[i - 1], 1e-12) << i;
    EXPECT_NEAR(placed.Y, 0, 1e-12) << i;
  }
  const TqmVectorRec row = design.RowSize();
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
    parts.push_back(ducts.GetDuctPart(ducts.PartCount()));
  }
  auto design = PatternAssemblytyp::CreateForParts(&ducts, {parts[2], parts[3]});
  ASSERT_EQ(design->PartCount(), 5);
  const int pieces[] = {1, 2, 1, 2, 3};
  for (int i = 1; i <= 5; ++i) {
    const auto* part = dynamic_cast<PatternPartyp*>(design->GetPart(i));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Piece(), pieces[i - 1]);
    EXPECT_EQ(part->Source(), i <= 2 ? parts[2] : parts[3]);
  }
  EXPECT_EQ(design->GetPart(4)->GetCaption(), "Pattern-4 - Pattern: 2/3 of Part-4");
  // Piece 2 of 3 of Part-4 shown second in its own design.
  LayoutAssemblytyp single;
  single.AddPart(std::make_unique<PatternBoxPart>(10, 10));
  single.AddPart(PatternPartyp::CreateForPiece(parts[3], 2));
  EXPECT_EQ(single.GetPart(2)->GetCaption(), "Pattern-2 - Pattern: 2/3 of Part-4");
}

TEST(Pattern, DuctPartAddsOnePatternPartPerDevelopedPiece) {
  Ductsetyp ducts;
  auto part = DuctPartyp::CreateDefault();
  part->GetConduit().SetAxisPoints({TqmXYZArray{0, 0, 0}, TqmXYZArray{200, 0, 0}, TqmXYZArray{200, 0, 0}});
  part->SetDiameter(0, 100);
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
  source.reset();
  EXPECT_EQ(part.Source(), nullptr);
  EXPECT_FALSE(part.IsValid());
  PatternAssemblytyp empty;
  EXPECT_FALSE(empty.IsValid());
}

}  // namespace
