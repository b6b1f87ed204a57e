#pragma once
// The connector of two lines, and a segment's hold on a point, reduced to
// what a test of many pairs for a crossing needs.

#include "foundation/KelLine.h"

// Line.ConnectorTo(Other)'s start and length to the bit, without making the
// rest of the connector nor the frame's full inverse.
void TqmConnectorStartAndLength(const TqmLineRec& line, const TqmLineRec& other, TqmPointRec& start, double& length);

// Line.Contains(P), and where it does, Line.DistanceAlong(P) to the bit, over
// one projection of the point.
bool TqmSegmentContains(const TqmLineRec& line, const TqmPointRec& p, double& along);
