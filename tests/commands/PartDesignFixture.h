#pragma once
// Straight parts between two points, a design that links them, and a part
// design manager running its selection command over them.

#include "RecordingCADSystem.h"
#include "commands/managers/KelPartDesignManager.h"
#include "commands/selection/KelSelectMultipleObjects.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelEntities.h"
#include "model/KestAssembly.h"
#include "model/KestLink.h"

#include <memory>
#include <utility>
#include <vector>

// A segment from start to end; a node at position p lies at
// start + p (end - start). Its geometry is not stored.
class SegmentPart : public Partyp {
 public:
  SegmentPart() = default;
  SegmentPart(const TqmPointRec& start, const TqmPointRec& end) : start_(start), end_(end) {}
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<SegmentPart>(); }
  std::unique_ptr<Partyp> CreateGeometryCopy() const override { return std::make_unique<SegmentPart>(start_, end_); }
  void Assign(const Partyp& other) override {
    Partyp::Assign(other);
    if (const auto* segment = dynamic_cast<const SegmentPart*>(&other)) {
      start_ = segment->start_;
      end_ = segment->end_;
    }
  }
  bool GetNodePoint(const LinkNodetyp& node, TqmPointRec& point) const override {
    const double p = node.GetPosition();
    point = TqmPointRec{start_.X + p * (end_.X - start_.X), start_.Y + p * (end_.Y - start_.Y),
                        start_.Z + p * (end_.Z - start_.Z), 1};
    return true;
  }
  void GetNodeLocation(const LinkNodetyp& node, TqmPointRec& location) const override {
    GetNodePoint(node, location);
  }
  bool GetAxisFrame(TqmLineRec& line) const override {
    line.MakeFromVector(start_, TqmVectorRec{end_.X - start_.X, end_.Y - start_.Y, end_.Z - start_.Z, 0});
    return true;
  }
  void ApplyMatrix(const TqmMatrixRec& matrix) override {
    start_ = matrix.TransformPoint(start_);
    end_ = matrix.TransformPoint(end_);
  }
  void ScaleAbout(const TqmPointRec& c, double f) override {
    const auto scale = [&](const TqmPointRec& p) {
      return TqmPointRec{c.X + f * (p.X - c.X), c.Y + f * (p.Y - c.Y), c.Z + f * (p.Z - c.Z), 1};
    };
    start_ = scale(start_);
    end_ = scale(end_);
  }
  // A point marker at the start, for point snaps.
  void DrawRepresentation(TklCADStream& stream) override {
    stream.DrawLine(start_, end_);
    stream.DrawMarker(start_, 1.0);
  }
  const TqmPointRec& Start() const { return start_; }
  const TqmPointRec& End() const { return end_; }

 private:
  TqmPointRec start_{0, 0, 0, 1};
  TqmPointRec end_{1, 0, 0, 1};
};

class SegmentDesign : public Assemblytyp {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override { return std::make_unique<SegmentDesign>(); }
  std::unique_ptr<Partyp> CreatePart() const override { return std::make_unique<SegmentPart>(); }
  void CreateLinkPair(const Partyp&, int, std::unique_ptr<Linktyp>& linkA, std::unique_ptr<Linktyp>& linkB, int,
                      const Partyp&) const override {
    linkA = std::make_unique<Linktyp>(0);
    linkB = std::make_unique<Linktyp>(0);
  }
  // A segment with nodes at both ends.
  SegmentPart* AddSegment(const TqmPointRec& start, const TqmPointRec& end) {
    auto part = std::make_unique<SegmentPart>(start, end);
    part->AddNode(0.0);
    part->AddNode(1.0);
    SegmentPart* added = part.get();
    AddPart(std::move(part));
    return added;
  }
};

inline TqmPointRec Pt(double x, double y, double z) { return TqmPointRec{x, y, z, 1}; }

// The first entity below the root, depth first, of the class that the test
// accepts; none when there is none.
template <class T, class Test>
T* FindEntityWhere(TklEntity* root, Test accept) {
  std::vector<TklEntity*> stack{root};
  while (!stack.empty()) {
    TklEntity* entity = stack.back();
    stack.pop_back();
    if (auto* found = dynamic_cast<T*>(entity); found && accept(*found)) return found;
    if (auto* group = dynamic_cast<TklEntities*>(entity)) {
      for (int i = group->Count() - 1; i >= 0; --i) stack.push_back(group->Items(i));
    }
  }
  return nullptr;
}

// Three segments end to end along X from 0 to 3, linked 1-2 and 2-3.
inline void BuildThreeLinkedSegments(SegmentDesign& design) {
  design.AddSegment(Pt(0, 0, 0), Pt(1, 0, 0));
  design.AddSegment(Pt(1, 0, 0), Pt(2, 0, 0));
  design.AddSegment(Pt(2, 0, 0), Pt(3, 0, 0));
  design.LinkPartNodes(1, 2, 2, 1);
  design.LinkPartNodes(2, 3, 2, 1);
}

// A reference segment along X ending at the origin, the active segment from
// the origin up Y linked to it there, and a loose segment along X.
inline SegmentDesign& BuildReferenceAndActiveSegments(SegmentDesign& design) {
  design.AddSegment(Pt(-100, 0, 0), Pt(0, 0, 0));
  design.AddSegment(Pt(0, 0, 0), Pt(0, 50, 0));
  design.AddSegment(Pt(200, 0, 0), Pt(300, 0, 0));
  design.LinkPartNodes(1, 2, 2, 1);
  return design;
}

// A window of the design: the manager with its selection command running.
struct PartWindow {
  explicit PartWindow(Assemblytyp* design, std::uint32_t options = 0) {
    manager = TklPartDesignManager::CreateFor(design, options);
    manager->SetCADSystem(&cad);
    manager->StartObjectSelectCommand(nullptr);
    select = manager->GetSelectCommand();
  }
  void Select(std::initializer_list<int> indexes) {
    TklParts parts;
    for (int i : indexes) parts.AddPart(manager->GetDesign()->GetPart(i));
    select->ApplySelection(parts);
  }
  RecordingCADSystem cad;
  std::unique_ptr<TklPartDesignManager> manager;
  TklSelectMultipleObjectsCommand* select = nullptr;
};
