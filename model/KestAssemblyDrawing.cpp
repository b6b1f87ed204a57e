// Drawing and recording a design: extents, part groups, node marks and
// connection-point marks.

#include "model/KestAssembly.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelExtentsCADStream.h"
#include "drawing/KelNodeEntity.h"
#include "foundation/KelText.h"

// Draws the design as usual, but into a stream that gathers extents. The merge at the end widens
// the box and does not reset it, so a caller who wants this design's box alone clears it first, as
// GetCentre does.
void Assemblytyp::GetExtents(TqmExtentsBoxRec& box) const {
  TklExtentsCADStream stream;
  DrawRepresentations(stream);
  stream.MergeInto(box);
}

TqmPointRec Assemblytyp::GetCentre() const {
  TqmExtentsBoxRec box;
  box.ClearExtentsBox();
  // GetExtents is virtual, so a design class that overrides it moves the centre as well.
  GetExtents(box);
  return box.GetExtentsBoxCentre();
}

void Assemblytyp::DrawRepresentations(TklCADStream& stream) const {
  for (const auto& part : parts_) part->DrawRepresentation(stream);
}

void Assemblytyp::DrawFaces(TklCADStream& stream) const {
  for (const auto& part : parts_) part->DrawFaces(stream);
}

void Assemblytyp::DrawAsEntityGroups(TklCADStream& stream, const TklPartDrawCallback& callback,
                                     TklEventObject* tag) const {
  for (const auto& part : parts_) part->DrawAsEntityGroup(stream, callback, tag);
}

void Assemblytyp::RecordPart(TklCADStream& stream, int i) {
  Partyp* part = GetPart(i);
  if (!part) return;
  const TklText* text = Partyp::PartText();
  stream.WriteLine((text ? text->GetText() : std::string("Part")) + ": " + part->GetCaption());
  // The callback holds the part by plain pointer, so it must not run after the part is freed.
  stream.DrawOwnedGroup(nullptr, part, [part](TklCADStream& inner, TklEventObject*, TklEventObject*) {
    DrawPartCallback(inner, *part);
  });
}

void Assemblytyp::RecordAllParts(TklCADStream& stream) {
  for (int i = 1; i <= PartCount(); ++i) RecordPart(stream, i);
}

void Assemblytyp::RecordPartExtra(TklCADStream& stream, int i) {
  Partyp* part = GetPart(i);
  if (!part) return;
  stream.DrawGroup(nullptr, part, [part](TklCADStream& inner, TklEventObject*, TklEventObject*) {
    DrawPartExtraCallback(inner, *part);
  });
}

void Assemblytyp::RecordPartsExtraOfList(TklCADStream& stream, const TklParts& list) {
  // A listed part of another design has no index above 0 here, and RecordPartExtra draws nothing
  // when no part is found.
  for (int i = 0; i < list.Count(); ++i) RecordPartExtra(stream, IndexOfPart(list.GetPart(i)));
}

void Assemblytyp::RecordAllPartsExtra(TklCADStream& stream) {
  for (int i = 1; i <= PartCount(); ++i) RecordPartExtra(stream, i);
}

void Assemblytyp::DrawNodeMarkers(TklCADStream& stream, int i) const {
  for (int k = 1; k <= NodeCountOfPart(i); ++k) {
    TqmPointRec location{};
    int node = 0;
    // False means the location was found, so a node without one gets no marker.
    if (!GetNodeLocationOfPart(i, k, location, node)) stream.DrawMarker(location, Partyp::kNodeMarkerSize);
  }
}

void Assemblytyp::DrawAllNodeMarkers(TklCADStream& stream) const {
  for (int i = 1; i <= PartCount(); ++i) DrawNodeMarkers(stream, i);
}

void Assemblytyp::DrawNodeSets(TklCADStream& stream) const {
  TklLinkNodesSet set;
  CollectNodeSets(set);
  DrawNodeSetList(stream, set);
}

void Assemblytyp::DrawNodeSetsOfParts(const TklParts& list, TklCADStream& stream) const {
  TklLinkNodesSet set;
  CollectNodeSetsOfParts(list, set);
  DrawNodeSetList(stream, set);
}

void Assemblytyp::DrawNodeSetList(TklCADStream& stream, const TklLinkNodesSet& set) const {
  // Node sets and the nodes in them count from 0, while parts and the nodes of a part count from
  // 1.
  for (int s = 0; s < set.Count(); ++s) DrawNodeSet(stream, *set.GetNodes(s));
}

void Assemblytyp::DrawNodeSet(TklCADStream& stream, const TklLinkNodes& list) const {
  if (list.IsEmpty()) return;
  // The holder owns the group until release hands it to the stream at the end, so an early exit
  // would not leak it.
  TklOwnedEntity<TklMultiNodeEntity> group(new TklMultiNodeEntity);
  for (int i = 0; i < list.Count(); ++i) {
    LinkNodetyp* node = list.GetNode(i);
    const Partyp* part = node->OwnerPart();
    TqmPointRec point{};
    // A node without an owning part or without a point is left out, and the group is still added
    // with the marks of the others. Each mark names its node as owner, which leads from the mark
    // back to the node.
    if (part && part->GetNodePoint(*node, point)) group->AddNode(point)->SetOwner(node);
  }
  stream.AddEntity(group.release(), false);
}
