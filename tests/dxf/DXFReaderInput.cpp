/*
 * Feeds arbitrary bytes to the DXF reader and the centre-line graph and tells whether their
 * results hold together. The bytes pass through a temporary file, because the importer is given a
 * path. Entities are checked first, then the dropped records, then the graph over the same data
 * source, which is not built once an earlier check has failed.
 */
#include "DXFReaderInput.h"

#include "DXFText.h"
#include "dxf/KelCTLDXFImport.h"
#include "dxf/KelDXFImport.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

bool Finite(const TqmPointRec& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

bool EntitiesKeepTheirPromises(const TklENTDataSource& source) {
  for (int i = 0; i < source.EntityCount(); ++i) {
    TklENTEntity* entity = source.Entity(i);
    // Looking the layer up by name must give this very object, so an equal name on another layer
    // object fails.
    if (!entity->Layer() || source.FindLayer(entity->Layer()->Name()) != entity->Layer()) return false;
    if (auto* line = dynamic_cast<TklENTLineEntity*>(entity)) {
      if (!Finite(line->Line().StartPoint()) || !std::isfinite(line->Line().Length)) return false;
    } else if (auto* circle = dynamic_cast<TklENTCircleEntity*>(entity)) {
      // Written as a negated comparison so that a NaN radius fails too.
      if (!Finite(circle->Circle().Centre()) || !(circle->Circle().Radius > 0)) return false;
    }
  }
  return true;
}

bool GraphKeepsItsPromises(TklENTDataSource& source) {
  long joins = 0;
  TklCTLCallbacks callbacks;
  // Each callback counts one join and returns true, since the count is then above 0.
  callbacks.LinkEndEnd = [&](TklCTLEndNode*, TklCTLEndNode*) { return ++joins > 0; };
  callbacks.LinkEndMid = [&](TklCTLEndNode*, TklCTLMidNode*) { return ++joins > 0; };
  callbacks.LinkMidMid = [&](TklCTLMidNode*, TklCTLMidNode*) { return ++joins > 0; };
  TklCTLImporter importer(&source, callbacks);
  importer.Run();
  long pairs = 0;
  for (int i = 0; i < importer.ConnectCount(); ++i) {
    const long n = importer.Connect(i)->Count();
    if (n < 2 || n > TklCTLImporter::kMostJoinedNodes) return false;
    // A connection of n nodes stands for one join per pair: 4 nodes give 4 * 3 / 2 = 6.
    pairs += n * (n - 1) / 2;
  }
  double d1 = 1, d2 = 1;
  for (int i = 0; i < importer.LineCount(); ++i) {
    if (importer.Line(i)->IsRefused() && importer.Line(i)->JoinedNodeCount() > 0) return false;
    importer.Line(i)->GetDiameters(d1, d2);
    if (!std::isfinite(d1) || !std::isfinite(d2) || d1 < 0 || d2 < 0) return false;
  }
  return pairs == joins;
}

}  // namespace

bool ReadDXFInput(std::span<const std::uint8_t> input) {
  // The process id keeps runs in separate processes off each other's file.
  const auto path = std::filesystem::temp_directory_path() / ("arclume-dxf-input-" + std::to_string(::getpid()));
  {
    // The block closes the stream, and so flushes it, before the importer opens the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
  }
  bool kept = false;
  try {
    TklDXFImporter importer(path.string());
    // A file that cannot be read keeps what was read before it stopped.
    (void)importer.Execute();
    kept = EntitiesKeepTheirPromises(*importer.DataSource());
    for (const auto& dropped : importer.Dropped()) {
      kept = kept && dropped.Line >= 1 && !dropped.Reason.empty();
    }
    kept = kept && GraphKeepsItsPromises(*importer.DataSource());
  } catch (...) {
    kept = false;
  }
  // With an error code, a failed removal neither throws nor changes the result.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return kept;
}

std::vector<std::string> DXFSeeds() {
  const DXFPairs drawing = DXFDrawing({DXFLine("A", 0, 0, 0, 10, 0, 0), DXFLine("A", 10, 0, 0, 10, 10, 0),
                                       DXFLine("B", 5, -5, 0, 5, 5, 0), DXFCircle("C", 0, 0, 0, 2),
                                       DXFCircle("C", 10, 5, 0, 3),
                                       // Axis +X: the object point (0, 0, 5) is the world point (5, 0, 0).
                                       {{0, "CIRCLE"}, {8, "C"}, {10, "0"}, {20, "0"}, {30, "5"}, {40, "2"},
                                        {210, "1"}, {220, "0"}, {230, "0"}}});
  // One drawing in three forms, covering each line end and both code alignments.
  return {DXFText(drawing, "\r\n", false), DXFText(drawing, "\n", true), DXFText(drawing, "\r", false)};
}
