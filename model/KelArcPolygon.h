#pragma once
// A closed outline made of circles: each vertex is a circle (centre and
// signed radius), bridge i joins vertex i to vertex i + 1 (the last one back
// to vertex 0) by an arc tangent to both or a tangent line. The outline runs
// round each vertex circle from the incoming bridge's contact to the
// outgoing one's, then along the bridge. A polygon of n >= 2 vertices has n
// bridges, one of a single vertex none. The polygon owns its vertices and
// bridges. Indexes are cyclic; an empty polygon has no vertex or bridge.

#include "model/KelCirclesBridge.h"

#include <memory>

class TklCollection;
class TklStream;

class TklArcPolygon : public TklEventObject {
 public:
  TklArcPolygon();
  ~TklArcPolygon() override;

  // Clears this polygon, then copies the other's vertices and bridges.
  void AssignFrom(const TklArcPolygon& other);
  // Frees bridges and vertices.
  void Clear();
  virtual TqmMatrixRec Placement() const { return IdentityMatrix; }

  int VertexCount() const;
  // Appends the circle; the closing bridge is replaced by two arc bridges
  // through it.
  void AddVertex(std::unique_ptr<TklRadiusPolygonVertex> vertex);
  void AddVertexAt(const TqmPointRec& point, double radius);
  void AddVertexXYZ(double x, double y, double z, double radius);
  TklRadiusPolygonVertex* Vertex(int index) const;

  int BridgeCount() const;
  TklCirclesBridge* Bridge(int index) const;
  bool BridgeIsArc(int index) const;
  bool BridgeIsLine(int index) const;
  // The bridge must be an arc bridge (EklInvalidTypeError otherwise).
  TqmArcRec BridgeArc(int index) const;
  // The bridge must be a line bridge.
  TqmLineRec BridgeLine(int index) const;
  // The new bridge joins vertex i to vertex i + 1 and takes the old one's
  // place; the old one is freed.
  void ReplaceBridge(int index, std::unique_ptr<TklCirclesBridge> bridge);

  // The part of vertex circle i between its bridges' contacts.
  bool VertexArcData(int index, TklArcDataRec& arc) const;
  // That arc, or the vertex's full circle when the bridges give none.
  TqmArcRec VertexArc(int index) const;
  // Recomputes every bridge; true when each succeeded (and without bridges).
  bool RecomputeAll();
  bool RecomputeBridge(int index);
  // The bridge must be an arc bridge.
  bool SetBridgeRadius(int index, double radius);
  void ScaleAbout(const TqmPointRec& centre, double factor);
  void WriteVertexScript(TklStream& stream) const;
  void WriteBridgeScript(TklStream& stream) const;
  // Looks every vertex and bridge up through the checked accessors.
  void CheckItems() const;
  // The bridge as an arc or a line bridge (EklInvalidTypeError otherwise).
  TklArcBridge* ArcBridge(int index) const;
  TklLineBridge* LineBridge(int index) const;

 private:

  std::unique_ptr<TklCollection> vertices_;
  std::unique_ptr<TklCollection> bridges_;
};
