#include "engine/KestPatternExport.h"

#include "drawing/KelDXFWriteStream.h"
#include "drawing/KelLayer.h"
#include "drawing/KelPolygon.h"
#include "engine/KestPattern.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"
#include "model/KestAssembly.h"
#include "model/KestPart.h"

namespace {

bool SamePoint(const TqmPointRec& a, const TqmPointRec& b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }

TklGlobalVariableManager* Manager() { return TklGlobalVariableManager::Current(); }

bool BooleanSetting(const char* name, bool fallback) {
  auto* setting = dynamic_cast<TklBooleanGlobalVariable*>(Manager() ? Manager()->FindByName(name) : nullptr);
  return setting ? setting->Value() : fallback;
}

// The lines of a text file, CR LF after each.
class XYTextStream : public TklStream {
 public:
  void WriteLine(const std::string& line) override {
    Write(line);
    NewLine();
  }
  void Write(const std::string& text) override { Text += text; }
  void NewLine() override { Text += "\r\n"; }
  std::string Text;
};

}  // namespace

// ---- TklOutlineCollectStream

void TklOutlineCollectStream::EndRun() {
  if (run_.Points.size() >= 2) {
    run_.Closed = run_.Points.size() >= 4 && SamePoint(run_.Points.front(), run_.Points.back());
    if (run_.Closed) run_.Points.pop_back();
    outlines_.push_back(std::move(run_));
  }
  run_ = OutlineRec{};
}

void TklOutlineCollectStream::MoveTo(const TqmPointRec& point) {
  EndRun();
  run_.Layer = LayerName();
  run_.Points.push_back(point);
}

void TklOutlineCollectStream::LineTo(const TqmPointRec& point) {
  if (run_.Points.empty()) run_.Layer = LayerName();
  run_.Points.push_back(point);
}

void TklOutlineCollectStream::DrawPolygon(TklPolygon* polygon, bool keep) {
  if (!polygon) return;
  EndRun();
  OutlineRec outline{LayerName(), {}, true};
  for (int i = 0; i < polygon->Count(); ++i) outline.Points.push_back(polygon->PointPtr(i));
  if (!keep) TklEventObject::FreeIfAssigned(polygon);
  if (outline.Points.size() >= 2 && SamePoint(outline.Points.front(), outline.Points.back()))
    outline.Points.pop_back();
  outline.Closed = outline.Points.size() >= 3;
  if (outline.Points.size() >= 2) outlines_.push_back(std::move(outline));
}

void TklOutlineCollectStream::BeginLayer(TklLayer* layer) {
  EndRun();
  layers_.push_back(layer && !layer->Name().empty() ? layer->Name() : std::string("0"));
}

void TklOutlineCollectStream::EndLayer() {
  EndRun();
  if (!layers_.empty()) layers_.pop_back();
}

const std::vector<TklOutlineCollectStream::OutlineRec>& TklOutlineCollectStream::Outlines() {
  EndRun();
  return outlines_;
}

// ---- options and exports

TklPatternDXFOptions TklPatternDXFOptions::FromSettings() {
  TklPatternDXFOptions options;
  options.Polylines = BooleanSetting("DXF_POLYLINES", true);
  options.Blocks = BooleanSetting("DXF_BLOCKS", false);
  options.InsertUnits = TklDXFWriteStream::InsertUnitsOfSetting();
  return options;
}

std::vector<Partyp*> TklPatternExport::PartsOf(const Assemblytyp& design) {
  std::vector<Partyp*> parts;
  parts.reserve(static_cast<std::size_t>(design.PartCount()));
  for (int i = 1; i <= design.PartCount(); ++i)
    if (Partyp* part = design.GetPart(i)) parts.push_back(part);
  return parts;
}

std::string TklPatternExport::DXFText(const std::vector<Partyp*>& parts, const TklPatternDXFOptions& options) {
  TklDXFWriteStream stream;
  stream.SetPolylines(options.Polylines);
  stream.SetInsertUnits(options.InsertUnits);
  for (Partyp* part : parts) {
    if (options.Blocks) stream.BeginBlock(part->GetName());
    LayoutPartyp::DrawPartForOutput(*part, stream);
    if (options.Blocks) stream.EndBlock();
  }
  return stream.Text();
}

void TklPatternExport::WriteXY(const std::vector<Partyp*>& parts, TklStream& out) {
  for (Partyp* part : parts) {
    TklOutlineCollectStream outlines;
    LayoutPartyp::DrawPartForOutput(*part, outlines);
    out.WriteLine(part->GetName());
    for (const TklOutlineCollectStream::OutlineRec& outline : outlines.Outlines()) {
      if (!outline.Closed) continue;
      for (const TqmPointRec& point : outline.Points) out.WriteLine(TklStream::PointText(point.AsVector(), false));
      out.WriteLine(TklStream::PointText(outline.Points.front().AsVector(), false));
      out.NewLine();
    }
  }
}

std::string TklPatternExport::XYText(const std::vector<Partyp*>& parts) {
  XYTextStream text;
  WriteXY(parts, text);
  return text.Text;
}

TklResult<> TklPatternExport::SaveDXF(const std::filesystem::path& fileName, const std::vector<Partyp*>& parts) {
  return TklDXFWriteStream::SaveText(fileName, DXFText(parts, TklPatternDXFOptions::FromSettings()));
}

TklResult<> TklPatternExport::SaveXY(const std::filesystem::path& fileName, const std::vector<Partyp*>& parts) {
  return TklDXFWriteStream::SaveText(fileName, XYText(parts));
}
