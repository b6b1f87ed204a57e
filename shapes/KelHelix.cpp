/*
 * Computes the surfaces of a spiral chute from one shared set of parameters and draws them in
 * space or flat. BaseLineAt gives the line across the floor at an angle, LineAt derives the wall
 * lines from it, GenerateLines steps the angle through the turn, and BuildManager develops the
 * collected lines. Each draw builds its lines afresh, so an edit needs no invalidation. The parts
 * hold just a kind and a designer pointer; the designer lists its users, and the last part to let
 * go deletes it.
 */
#include "shapes/KelHelix.h"

#include "drawing/KelCADStream.h"
#include "foundation/KelMath.h"
#include "foundation/KelUnitModule.h"
#include "model/KestAssembly.h"
#include "shapes/KelShapeTexts.h"
#include "shapes/KelTriangulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TklHelixDesigner::TklHelixDesigner(const TklUnit* unit, double innerBottomRadius, double outerBottomRadius,
                                   double innerTopRadius, double outerTopRadius, double rise, double turnAngle,
                                   double draftIncrement, double outputIncrement, double sideHeight)
    : innerBottomRadius_(innerBottomRadius),
      outerBottomRadius_(outerBottomRadius),
      innerTopRadius_(innerTopRadius),
      outerTopRadius_(outerTopRadius),
      rise_(rise),
      draftIncrement_(draftIncrement),
      outputIncrement_(outputIncrement),
      turnAngle_(turnAngle),
      tilt_(DegreesToRadians(30)),
      innerBottomHeight_(sideHeight),
      innerTopHeight_(sideHeight),
      outerBottomHeight_(sideHeight),
      outerTopHeight_(sideHeight) {
  // Runs after every length is set, and converts them all at once. Being called from the
  // constructor, it is this class's Scale even when a derived class overrides it.
  Scale(TklUnits::LengthPer(unit));
}

std::unique_ptr<TklHelixDesigner> TklHelixDesigner::CreateDefault() {
  return std::make_unique<TklHelixDesigner>(TklUnits::MillimetreUnit(), 500, 1500, 500, 1500, 2800,
                                            DegreesToRadians(540), DegreesToRadians(15), DegreesToRadians(1), 250);
}

double TklHelixDesigner::Value(int parameter) const {
  switch (parameter) {
    case InnerTopRadius:
      return innerTopRadius_;
    case OuterTopRadius:
      return outerTopRadius_;
    case InnerBottomRadius:
      return innerBottomRadius_;
    case OuterBottomRadius:
      return outerBottomRadius_;
    case Rise:
      return rise_;
    case TurnAngle:
      return turnAngle_;
    case Coils:
      return turnAngle_ / (2 * std::numbers::pi);
    case DraftIncrement:
      return draftIncrement_;
    case OutputIncrement:
      return outputIncrement_;
    case Tilt:
      return tilt_;
    case Direction:
      return direction_;
    case InnerTopHeight:
      return innerTopHeight_;
    case InnerBottomHeight:
      return innerBottomHeight_;
    case OuterTopHeight:
      return outerTopHeight_;
    case OuterBottomHeight:
      return outerBottomHeight_;
    default:
      return 0;
  }
}

// Testing the increment first keeps zero out of the division, and NaN fails the comparison too.
// The magnitude of the turn counts, not its sign. At an increment of a 65536th of a turn, the
// limit of 1048576 steps allows 16 turns.
bool TklHelixDesigner::StepsBounded(double turnAngle, double increment) const {
  return increment >= kRadialMinimumIncrement && std::fabs(turnAngle) / increment <= kHelixMaximumSteps;
}

bool TklHelixDesigner::EditParameter(int parameter, double value) {
  if (!std::isfinite(value)) return false;
  // The cases only choose a field and the store happens after the switch, so a refusal in any case
  // leaves the designer unchanged.
  double* field = nullptr;
  switch (parameter) {
    case InnerTopRadius:
      field = &innerTopRadius_;
      break;
    case OuterTopRadius:
      field = &outerTopRadius_;
      break;
    case InnerBottomRadius:
      field = &innerBottomRadius_;
      break;
    case OuterBottomRadius:
      field = &outerBottomRadius_;
      break;
    case Rise:
      field = &rise_;
      break;
    case Coils:
      // Coils are not stored: 1.5 coils becomes 3 pi radians and goes through the same checks as a
      // turn angle.
      value *= 2 * std::numbers::pi;
      [[fallthrough]];
    case TurnAngle:
      // Zero is refused because BaseLineAt and LineAt divide by the turn angle. Both increments
      // are checked, since the same turn is stepped with either one.
      if (value == 0 || !StepsBounded(value, draftIncrement_) || !StepsBounded(value, outputIncrement_)) return false;
      field = &turnAngle_;
      break;
    case DraftIncrement:
    case OutputIncrement:
      if (!StepsBounded(turnAngle_, value)) return false;
      field = parameter == DraftIncrement ? &draftIncrement_ : &outputIncrement_;
      break;
    case Tilt:
      field = &tilt_;
      break;
    case Direction:
      // Compared before the cast, so that a value such as 0.5 is refused instead of being
      // truncated to a valid direction.
      if (value != kAnticlockwise && value != kClockwise) return false;
      direction_ = static_cast<std::uint8_t>(value);
      return true;
    case InnerTopHeight:
      field = &innerTopHeight_;
      break;
    case InnerBottomHeight:
      field = &innerBottomHeight_;
      break;
    case OuterTopHeight:
      field = &outerTopHeight_;
      break;
    case OuterBottomHeight:
      field = &outerBottomHeight_;
      break;
    default:
      return false;
  }
  *field = value;
  return true;
}

// Erasing keeps the order of the remaining users, on which FirstUserIn depends. A part that is not
// listed removes nothing, and the answer still tells whether the list is empty.
bool TklHelixDesigner::ReleaseUse(const HelixBasePartyp* part) {
  const auto at = std::find(users_.begin(), users_.end(), part);
  if (at != users_.end()) users_.erase(at);
  return users_.empty();
}

const HelixBasePartyp* TklHelixDesigner::FirstUserIn(const Assemblytyp* design) const {
  for (const HelixBasePartyp* part : users_)
    if (part->GetOwner() == design) return part;
  return nullptr;
}

TqmLineRec TklHelixDesigner::AxisLine() const {
  return TqmLineRec{}.MakeFromPoints(TqmPointRec{}.Make(0, 0, 0), TqmPointRec{}.Make(axisX_, axisY_, rise_));
}

TqmLineRec TklHelixDesigner::BaseLineAt(double s) const {
  // The share of the turn covered so far, which drives radii and height alike. With the default
  // chute, s = 270 degrees of 540 gives 0.5, so z is 1400 of the 2800 rise.
  const double f = s / turnAngle_;
  const double t = direction_ == kClockwise ? s : -s;
  const double ri = innerBottomRadius_ + f * (innerTopRadius_ - innerBottomRadius_);
  const double ro = outerBottomRadius_ + f * (outerTopRadius_ - outerBottomRadius_);
  const double z = f * rise_;
  const TqmPointRec inner = TqmPointRec{}.Make(ri * std::cos(t), ri * std::sin(t), z);
  TqmPointRec outer = TqmPointRec{}.Make(ro * std::cos(t), ro * std::sin(t), z);
  // Both ends still share one z here, so the distance between them is the horizontal width. A
  // width of 1000 at a tilt of 30 degrees lifts the outer edge by about 577.
  outer.Z += std::tan(tilt_) * inner.VectorTo(outer).Length();
  return TqmLineRec{}.MakeFromPoints(inner, outer);
}

TqmLineRec TklHelixDesigner::LineAt(std::uint8_t kind, double s) const {
  const TqmLineRec base = BaseLineAt(s);
  if (kind != kInnerSide && kind != kOuterSide) return base;
  const double f = s / turnAngle_;
  // Taking the foot from the base line keeps the walls joined to the floor: the outer wall starts
  // at the tilted, raised edge. Only z changes along a wall line, so it stays vertical.
  const TqmPointRec foot = kind == kInnerSide ? base.StartPoint() : base.EndPoint();
  const double height = kind == kInnerSide ? innerBottomHeight_ + f * (innerTopHeight_ - innerBottomHeight_)
                                           : outerBottomHeight_ + f * (outerTopHeight_ - outerBottomHeight_);
  return TqmLineRec{}.MakeFromPoints(foot, TqmPointRec{}.Make(foot.X, foot.Y, foot.Z + height));
}

void TklHelixDesigner::AddLine(TklRadialsManager& manager, std::uint8_t kind, double s) const {
  manager.Add(TklRadialLine::CreateFromLine(LineAt(kind, s)));
}

void TklHelixDesigner::GenerateLines(TklRadialsManager& manager, std::uint8_t kind, bool output) const {
  const double step = output ? outputIncrement_ : draftIncrement_;
  // Edits keep both bounded; a designer made with bad steps draws nothing.
  if (turnAngle_ <= 0 || !StepsBounded(turnAngle_, step)) return;
  // A turn of 540 degrees in steps of 15 gives q = 36 and 37 lines, both ends included. A turn of
  // 100 degrees gives whole = 6, lines from 0 to 90, and a closing line at 100. The last line uses
  // turnAngle_ itself, not a multiple of the step, so rounding cannot move the end of the chute.
  const double q = turnAngle_ / step;
  const std::int64_t whole = TruncSnapped(q);
  const bool endsOnAStep = SameFloat(FracSnapped(q), 0);
  for (std::int64_t i = 0; i <= whole; ++i)
    AddLine(manager, kind, i == whole && endsOnAStep ? turnAngle_ : static_cast<double>(i) * step);
  if (!endsOnAStep) AddLine(manager, kind, turnAngle_);
}

std::unique_ptr<TklRadialsManager> TklHelixDesigner::BuildManager(std::uint8_t kind, bool output) const {
  auto manager = std::make_unique<TklRadialsManager>();
  GenerateLines(*manager, kind, output);
  // A refused development leaves no flat line, so nothing flat is drawn.
  (void)manager->Flatten();
  return manager;
}

std::unique_ptr<TklRadialsManager> TklHelixDesigner::BuildPattern(std::uint8_t kind, bool output) const {
  std::unique_ptr<TklRadialsManager> manager = BuildManager(kind, output);
  // Only the draft lines are cut here, to the count found from the output lines. That count needs
  // a full output development, so even a draft pattern pays for one.
  if (!output) manager->CutInto(PieceCount(kind));
  return manager;
}

int TklHelixDesigner::PieceCount(std::uint8_t kind) const { return BuildManager(kind, true)->PieceCount(); }

void TklHelixDesigner::DrawOutline(TklCADStream& stream, std::uint8_t kind) const {
  BuildManager(kind, stream.OutputFlag() == 1)->DrawOutline(stream);
}

void TklHelixDesigner::DrawFlatOutline(TklCADStream& stream, std::uint8_t kind) const {
  BuildPattern(kind, stream.OutputFlag() == 1)->DrawFlatOutline(stream);
}

void TklHelixDesigner::DrawFlatPiece(TklCADStream& stream, std::uint8_t kind, int piece) const {
  BuildPattern(kind, stream.OutputFlag() == 1)->DrawFlatPieceOutline(stream, piece);
}

void TklHelixDesigner::DrawSurface(TklCADStream& stream, std::uint8_t kind) const {
  BuildManager(kind, stream.OutputFlag() == 1)->DrawSurface(stream);
}

void TklHelixDesigner::Scale(double factor) {
  // Angles are left out: the turn, the tilt and both increments do not depend on the length unit.
  for (double* length : {&innerBottomRadius_, &outerBottomRadius_, &innerTopRadius_, &outerTopRadius_, &rise_,
                         &axisX_, &axisY_, &innerBottomHeight_, &innerTopHeight_, &outerBottomHeight_,
                         &outerTopHeight_})
    *length *= factor;
}

// ---------------------------------------------------------------------------

HelixBasePartyp::HelixBasePartyp(TklHelixDesigner* designer, std::uint8_t kind) : kind_(kind) {
  // designer_ is still null at this point, so this registers a use and releases nothing.
  SetDesigner(designer);
}

HelixBasePartyp::~HelixBasePartyp() { SetDesigner(nullptr); }

// Takes a use of the new designer and gives up the old one, deleting it when no part is left. A
// designer must therefore come from new and have no other owner once a part holds it. The early
// return matters: without it, setting the same designer again would list the part twice.
void HelixBasePartyp::SetDesigner(TklHelixDesigner* designer) {
  if (designer == designer_) return;
  if (designer) designer->AddUse(this);
  if (designer_ && designer_->ReleaseUse(this)) delete designer_;
  designer_ = designer;
}

void HelixBasePartyp::Assign(const Partyp& other) {
  SpecialPartyp::Assign(other);
  if (const auto* helix = dynamic_cast<const HelixBasePartyp*>(&other)) {
    kind_ = helix->kind_;
    // The copy shares the designer and does not clone it, so a later edit through either part
    // changes both. If the other part is not a helix part, kind and designer stay as they were.
    SetDesigner(helix->designer_);
  }
}

TqmLineRec HelixBasePartyp::AxisLine() const { return designer_ ? designer_->AxisLine() : TqmLineRec{}; }

void HelixBasePartyp::DrawPart(TklCADStream& stream) {
  if (designer_) designer_->DrawOutline(stream, kind_);
  DrawDimensions(stream);
}

void HelixBasePartyp::DrawPattern(TklCADStream& stream) {
  if (designer_) designer_->DrawFlatOutline(stream, kind_);
}

void HelixBasePartyp::DrawPatternPiece(TklCADStream& stream, int piece) {
  if (designer_) designer_->DrawFlatPiece(stream, kind_, piece);
}

std::string HelixBasePartyp::GetName() const {
  switch (kind_) {
    case TklHelixDesigner::kInnerSide:
      return "Inner Side";
    case TklHelixDesigner::kOuterSide:
      return "Outer Side";
    default:
      return "Base";
  }
}

void HelixBasePartyp::Draw(TklCADStream& stream) {
  if (designer_) designer_->DrawSurface(stream, kind_);
}

std::unique_ptr<Partyp> HelixBasePartyp::CreatePatternPart() const {
  // A count of 0 passes this test, so a surface that cannot be developed still gets a pattern part
  // here, while AddPatternPartsTo adds none.
  if (designer_ && designer_->PieceCount(kind_) > 1) return nullptr;
  return std::make_unique<HelixPatternPartyp>(const_cast<HelixBasePartyp*>(this));
}

void HelixBasePartyp::AddPatternPartsTo(Assemblytyp& design) {
  const int pieces = designer_ ? designer_->PieceCount(kind_) : 0;
  for (int piece = 0; piece < pieces; ++piece)
    design.AddPartAndSignal(std::make_unique<HelixPatternPartyp>(this, piece));
}

void HelixBasePartyp::ScaleAbout(const TqmPointRec& /*point*/, double factor) {
  // Without this test, a floor and two walls scaled by 2 would scale their shared designer by 8.
  // The point is ignored because the designer's shape is built from its own origin.
  if (designer_ && designer_->FirstUserIn(GetOwner()) == this) designer_->Scale(factor);
}

void HelixBasePartyp::DrawDimensions(TklCADStream& stream) {
  if (!designer_) return;
  using H = TklHelixDesigner;
  using T = TklShapeTexts;
  const TklHelixDesigner& d = *designer_;
  TklShapeParameters& p = Parameters();
  stream.BeginDimensionGroup(GetName());
  // A wall offers just its own two heights; what shapes the whole chute is offered on the base.
  // The numbers passed are designer parameters, the same ones EditParameter takes, and an edit on
  // one part reshapes the others.
  if (kind_ == H::kInnerSide || kind_ == H::kOuterSide) {
    const bool inner = kind_ == H::kInnerSide;
    p.Length(stream, inner ? H::InnerTopHeight : H::OuterTopHeight, "Top Height",
             d.Value(inner ? H::InnerTopHeight : H::OuterTopHeight));
    p.Length(stream, inner ? H::InnerBottomHeight : H::OuterBottomHeight, "Bottom Height",
             d.Value(inner ? H::InnerBottomHeight : H::OuterBottomHeight));
  } else {
    p.Length(stream, H::InnerTopRadius, "Inner Top Radius", d.Value(H::InnerTopRadius));
    p.Length(stream, H::OuterTopRadius, "Outer Top Radius", d.Value(H::OuterTopRadius));
    p.Length(stream, H::InnerBottomRadius, "Inner Bottom Radius", d.Value(H::InnerBottomRadius));
    p.Length(stream, H::OuterBottomRadius, "Outer Bottom Radius", d.Value(H::OuterBottomRadius));
    p.Length(stream, H::Rise, "Rise", d.Value(H::Rise));
    p.Angle(stream, H::TurnAngle, "Turn Angle", d.Value(H::TurnAngle));
    p.Number(stream, H::Coils, T::Wording(T::Coils), d.Value(H::Coils));
    p.Angle(stream, H::DraftIncrement, "Draft Increment", d.Value(H::DraftIncrement));
    p.Angle(stream, H::OutputIncrement, "Output Increment", d.Value(H::OutputIncrement));
    p.Angle(stream, H::Tilt, "Tilt", d.Value(H::Tilt));
    p.Option(stream, H::Direction, T::Wording(T::HelixDirection), 0,
             {T::Wording(T::Anticlockwise), T::Wording(T::Clockwise)}, static_cast<int>(d.Value(H::Direction)));
  }
  stream.EndDimensionGroup();
}

bool HelixBasePartyp::EditParameter(int parameter, double value) {
  return designer_ && designer_->EditParameter(parameter, value);
}

void HelixPatternPartyp::DrawSourcePattern(Partyp& source, TklCADStream& stream) {
  // The flat lines are drawn from the source part each time, so the pattern follows edits to the
  // chute. A source of another type draws nothing.
  if (auto* helix = dynamic_cast<HelixBasePartyp*>(&source)) helix->DrawPatternPiece(stream, Piece());
}
