/*
 * Keeps an ordered list of radial lines and draws it as radials, outline or surface faces. Each
 * pair of neighbours spans one quadrilateral of the surface, so the order of adding decides the
 * shape. The modes set here choose which diagonals a line uses when it is laid flat against its
 * predecessor, and the fold sum measures how sharply the quadrilaterals bend.
 */
#include "shapes/KelTriangulation.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelCADStreamScopes.h"
#include "drawing/KelPointList.h"
#include "foundation/KelCollection.h"
#include "foundation/KelMath.h"

#include <cmath>

namespace {

// The fold of a quadrilateral across its diagonal From -> To: the angle
// between the perpendicular from Before onto the diagonal and the one from
// the diagonal out to After; 0 when the four points lie in one plane. False
// when the diagonal or either perpendicular has no length.
bool RadialFoldAcross(const TqmPointRec& from, const TqmPointRec& to, const TqmPointRec& before,
                      const TqmPointRec& after, double& angle) {
  const TqmLineRec diagonal = TqmLineRec{}.MakeFromPoints(from, to);
  // Checked before projecting, because a diagonal without length gives no direction to project
  // onto.
  if (SameFloat(diagonal.Length, 0)) return false;
  // Both vectors stand at right angles to the diagonal and run in the same sense, one towards it
  // and one away. A flat square therefore gives 0, and a square folded up at right angles along
  // its diagonal gives a quarter turn.
  const TqmVectorRec in = before.VectorTo(diagonal.ProjectPoint(before));
  const TqmVectorRec out = diagonal.ProjectPoint(after).VectorTo(after);
  if (SameFloat(in.Length(), 0) || SameFloat(out.Length(), 0)) return false;
  angle = in.AngleTo(out);
  return true;
}

}  // namespace

TklRadialLines::TklRadialLines() : lines_(std::make_unique<TklCollection>(typeid(TklRadialLine))) {}

// Add releases each line from its unique_ptr, so the lines are freed explicitly, here and in
// Clear. Pointers obtained from Item are invalid after either.
TklRadialLines::~TklRadialLines() { lines_->FreePlainItems(); }

int TklRadialLines::Add(std::unique_ptr<TklRadialLine> line) { return lines_->Add(line.release()); }

TklRadialLine* TklRadialLines::Item(int index) const { return lines_->ItemAs<TklRadialLine>(index); }

int TklRadialLines::Count() const { return lines_->Count(); }

int TklRadialLines::CountOfKind(std::uint8_t kind) const {
  int count = 0;
  for (int i = 0; i < Count(); ++i)
    if (Item(i)->Kind() == kind) ++count;
  return count;
}

void TklRadialLines::Clear() { lines_->FreePlainItems(); }

void TklRadialLines::DrawRadials(TklCADStream& stream) const {
  if (Count() <= 1) return;
  for (int i = 0; i < Count(); ++i) {
    const TklRadialLine& line = *Item(i);
    // Intermediate lines are not drawn themselves, but their end points still shape the wires
    // below.
    if (line.Kind() == kRadialKindRadial || line.Kind() == kRadialKindBoundary) {
      TklLayerScope layer(stream, "Radial");
      stream.DrawLine(line.StartPoint(), line.EndPoint());
    }
    if (i >= 1) {
      const TklRadialLine& previous = *Item(i - 1);
      TklLayerScope layer(stream, "Wire");
      stream.DrawLine(previous.StartPoint(), line.StartPoint());
      stream.DrawLine(previous.EndPoint(), line.EndPoint());
    }
  }
}

// Runs forward along the end points and back along the start points, then closes. Three lines give
// E0, E1, E2, S2, S1, S0, E0.
void TklRadialLines::DrawOutline(TklCADStream& stream) const {
  if (Count() < 2) return;
  TklLayerScope layer(stream, "Profile");
  stream.MoveTo(Item(0)->EndPoint());
  for (int i = 1; i < Count(); ++i) stream.LineTo(Item(i)->EndPoint());
  for (int i = Count() - 1; i >= 0; --i) stream.LineTo(Item(i)->StartPoint());
  stream.LineTo(Item(0)->EndPoint());
}

void TklRadialLines::DrawKinds(TklCADStream& stream, const TklRadialKinds& kinds) const {
  for (int i = 0; i < Count(); ++i) {
    const TklRadialLine& line = *Item(i);
    if (!kinds.contains(line.Kind())) continue;
    TklLayerScope layer(stream, "Radial");
    stream.DrawLine(line.StartPoint(), line.EndPoint());
  }
}

void TklRadialLines::DrawSurface(TklCADStream& stream) const {
  for (int i = 1; i < Count(); ++i) {
    const TklRadialLine& previous = *Item(i - 1);
    const TklRadialLine& line = *Item(i);
    TklLayerScope layer(stream, "Surface");
    TqmPointListRec face;
    // The first point is repeated as the fifth to close the face.
    face.InitPointListFrom5(line.StartPoint(), line.EndPoint(), previous.EndPoint(), previous.StartPoint(),
                            line.StartPoint());
    stream.DrawFace(face);
  }
}

double TklRadialLines::FoldAngleSum() const {
  double sum = 0;
  for (int i = 1; i < Count(); ++i) {
    const TklRadialLine& previous = *Item(i - 1);
    const TklRadialLine& line = *Item(i);
    double acrossStart = 0, acrossEnd = 0;
    if (RadialFoldAcross(previous.StartPoint(), line.EndPoint(), previous.EndPoint(), line.StartPoint(), acrossStart) &&
        RadialFoldAcross(previous.EndPoint(), line.StartPoint(), previous.StartPoint(), line.EndPoint(), acrossEnd))
      sum += (std::abs(acrossStart) + std::abs(acrossEnd)) / 2;
  }
  return sum;
}

void TklRadialLines::SetMode(std::uint8_t mode) {
  for (int i = 0; i < Count(); ++i) Item(i)->SetMode(mode);
}

void TklRadialLines::SetAlternatingModes(std::uint8_t mode) {
  const std::uint8_t even = mode == 0 ? 1 : 0;
  for (int i = 0; i < Count(); ++i) Item(i)->SetMode(i % 2 == 1 ? mode : even);
}
