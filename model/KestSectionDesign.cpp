/*
 * Builds section designs around a single section part and reaches that part's flag and name
 * through the design, which stores neither itself. The factories hand a ready shape and a text key
 * to DesignOf, and the accessors look part 1 up again on each call.
 */
#include "model/KestSectionDesign.h"

#include "model/KestSectionTexts.h"

namespace {

// The part has to go in before the name is set: SetSectionName writes to part 1 and would silently
// drop the name while there is none. The name is a copy of the wording at this moment.
std::unique_ptr<SectionAssemblytyp> DesignOf(std::unique_ptr<SectionPartyp> section, TklSectionTexts::Key name) {
  auto design = std::make_unique<SectionAssemblytyp>();
  design->AddPart(std::move(section));
  design->SetSectionName(TklSectionTexts::Wording(name));
  return design;
}

}  // namespace

std::unique_ptr<Assemblytyp> SectionAssemblytyp::CreateEmpty() const { return std::make_unique<SectionAssemblytyp>(); }

// Null when part 1 is of another class, which the callers here test before use.
SectionPartyp* SectionAssemblytyp::SectionPart() const { return dynamic_cast<SectionPartyp*>(GetPart(1)); }

std::uint8_t SectionAssemblytyp::GetSectionFlag() const {
  SectionPartyp* section = SectionPart();
  return section ? section->GetSectionFlag() : 0;
}

void SectionAssemblytyp::SetSectionFlag(std::uint8_t flag) {
  if (SectionPartyp* section = SectionPart()) section->SetSectionFlag(flag);
}

std::string SectionAssemblytyp::GetSectionName() const {
  SectionPartyp* section = SectionPart();
  return section ? section->GetName() : std::string();
}

void SectionAssemblytyp::SetSectionName(const std::string& name) {
  if (SectionPartyp* section = SectionPart()) section->SetName(name);
}

std::unique_ptr<SectionAssemblytyp> CreateCircleSectionDesign() {
  return DesignOf(std::make_unique<CircleFourSectionPartyp>(600), TklSectionTexts::Circle);
}

std::unique_ptr<SectionAssemblytyp> CreateRectangleSectionDesign() {
  return DesignOf(std::make_unique<RectangleSectionPartyp>(0.6, 0.8), TklSectionTexts::Rectangle);
}

std::unique_ptr<SectionAssemblytyp> CreateSharedRadiusSectionDesign() {
  return DesignOf(std::make_unique<SharedRadiusRectangleSectionPartyp>(600, 800, 200),
                  TklSectionTexts::RectangleSharedRadius);
}

std::unique_ptr<SectionAssemblytyp> CreateRootRadiusSectionDesign() {
  return DesignOf(std::make_unique<RootRadiusRectangleSectionPartyp>(600, 800, 20),
                  TklSectionTexts::RectangleRootRadius);
}

std::unique_ptr<SectionAssemblytyp> CreateHighOvalSectionDesign() {
  // Only height and radius are given; the width follows as 2 × 250 = 500.
  return DesignOf(std::make_unique<HighOvalSectionPartyp>(800, 250), TklSectionTexts::HighOval);
}

std::unique_ptr<SectionAssemblytyp> CreateWideOvalSectionDesign() {
  // The height follows from the radius, 2 × 250 = 500.
  return DesignOf(std::make_unique<WideOvalSectionPartyp>(800, 250), TklSectionTexts::WideOval);
}
