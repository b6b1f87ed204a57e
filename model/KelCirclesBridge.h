#pragma once
// Bridges between two circles of an arc polygon: a common tangent line, or
// an arc tangent to both whose radius the solver brings into the range for
// which such an arc exists. A circle is a radius vertex: its point is the
// centre and its signed radius says on which side the outline runs round
// it. Everything lies in the XY plane of the bridge's placement (the
// identity), normal +Z; angles are measured about +Z from +X.

#include "foundation/KelArc.h"
#include "foundation/KelObject.h"
#include "foundation/KelVertexPolygon.h"

#include <cstdint>
#include <memory>

class TklStream;

// Scratch values of the contact computations.
struct TklContactRec {
  TqmMatrixRec Placement;
  TqmPointRec Centre1;
  double Radius1 = 0;
  TqmVectorRec Span;
  TqmPointRec Centre2;
  double Radius2 = 0;
  double Distance = 0;
  double Phi = 0;
  double Theta = 0;
  double Result = 0;
};

// A solved bridging arc.
struct TklArcDataRec {
  double Radius = 0;
  TqmPointRec Centre;
  TqmPointRec FromContact;
  TqmPointRec ToContact;
  TqmVectorRec Normal;
  TqmVectorRec StartDirection;
  double StartAngle = 0;
  double EndAngle = 0;
  double MinRadius = 0;
  double MaxRadius = 0;
  std::uint8_t Clamped = 0;
  std::uint8_t Unsolved = 1;

  // Unsolved, not clamped; the other fields stay.
  void Reset() {
    Unsolved = 1;
    Clamped = 0;
  }
};

class TklCirclesBridge : public TklEventObject {
 public:
  TklCirclesBridge() = default;
  TklCirclesBridge(TklRadiusPolygonVertex* from, TklRadiusPolygonVertex* to);
  ~TklCirclesBridge() override;

  // The virtual constructor: a new bridge of this object's class, without circles.
  virtual std::unique_ptr<TklCirclesBridge> NewInstance() const { return std::make_unique<TklCirclesBridge>(); }
  std::unique_ptr<TklCirclesBridge> Clone() const;
  // Copies Valid; subclasses check the other's class (EklInvalidTypeError).
  virtual void Assign(const TklCirclesBridge& other);

  TklRadiusPolygonVertex* From() const { return from_; }
  TklRadiusPolygonVertex* To() const { return to_; }
  // Each makes the bridge unsolved.
  virtual void SetFrom(TklRadiusPolygonVertex* vertex);
  virtual void SetTo(TklRadiusPolygonVertex* vertex);
  std::uint8_t Valid() const { return valid_; }
  virtual void SetValid(std::uint8_t valid) { valid_ = valid; }
  virtual bool IsArc() const { return false; }
  virtual bool IsLine() const { return false; }
  virtual TqmMatrixRec Placement() const { return IdentityMatrix; }
  // False when the bridge cannot be made between its circles.
  virtual bool Recompute() { return false; }
  virtual void ScaleAbout(const TqmPointRec& centre, double factor) {
    (void)centre;
    (void)factor;
  }
  // The angles, seen from the From and the To centre, where the bridge
  // touches those circles.
  virtual bool StartAngle(double& angle) const {
    (void)angle;
    return false;
  }
  virtual bool EndAngle(double& angle) const {
    (void)angle;
    return false;
  }
  virtual void WriteScript(TklStream& stream) const { (void)stream; }

  // A circle that goes is forgotten.
  void ObjectDestroyed(TklEventObject* object) override;

 protected:
  // Moves a destroy observation from one vertex to another.
  void Observe(TklRadiusPolygonVertex* oldVertex, TklRadiusPolygonVertex* newVertex);

 private:
  TklRadiusPolygonVertex* from_ = nullptr;
  TklRadiusPolygonVertex* to_ = nullptr;
  std::uint8_t valid_ = 0;
};

// The tangent line from the From circle to the To circle.
class TklLineBridge : public TklCirclesBridge {
 public:
  using TklCirclesBridge::TklCirclesBridge;

  std::unique_ptr<TklCirclesBridge> NewInstance() const override { return std::make_unique<TklLineBridge>(); }
  void Assign(const TklCirclesBridge& other) override;
  bool IsLine() const override { return true; }
  // The tangent exists between the circles: there is nothing else to solve.
  bool Recompute() override;
  bool StartAngle(double& angle) const override { return FromContactAngle(angle); }
  bool EndAngle(double& angle) const override { return ToContactAngle(angle); }

  // From contact to To contact; the default line when there is no tangent.
  TqmLineRec TangentLine() const;
  bool TangentAngle(double& angle) const;
  bool FromContactAngle(double& angle) const;
  bool ToContactAngle(double& angle) const;
  bool FromContactPoint(TqmPointRec& point) const;
  bool ToContactPoint(TqmPointRec& point) const;

 private:
  bool ContactPoint(const TklRadiusPolygonVertex* vertex, bool fromSide, TqmPointRec& point) const;
};

// An arc touching both circles; its centre and radius live in the arc
// vertex, by default a vertex of its own.
class TklArcBridge : public TklCirclesBridge {
 public:
  TklArcBridge();
  TklArcBridge(TklRadiusPolygonVertex* from, TklRadiusPolygonVertex* to);
  ~TklArcBridge() override;

  std::unique_ptr<TklCirclesBridge> NewInstance() const override { return std::make_unique<TklArcBridge>(); }
  // The base's fields, then the arc vertex's point and radius.
  void Assign(const TklCirclesBridge& other) override;
  bool IsArc() const override { return true; }
  bool Recompute() override { return RecomputeWithRadius(ArcRadius()); }
  void ScaleAbout(const TqmPointRec& centre, double factor) override;
  bool StartAngle(double& angle) const override;
  bool EndAngle(double& angle) const override;
  void ObjectDestroyed(TklEventObject* object) override;

  TklRadiusPolygonVertex* ArcVertex() const { return arcVertex_; }
  void SetArcVertex(TklRadiusPolygonVertex* vertex);
  std::uint8_t Clamp() const { return clamp_; }
  void SetClamp(std::uint8_t clamp) { clamp_ = clamp; }
  // The solved arc, or the full circle of the arc vertex when unsolved.
  TqmArcRec Arc() const;
  TqmPointRec ArcCentre() const;
  double ArcRadius() const;

  bool ContactData(const TklRadiusPolygonVertex* v1, const TklRadiusPolygonVertex* v2, TklContactRec& contact) const;
  bool ContactAngleAfter(const TklRadiusPolygonVertex* v1, const TklRadiusPolygonVertex* v2,
                         TklContactRec& contact) const;
  bool ContactAngleBefore(const TklRadiusPolygonVertex* v1, const TklRadiusPolygonVertex* v2,
                          TklContactRec& contact) const;
  // The arc through the arc vertex as it stands.
  bool ArcData(TklArcDataRec& arc) const;
  // The arc of radius R (brought into range when Clamp is set).
  bool Solve(std::uint8_t clamp, TklArcDataRec& arc, double radius) const;
  bool BuildArc(TklArcDataRec& arc, double angleAtFrom, double angleAtTo, double radius) const;
  void RadiusRange(double& minimum, double& maximum) const;
  // A positive radius is raised to the maximum, a negative one lowered to
  // the minimum; always true.
  static bool ClampRadius(double minimum, double maximum, double& radius);
  void WriteFitScript(TklStream& stream, double value) const;
  // Solves for R and moves the arc vertex there; unchanged on failure.
  bool RecomputeWithRadius(double radius);

 private:
  TklRadiusPolygonVertex* arcVertex_ = nullptr;
  std::uint8_t clamp_ = 1;
  std::unique_ptr<TklRadiusPolygonVertex> ownVertex_;
};
