#pragma once
// The OpenGL 1.1 calls the solid view makes, on the context of the GL panel
// that is painting (platform/KelPlatformGLPanel.h). The constants are
// OpenGL's own values; no OpenGL header is needed to use them, and nothing
// above the platform layer calls OpenGL another way.

#include <array>
#include <cstdint>

enum class TklGLCapability : std::uint32_t {
  DepthTest = 0x0B71,
  Lighting = 0x0B50,
  Light0 = 0x4000,
  Normalize = 0x0BA1,
  ColorMaterial = 0x0B57,
};

enum class TklGLPrimitive : std::uint32_t { Points = 0x0000, LineLoop = 0x0002, LineStrip = 0x0003, Polygon = 0x0009 };

enum class TklGLMatrixMode : std::uint32_t { ModelView = 0x1700, Projection = 0x1701 };

enum class TklGLLightParameter : std::uint32_t { Ambient = 0x1200, Diffuse = 0x1201, Specular = 0x1202, Position = 0x1203 };

class TklPlatformGL {
 public:
  virtual ~TklPlatformGL() = default;

  virtual void Enable(TklGLCapability capability) = 0;
  virtual void Disable(TklGLCapability capability) = 0;
  virtual void ClearColor(float red, float green, float blue, float alpha) = 0;
  // The colour and the depth buffer.
  virtual void Clear() = 0;
  // Light 0 only: the view has one light.
  virtual void Light0(TklGLLightParameter parameter, const std::array<float, 4>& values) = 0;
  virtual void LineWidth(float width) = 0;
  virtual void PointSize(float size) = 0;
  virtual void MatrixMode(TklGLMatrixMode mode) = 0;
  virtual void LoadIdentity() = 0;
  // Sixteen values in OpenGL's order: a row-vector matrix's rows one after
  // the other.
  virtual void LoadMatrix(const std::array<double, 16>& matrix) = 0;
  virtual void PushMatrix() = 0;
  virtual void PopMatrix() = 0;
  virtual void Begin(TklGLPrimitive primitive) = 0;
  virtual void End() = 0;
  virtual void Vertex(double x, double y, double z) = 0;
  virtual void Normal(double x, double y, double z) = 0;
  virtual void Color(float red, float green, float blue) = 0;
};
