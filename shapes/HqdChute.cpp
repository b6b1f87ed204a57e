/*
 * Builds a chute's centre line as a chain of straight lines and turns that chain into duct parts.
 * The base class owns the lines and edits them as a list; the spiral class fills the list in
 * Generate, first as a flat polygon, then with the fall along it, then lifted. The spiral's
 * setters change parameters and derived values alone, so its lines stay as they were until
 * Generate runs again. Both build methods call Generate themselves and then read the lines, either
 * as entities for the importer or as linked parts. Angles are held in radians.
 */
#include "shapes/HqdChute.h"

#include "dxf/KelDXFDuctImport.h"
#include "engine/KestDuct.h"
#include "foundation/KelException.h"
#include "foundation/KelMatrix.h"
#include "foundation/KelStream.h"
#include "foundation/KelUnitModule.h"
#include "model/KestLink.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kChuteDegree = std::numbers::pi / 180;

TqmPointRec ChutePlanPoint(double angle, double radius) {
  return TqmPointRec{}.Make(radius * std::cos(angle), radius * std::sin(angle), 0);
}

}  // namespace

// Chain ----------------------------------------------------------------------------

TklQWBChute::~TklQWBChute() = default;

// Destroys the lines, so pointers got earlier from AddLine or Line must not be used afterwards.
// The spiral's Generate begins with this call.
void TklQWBChute::ClearLines() { lines_.clear(); }

// Takes ownership. The returned pointer stays good while the list grows, since the vector moves
// its owning pointers and not the lines themselves.
TqmContainedLine* TklQWBChute::AddLine(std::unique_ptr<TqmContainedLine> line) {
  lines_.push_back(std::move(line));
  return lines_.back().get();
}

TqmContainedLine* TklQWBChute::AddLineRecord(const TqmLineRec& line) {
  // The negated comparison refuses a NaN length as well as one near 0.
  if (!(std::abs(line.Length) > 1e-9)) return nullptr;
  return AddLine(std::make_unique<TqmContainedLine>(line));
}

void TklQWBChute::RemoveLine(int index) {
  if (index < 0 || index >= LineCount()) throw EklListIndexError(index);
  lines_.erase(lines_.begin() + index);
}

int TklQWBChute::LineCount() const { return static_cast<int>(lines_.size()); }

TqmContainedLine* TklQWBChute::Line(int index) const {
  if (index < 0 || index >= LineCount()) throw EklListIndexError(index);
  return lines_[static_cast<std::size_t>(index)].get();
}

TqmPointRec TklQWBChute::LastEndPoint() const {
  return lines_.empty() ? TqmPointRec{} : lines_.back()->GetValue().EndPoint();
}

// Must run from the front: line i moves to the end of line i - 1 after that line has itself been
// moved, so one pass closes the gaps. The first line stays put.
void TklQWBChute::JoinLines() {
  for (std::size_t i = 1; i < lines_.size(); ++i) {
    const TqmLineRec line = lines_[i]->GetValue();
    const TqmPointRec end = lines_[i - 1]->GetValue().EndPoint();
    lines_[i]->SetValue(line.Translated(line.StartPoint().VectorTo(end)));
  }
}

void TklQWBChute::Neighbours(int index, TqmContainedLine*& previous, TqmContainedLine*& next,
                             TqmContainedLine*& self) const {
  self = Line(index);
  previous = index > 0 ? Line(index - 1) : nullptr;
  next = index + 1 < LineCount() ? Line(index + 1) : nullptr;
}

// An end stays where it was when there is no neighbour on that side or no meeting point is found.
void TklQWBChute::TrimAtNeighbours(int index) {
  TqmContainedLine* previous = nullptr;
  TqmContainedLine* next = nullptr;
  TqmContainedLine* self = nullptr;
  Neighbours(index, previous, next, self);
  TqmLineRec line = self->GetValue();
  TqmPointRec meeting;
  if (previous && line.DirectedLine().IntersectionWith(previous->GetValue().DirectedLine(), true, meeting)) {
    line.SetStartPoint(meeting);
  }
  if (next && line.DirectedLine().IntersectionWith(next->GetValue().DirectedLine(), true, meeting)) {
    line.SetEndPoint(meeting);
  }
  self->SetValue(line);
}

void TklQWBChute::TrimAll() {
  for (int i = 0; i < LineCount(); ++i) TrimAtNeighbours(i);
}

// Both steps are needed: with the order alone reversed, each line would still run the old way and
// the joints would come apart.
void TklQWBChute::ReverseAll() {
  std::reverse(lines_.begin(), lines_.end());
  for (auto& line : lines_) line->SetValue(line->GetValue().Reversed());
}

void TklQWBChute::TransformAll(const TqmMatrixRec& matrix) {
  for (auto& line : lines_) line->SetValue(line->GetValue().Transformed(matrix));
}

double TklQWBChute::TotalLength() const {
  double length = 0;
  for (const auto& line : lines_) length += line->GetValue().Length;
  return length;
}

void TklQWBChute::Scale(double factor) {
  diameter_ *= factor;
  for (auto& line : lines_) line->SetValue(line->GetValue().ScaledAbout(TqmPointRec{}, factor));
}

void TklQWBChute::FillDataSource(TklDXFDuctImporter& importer, TklENTDataSource& source) {
  if (TklCTLImporter* ctl = importer.CTLImporter()) ctl->SetDefaultDiameter(diameter_);
  TklENTLayer* layer = source.LayerNamed("Parts");
  for (const auto& line : lines_) {
    source.AddEntity(std::make_unique<TklCTLDuctLineEntity>(line->GetValue(), layer, &importer));
  }
}

TklResult<TklDXFImported> TklQWBChute::BuildWithImporter() {
  Generate();
  return TklDXFDuctImporter::ImportGenerated(
      [this](TklDXFDuctImporter& importer, TklENTDataSource& source) { FillDataSource(importer, source); }, "chute");
}

// When the spiral's Generate fails the chain is empty, so the result is a design without parts,
// not null.
std::unique_ptr<Ductsetyp> TklQWBChute::BuildDirect() {
  Generate();
  auto design = std::make_unique<Ductsetyp>();
  DuctPartyp* previous = nullptr;
  for (const auto& line : lines_) {
    auto part = DuctPartyp::CreateFromFrame(line->GetValue(), diameter_);
    // Taken before the move, since the unique pointer is empty once the design has the part.
    DuctPartyp* made = part.get();
    design->AddPartAndSignal(std::move(part));
    // Linked through the parts: a search of the design for the nodes'
    // owners would make a long chain cost the square of its length.
    if (previous) (void)design->LinkPartObjects(previous, previous->GetNode(2), made, made->GetNode(1));
    previous = made;
  }
  return design;
}

// Spiral chute ---------------------------------------------------------------------

TklQWBSpiralChute::TklQWBSpiralChute()
    : turnAngle_(270 * kChuteDegree),
      incline_(35 * kChuteDegree),
      startIncline_(35 * kChuteDegree),
      midIncline_(60 * kChuteDegree),
      finishIncline_(20 * kChuteDegree) {
  SetDiameter(500);
  Derive();
  // The chain is still empty here, so this only turns the millimetre defaults into the current
  // unit; the angles are left alone.
  Scale(TklUnits::LengthPerMillimetre());
  Generate();
}

// Tests a pair before either value is stored, and checks the pieces first so that the division
// never meets 0. For a turn of 270 degrees, 2 pieces give a half step of 135 and are refused,
// while 3 give 67.5 and pass.
bool TklQWBSpiralChute::Steps(double turnAngle, int pieces) {
  if (pieces < 2 || !std::isfinite(turnAngle)) return false;
  // A half step of a quarter turn or more draws no polygon round the circle.
  return std::abs(turnAngle / (pieces - 1) / 2) < std::numbers::pi / 2;
}

// A NaN fails the comparison, so it is refused too.
bool TklQWBSpiralChute::HasTangent(double angle) { return std::abs(angle) < std::numbers::pi / 2; }

// The first and last pieces are half length, so n pieces span n - 1 steps: 270 degrees in 19
// pieces gives a step of 15 and a half step of 7.5. Dividing by the cosine puts the corners just
// far enough out for the flats to touch the circle: a radius of 500 puts them at about 504.3.
void TklQWBSpiralChute::Derive() {
  step_ = turnAngle_ / (pieces_ - 1);
  halfStep_ = step_ / 2;
  vertexRadius_ = flatsRadius_ / std::cos(halfStep_);
}

bool TklQWBSpiralChute::SetFlatsRadius(double radius) {
  if (!std::isfinite(radius)) return false;
  flatsRadius_ = radius;
  Derive();
  return true;
}

bool TklQWBSpiralChute::SetTurnAngle(double angle) {
  if (!Steps(angle, pieces_)) return false;
  turnAngle_ = angle;
  Derive();
  return true;
}

// Turn and pieces are each tested against the other as stored, so the order of edits matters:
// going from 270 degrees in 19 pieces to 90 degrees in 2 works only with the angle set first.
bool TklQWBSpiralChute::SetPieces(int pieces) {
  if (!Steps(turnAngle_, pieces)) return false;
  pieces_ = pieces;
  Derive();
  return true;
}

bool TklQWBSpiralChute::SetDropType(int type) {
  // Keeps the cast below within the three DropKind values.
  if (type < 0 || type > 2) return false;
  dropType_ = static_cast<DropKind>(type);
  return true;
}

bool TklQWBSpiralChute::SetDropDistance(double distance) {
  if (!std::isfinite(distance)) return false;
  dropDistance_ = distance;
  return true;
}

bool TklQWBSpiralChute::TakeIncline(double& field, double angle) {
  if (!HasTangent(angle)) return false;
  field = angle;
  return true;
}

bool TklQWBSpiralChute::SetIncline(double angle) { return TakeIncline(incline_, angle); }
bool TklQWBSpiralChute::SetStartIncline(double angle) { return TakeIncline(startIncline_, angle); }
bool TklQWBSpiralChute::SetMidIncline(double angle) { return TakeIncline(midIncline_, angle); }
bool TklQWBSpiralChute::SetFinishIncline(double angle) { return TakeIncline(finishIncline_, angle); }

// The order is fixed: the drop is measured on the flat plan, and the lift needs the total drop
// that ApplyDrop leaves. On failure the lines made so far are discarded and the drop and length
// become 0, while dropDistance_ keeps its value.
bool TklQWBSpiralChute::Generate() {
  ClearLines();
  Derive();
  if (!BuildPlan()) {
    ClearLines();
    totalDrop_ = 0;
    totalLength_ = 0;
    return false;
  }
  ApplyDrop();
  JoinLines();
  TransformAll(TqmMatrixRec{}.MakeTranslationXYZ(0, 0, totalDrop_));
  return true;
}

// Makes one half piece, pieces_ - 2 full ones and a closing half piece; 19 pieces at 15 degrees
// have corners at 7.5, 22.5 and so on to 262.5, then end at 270. A turn or flats radius of 0
// passes the setters but stops at the first line, whose ends coincide.
bool TklQWBSpiralChute::BuildPlan() {
  TqmPointRec start = ChutePlanPoint(0, flatsRadius_);
  auto lineTo = [this, &start](const TqmPointRec& end) {
    if (!AddLineRecord(TqmLineRec{}.MakeFromPoints(start, end))) return false;
    start = end;
    return true;
  };
  if (!lineTo(ChutePlanPoint(halfStep_, vertexRadius_))) return false;
  for (int k = 2; k <= pieces_ - 1; ++k) {
    if (!lineTo(ChutePlanPoint((k - 1) * step_ + halfStep_, vertexRadius_))) return false;
  }
  return lineTo(ChutePlanPoint(turnAngle_, flatsRadius_));
}

void TklQWBSpiralChute::ApplyDrop() {
  planLengths_.clear();
  for (int i = 0; i < LineCount(); ++i) planLengths_.push_back(Line(i)->GetValue().Length);
  ChuteStarts(planLengths_, planStarts_);
  totalLength_ = TklQWBChute::TotalLength();
  double along = 0;
  double height = 0;
  for (int i = 0; i < LineCount(); ++i) {
    const TqmLineRec line = Line(i)->GetValue();
    along += line.Length;
    // Distance shares the fall out by plan length: pieces of 1, 2 and 1 with a distance of 1000
    // end 250, 750 and 1000 down. The angle kinds add each piece's own fall to the height so far.
    const double next = dropType_ == DropKind::Distance
                            ? (totalLength_ > 0 ? dropDistance_ * along / totalLength_ : 0)
                            : height + std::tan(InclineOf(i)) * line.Length;
    const TqmPointRec a = line.StartPoint();
    const TqmPointRec b = line.EndPoint();
    Line(i)->SetValue(TqmLineRec{}.MakeFromCoordinates(a.X, a.Y, a.Z - height, b.X, b.Y, b.Z - next));
    totalDrop_ = next;
    height = next;
  }
  if (LineCount() == 0) totalDrop_ = 0;
  // After an angle kind this replaces the distance set before, so a later switch to Distance keeps
  // the same total drop.
  dropDistance_ = totalDrop_;
  // Empty lists tell GradedIncline that no drop is being applied.
  planLengths_.clear();
  planStarts_.clear();
}

double TklQWBSpiralChute::InclineOf(int index) const {
  switch (dropType_) {
    case DropKind::Angle:
      return incline_;
    case DropKind::GradeAngle:
      return GradedIncline(index);
    case DropKind::Distance:
      // ApplyDrop works out this kind's fall without asking for an incline, hence the 0.
      break;
  }
  return 0;
}

double TklQWBSpiralChute::GradedIncline(int index) const {
  // While the drop is applied the chain is measured in plan, as it was
  // before any line fell.
  if (!planLengths_.empty()) return GradedInclineOver(index, planLengths_, planStarts_);
  // Outside ApplyDrop the lines are measured as they stand, fall included, so the answer can
  // differ from the incline that was applied.
  std::vector<double> lengths;
  std::vector<double> starts;
  for (int i = 0; i < LineCount(); ++i) lengths.push_back(Line(i)->GetValue().Length);
  ChuteStarts(lengths, starts);
  return GradedInclineOver(index, lengths, starts);
}

void TklQWBSpiralChute::ChuteStarts(const std::vector<double>& lengths, std::vector<double>& starts) {
  starts.assign(lengths.size(), 0);
  for (std::size_t i = 1; i < lengths.size(); ++i) starts[i] = starts[i - 1] + lengths[i - 1];
}

// Lengths 2, 4 and 2 start at 0, 2 and 6, which gives 6 + 1 - 1 = 6. A single line gives 0.
double TklQWBSpiralChute::MidLengthOver(const std::vector<double>& lengths, const std::vector<double>& starts) {
  if (lengths.empty()) return 0;
  return starts.back() + lengths.back() / 2 - lengths.front() / 2;
}

double TklQWBSpiralChute::GradedInclineOver(int index, const std::vector<double>& lengths,
                                            const std::vector<double>& starts) const {
  const int count = static_cast<int>(lengths.size());
  if (count <= 2) return 0;
  if (index == 0) return startIncline_;
  if (index == count - 1) return finishIncline_;
  const double whole = MidLengthOver(lengths, starts);
  // The peak's share of the way from first to last middle. The defaults 35, 60 and 20 give 25 *
  // 0.5 / 40 = 0.3125. The 0.5 avoids a division by 0 when mid equals finish, and a peak at 0 when
  // mid equals start.
  const double peak = std::abs(startIncline_ - midIncline_) <= 1e-9 || std::abs(finishIncline_ - midIncline_) <= 1e-9
                          ? 0.5
                          : (midIncline_ - startIncline_) * 0.5 / (midIncline_ - finishIncline_);
  const double peakAt = whole * peak;
  const auto i = static_cast<std::size_t>(index);
  const double at = starts[i] + lengths[i] / 2 - lengths[0] / 2;
  if (peakAt <= at) {
    return finishIncline_ + (midIncline_ - finishIncline_) * std::sin((whole - at) / (whole - peakAt) * std::numbers::pi / 2);
  }
  // A quarter sine, level at the peak. With the defaults, counted in half pieces, the whole is 35,
  // the peak is at 10.94 and index 1 is at 1.5, so its incline is 35 + 25 * sin(12.3 degrees),
  // about 40.3 degrees.
  return startIncline_ + (midIncline_ - startIncline_) * std::sin(at / peakAt * std::numbers::pi / 2);
}

double TklQWBSpiralChute::MidLength() const {
  std::vector<double> lengths;
  std::vector<double> starts;
  for (int i = 0; i < LineCount(); ++i) lengths.push_back(Line(i)->GetValue().Length);
  ChuteStarts(lengths, starts);
  return MidLengthOver(lengths, starts);
}

// The slope is read from X and Z alone and the shift has no Y part. Shifted lines of different
// slope no longer meet, which is why the trim follows.
void TklQWBSpiralChute::OffsetByHalfDiameter() {
  for (int i = 0; i < LineCount(); ++i) {
    const TqmLineRec line = Line(i)->GetValue();
    const TqmVectorRec span = line.SpanVector();
    const double angle = std::atan2(span.Z, span.X);
    const TqmVectorRec across = TqmVectorRec{}
                                    .Make(Diameter() / 2, 0, 0)
                                    .Transformed(TqmMatrixRec{}.MakeRotationY(-(angle + std::numbers::pi / 2)));
    Line(i)->SetValue(line.Translated(across));
  }
  TrimAll();
}

// Scales the derived lengths along with the lines, so that they agree without a new Generate;
// angles and pieces do not change.
void TklQWBSpiralChute::Scale(double factor) {
  TklQWBChute::Scale(factor);
  flatsRadius_ *= factor;
  dropDistance_ *= factor;
  vertexRadius_ *= factor;
  totalDrop_ *= factor;
  totalLength_ *= factor;
}

void TklQWBSpiralChute::WriteParameters(TklStream& stream) {
  stream.WriteLine("Spiral Chute Design Parameters");
  stream.NewLine();
  stream.WriteLabelledFloat("Flats Radius=", true, flatsRadius_);
  stream.WriteLabelledFloat("Turn Angle=", true, turnAngle_ / kChuteDegree);
  stream.WriteLabelledInteger("Pieces=", pieces_, true);
}
