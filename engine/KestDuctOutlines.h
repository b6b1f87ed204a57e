#pragma once
// The representations of a duct part drawn straight from its geometry: the
// extruded end sections, the centre line and the centre link.

#include "model/KelSectionExtrudeEntity.h"
#include "model/KestRepresent.h"

#include <memory>

class CritereonTyp;
class RadiusRectangleSectionPartyp;

// The extruded end sections of a duct part, drawn as the section
// extrusion draws them; copies only from another duct extrusion. Made by
// TklSectionExtrudeEntity::CreateAs.
class TklDuctSectionExtrudeEntity : public TklSectionExtrudeEntity {
 public:
  ARCLUME_ENTITY_CLASS(TklDuctSectionExtrudeEntity)
  // EklInvalidTypeError, nothing copied, unless the source is a duct
  // extrusion.
  void Assign(const TklEntity& source) override;
};

class TklDuctSectionOutline : public Representyp {
 public:
  TklDuctSectionOutline(CritereonTyp* part, std::uint8_t kind) : Representyp(kind), part_(part) {}
  static std::unique_ptr<RadiusRectangleSectionPartyp> SectionAtEnd(int end, const CritereonTyp& part);
  void Draw(TklCADStream& stream) override;

 private:
  CritereonTyp* part_;
};

class DuctCLine : public Representyp {
 public:
  DuctCLine(CritereonTyp* part, std::uint8_t kind) : Representyp(kind), part_(part) {}
  // Start to end; an oblique part also shows the triangle of its axis points.
  void Draw(TklCADStream& stream) override;

 protected:
  CritereonTyp* Part() const { return part_; }

 private:
  CritereonTyp* part_;
};

class DuctCLink : public DuctCLine {
 public:
  using DuctCLine::DuctCLine;
  // Start to end with node markers at both.
  void Draw(TklCADStream& stream) override;
};
