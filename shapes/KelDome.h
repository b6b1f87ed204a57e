#pragma once
// The faceted dome: N identical panels (gores) round the vertical Z axis,
// closed at the top by a flat regular N-gon, the cap. Each panel is the
// developable strip between the two planes through the axis that bound it;
// every point of a profile curve in the panel's centre plane gives one
// horizontal chord across it, a radial line of the development kernel, so
// a panel is drawn, shaded and unfolded by that kernel.
//
// Three profiles: "Round" (one radius down to the rim), "Two-Radius" (a
// crown and a knuckle joined tangentially) and "Smart" (a chain of arc and
// straight strips from the cap edge). The designer owns the cap and one
// segment of each kind; "Segment" points at the one in use, and the others
// keep their values.
//
// Every parameter is a slot. An edit that would leave the profile without
// a defined angle (an impossible radius, an increment of 0 or less, fewer
// than 3 panels, a cap as wide as the dome) is refused with the beep and
// the value kept. Main thread only.

#include "foundation/KelLine.h"
#include "shapes/KelIncrement.h"
#include "shapes/KelSLTDesigner.h"

#include <memory>

class TklCollection;
class TklDOMDomeDesigner;
class TklDOMSmartDomeSegment;
class TklFloatUnitSlot;
class TklObjectCollectionSlot;
class TklObjectSlot;
class TklOptionSlot;
class TklRadialsManager;

// The fewest and the most panels a dome may have.
inline constexpr int kDomeMinimumSegments = 3;
inline constexpr int kDomeMaximumSegments = 4096;
// The most strips of a smart profile, and the finest increment (a 65536th
// of a turn): together they bound the lines a profile is made of.
inline constexpr int kDomeMaximumStrips = 1024;
inline constexpr double kDomeFinestIncrement = 2 * 3.14159265358979323846 / 65536;

// Turns stepped profile angles into chords: each reported angle is a point
// of the circle, and the chord there spans the panel.
class TklDOMIncrement : public TklIncrement {
 public:
  TklDOMIncrement(const TklDOMDomeDesigner& designer, TklRadialsManager& manager);
  // Angle 0 at C + r U, pi/2 at C + r V.
  void SetCircle(const TqmPointRec& centre, double radius, const TqmVectorRec& u, const TqmVectorRec& v);
  TqmPointRec PointAt(double angle) const;
  // A chord at the circle's point; kind 2 (a coarse step's end) marks it
  // as a radial.
  void Report(void* user, int level, double value, std::uint8_t kind) override;

 private:
  const TklDOMDomeDesigner& designer_;
  TklRadialsManager& manager_;
  TqmPointRec centre_;
  double radius_ = 0;
  TqmVectorRec u_;
  TqmVectorRec v_;
};

class TklDOMDomeCap : public TklSLTDesigner {
 public:
  TklDOMDomeCap(TklDOMDomeDesigner& designer, double capDiameter);

  bool HasCap() const;
  double CapDiameter() const;
  double FineIncrement() const;
  // The closed N-gon whose corners lie on the panel edge planes, at height Z.
  void DrawRing(TklCADStream& stream, double z) const;
  void DrawShape(TklCADStream& stream) override;
  // One triangle per panel from the centre, at the cap's height.
  void DrawSurface(TklCADStream& stream) override;
  void DrawPattern(TklCADStream& stream) override;
  void SlotEdited(TklSlot* slot, TklEntity* entity, bool& cancel) override;
  void SlotChanged(TklSlot* slot) override;

  TklFloatUnitSlot* CapDiameterSlot() const { return capDiameter_; }

 private:
  TklDOMDomeDesigner& designer_;
  TklFloatUnitSlot* capDiameter_;
  TklFloatUnitSlot* fineIncrement_;
};

// A panel's profile; panel i is panel 0 turned about Z by i panel angles.
class TklDOMDomeSegment : public TklSLTRadialDesigner {
 public:
  explicit TklDOMDomeSegment(TklDOMDomeDesigner& designer);

  TklDOMDomeDesigner& Designer() const { return designer_; }
  TqmMatrixRec PlacementMatrix(int index) const override;
  double CapRadius() const;
  // From the axis to the middle of a cap side.
  double CapApothem() const;
  int SegmentCount() const;
  // Of the cap above z = 0.
  virtual double Height() const = 0;
  // Half the chord across the panel at the profile point.
  double HalfWidthAt(const TqmPointRec& point) const;
  virtual bool IsValidCapDiameter(double /*value*/) const { return true; }
  // Whether every angle of the profile has a value and every increment a
  // bounded step count, with the current parameters.
  virtual bool IsProfileDefined() const = 0;
  // The edit is tried, and refused when it leaves the profile undefined.
  void SlotEdited(TklSlot* slot, TklEntity* entity, bool& cancel) override;
  // The designer hears it too, so its part regenerates.
  void SlotChanged(TklSlot* slot) override;

 protected:
  // The profile at its increments: the chord of each point.
  void RunArc(TklRadialsManager& manager, const TqmPointRec& centre, double radius, double from, double to,
              double radialIncrement, double fineIncrement) const;
  static bool IsIncrement(double value);

 private:
  TklDOMDomeDesigner& designer_;
};

class TklDOMDiameterDomeSegment : public TklDOMDomeSegment {
 public:
  TklDOMDiameterDomeSegment(TklDOMDomeDesigner& designer, double diameter, double rim);

  double Diameter() const;
  double Rim() const;
  double Radius() const { return Diameter() / 2; }
  // The perimeter of the regular N-gon of this diameter equals the circle's.
  double EquivalentDiameter() const;
  // R: the N-gon's apothem.
  double EquivalentRadius() const { return EquivalentDiameter() / 2; }
  // The last chord marked and copied down by the rim.
  void AddRim(TklRadialsManager& manager) const;
  bool IsValidCapDiameter(double value) const override { return Diameter() > value; }

 protected:
  bool DiameterDefined() const;

 private:
  TklFloatUnitSlot* diameter_;
  TklFloatUnitSlot* rim_;
};

class TklDOMRoundDomeSegment : public TklDOMDiameterDomeSegment {
 public:
  TklDOMRoundDomeSegment(TklDOMDomeDesigner& designer, double diameter, double rim);

  // Where the profile meets the cap edge, from the vertical.
  double StartAngle() const;
  double RadialIncrement() const;
  double FineIncrement() const;
  double Height() const override;
  bool IsProfileDefined() const override;
  void GenerateLines(TklRadialsManager& manager) const override;

 private:
  TklFloatUnitSlot* radialIncrement_;
  TklFloatUnitSlot* fineIncrement_;
};

class TklDOMDoubleRadiusDomeSegment : public TklDOMDiameterDomeSegment {
 public:
  TklDOMDoubleRadiusDomeSegment(TklDOMDomeDesigner& designer, double diameter, double rim, double topRadius,
                                double edgeRadius);

  double TopRadius() const;
  double EdgeRadius() const;
  double TopRadialIncrement() const;
  double TopFineIncrement() const;
  double EdgeRadialIncrement() const;
  double EdgeFineIncrement() const;
  double TopStartAngle() const;
  // Where crown and knuckle meet, from the vertical.
  double KnuckleAngle() const;
  double EdgeArcAngle() const;
  TqmPointRec TopCentre() const;
  TqmPointRec EdgeCentre() const;
  double Height() const override;
  bool IsProfileDefined() const override;
  void GenerateLines(TklRadialsManager& manager) const override;

 private:
  TklFloatUnitSlot* topRadius_;
  TklFloatUnitSlot* topRadialIncrement_;
  TklFloatUnitSlot* topFineIncrement_;
  TklFloatUnitSlot* edgeRadius_;
  TklFloatUnitSlot* edgeRadialIncrement_;
  TklFloatUnitSlot* edgeFineIncrement_;
};

// One piece of a smart profile; it continues from the line the piece
// before it ended on.
class TklDOMSmartStrip : public TklSlottedObject {
 public:
  explicit TklDOMSmartStrip(TklDOMSmartDomeSegment& segment) : segment_(segment) {}

  TklDOMSmartDomeSegment& Segment() const { return segment_; }
  virtual bool IsSame(const TklDOMSmartStrip* strip) const { return strip == this; }
  // The strip before it, nil for the first.
  TklDOMSmartStrip* PreviousStrip() const;
  // Where it starts: the previous strip's end, or the segment's start.
  TqmDirectedLineRec StartLine() const;
  // From the given start.
  virtual TqmDirectedLineRec EndLineFrom(const TqmDirectedLineRec& start) const = 0;
  TqmDirectedLineRec EndLine() const { return EndLineFrom(StartLine()); }
  virtual std::unique_ptr<TklDOMSmartStrip> CreateCopy() const = 0;
  // Its chords from the given start; First when it opens the profile.
  virtual void GenerateLinesFrom(TklRadialsManager& manager, const TqmDirectedLineRec& start, bool first) const = 0;
  virtual bool IsDefined() const = 0;
  void SlotEdited(TklSlot* slot, TklEntity* entity, bool& cancel) override;
  void SlotChanged(TklSlot* slot) override;

 private:
  TklDOMSmartDomeSegment& segment_;
};

class TklDOMArcSmartStrip : public TklDOMSmartStrip {
 public:
  TklDOMArcSmartStrip(TklDOMSmartDomeSegment& segment, double radius, double angle);

  double Radius() const;
  double Angle() const;
  double RadialIncrement() const;
  double FineIncrement() const;
  // Tangent to the start line at its point, bending to the side of the
  // start turned by a quarter for a positive radius.
  void CircleFrom(const TqmDirectedLineRec& start, TqmPointRec& centre, TqmVectorRec& u, TqmVectorRec& v) const;
  TqmDirectedLineRec EndLineFrom(const TqmDirectedLineRec& start) const override;
  std::unique_ptr<TklDOMSmartStrip> CreateCopy() const override;
  void GenerateLinesFrom(TklRadialsManager& manager, const TqmDirectedLineRec& start, bool first) const override;
  bool IsDefined() const override;

 private:
  TklFloatUnitSlot* radius_;
  TklFloatUnitSlot* angle_;
  TklFloatUnitSlot* radialIncrement_;
  TklFloatUnitSlot* fineIncrement_;
};

class TklDOMStraightSmartStrip : public TklDOMSmartStrip {
 public:
  TklDOMStraightSmartStrip(TklDOMSmartDomeSegment& segment, double length);

  double Length() const;
  TqmDirectedLineRec EndLineFrom(const TqmDirectedLineRec& start) const override;
  std::unique_ptr<TklDOMSmartStrip> CreateCopy() const override;
  void GenerateLinesFrom(TklRadialsManager& manager, const TqmDirectedLineRec& start, bool first) const override;
  bool IsDefined() const override;

 private:
  TklFloatUnitSlot* length_;
};

// An arc or a straight strip, as "Strip-Type" chooses; both are kept.
class TklDOMContainedSmartStrip : public TklDOMSmartStrip {
 public:
  TklDOMContainedSmartStrip(TklDOMSmartDomeSegment& segment, double length, double angle, double radius,
                            int stripType = 0);
  ~TklDOMContainedSmartStrip() override;

  int StripType() const;
  void SetStripType(int index);
  TklDOMSmartStrip& ActiveStrip() const;
  TklDOMArcSmartStrip& ArcStrip() const { return *arc_; }
  TklDOMStraightSmartStrip& StraightStrip() const { return *straight_; }
  bool IsSame(const TklDOMSmartStrip* strip) const override;
  TqmDirectedLineRec EndLineFrom(const TqmDirectedLineRec& start) const override;
  std::unique_ptr<TklDOMSmartStrip> CreateCopy() const override;
  void GenerateLinesFrom(TklRadialsManager& manager, const TqmDirectedLineRec& start, bool first) const override;
  bool IsDefined() const override;
  // Its own slots, then the active strip's.
  void WriteSlots(TklCADStream& stream) override;
  // Its own slots, then both strips'.
  void ScaleSlots(const TqmPointRec& centre, double factor) override;

 private:
  TklOptionSlot* stripType_;
  std::unique_ptr<TklDOMArcSmartStrip> arc_;
  std::unique_ptr<TklDOMStraightSmartStrip> straight_;
};

class TklDOMSmartDomeSegment : public TklDOMDomeSegment {
 public:
  // Two strips: (length, angle, radius) and (length, angle, -radius).
  TklDOMSmartDomeSegment(TklDOMDomeDesigner& designer, double length, double angle, double radius);
  ~TklDOMSmartDomeSegment() override;

  double StartAngle() const;
  int WantedStripCount() const;
  // From the cap edge outwards, turned by "Start-Ang".
  TqmDirectedLineRec StartLine() const;
  // Strips freed from the end, or copies of the last appended, until as
  // many are held as "Strips" asks for.
  void SyncStripCount();
  int AddStrip(std::unique_ptr<TklDOMSmartStrip> strip);
  int StripCount() const;
  TklDOMSmartStrip* Strip(int index) const;
  int IndexOf(const TklDOMSmartStrip* strip) const;
  // The first strip that is the strip or holds it; -1 for none.
  int IndexOfStrip(const TklDOMSmartStrip* strip) const;
  TklDOMSmartStrip* LastStrip() const;
  // The cap lies in the plane z = 0.
  double Height() const override { return 0; }
  bool IsProfileDefined() const override;
  // Each strip from where the one before ended: one pass over the chain.
  void GenerateLines(TklRadialsManager& manager) const override;
  // "Strips" brings the strip count in step.
  void SlotChanged(TklSlot* slot) override;

 private:
  TklFloatUnitSlot* startAngle_;
  TklIntegerSlot* stripCount_;
  TklObjectCollectionSlot* stripSlot_;
  std::unique_ptr<TklCollection> strips_;
};

class TklDOMDomeDesigner : public TklSLTDesigner {
 public:
  enum DomeType { Round = 0, TwoRadius = 1, Smart = 2 };

  TklDOMDomeDesigner(const std::string& name, int segments, double stripLength, double stripAngle,
                     double stripRadius, double diameter, double edgeRadius, double topRadius, double capDiameter,
                     double rim);
  ~TklDOMDomeDesigner() override;

  // The creator's dome: 8 panels, diameter 1000, cap 300, rim 50, top
  // radius 700, edge radius 150, smart strips of radius 600 and -600 over
  // 45 degrees or 100 long; millimetres scaled to the current length unit.
  static TklDOMDomeDesigner* CreateDefault();

  int DomeTypeIndex() const;
  TklDOMDomeSegment* CurrentSegment() const;
  TklDOMDomeSegment* SegmentProvider(int /*index*/) const { return CurrentSegment(); }
  int SegmentCount() const;
  double CapHeight() const;
  double PanelAngle() const;
  double HalfPanelAngle() const { return PanelAngle() / 2; }
  TqmLineRec Axis() const;
  TqmMatrixRec PanelRotation(int index) const;

  TklDOMDomeCap& Cap() const { return *cap_; }
  TklDOMRoundDomeSegment& RoundSegment() const { return *round_; }
  TklDOMDoubleRadiusDomeSegment& TwoRadiusSegment() const { return *twoRadius_; }
  TklDOMSmartDomeSegment& SmartSegment() const { return *smart_; }
  // The segment a dome type index stands for; nil outside 0 .. 2.
  TklDOMDomeSegment* SegmentOfType(int index) const;

  void ScaleSlots(const TqmPointRec& centre, double factor) override;
  void SlotEdited(TklSlot* slot, TklEntity* entity, bool& cancel) override;
  // "Dome-Type" repoints "Segment".
  void SlotChanged(TklSlot* slot) override;
  void DrawShape(TklCADStream& stream) override;
  void DrawSurface(TklCADStream& stream) override;
  void DrawPattern(TklCADStream& stream) override;

 private:
  TklOptionSlot* domeType_;
  TklIntegerSlot* segments_;
  TklObjectSlot* capSlot_;
  TklObjectSlot* segmentSlot_;
  TklDOMDomeCap* cap_;
  TklDOMRoundDomeSegment* round_;
  TklDOMDoubleRadiusDomeSegment* twoRadius_;
  TklDOMSmartDomeSegment* smart_;
};
