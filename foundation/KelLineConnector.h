#pragma once
// The connector of two lines reduced to what a test of many pairs for a
// crossing needs.

#include "foundation/KelLine.h"

// Line.ConnectorTo(Other)'s start and length to the bit, without making the
// rest of the connector nor the frame's full inverse.
void TqmConnectorStartAndLength(const TqmLineRec& line, const TqmLineRec& other, TqmPointRec& start, double& length);
