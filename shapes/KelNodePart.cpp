/*
 * Shows where the nodes of one part lie, as distances from both ends. SetPart measures the nodes
 * once and keeps the result, and DrawDimensions only reads that list, so nodes that move later
 * need another SetPart. The assembly hands node-set drawing to a chosen design and otherwise draws
 * its own.
 */
#include "shapes/KelNodePart.h"

#include "drawing/KelCADStream.h"
#include "engine/KestCriterion.h"
#include "foundation/KelUnitModule.h"
#include "model/KestLink.h"

CritereonTyp* NodePartyp::GetPart() const { return dynamic_cast<CritereonTyp*>(GetSource()); }

void NodePartyp::SetPart(CritereonTyp* part) {
  SetSourceReferenced(1);
  SetSource(part);
  // The list is emptied before the null test, so a null part leaves no stale positions behind, and
  // the change is still signalled.
  positions_.clear();
  if (part) {
    const double length = part->Length();
    for (int i = 1; i <= part->NodeCount(); ++i) {
      LinkNodetyp* node = part->GetNode(i);
      const double distance = part->DistanceOfNode(*node);
      // On a part of length 200, a node at distance 50 is kept as 50 and 150.
      positions_.push_back(NodePositionType{part, node, distance, length - distance});
    }
  }
  SignalChanged();
}

void NodePartyp::DrawDimensions(TklCADStream& stream) {
  const TklMeasurement* length = TklUnits::LengthMeasurement();
  for (const NodePositionType& position : positions_) {
    stream.BeginDimensionGroup(position.Part->GetNodeName(*position.Node));
    stream.AddFloatDimension("End-1", nullptr, position.FromEnd1, length);
    stream.AddFloatDimension("End-2", nullptr, position.FromEnd2, length);
    stream.EndDimensionGroup();
  }
}

void NodeAssemblytyp::DrawNodeSets(TklCADStream& stream) const {
  if (drawDesign_) {
    drawDesign_->DrawNodeSets(stream);
  } else {
    Assemblytyp::DrawNodeSets(stream);
  }
}

void NodeAssemblytyp::DrawNodeSetsOfParts(const TklParts& list, TklCADStream& stream) const {
  if (drawDesign_) {
    drawDesign_->DrawNodeSetsOfParts(list, stream);
  } else {
    Assemblytyp::DrawNodeSetsOfParts(list, stream);
  }
}
