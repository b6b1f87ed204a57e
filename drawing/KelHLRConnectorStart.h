#pragma once
// The start of the connector from a line to another, as
// TqmLineRec::ConnectorStartTo gives it, to the bit, for the walks of a
// hidden-line pass, which ask it for a line and a face's edge in the
// face's plane. Its frame is most of its cost: made here with the same
// operations in the same order, the products of its turns spelt out
// without their structural zeros, and without the per-thread tables of
// recent headings and turns, which a pass's lines, each in a face's frame
// of its own, seldom meet again. A roll of a line and an edge in one plane
// is 0 or a half turn: its sine and cosine are kept from the last roll.
// Every case but the common one (directions not zero, not parallel, all
// finite) is left to ConnectorStartTo itself.

#include "foundation/KelLine.h"

class TklHLRConnectorStart {
 public:
  // Line.ConnectorStartTo(Other), to the bit.
  TqmPointRec StartTo(const TqmLineRec& line, const TqmLineRec& other);

 private:
  // The frame's turn from the line's heading and the roll towards the
  // other direction; false where ConnectorStartTo takes another path.
  bool Turn(const TqmVectorRec& xAxis, const TqmVectorRec& planeDir, double turn[3][3]);
  void SinCosOfRoll(double roll, double& s, double& c);

  bool rollKept_ = false;
  double roll_ = 0, sinRoll_ = 0, cosRoll_ = 1;
};
