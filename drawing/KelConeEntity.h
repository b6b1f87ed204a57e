#pragma once
// A frustum between two parallel circles, drawn as its two end arcs and the
// generator lines between them. The placement is the frame of the start
// end: its origin is the start centre and its local X axis the cone's axis.

#include "drawing/KelEntity.h"

#include <cstdint>
#include <memory>

class TklArcEntity;
class TklLineEntity;

class TklConeEntity : public TklEntity {
 public:
  // Bits of the draw flags.
  static constexpr std::uint8_t NoFirstGenerator = 1u << 0;
  static constexpr std::uint8_t NoLastGenerator = 1u << 1;
  static constexpr std::uint8_t NoEndGenerators = 1u << 2;
  static constexpr std::uint8_t NoSeamWhenClosed = 1u << 3;
  static constexpr std::uint8_t EndGeneratorsFacingOnly = 1u << 4;
  static constexpr double DefaultGeneratorDegrees = 15.0;

  // Radii 0, height 1, identity placement, a full turn.
  TklConeEntity();
  ~TklConeEntity() override;
  ARCLUME_ENTITY_CLASS(TklConeEntity)

  static TklOwnedEntity<TklConeEntity> CreateBetween(const TqmPointRec& startCentre, const TqmPointRec& endCentre,
                                                     double roll, double startAngle, double endAngle,
                                                     double startRadius, double endRadius);
  // Re-initialises the cone in place as CreateBetween builds a new one: the
  // given angles, the default generator step, stride 1, flags clear.
  void InitialiseBetween(const TqmPointRec& startCentre, const TqmPointRec& endCentre, double roll,
                         double startAngle, double endAngle, double startRadius, double endRadius);
  // Re-initialises the cone (not the entity base): a full turn, stride 1,
  // flags clear, the default generator step.
  void CreateAt(const TqmPointRec& centre, const TqmVectorRec& axis, double height, double startRadius,
                double endRadius);

  virtual TklArcEntity& EndArc() const { return *endArc_; }
  virtual TklLineEntity& AuxiliaryLine() const { return *auxiliaryLine_; }
  // From the start circle to the end circle at the angle.
  virtual TqmLineRec Generator(double angle) const;
  // End index 0 is the start, 1 the end.
  virtual double Radius(int end) const;
  virtual TqmPointRec PointOnEnd(int end, double radius, double angle) const;
  virtual TqmPointRec PointOnEndCircle(int end, double angle) const;
  virtual TqmVectorRec RadialDirection(int end, double angle) const;
  // False where the surface has no normal.
  virtual bool SurfaceNormal(double angle, TqmVectorRec& normal) const;
  virtual TqmPointRec StartCentre() const { return CentreOf(0); }
  virtual TqmPointRec EndCentre() const { return CentreOf(1); }
  virtual TqmPointRec CentreOf(int end) const;
  virtual TqmVectorRec AxisVector() const;
  virtual double RollAngle() const;
  virtual double Height() const { return height_; }
  virtual TqmMatrixRec GetPlacement() const { return placement_; }
  virtual bool ShowFirstGenerator(TklCADStream& stream, double angle) const;
  virtual bool ShowLastGenerator(TklCADStream& stream, double angle) const;
  virtual void DrawGenerator(TklCADStream& stream, double angle) const;
  virtual std::uint8_t DrawFlags() const { return drawFlags_; }
  virtual void SetDrawFlags(std::uint8_t flags) { drawFlags_ = flags; }
  virtual TqmMatrixRec StartFrame() const { return placement_; }
  virtual TqmMatrixRec EndFrame() const;
  // The frames drawing and the point operations use; a skewed cone tilts the end one.
  virtual TqmMatrixRec DrawStartFrame() const { return StartFrame(); }
  virtual TqmMatrixRec DrawEndFrame() const { return EndFrame(); }
  virtual TqmMatrixRec FrameOf(int end) const;
  // True without a view, or where the surface faces the viewer.
  virtual bool FacesViewer(TklCADStream& stream, double angle) const;
  virtual int GeneratorStride() const { return stride_; }
  virtual void SetGeneratorStride(int stride) { stride_ = stride; }

  double StartAngle() const { return startAngle_; }
  double EndAngle() const { return endAngle_; }
  void SetAngles(double startAngle, double endAngle);
  double GeneratorStep() const { return generatorStep_; }
  void SetGeneratorStep(double step) { generatorStep_ = step; }
  // The number of generator positions of the angular range (see Draw).
  int GeneratorCount() const;
  // The angle of position k (1-based).
  double GeneratorAngle(int k) const;

  void Draw(TklCADStream& stream) override;
  void Assign(const TklEntity& source) override;
  void Transform(const TqmMatrixRec& matrix) override;
  // Moves the placement and scales the height; the radii stay.
  void Scale(const TqmPointRec& centre, double factor) override;

 private:
  bool IsClosed() const;

  TqmMatrixRec placement_;
  double height_ = 1.0;
  double startRadius_ = 0;
  double endRadius_ = 0;
  double startAngle_;
  double endAngle_;
  std::uint8_t option1_ = 1;
  std::uint8_t option2_ = 1;
  std::int32_t stride_ = 1;
  std::uint8_t drawFlags_ = 0;
  double generatorStep_;
  std::unique_ptr<TklArcEntity> endArc_;
  std::unique_ptr<TklLineEntity> auxiliaryLine_;
};
