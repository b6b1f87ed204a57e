#pragma once
// Section designs: a design whose part 1 is its section part, the factories
// that build one ready section design per shape with default sizes, and a
// transformed part that shows a section through a matrix.

#include "model/KestAssembly.h"
#include "model/KestSection.h"
#include "model/KestTransformedPart.h"

#include <memory>
#include <string>

class SectionAssemblytyp : public Assemblytyp {
 public:
  std::unique_ptr<Assemblytyp> CreateEmpty() const override;

  // Each acts on part 1; nothing (0, empty) without a section there.
  virtual std::uint8_t GetSectionFlag() const;
  virtual void SetSectionFlag(std::uint8_t flag);
  virtual std::string GetSectionName() const;
  virtual void SetSectionName(const std::string& name);
  virtual SectionPartyp* SectionPart() const;
};

class SectionTransformedPartyp : public TransformedPartyp {
 public:
  SectionTransformedPartyp() = default;
  SectionTransformedPartyp(SectionPartyp* section, bool sourceReferenced, const TqmMatrixRec& matrix)
      : TransformedPartyp(section, sourceReferenced, matrix) {}

  std::unique_ptr<Partyp> Create() const override { return std::make_unique<SectionTransformedPartyp>(); }
  virtual SectionPartyp* GetSection() const { return dynamic_cast<SectionPartyp*>(GetSource()); }
  virtual void SetSection(SectionPartyp* section) { SetSource(section); }
};

// Diameter 600.
std::unique_ptr<SectionAssemblytyp> CreateCircleSectionDesign();
// Height 0.6, width 0.8.
std::unique_ptr<SectionAssemblytyp> CreateRectangleSectionDesign();
// 600 high, 800 wide, radius 200.
std::unique_ptr<SectionAssemblytyp> CreateSharedRadiusSectionDesign();
// 600 high, 800 wide, radius 20.
std::unique_ptr<SectionAssemblytyp> CreateRootRadiusSectionDesign();
// 800 high, radius 250.
std::unique_ptr<SectionAssemblytyp> CreateHighOvalSectionDesign();
// 800 wide, radius 250.
std::unique_ptr<SectionAssemblytyp> CreateWideOvalSectionDesign();
