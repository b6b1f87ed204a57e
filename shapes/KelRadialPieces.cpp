// Cutting a developed strip into pieces that each lie flat, and laying the
// pieces out.

#include "shapes/KelTriangulation.h"

#include "drawing/KelCADStreamScopes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct PieceSegment {
  double X1, Y1, X2, Y2;
};

// Where R lies from the line through P -> Q: its signed distance, left
// positive.
double PieceSide(const PieceSegment& pq, double rx, double ry) {
  const double dx = pq.X2 - pq.X1, dy = pq.Y2 - pq.Y1;
  return (dx * (ry - pq.Y1) - dy * (rx - pq.X1)) / std::hypot(dx, dy);
}

// The two segments cross each other inside both, each one's ends lying on
// either side of the other by more than Tolerance. Segments that only meet
// at an end, or lie along each other, do not cross: the outline of a strip
// that closes exactly on itself (a flat ring cut once) lies flat.
bool PieceSegmentsCross(const PieceSegment& a, const PieceSegment& b, double tolerance) {
  if (std::max(a.X1, a.X2) < std::min(b.X1, b.X2) || std::max(b.X1, b.X2) < std::min(a.X1, a.X2) ||
      std::max(a.Y1, a.Y2) < std::min(b.Y1, b.Y2) || std::max(b.Y1, b.Y2) < std::min(a.Y1, a.Y2))
    return false;
  const double b1 = PieceSide(a, b.X1, b.Y1), b2 = PieceSide(a, b.X2, b.Y2);
  if (!((b1 > tolerance && b2 < -tolerance) || (b1 < -tolerance && b2 > tolerance))) return false;
  const double a1 = PieceSide(b, a.X1, a.Y1), a2 = PieceSide(b, a.X2, a.Y2);
  return (a1 > tolerance && a2 < -tolerance) || (a1 < -tolerance && a2 > tolerance);
}

// Whether the outline of flat lines First .. Last (the first line, the
// edges through the lines' ends, the last line, the edges through their
// starts) crosses itself. The segments are binned into a grid of about as
// many cells as segments, and only segments sharing a cell are compared,
// so a piece costs about its number of lines.
bool PieceOutlineCrosses(const std::vector<TqmLineRec>& lines, int first, int last) {
  std::vector<PieceSegment> segments;
  segments.reserve(2 * static_cast<std::size_t>(last - first) + 2);
  double lowX = HUGE_VAL, lowY = HUGE_VAL, highX = -HUGE_VAL, highY = -HUGE_VAL;
  const auto add = [&](const TqmPointRec& p, const TqmPointRec& q) {
    lowX = std::min({lowX, p.X, q.X});
    lowY = std::min({lowY, p.Y, q.Y});
    highX = std::max({highX, p.X, q.X});
    highY = std::max({highY, p.Y, q.Y});
    segments.push_back({p.X, p.Y, q.X, q.Y});
  };
  add(lines[first].StartPoint(), lines[first].EndPoint());
  for (int i = first + 1; i <= last; ++i) {
    add(lines[i - 1].EndPoint(), lines[i].EndPoint());
    add(lines[i - 1].StartPoint(), lines[i].StartPoint());
  }
  if (last > first) add(lines[last].StartPoint(), lines[last].EndPoint());
  const double width = highX - lowX, height = highY - lowY, size = std::hypot(width, height);
  if (!(size > 0)) return false;
  const double tolerance = 1e-9 * size;
  // Segments too short to cross anything beyond the tolerance are left out.
  std::erase_if(segments,
                [tolerance](const PieceSegment& s) { return std::hypot(s.X2 - s.X1, s.Y2 - s.Y1) <= 2 * tolerance; });
  const double count = static_cast<double>(std::max<std::size_t>(segments.size(), 1));
  const double cell = std::max({std::sqrt(width * height / count), std::max(width, height) / count, tolerance});
  const auto cellsAlong = [cell](double extent) { return static_cast<std::size_t>(extent / cell) + 1; };
  const std::size_t columns = cellsAlong(width), rows = cellsAlong(height);
  const auto column = [&](double x) { return std::min(columns - 1, static_cast<std::size_t>((x - lowX) / cell)); };
  const auto row = [&](double y) { return std::min(rows - 1, static_cast<std::size_t>((y - lowY) / cell)); };
  // Each segment goes into every cell of its box: twice over, counting and
  // then filling.
  std::vector<std::size_t> starts(columns * rows + 1, 0);
  std::vector<int> binned;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<std::size_t> next;
    if (pass == 1) {
      for (std::size_t c = 1; c < starts.size(); ++c) starts[c] += starts[c - 1];
      binned.resize(starts.back());
      next.assign(starts.begin(), starts.end() - 1);
    }
    for (std::size_t s = 0; s < segments.size(); ++s) {
      const PieceSegment& g = segments[s];
      const std::size_t c0 = column(std::min(g.X1, g.X2)), c1 = column(std::max(g.X1, g.X2));
      const std::size_t r0 = row(std::min(g.Y1, g.Y2)), r1 = row(std::max(g.Y1, g.Y2));
      for (std::size_t r = r0; r <= r1; ++r)
        for (std::size_t c = c0; c <= c1; ++c) {
          const std::size_t at = r * columns + c;
          if (pass == 0)
            ++starts[at + 1];
          else
            binned[next[at]++] = static_cast<int>(s);
        }
    }
  }
  for (std::size_t at = 0; at + 1 < starts.size(); ++at)
    for (std::size_t i = starts[at]; i < starts[at + 1]; ++i)
      for (std::size_t j = i + 1; j < starts[at + 1]; ++j)
        if (PieceSegmentsCross(segments[static_cast<std::size_t>(binned[i])],
                               segments[static_cast<std::size_t>(binned[j])], tolerance))
          return true;
  return false;
}

// Count pieces of lines 0 .. Lines - 1, piece j ending at the line nearest
// j (Lines - 1) / Count; Count is at most Lines - 1, so no piece is empty.
std::vector<TklRadialPiece> EqualPieces(int lines, int count) {
  std::vector<TklRadialPiece> pieces;
  int first = 0;
  for (int j = 1; j <= count; ++j) {
    const int last = static_cast<int>(std::lround(static_cast<double>(j) * (lines - 1) / count));
    pieces.push_back({first, last});
    first = last;
  }
  return pieces;
}

}  // namespace

double TklRadialsManager::FlatTurn() const {
  double turn = 0;
  for (int i = 1; i < FlatCount(); ++i) {
    const TqmVectorRec a = FlatItem(i - 1)->Direction(), b = FlatItem(i)->Direction();
    turn += std::atan2(a.X * b.Y - a.Y * b.X, a.X * b.X + a.Y * b.Y);
  }
  return turn;
}

std::vector<TklRadialPiece> TklRadialsManager::CutPieces() const {
  const int lines = FlatCount();
  if (lines == 0) return {};
  if (lines <= 2) return {{0, lines - 1}};
  std::vector<TqmLineRec> flat;
  flat.reserve(static_cast<std::size_t>(lines));
  for (int i = 0; i < lines; ++i) flat.push_back(FlatItem(i)->GetLine());
  // A piece whose lines turn past a whole turn comes round over its own
  // start, as a ring does; so the count starts at the turns the whole
  // strip makes, rounded up, and grows until no piece crosses itself.
  const double turns = std::abs(FlatTurn()) / (2 * std::numbers::pi);
  int count = std::clamp(static_cast<int>(std::ceil(turns - 1e-9)), 1, lines - 1);
  for (; count < lines - 1; ++count) {
    std::vector<TklRadialPiece> pieces = EqualPieces(lines, count);
    if (std::none_of(pieces.begin(), pieces.end(), [&flat](const TklRadialPiece& piece) {
          return PieceOutlineCrosses(flat, piece.First, piece.Last);
        }))
      return pieces;
  }
  // One quadrilateral a piece: two triangles laid on either side of their
  // diagonal, which never cross.
  return EqualPieces(lines, lines - 1);
}

const std::vector<TklRadialPiece>& TklRadialsManager::Pieces() const {
  if (!piecesCut_) {
    pieces_ = CutPieces();
    piecesCut_ = true;
  }
  return pieces_;
}

void TklRadialsManager::CutInto(int count) {
  const int lines = FlatCount();
  pieces_ = lines <= 2 ? CutPieces() : EqualPieces(lines, std::clamp(count, 1, lines - 1));
  piecesCut_ = true;
}

std::vector<TqmLineRec> TklRadialsManager::PieceLines(int piece) const {
  const std::vector<TklRadialPiece>& pieces = Pieces();
  if (piece < 0 || piece >= static_cast<int>(pieces.size())) return {};
  const TklRadialPiece& range = pieces[static_cast<std::size_t>(piece)];
  // Turned about the first line's end so that the line points back along
  // +X from it, then moved to the origin: a turn and a shift, which keep
  // every length.
  const TqmPointRec origin = FlatItem(range.First)->EndPoint(), start = FlatItem(range.First)->StartPoint();
  double ux = 1, uy = 0;
  const double length = std::hypot(start.X - origin.X, start.Y - origin.Y);
  const bool moved = piece > 0 && length > 0;
  if (moved) {
    ux = (start.X - origin.X) / length;
    uy = (start.Y - origin.Y) / length;
  }
  const auto place = [&](const TqmPointRec& p) {
    if (!moved) return p;
    const double dx = p.X - origin.X, dy = p.Y - origin.Y;
    return TqmPointRec{}.Make(dx * ux + dy * uy, dy * ux - dx * uy, 0);
  };
  std::vector<TqmLineRec> lines;
  lines.reserve(static_cast<std::size_t>(range.Last - range.First + 1));
  for (int i = range.First; i <= range.Last; ++i)
    lines.push_back(moved
                        ? TqmLineRec{}.MakeFromPoints(place(FlatItem(i)->StartPoint()), place(FlatItem(i)->EndPoint()))
                        : FlatItem(i)->GetLine());
  return lines;
}

void TklRadialsManager::FillPiece(int piece, double dx, double dy, TklRadialLines& lines) const {
  const std::vector<TqmLineRec> placed = PieceLines(piece);
  const int first = Pieces()[static_cast<std::size_t>(piece)].First;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const TqmPointRec s = placed[i].StartPoint(), e = placed[i].EndPoint();
    auto line = dx == 0 && dy == 0 ? std::make_unique<TklFlatRadialLine>(placed[i])
                                   : std::make_unique<TklFlatRadialLine>(TqmPointRec{}.Make(s.X + dx, s.Y + dy, 0),
                                                                         TqmPointRec{}.Make(e.X + dx, e.Y + dy, 0));
    const TklRadialLine& source = *FlatItem(first + static_cast<int>(i));
    line->SetKind(source.Kind());
    line->SetMode(source.Mode());
    lines.Add(std::move(line));
  }
}

void TklRadialsManager::DrawPieces(TklCADStream& stream, bool withKinds) const {
  TklSequenceScope sequence(stream);
  const int count = PieceCount();
  // Each piece's box, to lay the pieces in a row.
  struct Box {
    double LowX = HUGE_VAL, LowY = HUGE_VAL, HighX = -HUGE_VAL, HighY = -HUGE_VAL;
  };
  std::vector<Box> boxes(static_cast<std::size_t>(count));
  double widths = 0;
  for (int p = 0; p < count; ++p) {
    Box& box = boxes[static_cast<std::size_t>(p)];
    for (const TqmLineRec& line : PieceLines(p))
      for (const TqmPointRec& point : {line.StartPoint(), line.EndPoint()}) {
        box.LowX = std::min(box.LowX, point.X);
        box.LowY = std::min(box.LowY, point.Y);
        box.HighX = std::max(box.HighX, point.X);
        box.HighY = std::max(box.HighY, point.Y);
      }
    widths += box.HighX - box.LowX;
  }
  const double gap = count > 0 ? widths / count * 0.1 : 0;
  double x = 0;
  for (int p = 0; p < count; ++p) {
    const Box& box = boxes[static_cast<std::size_t>(p)];
    const double dx = p == 0 ? 0 : x - box.LowX, dy = p == 0 ? 0 : boxes.front().LowY - box.LowY;
    TklRadialLines lines;
    FillPiece(p, dx, dy, lines);
    lines.DrawOutline(stream);
    if (withKinds) lines.DrawKinds(stream, {kRadialKindRadial, kRadialKindBoundary});
    x = box.HighX + dx + gap;
  }
}

void TklRadialsManager::DrawFlatPieceOutline(TklCADStream& stream, int piece) const {
  if (piece < 0 || piece >= PieceCount()) return;
  TklSequenceScope sequence(stream);
  TklRadialLines lines;
  FillPiece(piece, 0, 0, lines);
  lines.DrawOutline(stream);
}

void TklRadialsManager::DrawFlatPiecePattern(TklCADStream& stream, int piece) const {
  if (piece < 0 || piece >= PieceCount()) return;
  TklSequenceScope sequence(stream);
  TklRadialLines lines;
  FillPiece(piece, 0, 0, lines);
  lines.DrawOutline(stream);
  lines.DrawKinds(stream, {kRadialKindRadial, kRadialKindBoundary});
}
