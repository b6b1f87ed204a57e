/*
 * Turns a shape's parameters into a sequence of radial lines, and draws from it the surface, the
 * radials and the flat pattern. Lines are produced segment by segment through RadialLineAt and
 * collected in a manager, which flattens them. The drawing methods rebuild that manager first, so
 * they follow the current parameters without any cached state to invalidate. Pattern parts hold no
 * geometry: they watch their source part and ask it to draw a piece whenever they are drawn.
 */
#include "shapes/KelRadialPart.h"

#include "drawing/KelCADStream.h"
#include "drawing/KelCADStreamScopes.h"
#include "drawing/KelEntities.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelSweeper.h"
#include "drawing/KelWrapperEntity.h"
#include "model/KelSkewConeEntity.h"
#include "shapes/KelShapeTexts.h"
#include "shapes/KelSweepManager.h"
#include "shapes/KelTriangulation.h"

#include <cmath>
#include <numbers>

RadialPartyp::RadialPartyp() = default;

RadialPartyp::RadialPartyp(bool twisted, double length, double radialIncrement, double finiteIncrement)
    : length_(length), radialIncrement_(radialIncrement), finiteIncrement_(finiteIncrement), twisted_(twisted) {}

RadialPartyp::~RadialPartyp() = default;

std::unique_ptr<Partyp> RadialPartyp::Create() const { return std::make_unique<RadialPartyp>(); }

void RadialPartyp::Assign(const Partyp& other) {
  ShapeSpecialPartyp::Assign(other);
  const auto* radial = dynamic_cast<const RadialPartyp*>(&other);
  // A part of another kind, or this part itself, leaves the radial values alone. The generated
  // lines are not copied, since the next drawing makes them again.
  if (!radial || radial == this) return;
  length_ = radial->length_;
  widthEccent_ = radial->widthEccent_;
  heightEccent_ = radial->heightEccent_;
  radialIncrement_ = radial->radialIncrement_;
  finiteIncrement_ = radial->finiteIncrement_;
  twisted_ = radial->twisted_;
}

bool RadialPartyp::EditParameter(int parameter, double value) {
  // NaN and infinity are refused before any field is touched. Length and eccentricities may be
  // zero or negative, while the increments below must reach their minimum, as they are the step
  // sizes of the sweeps.
  if (!std::isfinite(value)) return false;
  switch (parameter) {
    case Length:
      length_ = value;
      return true;
    case WidthEccent:
      widthEccent_ = value;
      return true;
    case HeightEccent:
      heightEccent_ = value;
      return true;
    case Twisted:
      twisted_ = value != 0;
      return true;
    case RadialInc:
    case FiniteInc:
      if (value < kRadialMinimumIncrement) return false;
      (parameter == RadialInc ? radialIncrement_ : finiteIncrement_) = value;
      return true;
    default:
      return false;
  }
}

TqmLineRec RadialPartyp::AxisLine() const {
  return TqmLineRec{}.MakeFromPoints(TqmPointRec{}.Make(0, 0, 0),
                                     TqmPointRec{}.Make(widthEccent_, heightEccent_, length_));
}

// Ignores both arguments and gives a unit line along X, so every line swept with this version
// coincides.
TqmLineRec RadialPartyp::RadialLineAt(int /*segment*/, double /*angle*/) const {
  return TqmLineRec{}.MakeFromPoints(TqmPointRec{}.Make(0, 0, 0), TqmPointRec{}.Make(1, 0, 0));
}

// The manager takes ownership; the pointer returned is borrowed, and GenerateSegment uses it to
// set the line's kind.
TklRadialLine* RadialPartyp::AddRadialAt(TklRadialsManager& manager, int segment, double angle) const {
  return manager.Add(TklRadialLine::CreateFromLine(RadialLineAt(segment, angle)));
}

std::unique_ptr<TklSweepManager> RadialPartyp::CreateSweepManager(int segment) const {
  return std::make_unique<TklSweepManager>(segment, 0, 2 * std::numbers::pi, radialIncrement_, finiteIncrement_);
}

// The coarse sweep gives the main angles and the fine sweep divides each step between them. With
// coarse angles 0, 90 and 180 degrees and fine steps of 30, the first step adds 0, 30, 60, 90 and
// the second 120, 150, 180: seven lines, with 90 added once.
void RadialPartyp::GenerateSegment(TklRadialsManager& manager, int segment, bool notFirst) const {
  const bool marks = MarksCoarseLines(segment);
  const std::unique_ptr<TklSweepManager> sweep = CreateSweepManager(segment);
  TklSweeper& coarse = sweep->Coarse();
  TklSweeper& fine = sweep->Fine();
  TklRadialLine* last = nullptr;
  const int n = coarse.PointCount();
  for (int i = 1; i < n; ++i) {
    // The fine sweep is aimed at the current coarse step before its point count is read, because
    // the count belongs to that range.
    fine.SetStartAngle(coarse.AngleAt(i - 1));
    fine.SetEndAngle(coarse.AngleAt(i));
    const int k = fine.PointCount();
    // A later step's first value is the previous step's last line.
    for (int j = i == 1 ? 0 : 1; j < k; ++j) {
      last = AddRadialAt(manager, segment, fine.AngleAt(j));
      // Only the very first line of an opening segment starts as a boundary. The end of a coarse
      // step becomes a radial when the segment marks its coarse lines.
      std::uint8_t kind = i == 1 && j == 0 && !notFirst ? kRadialKindBoundary : kRadialKindIntermediate;
      if (j == k - 1 && kind == kRadialKindIntermediate && marks) kind = kRadialKindRadial;
      last->SetKind(kind);
    }
  }
  // Overrides the kind set in the loop, so a segment ends in a boundary whether or not it marks
  // coarse lines. Nothing was added when the coarse sweep has fewer than two points.
  if (last) last->SetKind(kRadialKindBoundary);
}

void RadialPartyp::GenerateLines(TklRadialsManager& manager) const {
  // Later segments do not open with a boundary, since the segment before has already ended with
  // one. Two segments thus have three boundaries: the start, the join and the end.
  for (int segment = 0; segment < SegmentCount(); ++segment) GenerateSegment(manager, segment, segment > 0);
}

bool RadialPartyp::Rebuild() {
  // The old manager is replaced as a whole, so pointers to its lines must not be kept across a
  // rebuild.
  radials_ = std::make_unique<TklRadialsManager>();
  GenerateLines(*radials_);
  return radials_->Flatten();
}

void RadialPartyp::DrawSeamLine(TklCADStream& stream, const TqmLineRec& line) const {
  TklLayerScope layer(stream, "Seam");
  stream.AddEntity(new TklColorPacketWrapperEntity(new TklLineEntity(line.StartPoint(), line.EndPoint()), false,
                                                   TklSkewConeEntity::SeamColorPacket()),
                   false);
}

void RadialPartyp::DrawSeam(TklCADStream& stream) { DrawSeamLine(stream, RadialLineAt(0, 0)); }

void RadialPartyp::DrawRadialsRepresentation(TklCADStream& stream) {
  Rebuild();
  radials_->DrawRadials(stream);
  DrawSeam(stream);
  DrawDimensions(stream);
}

void RadialPartyp::DrawPattern(TklCADStream& stream) {
  Rebuild();
  radials_->DrawFlatPattern(stream);
}

void RadialPartyp::DrawPatternPiece(TklCADStream& stream, int piece) {
  Rebuild();
  radials_->DrawFlatPiecePattern(stream, piece);
}

int RadialPartyp::PatternPieceCount() const {
  // Works on a local manager, which leaves radials_ untouched in this const method. A shape that
  // cannot be flattened counts as having no pieces.
  TklRadialsManager manager;
  GenerateLines(manager);
  return manager.Flatten() ? manager.PieceCount() : 0;
}

void RadialPartyp::Draw(TklCADStream& stream) {
  Rebuild();
  radials_->DrawSurface(stream);
}

std::unique_ptr<Partyp> RadialPartyp::CreatePatternPart() const {
  // A single pattern part cannot stand for several pieces; AddPatternPartsTo makes one part for
  // each of them.
  if (PatternPieceCount() > 1) return nullptr;
  return std::make_unique<RadialPatternPartyp>(const_cast<RadialPartyp*>(this));
}

void RadialPartyp::AddPatternPartsTo(Assemblytyp& design) {
  const int pieces = PatternPieceCount();
  for (int piece = 0; piece < pieces; ++piece)
    design.AddPartAndSignal(std::make_unique<RadialPatternPartyp>(this, piece));
}

// The point is not used, as only sizes are stored here. The increments are angles and so keep
// their values.
void RadialPartyp::ScaleAbout(const TqmPointRec& /*point*/, double factor) {
  length_ *= factor;
  widthEccent_ *= factor;
  heightEccent_ *= factor;
  Changed();
}

void RadialPartyp::DrawRadialDimensions(TklCADStream& stream, bool withTwisted) {
  using T = TklShapeTexts;
  Parameters().Length(stream, WidthEccent, T::Wording(T::WidthEccent), widthEccent_);
  Parameters().Length(stream, HeightEccent, T::Wording(T::HeightEccent), heightEccent_);
  if (withTwisted) Parameters().Boolean(stream, Twisted, T::Wording(T::Twisted), twisted_);
  Parameters().Angle(stream, RadialInc, T::Wording(T::RadialInc), radialIncrement_);
  Parameters().Angle(stream, FiniteInc, T::Wording(T::FiniteInc), finiteIncrement_);
}

void RadialPartyp::DrawDimensions(TklCADStream& stream) {
  // Measured straight along Z, not along the axis line, which leans when there is an eccentricity.
  Parameters().Line(stream, Length, TklShapeTexts::Wording(TklShapeTexts::Length), TqmPointRec{}.Make(0, 0, 0),
                   TqmPointRec{}.Make(0, 0, length_), length_);
  DrawRadialDimensions(stream, true);
}

// ---------------------------------------------------------------------------

SourcePatternPartyp::SourcePatternPartyp(Partyp* source, int piece) : piece_(piece) { SetPatternSource(source); }

// Ends the registration with the source, which would otherwise notify a part that no longer
// exists.
SourcePatternPartyp::~SourcePatternPartyp() { SetPatternSource(nullptr); }

void SourcePatternPartyp::SetPatternSource(Partyp* source) {
  // Setting the same source again must not register this part a second time. Null is allowed and
  // just ends the watch.
  if (source == source_) return;
  if (source_) source_->RemoveDestroyObserver(this);
  source_ = source;
  if (source_) source_->AddDestroyObserver(this);
}

void SourcePatternPartyp::Assign(const Partyp& other) {
  LayoutPartyp::Assign(other);
  if (const auto* pattern = dynamic_cast<const SourcePatternPartyp*>(&other)) {
    // The copy goes through the setter, so it registers with the source itself and does not rely
    // on the original's registration.
    SetPatternSource(pattern->source_);
    piece_ = pattern->piece_;
  }
}

void SourcePatternPartyp::DrawContent(TklCADStream& stream) {
  if (source_) DrawSourcePattern(*source_, stream);
}

void SourcePatternPartyp::ObjectDestroyed(TklEventObject* object) {
  // Only the pointer is cleared, as the source is already going. The destructor then finds no
  // source to unregister from.
  if (object == source_) source_ = nullptr;
  LayoutPartyp::ObjectDestroyed(object);
}

void RadialPatternPartyp::DrawSourcePattern(Partyp& source, TklCADStream& stream) {
  // A source that is not a radial part draws nothing.
  if (auto* radial = dynamic_cast<RadialPartyp*>(&source)) radial->DrawPatternPiece(stream, Piece());
}
