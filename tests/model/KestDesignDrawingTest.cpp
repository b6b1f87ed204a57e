#include "DesignFixture.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelNodeEntity.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps what reaches it: text lines, group owners and markers.
class RecordingStream : public TklCADStream {
 public:
  void WriteLine(const std::string& text) override { lines.push_back(text); }
  // The producer runs at once on this same stream, so whatever a part draws inside its group ends
  // up in the same lists.
  void DrawOwnedGroup(TklEventObject* tag, TklEventObject* owner, const TklGroupProducer& producer) override {
    owners.push_back(owner);
    producer(*this, tag, owner);
  }
  void DrawMarker(const TqmPointRec& point, double size) override {
    // X alone is kept, which is enough to tell the nodes in these tests apart.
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
  // Each of the three parts has two nodes. The values 1.0 and 3.5 come twice because the end of
  // one part and the start of the next lie at the same place.
  EXPECT_EQ(stream.markers, (std::vector<double>{0.0, 1.0, 1.0, 3.5, 3.5, 4.5}));
  EXPECT_EQ(stream.sizes, std::vector<double>(6, 3.0));
}

// Keeps the entities handed to it and describes each node-mark group as
// (x of the mark, owner of the mark) pairs.
class EntityStream : public TklCADStream {
 public:
  using Marks = std::vector<std::pair<double, TklEventObject*>>;

  // The entity is held here until the stream is destroyed, and the same pointer goes back to the
  // caller. An entity of another class than TklEntity is stored as null and later reported by
  // Groups.
  TklCADEntity* AddEntity(TklCADEntity* entity, bool keep) override {
    EXPECT_FALSE(keep);
    entities.emplace_back(dynamic_cast<TklEntity*>(entity));
    return entity;
  }
  std::vector<Marks> Groups() const {
    std::vector<Marks> groups;
    for (const auto& entity : entities) {
      auto* group = dynamic_cast<TklMultiNodeEntity*>(entity.get());
      if (!group) {
        ADD_FAILURE() << "not a node-mark group";
        continue;
      }
      Marks marks;
      for (int i = 0; i < group->Count(); ++i) {
        auto* mark = dynamic_cast<TklNodeEntity*>(group->Items(i));
        // A mark of an unexpected class becomes (-1, null), so the comparison fails with a
        // readable value instead of a crash.
        marks.emplace_back(mark ? mark->GetPoint().X : -1.0, mark ? mark->Owner() : nullptr);
      }
      groups.push_back(marks);
    }
    return groups;
  }
  std::vector<TklOwnedEntity<>> entities;
};

TEST(KestDesignDrawing, EachNodeSetBecomesOneGroupOfMarksOwnedByTheirNodes) {
  TestDesign design;
  BuildThreePartDesign(design);
  // Parts and nodes both count from 1.
  auto node = [&design](int part, int index) -> TklEventObject* { return design.GetPart(part)->GetNode(index); };
  EntityStream stream;
  design.DrawNodeSets(stream);
  // The two free ends stand alone, while linked nodes share a group: four groups for six nodes.
  EXPECT_EQ(stream.Groups(), (std::vector<EntityStream::Marks>{{{0.0, node(1, 1)}},
                                                               {{1.0, node(1, 2)}, {1.0, node(2, 1)}},
                                                               {{3.5, node(2, 2)}, {3.5, node(3, 1)}},
                                                               {{4.5, node(3, 2)}}}));
}

TEST(KestDesignDrawing, NodeSetsOfPartsKeepOnlyTheListedPartsNodes) {
  TestDesign design;
  BuildThreePartDesign(design);
  TklParts list;
  list.AddPart(design.GetPart(3));
  EntityStream stream;
  // The set at 3.5 also holds a node of part 2, which is left out. Sets without a node of part 3
  // give no group at all.
  design.DrawNodeSetsOfParts(list, stream);
  EXPECT_EQ(stream.Groups(), (std::vector<EntityStream::Marks>{{{3.5, design.GetPart(3)->GetNode(1)}},
                                                               {{4.5, design.GetPart(3)->GetNode(2)}}}));
}

TEST(KestDesignDrawing, AnEmptyNodeListDrawsNothingAndNodesWithoutPointGetNoMark) {
  TestDesign design;
  design.AddPart(std::make_unique<Partyp>());
  design.GetPart(1)->AddNode(0.0);
  EntityStream stream;
  design.DrawNodeSet(stream, TklLinkNodes());
  EXPECT_TRUE(stream.entities.empty());
  design.DrawNodeSets(stream);
  // This expects one group with no marks: the node set is still drawn, but its node has no point
  // to mark.
  EXPECT_EQ(stream.Groups(), std::vector<EntityStream::Marks>(1));
}

}  // namespace
