#pragma once
// The polyline triggers of the DXF reader. A 3D POLYLINE (flag 8 of group
// 70) with its VERTEX entities (10, 20, 30) up to its SEQEND, and an
// LWPOLYLINE (its vertices 10 and 20, elevation 38, extrusion 210, 220,
// 230 by the arbitrary-axis rule) are read as chains of line entities, one
// per segment between distinct vertices, and the closing segment when flag
// 1 is set. The lines are made by the LINE trigger, so each is the kind the
// reader's user asked for, and the centre-line graph joins the segments end
// to end.
//
// A polyline that is no chain of straight lines in space is left out and
// named with the entities not read: a 2D POLYLINE, a polygon mesh or a
// polyface mesh, an LWPOLYLINE with a bulge (an arc), and one with fewer
// than two distinct vertices. A spline-fit polyline is read through its
// fitted vertices; its frame's control points are passed over. A missing
// layer, a group that is not a number or a file that ends inside drops the
// whole polyline, as the LINE trigger drops a line.

#include "dxf/KelDXFImport.h"

#include <string>
#include <vector>

class TklDXFLineTrigger;

class TklDXFPolylineTrigger : public TklDXFEntityTrigger {
 public:
  TklDXFPolylineTrigger(TklDXFImporter* importer, const std::string& entityName, TklDXFLineTrigger* lines)
      : TklDXFEntityTrigger(importer, entityName), lines_(lines) {}

 protected:
  // One line entity per segment between distinct points, which are in the
  // drawing's unit; nothing added when one is dropped.
  bool AddChain(std::vector<TqmPointRec> points, bool closed);
  // Group 70, 0 when absent; false, dropped, when it is no integer.
  bool ReadFlags(const TklDXFData& data, std::int32_t& flags);

 private:
  TklDXFLineTrigger* lines_;
};

class TklDXF3DPolylineTrigger : public TklDXFPolylineTrigger {
 public:
  TklDXF3DPolylineTrigger(TklDXFImporter* importer, TklDXFLineTrigger* lines)
      : TklDXFPolylineTrigger(importer, "POLYLINE", lines), vertex_(importer) {}

  // The POLYLINE and every VERTEX and the SEQEND after it.
  bool ReadEntity() override;

 private:
  // Reads the vertices up to the SEQEND (or the next other entity, when
  // the SEQEND is missing); the points when Take is set. False when one is
  // dropped or the file ends inside.
  bool ReadVertices(bool take, std::vector<TqmPointRec>& points);

  TklDXFData vertex_;
};

class TklDXFLWPolylineTrigger : public TklDXFPolylineTrigger {
 public:
  TklDXFLWPolylineTrigger(TklDXFImporter* importer, TklDXFLineTrigger* lines)
      : TklDXFPolylineTrigger(importer, "LWPOLYLINE", lines) {}

  bool ReadEntity() override;
};
