#pragma once
// A geometry sink that writes what is drawn into it as a three-dimensional
// DXF drawing: every pen stroke (line, polyline, face edge) becomes a LINE
// entity; in face mode a face of three or four corners becomes a 3DFACE
// (three corners repeat the last). Numbers are written with "." whatever
// the locale, in fixed notation with the shortest digits that read back to
// the same value.
//
// Entities lie on the layer begun last ("0" outside every layer). With
// polylines on, a polygon becomes a closed POLYLINE and a run of strokes an
// open one (closed when it ends where it began; a single stroke stays a
// LINE). Drawing between BeginBlock
// and EndBlock goes into a block inserted at the origin. A length unit code
// writes a header with $INSUNITS and $MEASUREMENT (0 for inches and feet,
// 1 for metric units), so a reader never has to guess the scale.
//
// Cutting and nesting programs refuse what has no length: points closer
// than 1e-9 of the drawing's unit are one, so no LINE has length 0, no
// polyline repeats a vertex, and a face keeps only its distinct corners
// (none written with fewer than three). Blocks carry handles ($HANDSEED
// above them) and a polyline in a block names its block as owner, which
// readers that keep owners need for the polyline's SEQEND.

#include "drawing/KelCADStream.h"
#include "foundation/KelResult.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

class TklDXFWriteStream : public TklCADStream {
 public:
  explicit TklDXFWriteStream(bool faces = false) : faces_(faces) {}

  bool WritesFaces() const { return faces_; }
  int LineCount() const { return lines_; }
  int FaceCount() const { return faces3D_; }
  int PolylineCount() const { return polylines_; }
  bool WritesPolylines() const { return polylines_on_; }
  void SetPolylines(bool on);
  // $INSUNITS: 1 inches, 4 millimetres, ...; 0 writes no header.
  void SetInsertUnits(int code) { units_ = code; }
  // The name made fit for a block name and unique in the drawing.
  void BeginBlock(const std::string& name);
  void EndBlock();
  static int InsertUnitsOf(const std::string& unitName);
  // The code of the user's length unit ("Global_Length_Unit"), in which
  // designs hold their lengths; millimetres while none is set.
  static int InsertUnitsOfSetting();
  // $MEASUREMENT for a unit code: 0 imperial, 1 metric.
  static int MeasurementOf(int insertUnits);
  // The whole drawing: the entities section with everything drawn so far,
  // then the end of file.
  std::string Text() const;

  void MoveTo(const TqmPointRec& point) override;
  void LineTo(const TqmPointRec& point) override;
  void DrawFace(const TqmPointListRec& points) override;
  void DrawPolygon(TklPolygon* polygon, bool keep) override;
  void BeginLayer(TklLayer* layer) override;
  void EndLayer() override;

  // What an exclusive create made of its name: written, or left alone
  // because a file or link of that name was there.
  enum class Claim : std::uint8_t { Written = 0, NameTaken = 1 };
  // Writes the text beside the target and renames it over the target, so a
  // failed write leaves the old file. A file written over keeps its
  // permission bits; a new one gets 0666 less the umask. The reason
  // (CannotWrite, with the system's words) when it fails.
  static TklResult<> SaveText(const std::filesystem::path& fileName, const std::string& text);
  // Creates the file only when no file of that name exists (also no link),
  // readable by the user alone, and writes the text: it is a hand-off in
  // the shared temporary folder, under a name anyone can predict. The
  // reason (CannotWrite, with the system's words) when it fails.
  static TklResult<Claim> CreateExclusive(const std::filesystem::path& fileName, const std::string& text);

 private:
  void AddLine(const TqmPointRec& a, const TqmPointRec& b);
  void AddPoint(int code, const TqmPointRec& point);
  void AddPolyline(std::string& out, const std::vector<TqmPointRec>& points, bool closed) const;
  // Lines round the corners, closed when there are three or more.
  void AddOutline(const std::vector<TqmPointRec>& corners);
  void LineText(std::string& out, const TqmPointRec& a, const TqmPointRec& b) const;
  // The pending run of strokes: 0 nothing, 1 a line, 2 a polyline.
  int RunText(std::string& out) const;
  // Writes the pending run of strokes as a polyline.
  void FlushRun();
  const std::string& LayerName() const;
  std::string& Target() { return inBlock_ ? blocks_ : body_; }

  bool polylines_on_ = false;
  int units_ = 0;
  std::vector<std::string> layers_;
  std::vector<TqmPointRec> run_;
  std::string blocks_;
  std::string inserts_;
  std::set<std::string> blockNames_;
  bool inBlock_ = false;
  // Blocks carry handles, the last one given here; the open block's.
  int lastHandle_ = 0;
  int blockHandle_ = 0;
  // A face's corners, kept to spare an allocation per face.
  std::vector<TqmPointRec> faceCorners_;
  int polylines_ = 0;
  bool faces_;
  std::string body_;
  TqmPointRec pen_{};
  bool hasPen_ = false;
  int lines_ = 0;
  int faces3D_ = 0;
};
