#pragma once
// What a cutting or nesting program asks of a DXF file, checked on what the
// independent reader found (EzdxfReadBack.h), and whether the file holds
// the geometry that was drawn into it.
//
// Clean: the reader's audit found no error and fixed nothing, no LINE has
// length 0, no POLYLINE repeats a vertex (a closed one's last vertex is not
// its first again), and every 3DFACE has three or four distinct corners (a
// triangle repeats its third corner as its fourth, as the format has it).
// Points closer than 1e-9 are the same.
//
// Geometry: the segments a drawing is made of (LINEs, the edges of each
// POLYLINE, its closing edge when closed, the edges of each 3DFACE) against
// those drawn into a TklCADStream, which DrawnGeometry records as a DXF
// writer takes them: strokes, closed polygons, and faces, which in face
// mode are faces of their distinct corners when they have three or four
// and closed outlines otherwise. Segments of no length are nothing drawn.

#include "common/EzdxfReadBack.h"
#include "drawing/KelCADStream.h"
#include "drawing/KelPolygon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using EzdxfPoint = std::array<double, 3>;

inline bool EzdxfSamePoint(const EzdxfPoint& a, const EzdxfPoint& b, double tolerance = 1e-9) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]) <= tolerance;
}

inline EzdxfPoint EzdxfVertex(const EzdxfEntity& entity, int v) {
  const auto i = static_cast<std::size_t>(3 * v);
  return {entity.Coordinates[i], entity.Coordinates[i + 1], entity.Coordinates[i + 2]};
}

inline std::string EzdxfPointText(const EzdxfPoint& p) {
  std::ostringstream text;
  text.precision(17);
  text << "(" << p[0] << ", " << p[1] << ", " << p[2] << ")";
  return text.str();
}

// The faults, one line each; empty when the drawing is clean.
inline std::vector<std::string> EzdxfFaults(const EzdxfDrawing& drawing) {
  std::vector<std::string> faults;
  if (!drawing.Error.empty()) faults.push_back("not read: " + drawing.Error);
  if (drawing.AuditErrors != 0 || drawing.AuditFixes != 0)
    faults.push_back("audit: " + std::to_string(drawing.AuditErrors) + " errors, " +
                     std::to_string(drawing.AuditFixes) + " fixes");
  for (std::size_t e = 0; e < drawing.Entities.size(); ++e) {
    const EzdxfEntity& entity = drawing.Entities[e];
    const std::string where = entity.Kind + " " + std::to_string(e) + " on " + entity.Layer;
    const int n = entity.VertexCount();
    if (entity.Kind == "LINE" && n == 2 && EzdxfSamePoint(EzdxfVertex(entity, 0), EzdxfVertex(entity, 1)))
      faults.push_back(where + ": length 0 at " + EzdxfPointText(EzdxfVertex(entity, 0)));
    if (entity.Kind == "POLYLINE" || entity.Kind == "LWPOLYLINE") {
      if (n < 2) faults.push_back(where + ": " + std::to_string(n) + " vertices");
      for (int v = 0; v + 1 < n; ++v)
        if (EzdxfSamePoint(EzdxfVertex(entity, v), EzdxfVertex(entity, v + 1)))
          faults.push_back(where + ": vertex " + std::to_string(v + 1) + " repeats " +
                           EzdxfPointText(EzdxfVertex(entity, v)));
      if (entity.Closed && n >= 2 && EzdxfSamePoint(EzdxfVertex(entity, n - 1), EzdxfVertex(entity, 0)))
        faults.push_back(where + ": closed with its first vertex again");
    }
    if (entity.Kind == "3DFACE" && n == 4) {
      const EzdxfPoint c[4] = {EzdxfVertex(entity, 0), EzdxfVertex(entity, 1), EzdxfVertex(entity, 2),
                               EzdxfVertex(entity, 3)};
      const bool triangle = EzdxfSamePoint(c[2], c[3]);
      const int corners = triangle ? 3 : 4;
      for (int i = 0; i < corners; ++i)
        for (int j = i + 1; j < corners; ++j)
          if (EzdxfSamePoint(c[i], c[j]))
            faults.push_back(where + ": corners " + std::to_string(i) + " and " + std::to_string(j) + " are one");
    }
  }
  return faults;
}

struct EzdxfSegment {
  EzdxfPoint A;
  EzdxfPoint B;
};

// The edges of a face of distinct corners, as a segment list.
inline void EzdxfAddLoop(std::vector<EzdxfSegment>& segments, const std::vector<EzdxfPoint>& corners, bool closed) {
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) segments.push_back({corners[i], corners[i + 1]});
  if (closed && corners.size() >= 3) segments.push_back({corners.back(), corners.front()});
}

// Every segment of the drawing as read.
inline std::vector<EzdxfSegment> EzdxfSegments(const EzdxfDrawing& drawing) {
  std::vector<EzdxfSegment> segments;
  for (const EzdxfEntity& entity : drawing.Entities) {
    std::vector<EzdxfPoint> points;
    for (int v = 0; v < entity.VertexCount(); ++v) points.push_back(EzdxfVertex(entity, v));
    if (entity.Kind == "3DFACE") {
      if (points.size() == 4 && EzdxfSamePoint(points[2], points[3])) points.pop_back();
      EzdxfAddLoop(segments, points, true);
    } else {
      EzdxfAddLoop(segments, points, entity.Closed);
    }
  }
  return segments;
}

// What is drawn into it, as segments, with the faces of three or four
// distinct corners kept apart as faces in face mode.
class DrawnGeometry : public TklCADStream {
 public:
  explicit DrawnGeometry(bool faces = false) : faces_(faces) {}

  std::vector<EzdxfSegment> Segments;
  std::vector<std::vector<EzdxfPoint>> Faces;

  void MoveTo(const TqmPointRec& point) override {
    pen_ = Point(point);
    hasPen_ = true;
  }
  void LineTo(const TqmPointRec& point) override {
    const EzdxfPoint p = Point(point);
    if (hasPen_ && EzdxfSamePoint(pen_, p)) return;
    if (hasPen_) Segments.push_back({pen_, p});
    pen_ = p;
    hasPen_ = true;
  }
  void DrawPolygon(TklPolygon* polygon, bool keep) override {
    std::vector<EzdxfPoint> points;
    for (int i = 0; i < polygon->Count(); ++i) points.push_back(Point(polygon->PointPtr(i)));
    if (!keep) TklEventObject::FreeIfAssigned(polygon);
    EzdxfAddLoop(Segments, Distinct(points), true);
    hasPen_ = false;
  }
  void DrawFace(const TqmPointListRec& face) override {
    std::vector<EzdxfPoint> points;
    for (int i = 1; i <= face.PointListCount(); ++i) points.push_back(Point(face.GetPointListPoint(i)));
    const std::vector<EzdxfPoint> corners = Distinct(points);
    if (faces_ && (corners.size() == 3 || corners.size() == 4)) {
      Faces.push_back(corners);
      EzdxfAddLoop(FaceSegments, corners, true);
    } else {
      EzdxfAddLoop(Segments, corners, true);
    }
    hasPen_ = false;
  }
  // The edges of the faces, which a 3DFACE is read as.
  std::vector<EzdxfSegment> FaceSegments;

  std::vector<EzdxfSegment> AllSegments() const {
    std::vector<EzdxfSegment> all = Segments;
    all.insert(all.end(), FaceSegments.begin(), FaceSegments.end());
    return all;
  }

 private:
  static EzdxfPoint Point(const TqmPointRec& p) { return {p.X, p.Y, p.Z}; }
  static std::vector<EzdxfPoint> Distinct(const std::vector<EzdxfPoint>& points) {
    std::vector<EzdxfPoint> corners;
    for (const EzdxfPoint& p : points)
      if (corners.empty() || !EzdxfSamePoint(corners.back(), p)) corners.push_back(p);
    while (corners.size() >= 2 && EzdxfSamePoint(corners.back(), corners.front())) corners.pop_back();
    return corners;
  }

  bool faces_;
  EzdxfPoint pen_{};
  bool hasPen_ = false;
};

// The segments of one list not met in the other (either direction, within
// the tolerance), at most ten of each, described; empty when the two are
// the same segments the same number of times.
inline std::vector<std::string> EzdxfSegmentDifferences(const std::vector<EzdxfSegment>& drawn,
                                                        const std::vector<EzdxfSegment>& written,
                                                        double tolerance = 1e-7) {
  // Ends in a fixed order, keyed by their cells of a coarse grid; what the
  // grid splits is matched one by one.
  const auto ordered = [](EzdxfSegment s) {
    if (s.B < s.A) std::swap(s.A, s.B);
    return s;
  };
  const auto key = [](const EzdxfSegment& s) {
    std::array<long long, 6> k{};
    for (int i = 0; i < 3; ++i) {
      k[static_cast<std::size_t>(i)] = std::llround(s.A[static_cast<std::size_t>(i)] * 1e4);
      k[static_cast<std::size_t>(i + 3)] = std::llround(s.B[static_cast<std::size_t>(i)] * 1e4);
    }
    return k;
  };
  std::multimap<std::array<long long, 6>, EzdxfSegment> pending;
  for (const EzdxfSegment& s : written) {
    const EzdxfSegment o = ordered(s);
    pending.emplace(key(o), o);
  }
  const auto same = [tolerance](const EzdxfSegment& a, const EzdxfSegment& b) {
    return (EzdxfSamePoint(a.A, b.A, tolerance) && EzdxfSamePoint(a.B, b.B, tolerance)) ||
           (EzdxfSamePoint(a.A, b.B, tolerance) && EzdxfSamePoint(a.B, b.A, tolerance));
  };
  std::vector<EzdxfSegment> unmatched;
  for (const EzdxfSegment& s : drawn) {
    const EzdxfSegment o = ordered(s);
    auto [first, last] = pending.equal_range(key(o));
    auto found = std::find_if(first, last, [&](const auto& entry) { return same(entry.second, o); });
    if (found != last) pending.erase(found);
    else unmatched.push_back(o);
  }
  std::vector<EzdxfSegment> extra;
  for (const auto& entry : pending) extra.push_back(entry.second);
  // What a grid cell split.
  for (auto it = unmatched.begin(); it != unmatched.end();) {
    auto found = std::find_if(extra.begin(), extra.end(), [&](const EzdxfSegment& e) { return same(e, *it); });
    if (found == extra.end()) {
      ++it;
      continue;
    }
    extra.erase(found);
    it = unmatched.erase(it);
  }
  std::vector<std::string> differences;
  for (std::size_t i = 0; i < unmatched.size() && i < 10; ++i)
    differences.push_back("drawn, not written: " + EzdxfPointText(unmatched[i].A) + " " +
                          EzdxfPointText(unmatched[i].B));
  for (std::size_t i = 0; i < extra.size() && i < 10; ++i)
    differences.push_back("written, not drawn: " + EzdxfPointText(extra[i].A) + " " + EzdxfPointText(extra[i].B));
  if (unmatched.size() + extra.size() > differences.size())
    differences.push_back(std::to_string(unmatched.size()) + " drawn and " + std::to_string(extra.size()) +
                          " written segments unmatched in all");
  return differences;
}
