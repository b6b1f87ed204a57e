#pragma once
// Reads a DXF file back through the independent reader python3-ezdxf and
// lists what it found: the header's $INSUNITS and $MEASUREMENT, what the
// reader's audit found wrong (errors and fixes), then one line per entity of
// the model space, blocks expanded where they are inserted, as
// "KIND layer closed x y z x y z ..." with the shortest round-trip digits.
// A file the reader refuses gives the reader's error text after "ERROR".

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

struct EzdxfEntity {
  std::string Kind;
  std::string Layer;
  bool Closed = false;
  std::vector<double> Coordinates;  // x, y, z of each vertex
  int VertexCount() const { return static_cast<int>(Coordinates.size() / 3); }
};

struct EzdxfDrawing {
  std::string Error;  // empty when the reader took the file
  int InsertUnits = 0;
  int Measurement = -1;  // -1: the header says nothing
  int AuditErrors = -1;
  int AuditFixes = -1;
  std::vector<EzdxfEntity> Entities;
};

inline EzdxfDrawing ReadWithEzdxf(const std::filesystem::path& file) {
  static const char* script = R"(
import sys, ezdxf
try:
    doc = ezdxf.readfile(sys.argv[1])
except Exception as error:
    print('ERROR', type(error).__name__, str(error).replace('\n', ' '))
    sys.exit(0)
print('UNITS', doc.header.get('$INSUNITS', 0))
print('MEASUREMENT', doc.header.get('$MEASUREMENT', -1) if '$MEASUREMENT' in doc.header else -1)
auditor = doc.audit()
print('AUDIT', len(auditor.errors), len(auditor.fixes))
def points(e):
    t = e.dxftype()
    if t == 'LINE': return False, [e.dxf.start, e.dxf.end]
    if t == 'POLYLINE': return e.is_closed, [v.dxf.location for v in e.vertices]
    if t == 'LWPOLYLINE': return e.closed, [(p[0], p[1], e.dxf.elevation) for p in e.get_points('xy')]
    if t == '3DFACE': return True, [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3]
    return False, []
def show(e, layer=None):
    if e.dxftype() == 'INSERT':
        for inner in e.virtual_entities():
            show(inner, inner.dxf.layer)
        return
    closed, pts = points(e)
    words = [e.dxftype(), layer or e.dxf.layer, '1' if closed else '0']
    for p in pts:
        words += [repr(float(p[0])), repr(float(p[1])), repr(float(p[2]))]
    print(' '.join(words))
for e in doc.modelspace():
    show(e)
)";
  const std::filesystem::path scriptFile = file.parent_path() / "read_back.py";
  if (FILE* out = std::fopen(scriptFile.c_str(), "w")) {
    std::fputs(script, out);
    std::fclose(out);
  }
  EzdxfDrawing drawing;
  std::string output;
  // The system interpreter, where the Debian package puts the reader.
  const std::string command = "/usr/bin/python3 '" + scriptFile.string() + "' '" + file.string() + "' 2>&1";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
  }
  std::istringstream lines(output);
  std::string line;
  bool any = false;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string head;
    words >> head;
    if (head == "ERROR" || head == "Traceback") {
      drawing.Error = output;
      return drawing;
    }
    if (head == "UNITS") {
      words >> drawing.InsertUnits;
      any = true;
      continue;
    }
    if (head == "MEASUREMENT") {
      words >> drawing.Measurement;
      continue;
    }
    if (head == "AUDIT") {
      words >> drawing.AuditErrors >> drawing.AuditFixes;
      continue;
    }
    EzdxfEntity entity;
    entity.Kind = head;
    std::string closed;
    words >> entity.Layer >> closed;
    entity.Closed = closed == "1";
    std::string number;
    while (words >> number) entity.Coordinates.push_back(std::strtod(number.c_str(), nullptr));
    drawing.Entities.push_back(entity);
  }
  if (!any) drawing.Error = output.empty() ? "no output from the reader" : output;
  return drawing;
}
