#pragma once
// How much an axis's angle reference turns under a transform, for callers
// that have the transform already: the weld fits the pair frame of two
// tubes once and reads their relative twist from it.

#include "foundation/KelAxis.h"
#include "foundation/KelEulerTransform.h"
#include "foundation/KelMatrix.h"

// The angle offset of the record Axis.TransformedBy(M) makes, without its
// points.
double AxisRecTransformedAngleOffset(const TqmAxisRec& axis, const TqmMatrixRec& m);
// AxisRecRelativeTwist(A, B) with A's transform already fitted: Frame is
// FitEulerTransformToXAxis of A's three points, then FitEulerTransformXAngle
// of B's.
double AxisRecTwistInFrame(const TqmEulerTransformRec& frame, const TqmAxisRec& b);
