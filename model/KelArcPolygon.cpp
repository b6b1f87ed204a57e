/*
 * Keeps a closed ring of circles in step with the bridges that join them, in two owning
 * collections read through cyclic indexes. Adding a circle opens the ring and closes it again with
 * arc bridges, which ReplaceBridge can then swap for another kind. The bridges solve their own
 * geometry when recomputed, while the used part of a vertex circle is derived afresh from the
 * contact angles of the two bridges beside it. Bridges hold plain pointers to the vertices, so the
 * order of adding and freeing matters.
 */
#include "model/KelArcPolygon.h"

#include "foundation/KelCollection.h"
#include "foundation/KelCheckedCast.h"
#include "foundation/KelMath.h"
#include "foundation/KelStream.h"

#include <cmath>
#include <numbers>

namespace {

// Wraps the index before the lookup: with 4 items, -1 reaches item 3 and 4 reaches item 0. The
// cast then checks the item's actual class against T.
template <class T>
T* CheckedItem(const TklCollection& collection, int index) {
  // Without items the range would run from 0 to -1 and leave nothing to wrap onto.
  if (collection.Count() == 0) return nullptr;
  return CheckedCast<T>(collection.Item(WrapIntoRange(index, 0, collection.Count() - 1)));
}

}  // namespace

TklArcPolygon::TklArcPolygon()
    : vertices_(std::make_unique<TklCollection>(typeid(TklRadiusPolygonVertex))),
      bridges_(std::make_unique<TklCollection>(typeid(TklCirclesBridge))) {}

TklArcPolygon::~TklArcPolygon() { Clear(); }

void TklArcPolygon::Clear() {
  // Bridges watch their circles: they go first.
  bridges_->FreeItems();
  vertices_->FreeItems();
}

// AddVertex first builds a ring of arc bridges, then each is replaced by a clone of the other's
// bridge, which brings its own kind and is tied to this polygon's vertices.
void TklArcPolygon::AssignFrom(const TklArcPolygon& other) {
  // Clear would otherwise free the very vertices about to be copied.
  if (&other == this) return;
  Clear();
  for (int i = 0; i < other.VertexCount(); ++i) {
    std::unique_ptr<TklPolygonVertex> copy = other.Vertex(i)->Clone();
    AddVertex(std::unique_ptr<TklRadiusPolygonVertex>(static_cast<TklRadiusPolygonVertex*>(copy.release())));
  }
  for (int i = 0; i < other.BridgeCount(); ++i) ReplaceBridge(i, other.Bridge(i)->Clone());
}

int TklArcPolygon::VertexCount() const { return vertices_->Count(); }

// The first circle gets no bridge, the second brings two (0 to 1 and 1 to 0), and each later one
// drops the closing bridge and adds two, so 3 circles have 3 bridges.
void TklArcPolygon::AddVertex(std::unique_ptr<TklRadiusPolygonVertex> vertex) {
  const int n = VertexCount();
  if (n > 1) TklEventObject::FreeIfAssigned(static_cast<TklCirclesBridge*>(bridges_->ExtractAt(BridgeCount() - 1)));
  if (n >= 1) {
    // The new circle is passed by pointer because it is not in the collection yet: Vertex(n) would
    // still wrap round to vertex 0.
    bridges_->Add(new TklArcBridge(Vertex(n - 1), vertex.get()));
    bridges_->Add(new TklArcBridge(vertex.get(), Vertex(0)));
  }
  vertices_->Add(vertex.release());
  CheckItems();
}

void TklArcPolygon::AddVertexAt(const TqmPointRec& point, double radius) {
  AddVertex(std::make_unique<TklRadiusPolygonVertex>(point, radius));
}

void TklArcPolygon::AddVertexXYZ(double x, double y, double z, double radius) {
  AddVertexAt(TqmPointRec().Make(x, y, z), radius);
}

TklRadiusPolygonVertex* TklArcPolygon::Vertex(int index) const {
  return CheckedItem<TklRadiusPolygonVertex>(*vertices_, index);
}

int TklArcPolygon::BridgeCount() const { return bridges_->Count(); }

TklCirclesBridge* TklArcPolygon::Bridge(int index) const { return CheckedItem<TklCirclesBridge>(*bridges_, index); }

TklArcBridge* TklArcPolygon::ArcBridge(int index) const { return CheckedCast<TklArcBridge>(Bridge(index)); }

TklLineBridge* TklArcPolygon::LineBridge(int index) const { return CheckedCast<TklLineBridge>(Bridge(index)); }

bool TklArcPolygon::BridgeIsArc(int index) const {
  const TklCirclesBridge* bridge = Bridge(index);
  return bridge && bridge->IsArc();
}

bool TklArcPolygon::BridgeIsLine(int index) const {
  const TklCirclesBridge* bridge = Bridge(index);
  return bridge && bridge->IsLine();
}

TqmArcRec TklArcPolygon::BridgeArc(int index) const {
  const TklArcBridge* bridge = ArcBridge(index);
  return bridge ? bridge->Arc() : TqmArcRec().MakeDefault();
}

TqmLineRec TklArcPolygon::BridgeLine(int index) const {
  const TklLineBridge* bridge = LineBridge(index);
  return bridge ? bridge->TangentLine() : TqmLineRec().SetDefault();
}

// Setting the ends resets the bridge's validity flag, so even a clone of a solved bridge counts as
// not valid once it is in place.
void TklArcPolygon::ReplaceBridge(int index, std::unique_ptr<TklCirclesBridge> bridge) {
  if (BridgeCount() == 0 || !bridge) return;
  const int at = WrapIntoRange(index, 0, BridgeCount() - 1);
  bridge->SetFrom(Vertex(at));
  // For the last bridge, at + 1 wraps to vertex 0 and closes the ring.
  bridge->SetTo(Vertex(at + 1));
  // Read before PutAt fills the slot, or the old bridge could no longer be reached to free it.
  TklObject* old = bridges_->Item(at);
  bridges_->PutAt(at, bridge.release());
  TklEventObject::FreeIfAssigned(static_cast<TklCirclesBridge*>(old));
}

// The outline enters the circle where bridge i - 1 ends and leaves it where bridge i starts. When
// either angle cannot be had, the record stays as Reset left it.
bool TklArcPolygon::VertexArcData(int index, TklArcDataRec& arc) const {
  arc.Reset();
  const TklRadiusPolygonVertex* vertex = Vertex(index);
  double incoming = 0;
  double outgoing = 0;
  if (!vertex || BridgeCount() == 0 || !Bridge(index - 1)->EndAngle(incoming) || !Bridge(index)->StartAngle(outgoing)) {
    return false;
  }
  arc.Radius = vertex->Radius();
  arc.Centre = vertex->Point();
  arc.StartAngle = incoming;
  // Takes the turn of the outgoing angle nearest to half a turn past the incoming one, so a
  // positive radius sweeps counter-clockwise and a negative one clockwise. From 0 to -pi/2, the
  // end is 3pi/2 for a positive radius and stays -pi/2 for a negative one.
  arc.EndAngle = NormalizeAngleNear(incoming + FloatSign(arc.Radius) * std::numbers::pi, outgoing);
  arc.Normal = ZAxisVector;
  arc.StartDirection = XAxisVector;
  arc.Unsolved = 0;
  return true;
}

TqmArcRec TklArcPolygon::VertexArc(int index) const {
  TklArcDataRec data;
  if (VertexArcData(index, data)) {
    return TqmArcRec().MakeFromDirection(data.Centre, data.Normal, data.StartDirection, data.StartAngle,
                                         data.EndAngle, std::abs(data.Radius));
  }
  const TklRadiusPolygonVertex* vertex = Vertex(index);
  const TqmArcRec circle = TqmArcRec().MakeFromDirection(vertex ? vertex->Point() : OriginPoint, ZAxisVector,
                                                         XAxisVector.Negated(), 0, 2 * std::numbers::pi,
                                                         vertex ? vertex->Radius() : 0);
  return circle.Transformed(Placement());
}

bool TklArcPolygon::RecomputeAll() {
  bool allSolved = true;
  // Recompute stands before the && so that a bridge is still recomputed after an earlier one has
  // failed.
  for (int i = 0; i < BridgeCount(); ++i) allSolved = Bridge(i)->Recompute() && allSolved;
  return allSolved;
}

bool TklArcPolygon::RecomputeBridge(int index) {
  TklCirclesBridge* bridge = Bridge(index);
  return bridge && bridge->Recompute();
}

bool TklArcPolygon::SetBridgeRadius(int index, double radius) {
  TklArcBridge* bridge = ArcBridge(index);
  return bridge && bridge->RecomputeWithRadius(radius);
}

// An arc bridge's circle is not among the vertices, so it needs a pass of its own; nothing is
// solved again here.
void TklArcPolygon::ScaleAbout(const TqmPointRec& centre, double factor) {
  for (int i = 0; i < VertexCount(); ++i) Vertex(i)->ScaleAbout(centre, factor);
  for (int i = 0; i < BridgeCount(); ++i) Bridge(i)->ScaleAbout(centre, factor);
}

void TklArcPolygon::WriteVertexScript(TklStream& stream) const {
  stream.NewLine();
  for (int i = 0; i < VertexCount(); ++i) {
    const TklRadiusPolygonVertex* vertex = Vertex(i);
    stream.Write("  aentity.addArcXYZ(");
    stream.WriteLabelledPoint("", vertex->Point(), false);
    stream.Write(",");
    stream.WriteLabelledFloat("", false, vertex->Radius());
    stream.Write(");");
    stream.NewLine();
  }
}

void TklArcPolygon::WriteBridgeScript(TklStream& stream) const {
  stream.NewLine();
  for (int i = 0; i < BridgeCount(); ++i) {
    Bridge(i)->WriteScript(stream);
    stream.NewLine();
  }
}

// Only the class check inside the lookups matters; the pointers they return are dropped.
void TklArcPolygon::CheckItems() const {
  if (VertexCount() < 2) return;
  for (int i = 0; i < VertexCount(); ++i) Vertex(i);
  for (int i = 0; i < BridgeCount(); ++i) Bridge(i);
}
