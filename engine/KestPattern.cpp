/*
 * Turns the parts of a design into flat pattern pieces and lays them out in a row. A layout design
 * collects a pattern part per piece, measures what each one draws and then shifts it into place. A
 * pattern part keeps two representations of its piece: one draws from the flat pattern of the
 * source duct part, the other holds a development of its own for output. The source, its flat
 * pattern and its design are plain pointers that signals and destroy observers keep current. A
 * change of source therefore goes through SetSourcePart, which unhooks the old objects before it
 * hooks the new ones.
 */
#include "engine/KestPattern.h"

#include "drawing/KelExtentsCADStream.h"
#include "engine/KestDuct.h"
#include "engine/KestIntersectRepresent.h"
#include "foundation/KelCheckedCast.h"
#include "foundation/KelMatrix.h"
#include "foundation/KelStream.h"
#include "foundation/KelText.h"
#include "model/KelSkewConeEntity.h"
#include "model/KestParts.h"

#include <algorithm>

namespace {

struct PatternTexts {
  TklText* Pattern = nullptr;
  TklText* Of = nullptr;
  TklText* Duct = nullptr;
  TklText* Piece = nullptr;
};

PatternTexts& PatternTextTable() {
  static PatternTexts texts;
  return texts;
}

// The fallback serves while the table is empty, before Start and after Stop.
std::string PatternText(const TklText* text, const char* fallback) { return text != nullptr ? text->GetText() : fallback; }

// The extents of the part's content without its placement.
bool PatternContentBox(LayoutPartyp& part, TqmXYZArray& low, TqmXYZArray& high) {
  TklExtentsCADStream extents;
  part.DrawContent(extents);
  // The corners are written only on success, so callers test the result before they use them.
  if (!extents.IsValid()) return false;
  low = extents.GetMin3();
  high = extents.GetMax3();
  return true;
}

}  // namespace

void PatternPartyp::Start() {
  PatternTexts& t = PatternTextTable();
  t.Pattern = CurrentTextClass::CreateText("PATTERN_STR", "Pattern");
  t.Duct = CurrentTextClass::CreateText("DUCT_STR", "Duct");
  t.Piece = CurrentTextClass::CreateText("PIECE_STR", "Piece");
  t.Of = CurrentTextClass::CreateText("OF_STR", "of");
}

// The text layer frees the texts.
void PatternPartyp::Stop() { PatternTextTable() = {}; }

// ---- layout

void LayoutPartyp::Assign(const Partyp& other) {
  // Called only for its check: a part of another type throws here, before the base has copied
  // anything.
  CheckedCast<const LayoutPartyp>(&other);
  DimensionPartyp::Assign(other);
}

void LayoutPartyp::DrawPartForOutput(Partyp& part, TklCADStream& stream) {
  if (auto* layout = dynamic_cast<LayoutPartyp*>(&part)) layout->DrawForOutput(stream);
  else part.DrawRepresentation(stream);
}

void LayoutAssemblytyp::DrawForOutput(TklCADStream& stream) const {
  for (int i = 1; i <= PartCount(); ++i)
    if (Partyp* part = GetPart(i)) LayoutPartyp::DrawPartForOutput(*part, stream);
}

std::unique_ptr<Assemblytyp> LayoutAssemblytyp::CreateEmpty() const {
  auto design = std::make_unique<LayoutAssemblytyp>();
  design->ArrangeInRow();
  return design;
}

// A part that creates one pattern part of its own gives just that. Only when it creates none is it
// asked to add parts itself, so the two ways never run for the same part.
void LayoutAssemblytyp::AddPatternPartsOf(Partyp& part) {
  if (std::unique_ptr<Partyp> pattern = part.CreatePatternPart()) {
    AddPartAndSignal(std::move(pattern));
    return;
  }
  part.AddPatternPartsTo(*this);
}

std::unique_ptr<LayoutAssemblytyp> LayoutAssemblytyp::CreateFromDesign(const Assemblytyp& design) {
  auto layout = std::make_unique<LayoutAssemblytyp>();
  for (int i = 1; i <= design.PartCount(); ++i) layout->AddPatternPartsOf(*design.GetPart(i));
  // Arranged once, after the last part is in, because the gap depends on the number of parts and
  // their total width.
  layout->ArrangeInRow();
  return layout;
}

std::unique_ptr<LayoutAssemblytyp> LayoutAssemblytyp::CreateFromParts(const TklParts& parts) {
  auto layout = std::make_unique<LayoutAssemblytyp>();
  for (int i = 0; i < parts.Count(); ++i)
    if (Partyp* part = parts.GetPart(i)) layout->AddPatternPartsOf(*part);
  layout->ArrangeInRow();
  return layout;
}

void LayoutAssemblytyp::AddClonesOf(const Assemblytyp& other) {
  CheckedCast<const LayoutAssemblytyp>(&other);
  Assemblytyp::AddClonesOf(other);
}

// Walks the row with x as the left edge of the next part. Widths 10, 20 and 30 sum to 60, so the
// gap is 60 / 3 * 0.1 = 2 and the left edges come to 0, 12 and 34.
void LayoutAssemblytyp::ArrangeInRow() {
  const int n = PartCount();
  // Leaves before the division by the number of parts.
  if (n == 0) return;
  // The count includes parts that draw nothing, which add no width and so narrow the gap: with one
  // such part beside the three above it is 60 / 4 * 0.1 = 1.5.
  const double gap = RowSize().X / n * 0.1;
  double x = 0;
  for (int i = 1; i <= n; ++i) {
    auto* part = dynamic_cast<LayoutPartyp*>(GetPart(i));
    TqmXYZArray low{}, high{};
    // A part that is no layout part, or has no extents, keeps its placement and takes no room in
    // the row.
    if (part == nullptr || !PatternContentBox(*part, low, high)) continue;
    TqmMatrixRec placement;
    // Brings the lower left corner of the content to (x, 0). With x = 12 and a corner at (-5, 3)
    // the shift is (17, -3). The box leaves out the present placement, so arranging again does not
    // add to an earlier shift.
    part->SetMatrix(placement.MakeTranslationXYZ(x - low[0], -low[1], 0));
    x += high[0] - low[0] + gap;
  }
}

// The widths and heights of the layout parts whose content has extents.
static std::vector<std::pair<double, double>> PatternContentSizes(const Assemblytyp& design) {
  std::vector<std::pair<double, double>> sizes;
  for (int i = 1; i <= design.PartCount(); ++i) {
    auto* part = dynamic_cast<LayoutPartyp*>(design.GetPart(i));
    TqmXYZArray low{}, high{};
    if (part != nullptr && PatternContentBox(*part, low, high)) sizes.emplace_back(high[0] - low[0], high[1] - low[1]);
  }
  return sizes;
}

// The gaps are not included. Parts of 10 by 5, 20 by 8 and 30 by 4 give (60, 8, 0); without
// measurable parts the result is zero.
TqmVectorRec LayoutAssemblytyp::RowSize() const {
  double width = 0, height = 0;
  for (const auto& [w, h] : PatternContentSizes(*this)) {
    width += w;
    height = std::max(height, h);
  }
  return TqmVectorRec{width, height, 0};
}

// Width and height may come from different parts: 20 by 8 and 30 by 4 give (30, 8, 0).
TqmVectorRec LayoutAssemblytyp::MaxPartSize() const {
  double width = 0, height = 0;
  for (const auto& [w, h] : PatternContentSizes(*this)) {
    width = std::max(width, w);
    height = std::max(height, h);
  }
  return TqmVectorRec{width, height, 0};
}

// ---- pattern parts

PatternRepresentyp::PatternRepresentyp(PatternPartyp* part, std::uint8_t kind, int piece)
    : Representyp(kind), piece_(piece) {
  Attach(part);
}

PatternRepresentyp::~PatternRepresentyp() { Attach(nullptr); }

// The old part is unwatched before part_ is replaced, since handlers must be taken off the object
// they were put on. Attaching the same part again is useful: it picks up the flat pattern of a new
// source.
void PatternRepresentyp::Attach(PatternPartyp* part) {
  Unwatch(part_);
  part_ = part;
  Watch(part_);
}

void PatternRepresentyp::Watch(PatternPartyp* part) {
  // A part without a source is remembered in part_ but not watched, and flat_ stays nil.
  if (part == nullptr || part->Source() == nullptr) return;
  part->ConnectHandler(this, TklSignalKey(part, TKL_OPERATION(TklEventObject, SignalChanged)),
                       TklHandler(this, TKL_OPERATION(PatternRepresentyp, OnPartChanged)));
  part->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(PatternRepresentyp, OnWatchedGone)));
  flat_ = part->Source()->Flat();
  flat_->ConnectHandler(this, TklSignalKey(flat_, TKL_OPERATION(Representyp, SignalInvalidated)),
                        TklHandler(this, TKL_OPERATION(PatternRepresentyp, OnFlatInvalidated)));
  flat_->ConnectHandler(this, TklSignalKey(flat_, TKL_OPERATION(Representyp, SignalBuilt)),
                        TklHandler(this, TKL_OPERATION(PatternRepresentyp, OnFlatBuilt)));
  flat_->ConnectDestroyed(this, TklHandler(this, TKL_OPERATION(PatternRepresentyp, OnWatchedGone)));
}

// The connections are those Watch made, to the flat pattern watched then.
void PatternRepresentyp::Unwatch(PatternPartyp* part) {
  if (part != nullptr) {
    part->DisconnectHandler(this, TklSignalKey(part, TKL_OPERATION(TklEventObject, SignalChanged)),
                            TklHandler(this, TKL_OPERATION(PatternRepresentyp, OnPartChanged)));
    part->DisconnectDestroyed(this, TklHandler(this, TKL_OPERATION(PatternRepresentyp, OnWatchedGone)));
  }
  // Goes by flat_ and not by the part's source, because SetSourcePart has already given the part
  // its new source when it calls Attach.
  if (flat_ != nullptr) {
    flat_->DisconnectHandler(this, TklSignalKey(flat_, TKL_OPERATION(Representyp, SignalInvalidated)),
                             TklHandler(this, TKL_OPERATION(PatternRepresentyp, OnFlatInvalidated)));
    flat_->DisconnectHandler(this, TklSignalKey(flat_, TKL_OPERATION(Representyp, SignalBuilt)),
                             TklHandler(this, TKL_OPERATION(PatternRepresentyp, OnFlatBuilt)));
    flat_->DisconnectDestroyed(this, TklHandler(this, TKL_OPERATION(PatternRepresentyp, OnWatchedGone)));
    flat_ = nullptr;
  }
}

void PatternRepresentyp::OnPartChanged(TklEventObject* /*sender*/, TklSIGArgs* /*args*/) {
  // The change may have brought another source, so the connections are made afresh.
  Attach(part_);
  Representyp::Invalidate();
}

void PatternRepresentyp::OnFlatInvalidated(TklEventObject* /*sender*/, TklSIGArgs* /*args*/) {
  // The base version is called on purpose: this class's Invalidate would invalidate the flat
  // pattern again, whose signal leads back here.
  Representyp::Invalidate();
}

void PatternRepresentyp::OnFlatBuilt(TklEventObject* /*sender*/, TklSIGArgs* /*args*/) { Representyp::Build(); }

// The part or the flat pattern is going: nothing of either is used again.
void PatternRepresentyp::OnWatchedGone(TklEventObject* sender, TklSIGArgs* /*args*/) {
  // Each pointer is cleared on its own. When only the flat pattern goes, part_ stays set, so a
  // later Attach can still disconnect from the part.
  if (sender == flat_) flat_ = nullptr;
  if (sender == part_) part_ = nullptr;
}

void PatternRepresentyp::Draw(TklCADStream& stream) {
  DuctPartyp* source = part_ != nullptr ? part_->Source() : nullptr;
  if (source == nullptr) return;
  // The flat pattern is shared by the pieces of the source, so the first piece drawn builds it and
  // the others find it built.
  if (!source->Flat()->IsBuilt()) source->RebuildRepresentation(DuctPartyp::kFlat);
  // Pieces count from 1; a part made by Create has piece 0 and draws nothing.
  if (piece_ > 0) source->Flat()->DrawPiece(stream, piece_);
}

// Normally works in a circle: the source's flat pattern is invalidated, it signals, and
// OnFlatInvalidated invalidates this representation. Other pieces watching the same flat pattern
// are reached the same way. The direct call at the end is for the case where no such signal can
// arrive.
void PatternRepresentyp::Invalidate() {
  DuctPartyp* source = part_ != nullptr ? part_->Source() : nullptr;
  if (source != nullptr) source->Flat()->Invalidate();
  // The watched flat pattern passes its invalidation back.
  if (source == nullptr || flat_ != source->Flat()) Representyp::Invalidate();
}

PatternPartyp::PatternPartyp(DuctPartyp* source, int piece) : piece_(piece) {
  // Made without a part, because attaching reads the part's source, which is not set yet;
  // SetSourcePart attaches it at the end.
  auto pattern = std::make_unique<PatternRepresentyp>(nullptr, 0, piece);
  auto flat = std::make_unique<PatternIntersectFlattyp>(2, piece);
  // The setting is read here once, when the part is made; DrawForOutput asks for it again at each
  // call.
  flat->SetUseGlobalStep(TklSkewConeEntity::UseGlobalNetAngle());
  // These pointers only refer: the base owns both representations once they are added.
  pattern_ = pattern.get();
  flat_ = flat.get();
  if (source != nullptr) source->RebuildRepresentation(DuctPartyp::kFlat);
  AddRepresentation(std::move(pattern));
  AddRepresentation(std::move(flat));
  SetSourcePart(source);
}

// The representations outlive this part (the base frees them): they let go
// of it here.
PatternPartyp::~PatternPartyp() {
  SetSourcePart(nullptr);
  // Needed as well, because SetSourcePart ends by attaching the representation to this part again.
  pattern_->Attach(nullptr);
}

void PatternPartyp::WatchSource(bool watch) {
  if (source_ == nullptr) return;
  const TklHandler handler(this, TKL_OPERATION(PatternPartyp, OnSourceDesignChanged));
  if (!watch) {
    source_->RemoveDestroyObserver(this);
    // Disconnects from the design remembered when the watch began, since the source may have a
    // different owner by now.
    if (sourceDesign_ != nullptr) {
      sourceDesign_->DisconnectHandler(this, TklSignalKey(sourceDesign_, TKL_OPERATION(TklEventObject, SignalChanged)),
                                       handler);
      sourceDesign_->RemoveDestroyObserver(this);
      sourceDesign_ = nullptr;
    }
    return;
  }
  source_->AddDestroyObserver(this);
  sourceDesign_ = source_->GetOwner();
  if (sourceDesign_ != nullptr) {
    sourceDesign_->ConnectHandler(this, TklSignalKey(sourceDesign_, TKL_OPERATION(TklEventObject, SignalChanged)),
                                  handler);
    sourceDesign_->AddDestroyObserver(this);
  }
}

// WatchSource works on source_, so the old source is released before the pointer changes and the
// new one is watched after. Passing the present source again is valid and renews the watches, as
// SetOwner does.
void PatternPartyp::SetSourcePart(DuctPartyp* source) {
  WatchSource(false);
  source_ = source;
  flat_->Invalidate();
  flat_->SetPart(source);
  WatchSource(true);
  pattern_->Attach(this);
}

void PatternPartyp::OnSourceDesignChanged(TklEventObject* /*sender*/, TklSIGArgs* /*args*/) { InvalidatePattern(); }

// Two flat patterns are involved: the first call reaches the one of the source, the second the one
// this part develops itself.
void PatternPartyp::InvalidatePattern() {
  pattern_->Invalidate();
  flat_->Invalidate();
}

void PatternPartyp::PatternChanged(TklSIGArgs* callerArgs) { FireNoArgs(callerArgs, PatternChangedKey()); }

void PatternPartyp::SignalPatternChanged(std::int32_t argument) { FireOneArg(argument, nullptr, PatternChangedKey()); }

PatternAssemblytyp* PatternPartyp::GetPatternDesign() const { return dynamic_cast<PatternAssemblytyp*>(GetOwner()); }

// The base is named explicitly because this class's DrawRepresentation calls DrawPattern, and a
// plain call would never end.
void PatternPartyp::DrawPattern(TklCADStream& stream) { LayoutPartyp::DrawRepresentation(stream); }

// The layout shows the piece of the source's own flat pattern, developed at
// the part's own angle step; what is cut follows the net angle the user set.
void PatternPartyp::DrawForOutput(TklCADStream& stream) {
  if (!TklSkewConeEntity::UseGlobalNetAngle()) {
    DrawRepresentation(stream);
    return;
  }
  if (!flat_->IsBuilt()) flat_->Build();
  if (!flat_->IsBuilt()) {
    DrawRepresentation(stream);
    return;
  }
  // Drawing the flat representation directly goes past DrawRepresentation, so the stream is
  // prepared and the dimensions are drawn here.
  flat_->Draw(PrepareStream(stream));
  DrawDimensions(stream);
}

void PatternPartyp::ObjectDestroyed(TklEventObject* object) {
  LayoutPartyp::ObjectDestroyed(object);
  // Cleared first, so that WatchSource below does not disconnect from a design that is going.
  if (object == sourceDesign_) sourceDesign_ = nullptr;
  if (object != source_ || source_ == nullptr) return;
  // Runs while source_ is still set, as WatchSource does nothing without it; this also releases
  // the source's design.
  WatchSource(false);
  source_ = nullptr;
  flat_->SetPart(nullptr);
  pattern_->Attach(this);
}

void PatternPartyp::SetOwner(Assemblytyp* owner) {
  LayoutPartyp::SetOwner(owner);
  SetSourcePart(source_);
}

void PatternPartyp::Assign(const Partyp& other) {
  const auto* typed = CheckedCast<const PatternPartyp>(&other);
  if (typed == this) return;
  LayoutPartyp::Assign(other);
  piece_ = typed->piece_;
  // Both representations carry their own piece number and must agree with piece_, or the layout
  // and the output would show different pieces.
  pattern_->SetPiece(piece_);
  flat_->SetPiece(piece_);
  SetSourcePart(typed->source_);
}

bool PatternPartyp::IsValid() const { return source_ != nullptr && source_->IsValid(); }

std::string PatternPartyp::GetNamePrefix() const { return PatternText(PatternTextTable().Pattern, "Pattern"); }

std::string PatternPartyp::GetCaption() const {
  // Without a source the count is 0 and the name is empty, so piece 2 reads "2/0 of ".
  const std::string count = source_ != nullptr ? std::to_string(source_->PatternPieceCount()) : "0";
  return GetName() + " - " + GetNamePrefix() + ": " + std::to_string(piece_) + "/" + count + " " +
         PatternText(PatternTextTable().Of, "of") + " " + (source_ != nullptr ? source_->GetName() : std::string());
}

void PatternPartyp::WriteReport(const std::string& prefix, TklStream& writer) const {
  const PatternTexts& t = PatternTextTable();
  const std::string count = source_ != nullptr ? std::to_string(source_->PatternPieceCount()) : "0";
  const std::string sourceName = source_ != nullptr ? source_->GetName() : std::string();
  writer.WriteLine(prefix + PatternText(t.Pattern, "Pattern") + ": " + GetName());
  writer.Indent();
  writer.WriteLine(prefix + "  " + PatternText(t.Duct, "Duct") + ": " + sourceName);
  writer.WriteLine(prefix + "  " + PatternText(t.Piece, "Piece") + ": " + std::to_string(piece_) + " " +
                   PatternText(t.Of, "of") + " " + count);
  writer.Outdent();
}

// PatternContentBox measures this drawing, without dimensions. Arranging a row or asking for its
// size can therefore build the flat pattern of a source.
void PatternPartyp::DrawContent(TklCADStream& stream) { pattern_->Draw(stream); }

// ---- pattern designs

std::unique_ptr<PatternAssemblytyp> PatternAssemblytyp::CreateForParts(Assemblytyp* ductDesign,
                                                                      const std::vector<DuctPartyp*>& parts) {
  auto design = std::make_unique<PatternAssemblytyp>();
  design->SetDuctDesign(ductDesign);
  for (DuctPartyp* part : parts) {
    if (part == nullptr) continue;
    const int pieces = part->PatternPieceCount();
    // Two parts with 2 and 3 pieces give five pattern parts; a part without pieces gives none.
    for (int piece = 1; piece <= pieces; ++piece) design->AddPart(PatternPartyp::CreateForPiece(part, piece));
  }
  design->ArrangeInRow();
  return design;
}

std::unique_ptr<PatternAssemblytyp> PatternAssemblytyp::CreateForPatternsOf(
    Assemblytyp* design, const std::vector<Partyp*>& parts, std::vector<const Partyp*>* withoutPattern) {
  auto layout = std::make_unique<PatternAssemblytyp>();
  layout->SetDuctDesign(design);
  for (Partyp* part : parts) {
    if (part == nullptr) continue;
    // AddPatternPartsOf returns nothing, so an unchanged part count is the sign that this part
    // gave no pattern.
    const int before = layout->PartCount();
    layout->AddPatternPartsOf(*part);
    if (layout->PartCount() == before && withoutPattern != nullptr) withoutPattern->push_back(part);
  }
  layout->ArrangeInRow();
  return layout;
}

// Takes this design off the observers, so that the duct design does not notify a destroyed object.
PatternAssemblytyp::~PatternAssemblytyp() { SetDuctDesign(nullptr); }

void PatternAssemblytyp::SetDuctDesign(Assemblytyp* design) {
  if (ductDesign_ != nullptr) ductDesign_->RemoveDestroyObserver(this);
  ductDesign_ = design;
  if (ductDesign_ != nullptr) ductDesign_->AddDestroyObserver(this);
}

void PatternAssemblytyp::ObjectDestroyed(TklEventObject* object) {
  LayoutAssemblytyp::ObjectDestroyed(object);
  if (object == ductDesign_) ductDesign_ = nullptr;
}

void PatternAssemblytyp::AddClonesOf(const Assemblytyp& other) {
  // Checked before the base adds clones, so a wrong type leaves this design as it was.
  const auto* typed = CheckedCast<const PatternAssemblytyp>(&other);
  LayoutAssemblytyp::AddClonesOf(other);
  SetDuctDesign(typed->ductDesign_);
}

bool PatternAssemblytyp::IsValid() const { return ductDesign_ != nullptr && ductDesign_->IsValid(); }
