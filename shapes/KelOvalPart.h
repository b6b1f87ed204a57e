#pragma once
// The oval duct: a radial part between two parallel four-arc oval sections,
// the near one (section 1) at z = 0 and the far one (section 2) at
// z = Length, offset by the eccentricities. An oval's arcs are numbered
// round the section: 0 the end arc of radius 1, 1 the side arc of radius
// 1, 2 the end arc of radius 2, 3 the side arc of radius 2. The section is
// stepped arc by arc in five segments from a seam on a chosen arc: the seam
// arc from the seam to its end, the three other arcs, and the seam arc from
// its start back to the seam. The two sections stay similar: editing one
// re-derives the other with the other's own scale.

#include "model/KelOval.h"
#include "shapes/KelRadialPart.h"

#include <array>
#include <cstdint>
#include <memory>

class EntityPartyp;

class OvalPartyp : public RadialPartyp {
 public:
  enum OvalParameter {
    Symmetry = RadialPartyp::ParameterCount,
    ShowRadial,
    Seam,
    SeamSeg,
    FirstSectionParameter
  };
  // A section's parameters, numbered from its first.
  enum SectionParameter { Width = 0, Radius1, Radius2, Arc1, Arc2, Scale, SectionParameterCount };
  static int ParameterOf(int section, SectionParameter parameter) {
    return FirstSectionParameter + (section == 1 ? 0 : SectionParameterCount) + parameter;
  }

  // Show-Radial: on which arcs the coarse lines are radials.
  static constexpr std::uint8_t kShowNone = 0;
  static constexpr std::uint8_t kShowEnds = 1;
  static constexpr std::uint8_t kShowArcs = 2;
  static constexpr std::uint8_t kShowAll = 3;

  OvalPartyp();
  OvalPartyp(double length, double radialIncrement, double finiteIncrement);
  ~OvalPartyp() override;

  std::unique_ptr<Partyp> Create() const override;
  // Also the other's sections, seam and options, when it is an oval duct.
  void Assign(const Partyp& other) override;
  // Both sections alike with scale 1; untwisted, radials on the end arcs,
  // the seam in the middle of the side arc of radius 1.
  static std::unique_ptr<OvalPartyp> CreateAsymmetric(double r1, double r2, double d, double b1, double b2,
                                                      double length, double radialIncrement, double finiteIncrement);
  static std::unique_ptr<OvalPartyp> CreateSymmetric(double r, double d, double b, double length,
                                                     double radialIncrement, double finiteIncrement);
  // The creators' ducts, given in millimetres and scaled to the current
  // unit: R1 50, R2 100, D 250, B1 -300, B2 250, 200 long; and R 50, D 250,
  // B 250, 200 long; both 15 and 1 degrees.
  static std::unique_ptr<OvalPartyp> CreateAsymmetricDefault();
  static std::unique_ptr<OvalPartyp> CreateSymmetricDefault();
  // The asymmetric creator's other entry: an entity part of two circles,
  // radius 300 about (0, -150, 0) and 100 about (0, 150, 0), joined by two
  // straight bridges; millimetres scaled to the current unit.
  static std::unique_ptr<EntityPartyp> CreateArcPolygonPart();

  const TklOval& Oval(int section) const { return *Record(section).Oval; }
  double SectionValue(int section, SectionParameter parameter) const;
  bool IsSymmetric() const { return symmetry_ == 0; }
  virtual void SetSymmetric(bool symmetric) { symmetry_ = symmetric ? 0 : 1; }
  std::uint8_t GetShowRadial() const { return showRadial_; }
  int GetSeamSegment() const { return seamSegment_; }
  double GetSeam() const { return seam_; }

  virtual void SyncOval(int section);
  virtual void SyncOvals();
  virtual void ReadOval(int section);
  virtual void ReadOvals();
  // The section's oval becomes the other's scaled by this section's scale.
  virtual void MatchOval(int section);
  virtual bool IsEndSegment(int segment) const { return SegmentArc(segment) % 2 == 0; }
  // The arc of the near oval a segment runs over.
  virtual int SegmentArc(int segment) const { return (segment + seamSegment_ + 1) % 4; }
  // Side arcs step at the same distances as end arcs: R1 / B1 of the near
  // oval; 1 on the end arcs.
  virtual double IncrementFactor(int segment) const;
  // The seam's angle on its arc: the arc's middle moved by Seam toward its
  // end, kept on the arc.
  virtual double SeamAngle() const;
  virtual void DrawSectionDimensions(int section, TklCADStream& stream);

  // End radii and D at or below 0, side radii and scales of 0, and options
  // outside their lists are refused.
  [[nodiscard]] bool EditParameter(int parameter, double value) override;
  int SegmentCount() const override { return 5; }
  bool MarksCoarseLines(int segment) const override;
  std::unique_ptr<TklSweepManager> CreateSweepManager(int segment) const override;
  TqmLineRec RadialLineAt(int segment, double angle) const override;
  // The arcs are solved once for all the lines.
  void GenerateLines(TklRadialsManager& manager) const override;
  void DrawSeam(TklCADStream& stream) override;
  void DrawDimensions(TklCADStream& stream) override;
  void ScaleAbout(const TqmPointRec& point, double factor) override;

 private:
  struct Section {
    std::unique_ptr<TklOval> Oval = std::make_unique<TklOval>();
    std::array<double, SectionParameterCount> Values{0, 0, 0, 0, 0, 1};
  };
  static std::unique_ptr<OvalPartyp> Make(std::uint8_t symmetry, double r1, double r2, double d, double b1,
                                          double b2, double length, double radialIncrement, double finiteIncrement);
  Section& Record(int section) { return sections_[section == 1 ? 0 : 1]; }
  const Section& Record(int section) const { return sections_[section == 1 ? 0 : 1]; }
  bool EditSection(int section, SectionParameter parameter, double value);
  // The arc of the section's oval; read from the arcs kept while lines are
  // generated.
  TqmArcRec ArcOf(int section, int arc) const;

  std::array<Section, 2> sections_;
  std::uint8_t showRadial_ = kShowEnds;
  double seam_ = 0;
  int seamSegment_ = 0;
  std::uint8_t symmetry_ = 1;
  // Both ovals' arcs while GenerateLines runs.
  mutable std::array<TqmArcRec, 8> arcs_{};
  mutable bool arcsKept_ = false;
};
