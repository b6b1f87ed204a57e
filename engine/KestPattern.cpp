#include "engine/KestPattern.h"

#include "drawing/KelExtentsCADStream.h"
#include "engine/KestDuct.h"
#include "engine/KestIntersectRepresent.h"
#include "foundation/KelMatrix.h"
#include "foundation/KelText.h"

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

std::string PatternText(const TklText* text, const char* fallback) { return text != nullptr ? text->GetText() : fallback; }

// The extents of the part's content without its placement.
bool PatternContentBox(LayoutPartyp& part, TqmXYZArray& low, TqmXYZArray& high) {
  TklExtentsCADStream extents;
  part.DrawContent(extents);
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

void LayoutAssemblytyp::ArrangeInRow() {
  const int n = PartCount();
  if (n == 0) return;
  const double gap = RowSize().X / n * 0.1;
  double x = 0;
  for (int i = 1; i <= n; ++i) {
    auto* part = dynamic_cast<LayoutPartyp*>(GetPart(i));
    TqmXYZArray low{}, high{};
    if (part == nullptr || !PatternContentBox(*part, low, high)) continue;
    TqmMatrixRec placement;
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

TqmVectorRec LayoutAssemblytyp::RowSize() const {
  double width = 0, height = 0;
  for (const auto& [w, h] : PatternContentSizes(*this)) {
    width += w;
    height = std::max(height, h);
  }
  return TqmVectorRec{width, height, 0};
}

TqmVectorRec LayoutAssemblytyp::MaxPartSize() const {
  double width = 0, height = 0;
  for (const auto& [w, h] : PatternContentSizes(*this)) {
    width = std::max(width, w);
    height = std::max(height, h);
  }
  return TqmVectorRec{width, height, 0};
}

// ---- pattern parts

void PatternRepresentyp::Draw(TklCADStream& stream) {
  DuctPartyp* source = part_ != nullptr ? part_->Source() : nullptr;
  if (source == nullptr) return;
  if (!source->Flat()->IsBuilt()) source->RebuildRepresentation(DuctPartyp::kFlat);
  if (piece_ > 0) source->Flat()->DrawPiece(stream, piece_);
}

void PatternRepresentyp::Invalidate() {
  DuctPartyp* source = part_ != nullptr ? part_->Source() : nullptr;
  if (source != nullptr) source->Flat()->Invalidate();
  Representyp::Invalidate();
}

PatternPartyp::PatternPartyp(DuctPartyp* source, int piece) : piece_(piece) {
  auto pattern = std::make_unique<PatternRepresentyp>(this, 0, piece);
  pattern_ = pattern.get();
  if (source != nullptr) source->RebuildRepresentation(DuctPartyp::kFlat);
  AddRepresentation(std::move(pattern));
  SetSourcePart(source);
}

PatternPartyp::~PatternPartyp() {
  if (pattern_ != nullptr) pattern_->Detach();
  SetSourcePart(nullptr);
}

void PatternPartyp::SetSourcePart(DuctPartyp* source) {
  if (source_ != nullptr) source_->RemoveDestroyObserver(this);
  source_ = source;
  if (source_ != nullptr) source_->AddDestroyObserver(this);
}

void PatternPartyp::ObjectDestroyed(TklEventObject* object) {
  LayoutPartyp::ObjectDestroyed(object);
  if (object == source_) source_ = nullptr;
}

bool PatternPartyp::IsValid() const { return source_ != nullptr && source_->IsValid(); }

std::string PatternPartyp::GetNamePrefix() const { return PatternText(PatternTextTable().Pattern, "Pattern"); }

std::string PatternPartyp::GetCaption() const {
  const std::string count = source_ != nullptr ? std::to_string(source_->PatternPieceCount()) : "0";
  return GetName() + " - " + GetNamePrefix() + ": " + std::to_string(piece_) + "/" + count + " " +
         PatternText(PatternTextTable().Of, "of") + " " + (source_ != nullptr ? source_->GetName() : std::string());
}

void PatternPartyp::DrawContent(TklCADStream& stream) {
  if (pattern_ != nullptr) pattern_->Draw(stream);
}

std::unique_ptr<PatternAssemblytyp> PatternAssemblytyp::CreateForParts(Assemblytyp* ductDesign,
                                                                      const std::vector<DuctPartyp*>& parts) {
  auto design = std::make_unique<PatternAssemblytyp>();
  design->ductDesign_ = ductDesign;
  for (DuctPartyp* part : parts) {
    if (part == nullptr) continue;
    const int pieces = part->PatternPieceCount();
    for (int piece = 1; piece <= pieces; ++piece) design->AddPart(PatternPartyp::CreateForPiece(part, piece));
  }
  design->ArrangeInRow();
  return design;
}

bool PatternAssemblytyp::IsValid() const { return ductDesign_ != nullptr && ductDesign_->IsValid(); }
