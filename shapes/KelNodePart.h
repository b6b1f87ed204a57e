#pragma once
// The node dimensions of the part designer: where each node of the edited
// part lies, as its distances from end 1 and from end 2, one captioned group
// per node. They are shown, not edited. The node design holds the node part
// and leaves the drawing of node sets to the design it is given.

#include "model/KestAssembly.h"
#include "model/KestDimensionPart.h"

#include <vector>

class CritereonTyp;
class LinkNodetyp;

struct NodePositionType {
  Partyp* Part = nullptr;
  LinkNodetyp* Node = nullptr;
  double FromEnd1 = 0.0;
  double FromEnd2 = 0.0;
};

class NodePartyp : public DimensionPartyp {
 public:
  NodePartyp() = default;
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<NodePartyp>(); }

  CritereonTyp* GetPart() const;
  // One position per node of the part, in node order; signals the change.
  void SetPart(CritereonTyp* part);
  const std::vector<NodePositionType>& Positions() const { return positions_; }

  void DrawDimensions(TklCADStream& stream) override;

 private:
  std::vector<NodePositionType> positions_;
};

class NodeAssemblytyp : public Assemblytyp {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override { return std::make_unique<NodeAssemblytyp>(); }
  Assemblytyp* GetDrawDesign() const { return drawDesign_; }
  // Not owned: the design whose node sets are drawn.
  void SetDrawDesign(Assemblytyp* design) { drawDesign_ = design; }
  void DrawNodeSets(TklCADStream& stream) const override;
  void DrawNodeSetsOfParts(const TklParts& list, TklCADStream& stream) const override;

 private:
  Assemblytyp* drawDesign_ = nullptr;
};
