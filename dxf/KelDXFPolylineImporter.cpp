#include "dxf/KelDXFPolylineImporter.h"

#include "dxf/KelDXFLineImporter.h"
#include "dxf/KelDXFLineReader.h"
#include "foundation/KelMatrix.h"

#include <cmath>

namespace {

// Polyline flags of group 70.
constexpr std::int32_t kPolylineClosed = 1;
constexpr std::int32_t kPolyline3D = 8;
constexpr std::int32_t kPolylineMesh = 16;
constexpr std::int32_t kPolylinePolyface = 64;
// Vertex flag: a control point of a spline-fit polyline's frame, not on
// the polyline.
constexpr std::int32_t kVertexFrameControl = 16;

// Vertices closer than this in the design's unit are one: the centre-line
// graph takes a shorter line for one of length 0.
constexpr double kPolylineSameVertex = 1e-9;

bool PolylineSameVertex(const TqmPointRec& a, const TqmPointRec& b) {
  return a.DistanceTo(b) <= kPolylineSameVertex;
}

}  // namespace

// Shared ---------------------------------------------------------------------------

bool TklDXFPolylineTrigger::ReadFlags(const TklDXFData& data, std::int32_t& flags) {
  flags = 0;
  const TklDXFPair* pair = data.FindByCode(70);
  if (!pair || pair->AsInteger(flags)) return true;
  Drop(TklDXFTexts::NotANumber(70));
  return false;
}

bool TklDXFPolylineTrigger::AddChain(std::vector<TqmPointRec> points, bool closed) {
  std::vector<TqmPointRec> chain;
  chain.reserve(points.size());
  for (TqmPointRec& point : points) {
    if (!ScaleToDesign(10, point.X, point.Y, point.Z)) return false;
    if (chain.empty() || !PolylineSameVertex(chain.back(), point)) chain.push_back(point);
  }
  while (closed && chain.size() >= 2 && PolylineSameVertex(chain.back(), chain.front())) chain.pop_back();
  if (chain.size() < 2) {
    // Nothing with a length to take.
    Importer()->LeaveOut(Code().Value);
    return false;
  }
  if (closed && chain.size() >= 3) chain.push_back(chain.front());
  std::vector<TqmLineRec> lines;
  lines.reserve(chain.size() - 1);
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    const TqmPointRec& a = chain[i];
    const TqmPointRec& b = chain[i + 1];
    lines.push_back(TqmLineRec{}.MakeFromCoordinates(a.X, a.Y, a.Z, b.X, b.Y, b.Z));
    // Ends near the limits of a double can still give an infinite length.
    if (!std::isfinite(lines.back().Length)) {
      Drop(TklDXFTexts::OutOfRange(10));
      return false;
    }
  }
  TklENTLayer* layer = DataSource()->LayerNamed(LayerName());
  for (const TqmLineRec& line : lines) {
    if (std::unique_ptr<TklENTLineEntity> entity = lines_->CreateEntity(line, layer)) AddEntity(std::move(entity));
  }
  return true;
}

// POLYLINE ---------------------------------------------------------------------------

bool TklDXF3DPolylineTrigger::ReadVertices(bool take, std::vector<TqmPointRec>& points) {
  TklDXFLineReader& reader = *Importer()->Reader();
  bool kept = true;
  while (!reader.AtEnd()) {
    // The header's read stopped at a code 0, left unread: the next entity.
    const std::string code = reader.ReadLine();
    const std::int64_t line = reader.LineNumber();
    if (reader.AtEnd()) break;
    const std::string name = reader.ReadLine();
    if (name != "VERTEX" && name != "SEQEND") {
      // No SEQEND: the polyline ends where another entity begins.
      reader.PushBackLine(code);
      reader.PushBackLine(name);
      return kept;
    }
    vertex_.Clear();
    if (!vertex_.ReadUntilCode(reader, 0)) {
      Importer()->AddDropped({Code().Value, line,
                              vertex_.LastStop() == TklDXFStop::NotACode ? TklDXFTexts::CutShort()
                                                                         : TklDXFTexts::EndsInside()});
      return false;
    }
    if (name == "SEQEND") return kept;
    if (!take || !kept) continue;
    std::int32_t flags = 0;
    if (const TklDXFPair* pair = vertex_.FindByCode(70); pair && !pair->AsInteger(flags)) {
      Importer()->AddDropped({Code().Value, line, TklDXFTexts::NotANumber(70)});
      kept = false;
      continue;
    }
    if ((flags & kVertexFrameControl) != 0) continue;
    TqmPointRec point;
    for (const std::int32_t axis : {10, 20, 30}) {
      const TklDXFPair* pair = vertex_.FindByCode(axis);
      double value = 0;
      const TklDXFNumber number = pair ? TklDXFCode::ParseNumber(pair->Value(), value) : TklDXFNumber::NotANumber;
      if (!pair || number != TklDXFNumber::Valid) {
        Importer()->AddDropped({Code().Value, line,
                                !pair                                    ? TklDXFTexts::MissingGroup(axis)
                                : number == TklDXFNumber::OutOfRange ? TklDXFTexts::OutOfRange(axis)
                                                                         : TklDXFTexts::NotANumber(axis)});
        kept = false;
        break;
      }
      point.SetCoordinate(axis / 10 - 1, value);
    }
    if (kept) points.push_back(point);
  }
  // The file ends inside the polyline.
  Importer()->AddDropped({Code().Value, reader.LineNumber(), TklDXFTexts::EndsInside()});
  return false;
}

bool TklDXF3DPolylineTrigger::ReadEntity() {
  // A header that cannot be read leaves its vertices to the main loop,
  // which passes them over.
  std::int32_t flags = 0;
  if (!ReadPairs() || !RequireLayer() || !ReadFlags(Data(), flags)) return false;
  const bool chain = (flags & kPolyline3D) != 0 && (flags & (kPolylineMesh | kPolylinePolyface)) == 0;
  std::vector<TqmPointRec> points;
  if (!ReadVertices(chain, points)) return false;
  if (!chain) {
    Importer()->LeaveOut(Code().Value);
    return false;
  }
  return AddChain(std::move(points), (flags & kPolylineClosed) != 0);
}

// LWPOLYLINE -------------------------------------------------------------------------

bool TklDXFLWPolylineTrigger::ReadEntity() {
  std::int32_t flags = 0;
  if (!ReadPairs() || !RequireLayer() || !ReadFlags(Data(), flags)) return false;
  double elevation = 0;
  bool hasElevation = false;
  double ex = 0, ey = 0, ez = 0;
  bool hasEx = false, hasEy = false, hasEz = false;
  if (!OptionalFloat(38, elevation, hasElevation) || !OptionalFloat(210, ex, hasEx) ||
      !OptionalFloat(220, ey, hasEy) || !OptionalFloat(230, ez, hasEz)) {
    return false;
  }
  // The vertices in order: each 10 begins one, the 20 and 42 after it are its.
  std::vector<TqmPointRec> points;
  std::vector<bool> hasY;
  bool bulged = false;
  const TklDXFData& data = Data();
  for (int i = 0; i < data.Count(); ++i) {
    const TklDXFPair& pair = data.Item(i);
    const std::int32_t code = pair.Code();
    if (code != 10 && code != 20 && code != 42) continue;
    double value = 0;
    switch (TklDXFCode::ParseNumber(pair.Value(), value)) {
      case TklDXFNumber::Valid: break;
      case TklDXFNumber::OutOfRange: Drop(TklDXFTexts::OutOfRange(code)); return false;
      case TklDXFNumber::NotANumber: Drop(TklDXFTexts::NotANumber(code)); return false;
    }
    if (code == 10) {
      points.push_back(TqmPointRec{value, 0, elevation, 1});
      hasY.push_back(false);
    } else if (points.empty()) {
      continue;
    } else if (code == 20) {
      points.back().Y = value;
      hasY.back() = true;
    } else if (value != 0) {
      bulged = true;
    }
  }
  for (const bool y : hasY) {
    if (!y) {
      Drop(TklDXFTexts::MissingGroup(20));
      return false;
    }
  }
  if (bulged) {
    // An arc is no centre line of a straight part.
    Importer()->LeaveOut(Code().Value);
    return false;
  }
  // Without all three groups the default (0, 0, 1) stays, as for a circle.
  if (hasEx && hasEy && hasEz) {
    const TqmVectorRec axis = TqmVectorRec{}.Make(ex, ey, ez);
    if (axis.IsZero()) {
      Drop(TklDXFTexts::ZeroExtrusion());
      return false;
    }
    // The vertices lie in the object coordinate system of the extrusion.
    if (!(ex == 0 && ey == 0 && ez > 0)) {
      const TqmMatrixRec frame = TqmMatrixRec{}.MakeFrameFromNormalPoint(OriginPoint, axis);
      for (TqmPointRec& point : points) point = frame.TransformPoint(point);
    }
  }
  return AddChain(std::move(points), (flags & kPolylineClosed) != 0);
}
