/*
 * Keeps a chain of lines in space beside its flat development, which Flatten rebuilds so that flat
 * line i belongs to line i. Adding a line in space leaves the flat chain as it was, so Flatten has
 * to run after the last Add and before anything flat is drawn. The flat drawings go by pieces, cut
 * on demand and again after the flat chain changes.
 */
#include "shapes/KelTriangulation.h"

#include "drawing/KelCADStreamScopes.h"

#include <cmath>

TklRadialsManager::TklRadialsManager() = default;

TklRadialsManager::~TklRadialsManager() = default;

TklRadialLine* TklRadialsManager::Add(std::unique_ptr<TklRadialLine> line) {
  return radials_.Item(radials_.Add(std::move(line)));
}

TklRadialLine* TklRadialsManager::Last() const { return radials_.IsEmpty() ? nullptr : radials_.Item(Count() - 1); }

TklRadialLine* TklRadialsManager::AddFlat(std::unique_ptr<TklRadialLine> line) {
  // The kept pieces are ranges of flat line indices, so a longer chain makes them stale; the next
  // Pieces call cuts again.
  piecesCut_ = false;
  return flatRadials_.Item(flatRadials_.Add(std::move(line)));
}

TklRadialLine* TklRadialsManager::LastFlat() const {
  return flatRadials_.IsEmpty() ? nullptr : flatRadials_.Item(FlatCount() - 1);
}

void TklRadialsManager::DrawOutline(TklCADStream& stream) const {
  TklSequenceScope sequence(stream);
  radials_.DrawOutline(stream);
}

void TklRadialsManager::DrawRadials(TklCADStream& stream) const {
  TklSequenceScope sequence(stream);
  radials_.DrawRadials(stream);
}

void TklRadialsManager::DrawOutlineAndRadials(TklCADStream& stream) const {
  TklSequenceScope sequence(stream);
  radials_.DrawOutline(stream);
  radials_.DrawRadials(stream);
}

void TklRadialsManager::DrawSurface(TklCADStream& stream) const {
  TklSequenceScope sequence(stream);
  radials_.DrawSurface(stream);
}

void TklRadialsManager::DrawFlatOutline(TklCADStream& stream) const { DrawPieces(stream, false); }

void TklRadialsManager::DrawFlatPattern(TklCADStream& stream) const { DrawPieces(stream, true); }

bool TklRadialsManager::Flatten() {
  flatRadials_.Clear();
  pieces_.clear();
  piecesCut_ = false;
  if (radials_.IsEmpty()) return true;
  // The first line lies along -X from (L0, 0, 0) to the origin; its mode and
  // kind are not copied.
  const double firstLength = Item(0)->Length();
  if (!std::isfinite(firstLength)) return false;
  AddFlat(std::make_unique<TklFlatRadialLine>(
      TqmLineRec{}.MakeFromDirection(TqmPointRec{}.Make(firstLength, 0, 0), XAxisVector.Negated(), firstLength)));
  for (int i = 1; i < Count(); ++i) {
    // Each flat line is laid against the flat image of the line before it, so the lines must be
    // developed in order.
    std::unique_ptr<TklFlatRadialLine> flat = Item(i)->CreateFlat(*Item(i - 1), *FlatItem(i - 1));
    if (!flat) {
      // A pattern with a hole in its chain would be wrong from there on.
      flatRadials_.Clear();
      return false;
    }
    AddFlat(std::move(flat));
  }
  return true;
}

double TklRadialsManager::FlatSweepAngle() const {
  // Only the two end directions are compared, so a strip that turns once round ends as it began;
  // FlatTurn adds up the steps instead.
  if (FlatCount() < 2) return 0;
  return LastFlat()->Direction().AngleTo(FlatItem(0)->Direction());
}

bool TklRadialsManager::KindCountsMatch() const {
  // Only the counts are compared: the same kinds in another order still match.
  for (std::uint8_t kind : {kRadialKindIntermediate, kRadialKindRadial, kRadialKindBoundary})
    if (radials_.CountOfKind(kind) != flatRadials_.CountOfKind(kind)) return false;
  return true;
}
