// The centre line of one part, taken out of what the part draws as its
// centre line: the caller owns it and nothing else of the drawing stays.

#include "commands/managers/KelDesignManager.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelLineEntity.h"
#include "model/KestPart.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

int liveLines = 0;
int liveMarks = 0;

class CountedLine : public TklLineEntity {
 public:
  CountedLine(const TqmPointRec& start, const TqmPointRec& end) : TklLineEntity(start, end) { ++liveLines; }
  ~CountedLine() override { --liveLines; }
};

class CountedMark : public TklEntity {
 public:
  CountedMark() { ++liveMarks; }
  ~CountedMark() override { --liveMarks; }
  void Draw(TklCADStream&) override {}
};

// Draws as its centre line a mark, then as many lines as it is given, the
// line i from (i, 0, 0) to (i, 100, 0).
class DrawnCentrePart : public Partyp {
 public:
  explicit DrawnCentrePart(int lines) : lines_(lines) {}
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<DrawnCentrePart>(0); }
  void DrawCentreLine(TklCADStream& stream) override {
    stream.AddEntity(new CountedMark, false);
    for (int i = 0; i < lines_; ++i)
      stream.AddEntity(new CountedLine(TqmPointRec().Make(i, 0, 0), TqmPointRec().Make(i, 100, 0)), false);
  }

 private:
  int lines_;
};

TEST(PartCentreLine, IsTheFirstLineDrawnAndTheRestIsFreed) {
  DrawnCentrePart part(2);
  {
    TklOwnedEntity<TklLineEntity> line = TklDesignManager::FindPartCentreLine(part);
    ASSERT_NE(line, nullptr);
    EXPECT_DOUBLE_EQ(line->StartPoint().X, 0.0);
    EXPECT_DOUBLE_EQ(line->EndPoint().Y, 100.0);
    // Only the line handed out is alive: the second line and the mark went
    // with the recording.
    EXPECT_EQ(liveLines, 1);
    EXPECT_EQ(liveMarks, 0);
  }
  EXPECT_EQ(liveLines, 0);
}

TEST(PartCentreLine, NoneForAPartWithoutLineAndNothingLeftBehind) {
  DrawnCentrePart marksOnly(0);
  EXPECT_EQ(TklDesignManager::FindPartCentreLine(marksOnly), nullptr);
  EXPECT_EQ(liveMarks, 0);
}

}  // namespace
