/*
 * Writes the output drawings of pattern parts as DXF text or as plain lists of corner coordinates.
 * Both forms draw each part through LayoutPartyp::DrawPartForOutput. The DXF stream writes what it
 * is given, while the XY form first collects outlines in a stream of its own and writes only the
 * closed ones. That collector gathers strokes in one open run, which a move, a polygon, a layer
 * change or a call of Outlines ends. Saving composes the whole text before the file is written.
 */
#include "engine/KestPatternExport.h"

#include "drawing/KelDXFWriteStream.h"
#include "drawing/KelDistinctCorners.h"
#include "drawing/KelLayer.h"
#include "drawing/KelPolygon.h"
#include "engine/KestPattern.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"
#include "model/KestAssembly.h"
#include "model/KestPart.h"

#include <functional>

namespace {

TklGlobalVariableManager* Manager() { return TklGlobalVariableManager::Current(); }

bool BooleanSetting(const char* name, bool fallback) {
  // The cast yields nil for a missing manager, an unknown name and a setting of another type
  // alike, and each of these gives the fallback.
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
    // The smallest closed run is a triangle drawn as A, B, C, A, hence four points. A run A, B, A
    // only goes back over itself and stays open.
    run_.Closed = run_.Points.size() >= 4 && SameCorner(run_.Points.front(), run_.Points.back());
    if (run_.Closed) KeepDistinctCorners(run_.Points);
    outlines_.push_back(std::move(run_));
  }
  // A fresh record is needed after the move, and it also discards a run of a single point.
  run_ = OutlineRec{};
}

void TklOutlineCollectStream::MoveTo(const TqmPointRec& point) {
  EndRun();
  run_.Layer = LayerName();
  run_.Points.push_back(point);
}

// A stroke that ends where the run is adds no corner.
void TklOutlineCollectStream::LineTo(const TqmPointRec& point) {
  if (run_.Points.empty()) run_.Layer = LayerName();
  // Only the last point is compared. A stroke back to the first point is kept, and by it EndRun
  // knows the run as closed.
  if (!run_.Points.empty() && SameCorner(run_.Points.back(), point)) return;
  run_.Points.push_back(point);
}

void TklOutlineCollectStream::DrawPolygon(TklPolygon* polygon, bool keep) {
  if (!polygon) return;
  // Ends a pending run first, so the outlines stay in drawing order.
  EndRun();
  OutlineRec outline{LayerName(), {}, true};
  for (int i = 0; i < polygon->Count(); ++i) outline.Points.push_back(polygon->PointPtr(i));
  if (!keep) TklEventObject::FreeIfAssigned(polygon);
  // The closing point is implied.
  KeepDistinctCorners(outline.Points);
  // Two distinct corners are kept as an open outline; a single one is dropped.
  outline.Closed = outline.Points.size() >= 3;
  if (outline.Points.size() >= 2) outlines_.push_back(std::move(outline));
}

void TklOutlineCollectStream::BeginLayer(TklLayer* layer) {
  EndRun();
  // A layer without a name still gets an entry, so that each EndLayer removes the entry of its own
  // BeginLayer.
  layers_.push_back(layer && !layer->Name().empty() ? layer->Name() : std::string("0"));
}

void TklOutlineCollectStream::EndLayer() {
  // Strokes drawn after the layer must not join a run that carries its name.
  EndRun();
  if (!layers_.empty()) layers_.pop_back();
}

const std::vector<TklOutlineCollectStream::OutlineRec>& TklOutlineCollectStream::Outlines() {
  // Without this the last run would be missing, as nothing drawn after it has ended it.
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
  // Empty places are left out, so a position in the list can differ from the part's index in the
  // design.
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
  std::vector<std::string> corners;
  for (Partyp* part : parts) {
    // A new collector for each part keeps its outlines under its own name.
    TklOutlineCollectStream outlines;
    LayoutPartyp::DrawPartForOutput(*part, outlines);
    // The name is written even when no closed outline follows.
    out.WriteLine(part->GetName());
    for (const TklOutlineCollectStream::OutlineRec& outline : outlines.Outlines()) {
      if (!outline.Closed) continue;
      // Corners apart by less than the report's decimals are written alike:
      // the file, like the DXF forms, repeats no corner and so has no
      // segment of length 0. An outline left with fewer than three has no
      // area to cut.
      corners.clear();
      for (const TqmPointRec& point : outline.Points) corners.push_back(TklStream::PointText(point.AsVector(), false));
      KeepDistinctCorners(corners, std::equal_to<>());
      if (corners.size() < 3) continue;
      for (const std::string& corner : corners) out.WriteLine(corner);
      // The first corner is repeated to close the figure: a square gives five corner lines and
      // then an empty one.
      out.WriteLine(corners.front());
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
  // The DXF stream's SaveText serves here only to write the finished text to the file.
  return TklDXFWriteStream::SaveText(fileName, XYText(parts));
}
