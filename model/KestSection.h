#pragma once
// Section parts: the cross-section of a duct end as a dimensioned part. The
// general shape is a rectangle with its own radius in each corner; the
// circle, plain rectangle, shared-radius, root-radius, high-oval and
// wide-oval shapes derive some of its values instead of storing them, so
// every reader goes through the virtual accessors.
//
// The outline lies in the local XY plane: X runs from 0 at the top edge to
// the height at the bottom edge, Y from 0 at the left edge to the width at
// the right edge. The centred section frame puts the origin at the centre,
// its first axis along the normal, its second to the right and its third
// upwards. Sections are not stored in design files.

#include "foundation/KelLine.h"
#include "model/KestDimensionPart.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SectionPartyp : public DimensionPartyp {
 public:
  // Named "Section", flag 1.
  SectionPartyp();

  std::unique_ptr<Partyp> Create() const override;
  // Also copies the name and the flag.
  void Assign(const Partyp& other) override;
  std::string GetName() const override { return name_; }
  void SetName(const std::string& name) override { name_ = name; }

  std::uint8_t GetSectionFlag() const { return sectionFlag_; }
  virtual void SetSectionFlag(std::uint8_t flag) { sectionFlag_ = flag; }
  // The origin in the base.
  virtual TqmPointRec Centre() const;
  // (0, 0, 1).
  virtual TqmVectorRec Normal() const;
  // Maps the drawing plane into the centred section frame.
  virtual TqmMatrixRec SectionFrame() const;
  // The same class; shapes also compare their sizes.
  virtual bool SameShapeAs(const SectionPartyp& other) const;
  // Grows (or, negative, shrinks) the section; false and no change when the
  // shape cannot take it. The base changes nothing.
  virtual bool Inflate(double amount);

  // Module start-up: the section texts.
  static void Start();
  static void Stop();

 private:
  std::string name_;
  std::uint8_t sectionFlag_ = 1;
};

class RadiusRectangleSectionPartyp : public SectionPartyp {
 public:
  // The parameters a dimension of a section shows; each is a tag.
  enum Parameter : int { WidthValue = 0, HeightValue, Radius1, Radius2, Radius3, Radius4, ParameterCount };
  // The dimensions the shapes draw, in drawing order.
  enum class Row : std::uint8_t { Width, Height, TLRadius, TRRadius, BRRadius, BLRadius, Radius, Diameter, RootRadius };

  RadiusRectangleSectionPartyp();
  // Radii copied in order into R1 .. R4 (at most four).
  RadiusRectangleSectionPartyp(double height, double width, const std::vector<double>& radii);

  std::unique_ptr<Partyp> Create() const override;
  // All six values, name and flag.
  void Assign(const Partyp& other) override;

  // Stored radius i, 1 .. 4 (TL, TR, BR, BL); 0 for any other.
  virtual double Radius(int i) const;
  // In the centred section frame; the origin for any other corner.
  virtual TqmPointRec CornerCentre(int i) const;
  // 1 top, 2 right, 3 bottom, 4 left, in the centred section frame; the
  // default line for any other edge.
  virtual TqmLineRec EdgeLine(int i) const;
  double TLRadius() const { return Radius(1); }
  double TRRadius() const { return Radius(2); }
  double BRRadius() const { return Radius(3); }
  double BLRadius() const { return Radius(4); }
  virtual double Width() const { return width_; }
  virtual double Height() const { return values_[0]; }
  virtual bool IsCircle() const;
  // The longer corner-to-corner extent across the diagonals.
  virtual double DiagonalExtent() const;
  // Replaces the radii (copied into R1, R2, ...) and both sizes.
  void SetValues(const std::vector<double>& radii, double height, double width);

  double StoredWidth() const { return width_; }
  double StoredHeight() const { return values_[0]; }
  double StoredRadius(int i) const { return i >= 1 && i <= 4 ? values_[static_cast<std::size_t>(i)] : 0.0; }

  TqmPointRec Centre() const override;
  bool SameShapeAs(const SectionPartyp& other) const override;
  bool Inflate(double amount) override;
  void ScaleAbout(const TqmPointRec& centre, double factor) override;
  // The "Type" label, the outline and the dimensions, straight into the
  // stream.
  void DrawRepresentation(TklCADStream& stream) override;
  void DrawDimensions(TklCADStream& stream) override;
  void DimensionEdited(TklDimensionEntity* entity, const std::string& name, TklEventObject* tag) override;

  // The tag object of a parameter, which a watched dimension carries as its owner.
  TklEventObject* Tag(Parameter parameter) { return &tags_[static_cast<std::size_t>(parameter)]; }

 protected:
  // The dimensions this shape draws, in order.
  virtual std::vector<Row> DimensionRows() const;
  // Whether an edit of the parameter is taken.
  virtual bool EditsParameter(Parameter parameter) const { return parameter < ParameterCount; }
  // Stores an edited value; the circle keeps its sizes equal.
  virtual void StoreEdit(Parameter parameter, double value);
  void SetStoredWidth(double width) { width_ = width; }
  void SetStoredHeight(double height) { values_[0] = height; }
  void SetStoredRadius(int i, double radius);

 private:
  // Width, height and the radii as the accessors give them, and the corner
  // centres in the drawing plane.
  struct Outline {
    double W;
    double H;
    std::array<double, 4> R;
    TqmPointRec Centre(int corner) const;
  };
  Outline Sizes() const;
  void DrawRow(TklCADStream& stream, Row row);

  double width_ = 0;
  std::array<double, 5> values_{};
  std::array<TklEventObject, ParameterCount> tags_;
};

class CircleFourSectionPartyp : public RadiusRectangleSectionPartyp {
 public:
  explicit CircleFourSectionPartyp(double diameter = 0);
  std::unique_ptr<Partyp> Create() const override;
  // Width / 2 for every corner.
  double Radius(int i) const override;
  virtual double CircleRadius() const { return Width() / 2; }
  bool Inflate(double amount) override;

 protected:
  std::vector<Row> DimensionRows() const override { return {Row::Diameter}; }
  bool EditsParameter(Parameter parameter) const override { return parameter == WidthValue; }
  void StoreEdit(Parameter parameter, double value) override;
};

class RectangleSectionPartyp : public RadiusRectangleSectionPartyp {
 public:
  RectangleSectionPartyp(double height = 0, double width = 0);
  std::unique_ptr<Partyp> Create() const override;

 protected:
  std::vector<Row> DimensionRows() const override { return {Row::Width, Row::Height}; }
  bool EditsParameter(Parameter parameter) const override {
    return parameter == WidthValue || parameter == HeightValue;
  }
};

class SharedRadiusRectangleSectionPartyp : public RadiusRectangleSectionPartyp {
 public:
  SharedRadiusRectangleSectionPartyp(double height = 0, double width = 0, double radius = 0);
  std::unique_ptr<Partyp> Create() const override;
  // R1 for every corner.
  double Radius(int i) const override;

 protected:
  std::vector<Row> DimensionRows() const override { return {Row::Width, Row::Height, Row::Radius}; }
  bool EditsParameter(Parameter parameter) const override {
    return parameter == WidthValue || parameter == HeightValue || parameter == Radius1;
  }
};

class RootRadiusRectangleSectionPartyp : public SharedRadiusRectangleSectionPartyp {
 public:
  RootRadiusRectangleSectionPartyp(double height = 0, double width = 0, double radius = 0);
  std::unique_ptr<Partyp> Create() const override;

 protected:
  std::vector<Row> DimensionRows() const override { return {Row::Width, Row::Height, Row::RootRadius}; }
};

class HighOvalSectionPartyp : public SharedRadiusRectangleSectionPartyp {
 public:
  HighOvalSectionPartyp(double height = 0, double radius = 0);
  std::unique_ptr<Partyp> Create() const override;
  // 2 × R1.
  double Width() const override { return 2 * StoredRadius(1); }

 protected:
  std::vector<Row> DimensionRows() const override { return {Row::Height, Row::Radius}; }
  bool EditsParameter(Parameter parameter) const override { return parameter == HeightValue || parameter == Radius1; }
};

class WideOvalSectionPartyp : public SharedRadiusRectangleSectionPartyp {
 public:
  WideOvalSectionPartyp(double width = 0, double radius = 0);
  std::unique_ptr<Partyp> Create() const override;
  // 2 × R1.
  double Height() const override { return 2 * StoredRadius(1); }

 protected:
  std::vector<Row> DimensionRows() const override { return {Row::Width, Row::Radius}; }
  bool EditsParameter(Parameter parameter) const override { return parameter == WidthValue || parameter == Radius1; }
};
