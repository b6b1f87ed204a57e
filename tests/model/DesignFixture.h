#pragma once
// Parts and designs for the design-model tests: the base design makes no
// parts and no links, so these classes do, as the duct design does.

#include "drawing/KelCADStream.h"
#include "model/KestAssembly.h"

#include <memory>
#include <string>

// A representation that counts its builds and fails them when told to.
class TestRepresentation : public Representyp {
 public:
  explicit TestRepresentation(std::uint8_t kind) : Representyp(kind) {}
  bool Build() override {
    ++builds;
    built = !failBuild;
    if (failBuild) return true;
    return Representyp::Build();
  }
  void Invalidate() override {
    built = false;
    Representyp::Invalidate();
  }
  bool IsBuilt() const override { return built; }

  int builds = 0;
  bool built = false;
  bool failBuild = false;
};

// A representation that draws one line.
class LineRepresentation : public Representyp {
 public:
  LineRepresentation(const TqmPointRec& start, const TqmPointRec& end) : Representyp(0), start_(start), end_(end) {}
  void Draw(TklCADStream& stream) override { stream.DrawLine(start_, end_); }

 private:
  TqmPointRec start_;
  TqmPointRec end_;
};

// A part along the X axis from its origin: a node at position p lies at
// origin + (p, 0, 0). It has a kind-0 and a kind-1 representation.
class TestPart : public Partyp {
 public:
  explicit TestPart(double origin = 0.0) : origin_(origin) {
    AddRepresentation(std::make_unique<TestRepresentation>(0));
    AddRepresentation(std::make_unique<TestRepresentation>(1));
  }
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<TestPart>(); }
  std::unique_ptr<Partyp> CreateGeometryCopy() const override {
    if (refuseCopy) return nullptr;
    auto copy = std::make_unique<TestPart>(origin_);
    copy->failWrite = failWrite;
    return copy;
  }
  bool GetNodePoint(const LinkNodetyp& node, TqmPointRec& point) const override {
    point = TqmPointRec{origin_ + node.GetPosition(), 0, 0, 1};
    return true;
  }
  bool GetAxisFrame(TqmLineRec& line) const override {
    line.MakeFromDirection({origin_, 0, 0, 1}, {1, 0, 0, 0}, 1.0);
    return true;
  }
  void GetNodeLocation(const LinkNodetyp& node, TqmPointRec& location) const override {
    GetNodePoint(node, location);
  }
  bool WriteToFile(VersionFiletyp& file) const override { return failWrite || Partyp::WriteToFile(file); }
  TestRepresentation& Representation(int i) const { return static_cast<TestRepresentation&>(*GetRepresentation(i)); }

  bool refuseCopy = false;
  bool failWrite = false;

 private:
  double origin_;
};

class TestDesign : public Assemblytyp {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override { return std::make_unique<TestDesign>(); }
  std::unique_ptr<Partyp> CreatePart() const override { return std::make_unique<TestPart>(); }
  void CreateLinkPair(const Partyp&, int, std::unique_ptr<Linktyp>& linkA, std::unique_ptr<Linktyp>& linkB, int,
                      const Partyp&) const override {
    linkA = std::make_unique<Linktyp>(0);
    linkB = std::make_unique<Linktyp>(0);
  }
  // A part with nodes at the positions, added with the next ID.
  TestPart& AddTestPart(std::initializer_list<double> positions, double origin = 0.0) {
    auto part = std::make_unique<TestPart>(origin);
    for (double p : positions) part->AddNode(p);
    TestPart& added = *part;
    AddPart(std::move(part));
    return added;
  }
  TestPart& Part(int i) const { return static_cast<TestPart&>(*GetPart(i)); }
};

class TestDuctingDesign : public TestDesign {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override { return std::make_unique<TestDuctingDesign>(); }
  std::string GetFileTypeName() const override { return "Ducting"; }
};

// Parts 1, 2, 3 linked 1-2 (node 2 of 1 with node 1 of 2) and 2-3 (node 2 of
// 2 with node 1 of 3); part 3 stores its kind-1 representation. The golden
// file holds exactly this design.
inline void BuildThreePartDesign(TestDesign& design) {
  design.AddTestPart({0.0, 1.0});
  design.AddTestPart({0.0, 2.5}, 1.0);
  design.AddTestPart({0.0, 1.0}, 3.5);
  design.LinkPartNodes(1, 2, 2, 1);
  design.LinkPartNodes(2, 3, 2, 1);
  design.Part(3).SetStoredRepresentationIndex(2);
}

// The three-part design and a fourth part, linked 3-4 at shared nodes, with a
// one-sided link from part 4 to part 1 as well: a receiver whose links a
// failed insertion must leave alone. Failed when a link could not be made.
inline bool BuildLinkedReceiver(TestDesign& design) {
  BuildThreePartDesign(design);
  design.AddTestPart({0.0, 2.0}, 4.5);
  return design.LinkPartNodes(3, 4, 2, 1) || design.LinkNodeToPart(4, 2, 1);
}
