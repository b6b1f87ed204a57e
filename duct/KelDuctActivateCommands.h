#pragma once
// Relocating one end of a duct part ("activating" it). The part is anchored
// at its first linked node, or at its other end when it is linked nowhere;
// the relocated end follows the picked point. A part anchored at a node
// between its ends swings through that node, its other end on the far side
// at its former distance. The straight relocation leaves the part straight;
// the oblique one keeps the part's first direction from its start and bends
// once towards the new end.
//
// The node-select-and-activate command first picks the free end node of a
// part with at most one linked node, then relocates that end.

#include "commands/KelManagedCommands.h"
#include "commands/selection/KelNodeSelectCommand.h"
#include "commands/moves/KelPartActivatePoints.h"
#include "foundation/KelVector.h"

#include <cstdint>

class CritereonTyp;

class TklDuctPartActivatePointsSelectCommand : public TklPartActivatePointsSelectCommand {
 public:
  // End 0 or 1 is relocated. The relative-angle mode imposes the typed
  // length beyond the anchor.
  TklDuctPartActivatePointsSelectCommand(CritereonTyp* part, int end, bool relativeAngleMode,
                                         std::uint8_t connectFlags);

  CritereonTyp* GetDuctPart() const;
  int RelocatedEnd() const { return end_; }
  double AnchorOffset() const { return offset_; }
  TqmVectorRec FirstSegment() const { return firstSegment_; }

  // Places the relocated end at the point, then the preview.
  void RebuildPreview() override;
  // The part is placed at the chosen point before the nodes are linked.
  void HandleFreePointChosen(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleNodeChosen(TklEventObject* sender, TklSIGArgs* args) override;
  // The part shows its outline while it is placed.
  void HandleExtraStep() override;
  // Run on its own: every part back to its outline, the display made again
  // and the part matched to its neighbour.
  void HandleCompletionChanged(TklEventObject* sender, TklSIGArgs* args) override;

  // The part's geometry for the picked point.
  virtual void ApplyPoint(const TqmPointRec& point);

 protected:
  // After the ends are placed: the straight relocation straightens the part,
  // the oblique one bends it.
  virtual void ShapePart(CritereonTyp& part) = 0;

 private:
  struct Anchor;
  TklDuctPartActivatePointsSelectCommand(CritereonTyp* part, int end, bool relativeAngleMode,
                                         std::uint8_t connectFlags, const Anchor& anchor);

  int end_;
  double offset_;
  TqmVectorRec firstSegment_;
};

class TklDuctPartStraightActivatePointsSelectCommand : public TklDuctPartActivatePointsSelectCommand {
 public:
  TklDuctPartStraightActivatePointsSelectCommand(CritereonTyp* part, int end, bool relativeAngleMode,
                                                 std::uint8_t connectFlags);
  // Also when the point is the anchor: the part is made straight.
  void ApplyPoint(const TqmPointRec& point) override;

 protected:
  void ShapePart(CritereonTyp& part) override;
};

class TklDuctPartObliqueActivatePointsSelectCommand : public TklDuctPartActivatePointsSelectCommand {
 public:
  TklDuctPartObliqueActivatePointsSelectCommand(CritereonTyp* part, int end, bool relativeAngleMode,
                                                std::uint8_t connectFlags);

 protected:
  // The middle axis point is the foot of the perpendicular from the finish
  // on the first direction through the start.
  void ShapePart(CritereonTyp& part) override;
};

// Offers only the free end nodes of parts with at most one linked node; a
// node that is not an end node of its part is passed over.
class TklDuctPartActivateNodeSelectCommand : public TklNodeSelectCommand {
 public:
  explicit TklDuctPartActivateNodeSelectCommand(std::uint8_t flags = 0);
  void CollectNodeSets(TklLinkNodesSet& sets, TklParts& parts) const override;
  void HandleEntityPicked(TklSelectEntityPacket* packet) override;
  // The end (0 or 1) the node is of its part; -1 for any other node.
  static int EndOfNode(const Partyp* part, const LinkNodetyp* node);
};

class TklDuctPartNodeSelectAndActivateCommand : public TklManagedCommands {
 public:
  TklDuctPartNodeSelectAndActivateCommand(bool oblique, std::uint8_t connectFlags = 0);

  bool IsOblique() const { return oblique_; }
  TklDuctPartActivateNodeSelectCommand* GetNodeSelect() const { return nodeSelect_; }
  TklDuctPartActivatePointsSelectCommand* GetActivateCommand() const { return activate_; }
  virtual void HandleNodePicked(TklEventObject* sender, TklSIGArgs* args);

 private:
  TklDuctPartActivateNodeSelectCommand* nodeSelect_ = nullptr;
  TklDuctPartActivatePointsSelectCommand* activate_ = nullptr;
  bool oblique_;
};
