#pragma once
// The parts of the commands benchmarks: unit segments along X with nodes at
// both ends, in a design that links them end to end.

#include "drawing/KelCADStream.h"
#include "foundation/KelLine.h"
#include "model/KestAssembly.h"
#include "model/KestLink.h"

#include <memory>

// A unit segment along X from its start.
class BenchSegmentPart : public Partyp {
 public:
  explicit BenchSegmentPart(double x = 0) : start_{x, 0, 0, 1} {}
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<BenchSegmentPart>(); }
  bool GetNodePoint(const LinkNodetyp& node, TqmPointRec& point) const override {
    point = TqmPointRec{start_.X + node.GetPosition(), start_.Y, start_.Z, 1};
    return true;
  }
  bool GetAxisFrame(TqmLineRec& line) const override {
    line.MakeFromPoints(start_, TqmPointRec{start_.X + 1, start_.Y, start_.Z, 1});
    return true;
  }
  void ApplyMatrix(const TqmMatrixRec& matrix) override { start_ = matrix.TransformPoint(start_); }
  void DrawRepresentation(TklCADStream& stream) override {
    stream.DrawLine(start_, TqmPointRec{start_.X + 1, start_.Y, start_.Z, 1});
  }

 private:
  TqmPointRec start_;
};

class BenchSegmentDesign : public Assemblytyp {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override { return std::make_unique<BenchSegmentDesign>(); }
  std::unique_ptr<Partyp> CreatePart() const override { return std::make_unique<BenchSegmentPart>(); }
  void CreateLinkPair(const Partyp&, int, std::unique_ptr<Linktyp>& linkA, std::unique_ptr<Linktyp>& linkB, int,
                      const Partyp&) const override {
    linkA = std::make_unique<Linktyp>(0);
    linkB = std::make_unique<Linktyp>(0);
  }
  // The parts start the spacing apart; each is linked to the next.
  void BuildChain(int parts, double spacing) {
    for (int i = 0; i < parts; ++i) {
      auto part = std::make_unique<BenchSegmentPart>(spacing * i);
      part->AddNode(0.0);
      part->AddNode(1.0);
      AddPart(std::move(part));
      if (i > 0) (void)LinkPartNodes(i, i + 1, 2, 1);
    }
  }
};
