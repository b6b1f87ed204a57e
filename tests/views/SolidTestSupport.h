/*
 * Lets tests draw known solids and inspect the result without a real OpenGL context. AddBox puts a
 * SolidBoxPart in the design, and drawing that part sends six faces to the stream. RecordingGL
 * stands in at the other end: its overrides pass a name and numbers to Add, which appends them to
 * Calls for a test to count, filter or read in order.
 */
#pragma once
// What the solid view's tests share: a design of box parts that draw their
// six faces, and a record of the OpenGL calls a stream or panel makes.

#include "drawing/KelCADStream.h"
#include "drawing/KelPointList.h"
#include "model/KestAssembly.h"
#include "model/KestPart.h"
#include "platform/KelPlatformGL.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

inline TqmPointRec SolidPoint(double x, double y, double z) { return TqmPointRec().Make(x, y, z); }

inline TqmPointListRec SolidFace(const std::vector<TqmPointRec>& corners) {
  TqmPointListRec list;
  list.InitPointList();
  for (const TqmPointRec& corner : corners) list.AddPointListPoint(corner);
  return list;
}

// An axis-aligned box between two corners, drawn as its six faces, each
// turned outwards (corners anticlockwise seen from outside).
class SolidBoxPart : public Partyp {
 public:
  SolidBoxPart() = default;
  // The corners are stored as given, so low must be below high on each axis; swapping one axis
  // would mirror the box and turn its faces inwards.
  SolidBoxPart(const TqmPointRec& low, const TqmPointRec& high) : low_(low), high_(high) {}
  // The new part is a default unit box and does not take over this part's corners.
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<SolidBoxPart>(); }
  void DrawRepresentation(TklCADStream& stream) override {
    const double x0 = low_.X, y0 = low_.Y, z0 = low_.Z, x1 = high_.X, y1 = high_.Y, z1 = high_.Z;
    const auto p = [](double x, double y, double z) { return SolidPoint(x, y, z); };
    // Corner order sets the direction: here the first two edges run along +y and +x, and their
    // cross product points to -z, out of the box.
    stream.DrawFace(SolidFace({p(x0, y0, z0), p(x0, y1, z0), p(x1, y1, z0), p(x1, y0, z0)}));  // -z
    stream.DrawFace(SolidFace({p(x0, y0, z1), p(x1, y0, z1), p(x1, y1, z1), p(x0, y1, z1)}));  // +z
    stream.DrawFace(SolidFace({p(x0, y0, z0), p(x1, y0, z0), p(x1, y0, z1), p(x0, y0, z1)}));  // -y
    stream.DrawFace(SolidFace({p(x0, y1, z0), p(x0, y1, z1), p(x1, y1, z1), p(x1, y1, z0)}));  // +y
    stream.DrawFace(SolidFace({p(x0, y0, z0), p(x0, y0, z1), p(x0, y1, z1), p(x0, y1, z0)}));  // -x
    stream.DrawFace(SolidFace({p(x1, y0, z0), p(x1, y1, z0), p(x1, y1, z1), p(x1, y0, z1)}));  // +x
  }

 private:
  TqmPointRec low_ = SolidPoint(0, 0, 0);
  TqmPointRec high_ = SolidPoint(1, 1, 1);
};

class SolidBoxDesign : public Assemblytyp {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override { return std::make_unique<SolidBoxDesign>(); }
  std::unique_ptr<Partyp> CreatePart() const override { return std::make_unique<SolidBoxPart>(); }
  void AddBox(const TqmPointRec& low, const TqmPointRec& high) { AddPart(std::make_unique<SolidBoxPart>(low, high)); }
};

// The calls, in order: the name and its numbers.
class RecordingGL : public TklPlatformGL {
 public:
  struct Call {
    std::string Name;
    // Enum arguments are stored as their number and floats are widened to double, so a recorded
    // 0.1f does not equal the double 0.1.
    std::vector<double> Values;
  };

  void Enable(TklGLCapability c) override { Add("Enable", {static_cast<double>(c)}); }
  void Disable(TklGLCapability c) override { Add("Disable", {static_cast<double>(c)}); }
  void ClearColor(float r, float g, float b, float a) override { Add("ClearColor", {r, g, b, a}); }
  void Clear() override { Add("Clear", {}); }
  // Five values: the parameter first, then the four components.
  void Light0(TklGLLightParameter p, const std::array<float, 4>& v) override {
    Add("Light0", {static_cast<double>(p), v[0], v[1], v[2], v[3]});
  }
  void LineWidth(float w) override { Add("LineWidth", {w}); }
  void PointSize(float s) override { Add("PointSize", {s}); }
  void MatrixMode(TklGLMatrixMode m) override { Add("MatrixMode", {static_cast<double>(m)}); }
  void LoadIdentity() override { Add("LoadIdentity", {}); }
  void LoadMatrix(const std::array<double, 16>& m) override { Add("LoadMatrix", {m.begin(), m.end()}); }
  void PushMatrix() override { Add("PushMatrix", {}); }
  void PopMatrix() override { Add("PopMatrix", {}); }
  void Begin(TklGLPrimitive p) override { Add("Begin", {static_cast<double>(p)}); }
  void End() override { Add("End", {}); }
  void Vertex(double x, double y, double z) override { Add("Vertex", {x, y, z}); }
  void Normal(double x, double y, double z) override { Add("Normal", {x, y, z}); }
  void Color(float r, float g, float b) override { Add("Color", {r, g, b}); }

  int Count(const std::string& name) const {
    return static_cast<int>(std::count_if(Calls.begin(), Calls.end(), [&](const Call& c) { return c.Name == name; }));
  }
  // Returns copies in call order but drops what came between them; a test of how different calls
  // interleave has to read Calls.
  std::vector<Call> Named(const std::string& name) const {
    std::vector<Call> named;
    std::copy_if(Calls.begin(), Calls.end(), std::back_inserter(named), [&](const Call& c) { return c.Name == name; });
    return named;
  }

  // Grows with each recorded call and no method here clears it, so counts span everything drawn so
  // far.
  std::vector<Call> Calls;

 private:
  void Add(const char* name, std::vector<double> values) { Calls.push_back({name, std::move(values)}); }
};
