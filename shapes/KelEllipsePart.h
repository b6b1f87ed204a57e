#pragma once
// The elliptical duct: a radial part between two parallel elliptical
// sections, the near one (section 0) at z = 0 and the far one (section 1)
// at z = Length, whose centre the eccentricities offset. Each section keeps
// its sizes and its scale, its width over the other section's width. An
// untwisted duct keeps the far section in the near one's proportions, so
// editing one section re-derives the other with the other's own scale.

#include "shapes/KelEllipse.h"
#include "shapes/KelRadialPart.h"

#include <array>
#include <memory>

class EllipsePartyp : public RadialPartyp {
 public:
  enum EllipseParameter {
    Seam = RadialPartyp::ParameterCount,
    Width0,
    Height0,
    Scale0,
    Width1,
    Height1,
    Scale1,
    EllipseParameterCount
  };
  static int WidthOf(int section) { return section == 0 ? Width0 : Width1; }
  static int HeightOf(int section) { return section == 0 ? Height0 : Height1; }
  static int ScaleOf(int section) { return section == 0 ? Scale0 : Scale1; }

  EllipsePartyp();
  // Untwisted, the far width follows from the near proportions and the far
  // height.
  EllipsePartyp(bool twisted, double nearHeight, double nearWidth, double farHeight, double farWidth, double length,
                double radialIncrement, double finiteIncrement);
  ~EllipsePartyp() override;

  std::unique_ptr<Partyp> Create() const override;
  // Also the other's sections and seam, when it is an elliptical duct.
  void Assign(const Partyp& other) override;

  // The creator's duct: untwisted, near 205 x 118, far 170 x 98, 182 long,
  // 15 and 1 degrees, given in millimetres and scaled to the current unit.
  static std::unique_ptr<EllipsePartyp> CreateDefault();
  // The wizard's: twisted, near 200 x 118, far 165 x 98, otherwise the same.
  static std::unique_ptr<EllipsePartyp> CreateWizardDefault();

  const TklEllipse& Ellipse(int section) const { return *sections_[Index(section)].Ellipse; }
  double Width(int section) const { return sections_[Index(section)].Width; }
  double Height(int section) const { return sections_[Index(section)].Height; }
  double Scale(int section) const { return sections_[Index(section)].Scale; }
  double GetSeam() const { return seam_; }

  // The section's ellipse takes its shown sizes.
  virtual void SyncEllipse(int section);
  // The shown sizes and scale from the ellipses.
  virtual void ReadSection(int section);
  virtual void ReadSections();
  // The section's ellipse becomes the other's scaled by this section's
  // scale.
  virtual void MatchSection(int section);
  virtual void DrawSectionDimensions(int section, TklCADStream& stream);

  // Sizes and scales within 1e-9 of 0 are refused.
  [[nodiscard]] bool EditParameter(int parameter, double value) override;
  TqmLineRec RadialLineAt(int segment, double angle) const override;
  void DrawDimensions(TklCADStream& stream) override;
  void ScaleAbout(const TqmPointRec& point, double factor) override;

 private:
  struct Section {
    std::unique_ptr<TklEllipse> Ellipse = std::make_unique<TklEllipse>();
    double Width = 0;
    double Height = 0;
    double Scale = 1;
  };
  static std::size_t Index(int section) { return section == 0 ? 0 : 1; }
  bool EditSection(int section, int parameter, double value);

  std::array<Section, 2> sections_;
  double seam_ = 0;
};
