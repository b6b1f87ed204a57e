#pragma once
// Fields that show themselves as dimensions: each records one dimension
// entity, labelled with its kind's label and placed on the part's geometry,
// into a CAD stream; the dimension objects of a parametric design show and
// edit them. The definition builds only these group and field classes.

#include "shapes/KelDialogElementFields.h"
#include "shapes/KelDialogRelativeFields.h"

struct TqmPointRec;

// The two ways a field dimension is recorded.
class TklAkDims {
 public:
  // A length dimension from A to B, its value |AB|.
  static TklDimensionEntity* AddLine(TklCADStream& stream, const std::string& label, const TqmPointRec& a,
                                     const TqmPointRec& b);
  // An angle dimension on the circle around the centre whose normal points
  // at the normal point, from the start angle to the end angle.
  static TklDimensionEntity* AddAngle(TklCADStream& stream, const std::string& label, const TqmPointRec& centre,
                                      const TqmPointRec& normalPoint, double startAngle, double endAngle,
                                      double radius);
};

class DialogDrawElementFieldType : public DialogElementFieldType {
 public:
  using DialogElementFieldType::DialogElementFieldType;
  TklDimensionEntity* DrawDimension(TklCADStream& stream) override;
};

class DialogDrawRelativeFieldType : public DialogRelativeFieldType {
 public:
  using DialogRelativeFieldType::DialogRelativeFieldType;
  TklDimensionEntity* DrawDimension(TklCADStream& stream) override;
};

class DialogDrawElementFieldGroup : public DialogElementGroup {
 public:
  using DialogElementGroup::DialogElementGroup;
  DialogField* AddFieldOfKind(int kind) override;
};

class DialogDrawRelativeFieldGroup : public DialogRelativeGroup {
 public:
  using DialogRelativeGroup::DialogRelativeGroup;
  DialogField* AddFieldOfKind(int kind) override;
};
