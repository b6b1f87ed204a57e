#pragma once
// The elements of the centre-line graph: lines, end and mid nodes,
// connections, circles and layers.

#include "dxf/KelCTLBase.h"
#include "dxf/KelCTLCircle.h"
#include "dxf/KelCTLConnect.h"
#include "dxf/KelCTLLayer.h"
#include "dxf/KelCTLLine.h"
#include "dxf/KelCTLNode.h"
