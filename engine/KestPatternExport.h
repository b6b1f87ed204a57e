#pragma once
// The layout's patterns written out as they lie in the layout: a DXF
// drawing through the one DXF writer, and the X-Y coordinate text of their
// closed outlines. Each part draws its output drawing
// (LayoutPartyp::DrawForOutput, its placement applied: a pattern piece at
// the global net angle while "Use Global Net Angle" is on), so a part moved
// in the layout is written moved.
//
// The X-Y text: per part its name, then per closed outline one line per
// vertex in the report's 2D point form, the first vertex again, and an
// empty line. Like the DXF forms it repeats no vertex: one written the same
// as the vertex before it is left out, and an outline left with fewer than
// three vertices is not written.

#include "drawing/KelCADStream.h"
#include "foundation/KelResult.h"

#include <filesystem>
#include <string>
#include <vector>

class Assemblytyp;
class Partyp;
class TklStream;

// The closed outlines and open runs a drawing is made of, with their layers.
class TklOutlineCollectStream : public TklCADStream {
 public:
  struct OutlineRec {
    std::string Layer;
    // Points closer than 1e-9 are one: none repeats the one before it, and
    // a closed outline's last does not repeat its first.
    std::vector<TqmPointRec> Points;
    bool Closed = false;
  };

  void MoveTo(const TqmPointRec& point) override;
  void LineTo(const TqmPointRec& point) override;
  void DrawPolygon(TklPolygon* polygon, bool keep) override;
  void BeginLayer(TklLayer* layer) override;
  void EndLayer() override;
  // Ends the pending run; the outlines so far.
  const std::vector<OutlineRec>& Outlines();

 private:
  void EndRun();
  std::string LayerName() const { return layers_.empty() ? std::string("0") : layers_.back(); }

  std::vector<std::string> layers_;
  std::vector<OutlineRec> outlines_;
  OutlineRec run_;
};

struct TklPatternDXFOptions {
  bool Polylines = true;
  bool Blocks = false;
  int InsertUnits = 4;
  // "DXF_POLYLINES", "DXF_BLOCKS" and the unit of "Global_Length_Unit".
  static TklPatternDXFOptions FromSettings();
};

class TklPatternExport {
 public:
  // The design's parts in order.
  static std::vector<Partyp*> PartsOf(const Assemblytyp& design);
  static std::string DXFText(const std::vector<Partyp*>& parts, const TklPatternDXFOptions& options);
  static void WriteXY(const std::vector<Partyp*>& parts, TklStream& out);
  static std::string XYText(const std::vector<Partyp*>& parts);
  // Written beside the file and renamed over it: a failed write leaves the
  // old file and answers why.
  static TklResult<> SaveDXF(const std::filesystem::path& fileName, const std::vector<Partyp*>& parts);
  static TklResult<> SaveXY(const std::filesystem::path& fileName, const std::vector<Partyp*>& parts);
};
