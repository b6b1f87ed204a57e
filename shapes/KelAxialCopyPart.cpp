/*
 * Makes turned copies of one part of a design about the X axis of another part, and links them as
 * the copied part is linked. The two parts are kept as indices, with 0 for none, and the same
 * indices are used in the definition and in the generated design, so both must hold these parts at
 * the same places. GeneratedChanged passes a generated design to GenerateCopies, which appends the
 * copies and then has RelateCopies link them. The copies are the index range from baseCount_ + 1
 * to lastIndex_, which the linking methods walk.
 */
#include "shapes/KelAxialCopyPart.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "drawing/KelValueDimensionEntities.h"
#include "engine/KestConduit.h"
#include "engine/KestCriterion.h"
#include "engine/KestCriterionSet.h"
#include "engine/KestEndRelation.h"
#include "foundation/KelEulerTransform.h"
#include "foundation/KelUnitModule.h"
#include "model/KestPlaceLinker.h"

namespace {

// The design's LinkPartsAtGivenPositions and LinkEndToPart at their own
// places, through the linker.
void LinkBodies(const CritereonSetTyp& design, PlaceLinkertyp& linker, int a, int b) {
  linker.LinkPartsAtPositions(a, b, design.LinkPositionFor(a, 0, b, -1.0), design.LinkPositionFor(b, 0, a, -1.0));
}

void LinkEndToBody(const CritereonSetTyp& design, PlaceLinkertyp& linker, int a, int end, int e) {
  linker.LinkPartsAtPositions(a, e, design.LinkPositionFor(a, end == 0 ? 1 : 2, e, -1.0),
                              design.LinkPositionFor(e, 0, a, -1.0));
}

}  // namespace

CritereonSetTyp* AxialCopyPartyp::GetDuctDesign() const { return dynamic_cast<CritereonSetTyp*>(GetDefinition()); }

void AxialCopyPartyp::SetDuctDesign(CritereonSetTyp* design) { SetDefinition(design); }

CritereonTyp* AxialCopyPartyp::PartAt(int index) const {
  CritereonSetTyp* design = GetDuctDesign();
  return design && index > 0 ? design->GetCriterion(index) : nullptr;
}

CritereonTyp* AxialCopyPartyp::GetCopiedPart() const { return PartAt(copiedPart_); }

CritereonTyp* AxialCopyPartyp::GetAxisPart() const { return PartAt(axisPart_); }

// Keeps the part's index and not the part, so the part should belong to the design set as
// definition.
void AxialCopyPartyp::SetCopiedPart(CritereonTyp* part) {
  copiedPart_ = part ? part->IndexInOwner() : 0;
  Regenerate();
}

void AxialCopyPartyp::SetAxisPart(CritereonTyp* part) {
  axisPart_ = part ? part->IndexInOwner() : 0;
  Regenerate();
}

// A part cannot be its own axis, so equal indices count as undefined, and Regenerate and
// PassDefinition then return false without reaching the base class.
bool AxialCopyPartyp::HasDefinition() const {
  return GetCopiedPart() && GetAxisPart() && copiedPart_ != axisPart_;
}

bool AxialCopyPartyp::Regenerate() { return HasDefinition() && SpecialPartyp::Regenerate(); }

bool AxialCopyPartyp::PassDefinition() { return HasDefinition() && SpecialPartyp::PassDefinition(); }

void AxialCopyPartyp::GeneratedChanged(Assemblytyp& generated) {
  if (auto* design = dynamic_cast<CritereonSetTyp*>(&generated)) GenerateCopies(*design);
}

void AxialCopyPartyp::GenerateCopies(CritereonSetTyp& design) {
  baseCount_ = design.PartCount();
  // Leaves the range of copies empty if the method returns before making one.
  lastIndex_ = baseCount_;
  const CritereonTyp* axis = design.GetCriterion(axisPart_);
  if (!axis || !design.GetCriterion(copiedPart_)) return;
  // Into the axis part's frame, a turn about its X axis, and back.
  const TqmEulerTransformRec frame = axis->GetConduit().EulerTransform();
  for (int i = 1; i <= Copies; ++i) {
    // Duplicates the copied part itself and not the last copy, so turns do not add up: an
    // Increment of 30 degrees gives copies at 30, 60 and 90. With 5 parts before, 3 copies take
    // the indices 6 to 8.
    const int copy = design.DuplicatePart(copiedPart_);
    if (copy < 1) return;  // the copies made so far stay unrelated
    lastIndex_ = design.PartCount();
    const TqmEulerTransformRec turn =
        frame.Then(TqmEulerTransformRec{}.MakeRotation(0, i * Increment)).ThenInverseOf(frame);
    CritereonTyp& part = *design.GetCriterion(copy);
    // The linking refers to nodes 1 and 2, so a copy without nodes is given two.
    if (part.NodeCount() == 0) {
      part.AddNode(0.0);
      part.AddNode(1.0);
    }
    part.GetConduit().ApplyEulerTransform(turn);
    part.ShowSelectedRepresentation();
  }
  RelateCopies(design);
}

// A turn about the axis leaves a copy placed to the axis part as the copied part is, so the
// relation of those two decides the copy's link. The first case that fits wins: body to body, an
// end of the copied part on the axis part, an end of the axis part on the copied part, then end to
// end. If none fits, no link is made.
void AxialCopyPartyp::LinkLikeCopied(CritereonSetTyp& design, PlaceLinkertyp& linker, int copy) const {
  const int a = copiedPart_, x = axisPart_;
  if (design.EndLinkKind(a, x) == static_cast<int>(TklEndLinkKind::Junction)) {
    LinkBodies(design, linker, copy, x);
    return;
  }
  TqmEndRelationRec relation;
  design.RelateParts(a, x, relation);
  const auto& ofA = relation.ThisCodes;
  const auto& ofX = relation.OtherCodes;
  if (ofA[1] == 3) {
    LinkEndToBody(design, linker, copy, 0, x);
  } else if (ofA[2] == 3) {
    LinkEndToBody(design, linker, copy, 1, x);
  } else if (ofX[1] == 3) {
    LinkEndToBody(design, linker, x, 0, copy);
  } else if (ofX[2] == 3) {
    LinkEndToBody(design, linker, x, 1, copy);
  } else {
    for (int endA : {0, 1}) {
      for (int endX : {0, 1}) {
        // The ends count from 0 here, but the codes and nodes from 1: endA 1 with endX 0 links
        // node 2 of the copy to node 1 of the axis part.
        if (ofA[endA + 1] == 2 && ofX[endX + 1] == 2) {
          linker.LinkPartNodes(copy, x, endA + 1, endX + 1);
          return;
        }
      }
    }
  }
}

// Every copy joins the place where the copied part meets the axis part, and
// all of them meet there: the links go through one linker, which makes each
// copy's links in the order the design's own linking gives, at the cost of
// the links alone.
void AxialCopyPartyp::RelateCopies(CritereonSetTyp& design) {
  const int a = copiedPart_;
  TqmEndRelationRec relation;
  design.RelateParts(a, axisPart_, relation);
  const bool bodyToBody = design.EndLinkKind(a, axisPart_) == static_cast<int>(TklEndLinkKind::Junction);
  PlaceLinkertyp linker(design);
  for (int copy = baseCount_ + 1; copy <= lastIndex_; ++copy) {
    LinkLikeCopied(design, linker, copy);
    // A copy shares the copied part's end where that end sits on the axis
    // part's body.
    if (relation.ThisCodes[1] == 3) {
      linker.LinkPartNodes(copy, a, 1, 1);
    } else if (relation.ThisCodes[2] == 3) {
      linker.LinkPartNodes(copy, a, 2, 2);
    } else if (bodyToBody) {
      // Goes through the pairs in both orders, so copies 6 and 7 are linked from 6 and again from
      // 7.
      for (int other = baseCount_ + 1; other <= lastIndex_; ++other) {
        if (other != copy) LinkBodies(design, linker, copy, other);
      }
      LinkBodies(design, linker, copy, a);
    }
  }
  if (!RelateDuplicates) UnrelateCopies(design);
}

// Visits each pair of copies once, so 6 to 8 give 6-7, 6-8 and 7-8, and parts each copy from the
// copied part. The axis part is not named here, as the copies are still meant to join it.
void AxialCopyPartyp::UnrelateCopies(CritereonSetTyp& design) {
  for (int copy = baseCount_ + 1; copy <= lastIndex_; ++copy) {
    for (int other = copy + 1; other <= lastIndex_; ++other) design.UnlinkParts(copy, other);
    design.UnlinkParts(copy, copiedPart_);
  }
}

// The addresses of the tags_ slots identify the dimensions: DimensionEdited compares against the
// same slots, so the numbering must agree in both methods.
void AxialCopyPartyp::DrawDimensions(TklCADStream& stream) {
  WatchDimensionEntity(stream.AddIntegerDimension(kParameterNames[0], Copies), &tags_[0]);
  WatchDimensionEntity(stream.AddBooleanDimension(kParameterNames[1], RelateDuplicates), &tags_[1]);
  WatchDimensionEntity(
      stream.AddFloatDimension(kParameterNames[2], nullptr, Increment, TklUnits::AngleMeasurement()), &tags_[2]);
}

void AxialCopyPartyp::DimensionEdited(TklDimensionEntity* entity, const std::string&, TklEventObject* tag) {
  // Both the entity's type and its tag must match before a value is taken. Regenerate runs at the
  // end even when nothing matched.
  if (const auto* count = dynamic_cast<const TklIntegerDimensionEntity*>(entity); count && tag == &tags_[0])
    Copies = count->Value();
  if (const auto* flag = dynamic_cast<const TklBooleanDimensionEntity*>(entity); flag && tag == &tags_[1])
    RelateDuplicates = flag->Value();
  if (const auto* angle = dynamic_cast<const TklFloatDimensionEntity*>(entity); angle && tag == &tags_[2])
    Increment = angle->Value();
  Regenerate();
}
