#include "DesignFixture.h"
#include "drawing/KelCADStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps what reaches it: text lines, group owners and markers.
class RecordingStream : public TklCADStream {
 public:
  void WriteLine(const std::string& text) override { lines.push_back(text); }
  void DrawOwnedGroup(TklEventObject* tag, TklEventObject* owner, const TklGroupProducer& producer) override {
    owners.push_back(owner);
    producer(*this, tag, owner);
  }
  void DrawMarker(const TqmPointRec& point, double size) override {
    markers.push_back(point.X);
    sizes.push_back(size);
  }
  std::vector<std::string> lines;
  std::vector<TklEventObject*> owners;
  std::vector<double> markers;
  std::vector<double> sizes;
};

// A representation that marks the part's origin when drawn.
class MarkingRepresentation : public Representyp {
 public:
  MarkingRepresentation() : Representyp(0) {}
  void Draw(TklCADStream& stream) override { stream.DrawMarker({-1, 0, 0, 1}, 1.0); }
};

TEST(KestDesignDrawing, EachPartIsRecordedAsAGroupItOwns) {
  TestDesign design;
  design.AddPart(std::make_unique<Partyp>());
  design.GetPart(1)->AddRepresentation(std::make_unique<MarkingRepresentation>());
  design.AddTestPart({});
  RecordingStream stream;
  design.RecordAllParts(stream);
  EXPECT_EQ(stream.lines, (std::vector<std::string>{"Part: Part-1", "Part: Part-2"}));
  EXPECT_EQ(stream.owners, (std::vector<TklEventObject*>{design.GetPart(1), design.GetPart(2)}));
  // Only the first part's shown representation draws anything.
  EXPECT_EQ(stream.markers, std::vector<double>{-1.0});
}

TEST(KestDesignDrawing, NodeMarkersSitAtTheNodes) {
  TestDesign design;
  BuildThreePartDesign(design);
  RecordingStream stream;
  design.DrawAllNodeMarkers(stream);
  EXPECT_EQ(stream.markers, (std::vector<double>{0.0, 1.0, 1.0, 3.5, 3.5, 4.5}));
  EXPECT_EQ(stream.sizes, std::vector<double>(6, 3.0));
}

}  // namespace
