#pragma once
// Slotted designers in designs: a special part that shows a designer and
// its slots, a special design holding one such part, and the pattern part
// that shows one instance of a designer's flat pattern in a layout. Each
// holds its designer by reference count.

#include "engine/KestPattern.h"
#include "shapes/KelSLTDesigner.h"
#include "shapes/KelShapePart.h"

#include <memory>

// Its parameters are the designer's slots, which take their own edits.
class SlotPartyp : public ShapeSpecialPartyp {
 public:
  // No designer: draws nothing.
  SlotPartyp() = default;
  // Holds the designer and hears its slot changes.
  explicit SlotPartyp(TklSLTDesigner* designer);
  ~SlotPartyp() override;

  std::unique_ptr<Partyp> Create() const override { return std::make_unique<SlotPartyp>(); }
  // Shares the other's designer.
  void Assign(const Partyp& other) override;
  TklSLTDesigner* Designer() const { return designer_; }

  // The designer through its drawers, then its slots.
  virtual void DrawPart(TklCADStream& stream);
  virtual void DrawPattern(TklCADStream& stream);
  virtual void AddPatternPart(Assemblytyp& design, TklSLTDesigner* designer, int index);
  // Handler of the designer's slot-changed signal [slot, object].
  virtual void OnSlotChanged(TklEventObject* sender, TklSIGArgs* args);
  // Regenerates.
  virtual void SlotChanged(TklSlot* slot);

  // The designer's name.
  std::string GetName() const override;
  void Draw(TklCADStream& stream) override;
  void DrawRepresentation(TklCADStream& stream) override { DrawPart(stream); }
  // The designer's slots.
  void DrawDimensions(TklCADStream& stream) override;
  // One pattern part per instance the pattern drawers draw.
  void AddPatternPartsTo(Assemblytyp& design) override;
  // One pattern part, unless the designer has pattern drawers.
  std::unique_ptr<Partyp> CreatePatternPart() const override;
  // The design scales the designer's slots.
  void ScaleAbout(const TqmPointRec& /*point*/, double /*factor*/) override {}

 private:
  // Releases the old designer, holds the new one and hears its slots.
  void SetDesigner(TklSLTDesigner* designer);

  TklSLTDesigner* designer_ = nullptr;
};

class SlotAssemblytyp : public SpecialAssemblytyp {
 public:
  SlotAssemblytyp() = default;
  // One slot part on the designer.
  explicit SlotAssemblytyp(TklSLTDesigner* designer);
  ~SlotAssemblytyp() override;

  TklSLTDesigner* GetDesigner() const { return designer_; }
  // The parts, then the designer's slots.
  void ScaleAllAbout(const TqmPointRec& point, double factor) override;

 private:
  TklSLTDesigner* designer_ = nullptr;
};

// Instance Index of a designer's flat pattern in a layout. It forgets a
// designer that goes.
class SlotPatternPartyp : public LayoutPartyp {
 public:
  SlotPatternPartyp() = default;
  SlotPatternPartyp(TklSLTDesigner* designer, int index);
  ~SlotPatternPartyp() override;

  std::unique_ptr<Partyp> Create() const override { return std::make_unique<SlotPatternPartyp>(); }
  TklSLTDesigner* GetDesigner() const { return designer_; }
  // Releases the old designer and holds the new one.
  virtual void SetDesigner(TklSLTDesigner* designer);
  int Index() const { return index_; }

  // The layout part, the designer and the index.
  void Assign(const Partyp& other) override;
  void DrawContent(TklCADStream& stream) override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklSLTDesigner* designer_ = nullptr;
  int index_ = 0;
};
