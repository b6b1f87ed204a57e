#pragma once
// The CIRCLE trigger of the DXF reader: centre (10, 20, 30), radius (40),
// layer (8) and the extrusion direction (210, 220, 230, default (0, 0, 1)).
// The centre is given in the circle's object coordinate system, which the
// extrusion direction fixes by the arbitrary-axis rule; it is kept as a
// world point. Centre and radius are scaled into the design's unit.

#include "dxf/KelDXFImport.h"

class TklDXFCircleTrigger : public TklDXFEntityTrigger {
 public:
  explicit TklDXFCircleTrigger(TklDXFImporter* importer) : TklDXFEntityTrigger(importer, "CIRCLE") {}

  bool ReadEntity() override;

 private:
  // The axis; false, dropped, when a present group does not convert or the
  // direction is zero.
  bool ReadExtrusion(TqmVectorRec& axis);
};
