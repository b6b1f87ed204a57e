/*
 * Records a view icon into three entity groups (lines, grips and pick entities) and hands them out
 * until a reset drops them. The manager asks its icon to draw through the icon matrix, then scales
 * each group about the icon origin. A hit on a grip travels from the grip to the icon, which
 * applies the grip's code and signals the manager, and the manager keeps that grip as the current
 * one. Changes of the icon or of the CAD scale's size drop the recordings, and the next getter
 * call records them again. Grips point to code records owned by the icon and signal to it, so
 * recordings have to be freed before their icon.
 */
#include "views/KelIconManager.h"

#include "drawing/KelCADScale.h"
#include "drawing/KelExtentsCADStream.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelPolylineEntity.h"
#include "foundation/KelArguments.h"
#include "foundation/KelGlobalVariables.h"

namespace {

// Both pointers are null before RegisterSettings and again after ForgetSettings, so readers have
// to test them.
struct IconSettings {
  TklBooleanGlobalVariable* Show = nullptr;
  TklIntegerGlobalVariable* Colour = nullptr;
};

// The function-local static is built on first use, so the settings can be reached whatever the
// order in which other static objects start.
IconSettings& IconSettingsOf() {
  static IconSettings settings;
  return settings;
}

// Builds the outline as a temporary for the TklCoordsGripEntity constructor, which passes it by
// reference to its base; the temporary lives until that base constructor returns. The order
// origin, X point, plane point is the one GetTransform reads back.
std::unique_ptr<TklPolygon> ThreePoints(const TqmPointRec& a, const TqmPointRec& b, const TqmPointRec& c) {
  auto polygon = std::make_unique<TklPolygon>();
  polygon->AddPoint(a);
  polygon->AddPoint(b);
  polygon->AddPoint(c);
  return polygon;
}

TqmPointRec IconPoint(double x, double y, double z) { return TqmPointRec().Make(x, y, z); }

}  // namespace

// ---- TklCADIcon

TklCADIcon::~TklCADIcon() = default;

void TklCADIcon::RegisterSettings() {
  IconSettingsOf().Show = TklBooleanGlobalVariable::Create(true, "Show_View_Icon");
  // The icon draws in the colours of the icon layer; the colour is kept for
  // the options pages.
  IconSettingsOf().Colour = TklIntegerGlobalVariable::Create(0xFFFFFF, "3D XYZ Icon");
}

// The settings manager frees the settings when the foundation stops.
void TklCADIcon::ForgetSettings() { IconSettingsOf() = {}; }

// Without a registered setting the icon counts as shown.
bool TklCADIcon::ShowViewIcon() { return !IconSettingsOf().Show || IconSettingsOf().Show->Value(); }

TklBooleanGlobalVariable* TklCADIcon::ShowViewIconSetting() { return IconSettingsOf().Show; }

// Applies only the icon matrix; the size factor comes later, when RecordIcons scales the whole
// group.
void TklCADIcon::StreamMoveTo(const TqmPointRec& p, TklCADStream& stream, const TqmMatrixRec& matrix) {
  stream.MoveTo(matrix.TransformPoint(p));
}

void TklCADIcon::StreamLineTo(const TqmPointRec& p, TklCADStream& stream, const TqmMatrixRec& matrix) {
  stream.LineTo(matrix.TransformPoint(p));
}

void TklCADIcon::StreamLine(const TqmPointRec& a, const TqmPointRec& b, const TqmMatrixRec& matrix,
                            TklCADStream& stream) {
  stream.DrawLine(matrix.TransformPoint(a), matrix.TransformPoint(b));
}

// The grip is built in icon coordinates and placed here by the same matrix as the lines. Its hit
// signal leads to OnGripMoved, and its owner reference is used to carry the code.
void TklCADIcon::AttachGrip(TklEntity* grip, const TqmMatrixRec& matrix, int code) {
  grip->Transform(matrix);
  grip->ConnectKind0(this, TklSignalKey(grip, TKL_OPERATION(TklEntity, SignalHit)),
                     TklHandler(this, TKL_OPERATION(TklCADIcon, OnGripMoved)));
  // The map makes an empty entry for a new code and finds the old record otherwise. Grips with
  // code 16 in both the grip group and the pick group therefore share one record, and repeated
  // recordings add no more.
  std::unique_ptr<TklIconGripCode>& record = codes_[code];
  if (!record) record = std::make_unique<TklIconGripCode>(code);
  grip->SetOwner(record.get());
}

// The cast also turns away entities whose owner is something other than a code record, so they
// give -1 like a null grip.
int TklCADIcon::GripCode(const TklEntity* grip) {
  const auto* code = grip ? dynamic_cast<const TklIconGripCode*>(grip->Owner()) : nullptr;
  return code ? code->Code : -1;
}

// The grip is taken from the first argument, not from the sender; a call without an entity there
// is ignored. ApplyGripMove runs before the signal, so listeners see the icon with the move
// already applied.
void TklCADIcon::OnGripMoved(TklEventObject*, TklSIGArgs* args) {
  auto* grip = args && args->Count() > 0 ? dynamic_cast<TklEntity*>(args->Item(0).Object()) : nullptr;
  if (!grip) return;
  ApplyGripMove(grip, GripCode(grip));
  // The manager's GripMoved reads the grip as item 1, so the order icon, grip has to stay.
  SignalGripMoved(TklSIGArgs::TakeTwo(this, grip));
}

void TklCADIcon::DrawIfShown(TklCADStream& stream, const TqmMatrixRec& matrix) {
  if (ShowViewIcon()) DrawIcon(stream, matrix);
}

void TklCADIcon::AddGripsIfShown(TklCADStream& stream, const TqmMatrixRec& matrix) {
  if (ShowViewIcon()) AddGripEntities(stream, matrix);
}

void TklCADIcon::AddPickEntitiesIfShown(TklCADStream& stream, const TqmMatrixRec& matrix) {
  if (ShowViewIcon()) AddPickEntities(stream, matrix);
}

// Finds the extents by drawing the icon into a stream that gathers a box. Only the lines from
// DrawIcon count, not the grips, and the manager's size factor is not applied here.
void TklCADIcon::AddExtents(TqmExtentsBoxRec& box, const TqmMatrixRec& matrix) {
  if (!ShowViewIcon()) return;
  TklExtentsCADStream stream;
  DrawIcon(stream, matrix);
  // An icon that drew nothing leaves no valid box, and its corners must not widen the caller's
  // box.
  if (!stream.Box().Valid) return;
  box.AddExtentsBoxPoint(stream.GetMin());
  box.AddExtentsBoxPoint(stream.GetMax());
}

void TklCADIcon::SignalGripMoved(TklSIGArgs* callerArgs) {
  Fire(callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADIcon, SignalGripMoved)));
}

void TklCADIcon::SignalChanged(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklEventObject, SignalChanged)));
}

// ---- TklCoordsGripEntity

TklCoordsGripEntity::TklCoordsGripEntity() : TklCoordsGripEntity(IconPoint(0, 0, 0), IconPoint(1, 0, 0), IconPoint(0, 1, 0)) {}

TklCoordsGripEntity::TklCoordsGripEntity(const TqmPointRec& origin, const TqmPointRec& xPoint,
                                         const TqmPointRec& planePoint)
    : TklPolygonGripEntity(*ThreePoints(origin, xPoint, planePoint)) {}

// Reads the points from the polyline as it now stands, so the frame follows every transform the
// grip has been through, including the icon matrix from AttachGrip.
TqmMatrixRec TklCoordsGripEntity::GetTransform() const {
  const TklPolylineEntity& line = Polyline();
  return TqmMatrixRec().MakeFrameFromPoints(line.GetPoint(0), line.GetPoint(1), line.GetPoint(2));
}

// ---- TklProngsIcon

TklProngsIcon::GeometryRec TklProngsIcon::Geometry() {
  GeometryRec g{};
  g.S = 1.0;
  g.W = g.S * 0.25;
  g.A = g.S - g.W * 1.25;
  g.B = g.W * 1.25;
  g.Z = g.W / 2 * 1.25;
  g.L = g.S * 1.0;
  g.C = g.L - g.W * 1.25;
  g.D = g.W * 0.25 + g.Z;
  return g;
}

void TklProngsIcon::DrawIcon(TklCADStream& stream, const TqmMatrixRec& m) {
  const GeometryRec g = Geometry();
  // The band is one closed outline in the XY plane holding both the X and the Y arrow, with a barb
  // only on the inner side of each. From the X tip (1, 0) it runs back to (0.6875, 0.3125), steps
  // in to the shaft at 0.25 and turns at (0.25, 0.25) towards Y.
  const TqmPointRec band[] = {IconPoint(0, 0, 0),   IconPoint(g.S, 0, 0), IconPoint(g.A, g.B, 0), IconPoint(g.A, g.W, 0), IconPoint(g.W, g.W, 0),
                              IconPoint(g.W, g.A, 0), IconPoint(g.B, g.A, 0), IconPoint(0, g.S, 0), IconPoint(0, 0, 0)};
  // The Z arrow is two half arrows at right angles, one in the YZ plane and one in the XZ plane,
  // meeting at the tip (0, 0, 1). The separate line along the axis below closes their shared edge.
  const TqmPointRec arrow[] = {IconPoint(0, g.Z, 0), IconPoint(0, g.Z, g.C), IconPoint(0, g.D, g.C), IconPoint(0, 0, g.L),
                               IconPoint(g.D, 0, g.C), IconPoint(g.Z, 0, g.C), IconPoint(g.Z, 0, 0)};
  const auto polyline = [&](const auto& points) {
    StreamMoveTo(points[0], stream, m);
    for (std::size_t i = 1; i < std::size(points); ++i) StreamLineTo(points[i], stream, m);
  };
  polyline(band);
  polyline(arrow);
  StreamLine(IconPoint(0, 0, 0), IconPoint(0, 0, g.L), m, stream);
  // The letters X and Y beside the arrow tips: centred at (a, w/2) and
  // (w/2, a), half width w/4, half height w/6; the Y's stem ends at its centre.
  const double cx = g.A, hw = g.W / 4, cy = g.W / 2, hh = g.W / 6;
  StreamLine(IconPoint(cx + hw, cy + hh, 0), IconPoint(cx - hw, cy - hh, 0), m, stream);
  StreamLine(IconPoint(cx + hw, cy - hh, 0), IconPoint(cx - hw, cy + hh, 0), m, stream);
  StreamLine(IconPoint(cy + hh, cx + hw, 0), IconPoint(cy - hh, cx - hw, 0), m, stream);
  StreamLine(IconPoint(cy - hh, cx + hw, 0), IconPoint(cy, cx, 0), m, stream);
}

// AddPickEntities of this icon calls this too, so each recording makes two separate sets of grips
// with the same codes.
void TklProngsIcon::AddGripEntities(TklCADStream& stream, const TqmMatrixRec& m) {
  const GeometryRec g = Geometry();
  const auto add = [&](TklEntity* grip, int code) {
    AttachGrip(grip, m, code);
    stream.AddEntity(grip, false);
  };
  const TqmPointRec o = IconPoint(0, 0, 0), x = IconPoint(g.S, 0, 0), y = IconPoint(0, g.S, 0), z = IconPoint(0, 0, g.L);
  // Codes 0 to 12 are the points: the origin and the tips of X, Y and Z.
  add(new TklNodeGripEntity(o), 0);
  add(new TklNodeGripEntity(x), 4);
  add(new TklNodeGripEntity(y), 8);
  add(new TklNodeGripEntity(z), 12);
  // Codes 16 to 36 are frames, one for each ordered pair of different axes. The second point gives
  // the first axis and the third, 0.4 along another axis, fixes the plane: code 16 is X then Y,
  // code 20 is Y then X.
  add(new TklCoordsGripEntity(o, x, IconPoint(0, 0.4 * g.S, 0)), 16);
  add(new TklCoordsGripEntity(o, y, IconPoint(0.4 * g.S, 0, 0)), 20);
  add(new TklCoordsGripEntity(o, z, IconPoint(0.4 * g.S, 0, 0)), 28);
  add(new TklCoordsGripEntity(o, x, IconPoint(0, 0, 0.4 * g.L)), 24);
  add(new TklCoordsGripEntity(o, z, IconPoint(0, 0.4 * g.S, 0)), 36);
  add(new TklCoordsGripEntity(o, y, IconPoint(0, 0, 0.4 * g.L)), 32);
}

// ---- TklCADIconManager

TklCADIconManager::TklCADIconManager(std::unique_ptr<TqtTransform> transform) : transform_(std::move(transform)) {}

// Signals and observers are taken off while their objects still live. The groups go before the
// icon, which is freed with the members after this body.
TklCADIconManager::~TklCADIconManager() {
  ConnectScale(false);
  if (currentGrip_) currentGrip_->RemoveDestroyObserver(this);
  currentGrip_ = nullptr;
  drawing_.reset();
  grips_.reset();
  pick_.reset();
  ConnectIcon(false);
}

// Connecting and disconnecting build the same keys and handlers, so a signal added to one branch
// needs its partner in the other. Without an icon nothing happens.
void TklCADIconManager::ConnectIcon(bool connect) {
  if (!icon_) return;
  const TklSignalKey moved(icon_.get(), TKL_OPERATION(TklCADIcon, SignalGripMoved));
  const TklSignalKey changed(icon_.get(), TKL_OPERATION(TklEventObject, SignalChanged));
  const TklHandler gripMoved(this, TKL_OPERATION(TklCADIconManager, GripMoved));
  const TklHandler iconChanged(this, TKL_OPERATION(TklCADIconManager, IconChanged));
  if (connect) {
    icon_->ConnectKind0(this, moved, gripMoved);
    icon_->ConnectKind0(this, changed, iconChanged);
  } else {
    icon_->Disconnect(this, moved, gripMoved);
    icon_->Disconnect(this, changed, iconChanged);
  }
}

// The early return also protects the icon: resetting the owning pointer to the icon it already
// holds would delete it and keep a dangling pointer.
void TklCADIconManager::SetIcon(TklCADIcon* icon) {
  if (icon == icon_.get()) return;
  // The recorded grips hear the old icon; they go first.
  ResetIcons();
  SetCurrentGrip(nullptr);
  ConnectIcon(false);
  icon_.reset(icon);
  ConnectIcon(true);
}

// The destroy observer is paired with the two signals because the scale is not owned and may go
// first; ObjectDestroyed then clears scale_.
void TklCADIconManager::ConnectScale(bool connect) {
  if (!scale_) return;
  const TklSignalKey scaled(scale_, TKL_OPERATION(TklCADScale, SignalScaleChanged));
  const TklSignalKey turned(scale_, TKL_OPERATION(TklCADScale, SignalMatrixChanged));
  const TklHandler onScale(this, TKL_OPERATION(TklCADIconManager, ScaleChanged));
  const TklHandler onTurn(this, TKL_OPERATION(TklCADIconManager, ScaleMatrixChanged));
  if (connect) {
    scale_->ConnectKind0(this, scaled, onScale);
    scale_->ConnectKind0(this, turned, onTurn);
    scale_->AddDestroyObserver(this);
  } else {
    scale_->Disconnect(this, scaled, onScale);
    scale_->Disconnect(this, turned, onTurn);
    scale_->RemoveDestroyObserver(this);
  }
}

void TklCADIconManager::SetCADScale(TklCADScale* scale) {
  ConnectScale(false);
  scale_ = scale;
  ConnectScale(true);
  ResetIcons();
}

// An icon that is not pickable keeps its own size, factor 1, even when a scale is set.
double TklCADIconManager::IconScale() const {
  if (!IsIconPickable() || !scale_) return 1.0;
  return scale_->SizeFactor();
}

// Records all three groups when the drawing is missing. The pointer stays the manager's and is
// valid only until the next reset, so fetch it anew instead of keeping it.
TklEntities* TklCADIconManager::GetDrawing() {
  if (!drawing_) RecordIcons();
  return drawing_.get();
}

TklEntities* TklCADIconManager::GetGrips() {
  if (!grips_) RecordIcons();
  return grips_.get();
}

TklEntities* TklCADIconManager::GetPickEntities() {
  if (!pick_) RecordIcons();
  return pick_.get();
}

void TklCADIconManager::SetGripsShown(bool shown) {
  gripsShown_ = shown;
  SignalGripsShownChanged();
}

// The grip belongs to a recording, so its destruction is observed to keep currentGrip_ from
// dangling. Null clears the current grip.
void TklCADIconManager::SetCurrentGrip(TklEntity* grip) {
  if (grip == currentGrip_) return;
  if (currentGrip_) currentGrip_->RemoveDestroyObserver(this);
  currentGrip_ = grip;
  if (grip) grip->AddDestroyObserver(this);
}

TqmMatrixRec TklCADIconManager::CurrentGripFrame() const {
  auto* grip = dynamic_cast<TklGripEntity*>(currentGrip_);
  return grip ? grip->GetTransform() : TqmMatrixRec().SetIdentity();
}

// Starts from the identity, which is the result when there is no transform.
TqmMatrixRec TklCADIconManager::GetIconMatrix() const {
  TqmMatrixRec matrix;
  matrix.SetIdentity();
  if (transform_) transform_->GetMatrix(matrix);
  return matrix;
}

TqmPointRec TklCADIconManager::GetIconOrigin() const { return GetIconMatrix().TransformPoint(IconPoint(0, 0, 0)); }

void TklCADIconManager::ResetIcons() {
  // The current grip lies in the recorded grips and goes with them.
  SetCurrentGrip(nullptr);
  drawing_.reset();
  grips_.reset();
  pick_.reset();
}

// Origin, scale and matrix are read once, so the three groups agree. With no icon or a hidden one
// the groups are empty but not null, which still counts as recorded. Scaling about the origin
// keeps the icon in place: with origin x = 10 and factor 2, a point at x = 11 moves to 12.
void TklCADIconManager::RecordIcons() {
  ResetIcons();
  const TqmPointRec origin = GetIconOrigin();
  const double scale = IconScale();
  const TqmMatrixRec matrix = GetIconMatrix();
  TklCADIcon* icon = icon_.get();
  const auto record = [&](void (TklCADIcon::*add)(TklCADStream&, const TqmMatrixRec&)) {
    TklOwnedEntity<TklEntities> group = TklEntity::RecordEntities([&](TklCADStream& stream) {
      if (icon) (icon->*add)(stream, matrix);
    });
    group->Scale(origin, scale);
    return group;
  };
  drawing_ = record(&TklCADIcon::DrawIfShown);
  grips_ = record(&TklCADIcon::AddGripsIfShown);
  pick_ = record(&TklCADIcon::AddPickEntitiesIfShown);
}

void TklCADIconManager::AddIconExtents(TqmExtentsBoxRec& box) {
  if (icon_) icon_->AddExtents(box, GetIconMatrix());
}

// The recordings go before the base class is told, so a listener that asks for them during the
// notice gets fresh ones.
void TklCADIconManager::Changed() {
  ResetIcons();
  TklEventObject::Changed();
}

void TklCADIconManager::SignalGripsShownChanged(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADIconManager, SignalGripsShownChanged)));
}

void TklCADIconManager::SignalIconChanged(TklSIGArgs* callerArgs) {
  FireNoArgs(callerArgs, TklSignalKey(this, TKL_OPERATION(TklCADIconManager, SignalIconChanged)));
}

void TklCADIconManager::IconChanged(TklEventObject*, TklSIGArgs*) {
  ResetIcons();
  SignalIconChanged();
}

void TklCADIconManager::ScaleChanged(TklEventObject*, TklSIGArgs*) { RefreshIcons(); }

// A turned view alone does not drop the recordings; a derived manager can react through IconHook.
void TklCADIconManager::ScaleMatrixChanged(TklEventObject*, TklSIGArgs*) { IconHook(); }

// Arguments without an entity as item 1 clear the current grip.
void TklCADIconManager::GripMoved(TklEventObject*, TklSIGArgs* args) {
  auto* grip = args && args->Count() > 1 ? dynamic_cast<TklEntity*>(args->Item(1).Object()) : nullptr;
  SetCurrentGrip(grip);
}

// Clearing the pointers here keeps later calls from disconnecting from an object that is gone.
void TklCADIconManager::ObjectDestroyed(TklEventObject* object) {
  if (object == currentGrip_) currentGrip_ = nullptr;
  if (object == scale_) scale_ = nullptr;
  TklEventObject::ObjectDestroyed(object);
}

// ---- Sources and the icon pick

TklEntities* TklCADIconManagerEntitiesSource::Entities() {
  if (!manager_) return nullptr;
  switch (kind_) {
    case 0:
      return manager_->GetDrawing();
    case 1:
      return manager_->GetGrips();
    case 2:
      return manager_->GetPickEntities();
    default:
      return nullptr;
  }
}

// Picking is done by drawing: the target is drawn into the packet's stream and the best hit found
// there is the result.
TklEntity* TklSelectCADIconEntityPacket::Execute() {
  TklEntity* target = TargetEntity();
  if (!target) return nullptr;
  target->DrawFiltered(Stream(), nullptr);
  return BestHit();
}
