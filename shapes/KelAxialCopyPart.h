#pragma once
// The axial copy as a special part: one duct part copied a number of times
// round the axis of another at a fixed angle step, each copy linked to the
// axis part as the copied part is, and, when asked, the copies related to
// the copied part and to each other. The wizard previews the copies in a
// clone of the design; on OK they are built once into the design itself.

#include "model/KestSpecial.h"

#include <array>
#include <memory>

class CritereonSetTyp;
class CritereonTyp;
class PlaceLinkertyp;

class AxialCopyPartyp : public SpecialPartyp {
 public:
  AxialCopyPartyp() = default;
  std::unique_ptr<Partyp> Create() const override { return std::make_unique<AxialCopyPartyp>(); }

  CritereonTyp* GetCopiedPart() const;
  // Both setters store the part's design index and regenerate.
  void SetCopiedPart(CritereonTyp* part);
  CritereonTyp* GetAxisPart() const;
  void SetAxisPart(CritereonTyp* part);
  CritereonSetTyp* GetDuctDesign() const;
  void SetDuctDesign(CritereonSetTyp* design);

  // The design, both parts and two different parts.
  bool HasDefinition() const override;
  bool Regenerate() override;
  bool PassDefinition() override;
  void GeneratedChanged(Assemblytyp& generated) override;

  void DrawDimensions(TklCADStream& stream) override;
  void DimensionEdited(TklDimensionEntity* entity, const std::string& name, TklEventObject* tag) override;

  double Increment = 3.14159265358979323846 / 2;
  int Copies = 3;
  bool RelateDuplicates = true;
  // The design indexes of the copies the latest generation made.
  int FirstCopyIndex() const { return baseCount_ + 1; }
  int LastCopyIndex() const { return lastIndex_; }

  static constexpr std::array<const char*, 3> kParameterNames{"Copies", "Relate Duplicates", "Increment"};

 private:
  CritereonTyp* PartAt(int index) const;
  void GenerateCopies(CritereonSetTyp& design);
  void LinkLikeCopied(CritereonSetTyp& design, PlaceLinkertyp& linker, int copy) const;
  void RelateCopies(CritereonSetTyp& design);
  void UnrelateCopies(CritereonSetTyp& design);

  int baseCount_ = 0;
  int lastIndex_ = 0;
  int copiedPart_ = 0;
  int axisPart_ = 0;
  std::array<TklEventObject, kParameterNames.size()> tags_;
};
