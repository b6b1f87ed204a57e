/*
 * Checks the values an object carries as labelled slots: how they are reported, scaled, copied by
 * label and edited. A small owner class supplies the object and can veto an edit. An edit starts
 * at a recorded dimension entity, goes to the slot that owns the entity, and takes effect only if
 * the object holding the slot does not cancel it. The beep hook and the report decimals are
 * process-wide, so the tests that change them put them back.
 */
#include "ReportLines.h"
#include "SignalCounter.h"
#include "drawing/KelDesignCADStream.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "drawing/KelValueDimensionEntities.h"
#include "foundation/KelCollection.h"
#include "foundation/KelUnitModule.h"
#include "foundation/KelUtility.h"
#include "model/KelSlot.h"
#include "model/KestDimensionStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int beeps = 0;
void CountBeep() { ++beeps; }

// Refuses any proposed value above its limit.
class Designer : public TklSlottedObject {
 public:
  // Slots of other kinds leave cancel as it came in. The comparison is strict: with the default
  // limit, 1000 is still accepted and 1000.5 is refused.
  void SlotEdited(TklSlot* slot, TklEntity* entity, bool& cancel) override {
    if (auto* length = dynamic_cast<TklFloatUnitSlot*>(slot)) cancel = length->EditedValue(entity) > limit;
  }
  double limit = 1000;
};

std::vector<std::string> Report(TklSlottedObject& object) {
  ReportLines lines;
  DimensionStreamDatatyp stream(lines);
  object.WriteSlots(stream);
  return lines.Lines;
}

TEST(Slots, AnObjectWithoutSlotsWritesAndScalesNothing) {
  Designer designer;
  EXPECT_FALSE(designer.HasSlots());
  designer.ScaleSlots(TqmPointRec(), 2);
  EXPECT_TRUE(Report(designer).empty());
  // Neither scaling nor reporting creates the slot list. The first call to Slots() does, and from
  // then on HasSlots() is true even with a count of 0.
  EXPECT_FALSE(designer.HasSlots());
  EXPECT_EQ(designer.Slots().Count(), 0);
  EXPECT_TRUE(designer.HasSlots());
  TklSlot* slot = designer.AddIntegerSlot("Segments", "S", 3);
  // An option number out of range is dropped on setting and reads as unset, without an error.
  slot->SetOption(8, true);
  EXPECT_FALSE(slot->HasOption(8));
  EXPECT_FALSE(slot->HasOption(-1));
}

TEST(Slots, ScalingChangesExactlyTheLengths) {
  Designer designer;
  auto* length = designer.AddFloatUnitSlot("Cap-Diameter", "DCap", 300, TklUnits::LengthMeasurement(), nullptr);
  auto* angle = designer.AddFloatUnitSlot("Slope", "A", 0.5, TklUnits::AngleMeasurement(), nullptr);
  auto* count = designer.AddIntegerSlot("Segments", "S", 7);
  auto* plain = designer.AddFloatSlot("Ratio", "R", 1.5);
  auto* fixed = designer.AddFloatUnitSlot("Gap", "G", 10, TklUnits::LengthMeasurement(), nullptr);
  fixed->SetOption(TklSlot::NotScaled, true);
  auto* nested = new Designer;
  auto* inner = nested->AddFloatUnitSlot("Strip", "St", 40, TklUnits::LengthMeasurement(), nullptr);
  auto* object = new TklObjectSlot(designer.Slots(), "Strip", nullptr);
  object->SetObject(nested);
  object->SetOption(TklSlot::OwnsNested, true);

  // Only length slots without NotScaled double, as 300 to 600, and the scaling reaches through the
  // object slot to turn 40 into 80.
  designer.ScaleSlots(TqmPointRec(), 2);
  EXPECT_EQ(length->Value(), 600);
  EXPECT_EQ(angle->Value(), 0.5);
  EXPECT_EQ(count->Value(), 7);
  EXPECT_EQ(plain->Value(), 1.5);
  EXPECT_EQ(fixed->Value(), 10);
  EXPECT_EQ(inner->Value(), 80);
}

TEST(Slots, NestedObjectsWriteGroupsUnlessToldNot) {
  // Saved here and put back at the end, so that later tests print as before. With 0 decimals a
  // width of 10.0 prints as 10.
  int decimals = TklStream::ReportDecimals();
  TklStream::SetReportDecimals(0);
  for (bool grouped : {true, false}) {
    Designer designer;
    designer.AddIntegerSlot("Segments", "S", 3);
    TklCollection strips;
    for (int i = 0; i < 3; ++i) {
      auto* strip = new Designer;
      strip->AddFloatSlot("Width", "W", 10 * (i + 1));
      strips.Add(strip);
    }
    auto* slot = new TklObjectCollectionSlot(designer.Slots(), "Strip", &strips);
    slot->SetOption(TklSlot::NoGroup, !grouped);
    const std::vector<std::string> expected =
        grouped ? std::vector<std::string>{"Segments: 3", "Group:Strip-1", "  Width: 10", "Group:Strip-2",
                                           "  Width: 20", "Group:Strip-3", "  Width: 30"}
                : std::vector<std::string>{"Segments: 3", "Width: 10", "Width: 20", "Width: 30"};
    EXPECT_EQ(Report(designer), expected);
    // The slot keeps looking at the caller's collection rather than at a list of its own, so it
    // counts 0 once the strips are freed here.
    strips.FreeItems();
    EXPECT_EQ(slot->Count(), 0);
  }
  TklStream::SetReportDecimals(decimals);
}

TEST(Slots, DuplicateLabelsResolveToTheFirst) {
  Designer designer;
  auto* first = designer.AddIntegerSlot("Segments", "S", 1);
  auto* second = designer.AddIntegerSlot("Segments", "S2", 2);
  EXPECT_EQ(designer.Slots().FindByLabel("Segments"), first);
  EXPECT_EQ(designer.Slots().FindByLabel("segments"), nullptr);

  Designer other;
  other.AddIntegerSlot("Segments", "S", 10);
  other.AddIntegerSlot("Segments", "S", 20);
  // Each receiving slot looks its label up in the source, where the first match wins: both
  // therefore get 10, and the 20 is not reached.
  designer.Slots().CopyValuesFrom(other.Slots());
  EXPECT_EQ(first->Value(), 10);
  EXPECT_EQ(second->Value(), 10);
}

TEST(Slots, AnEditIsTakenOnlyWhenTheOwnerAcceptsIt) {
  TklUtility::SetBeepHook(&CountBeep);
  beeps = 0;
  Designer designer;
  auto* length = designer.AddFloatUnitSlot("Cap-Diameter", "DCap", 300, TklUnits::LengthMeasurement(), nullptr);
  SignalCounter ownerSignal;
  ownerSignal.Listen(&designer, TklSignalKey(&designer, TKL_OPERATION(TklSlottedObject, SignalSlotChanged)));
  SignalCounter managerSignal;
  managerSignal.Listen(&designer.Slots(), TklSignalKey(&designer.Slots(), TKL_OPERATION(TklSlotManager, SignalSlotChanged)));

  auto recorded = TklDesignCADStream::RecordEntities([&designer](TklCADStream& s) { designer.WriteSlots(s); });
  ASSERT_EQ(recorded->Count(), 1);
  auto* entity = dynamic_cast<TklFloatDimensionEntity*>(recorded->Items(0));
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->Owner(), length);

  // 2000 is over the limit of 1000, so the value stays at 300, neither signal fires and there is
  // one beep.
  entity->SetValue(2000);
  EXPECT_EQ(length->Value(), 300);
  EXPECT_EQ(ownerSignal.Fired, 0);
  EXPECT_EQ(managerSignal.Fired, 0);
  EXPECT_EQ(beeps, 1);

  entity->SetValue(450);
  EXPECT_EQ(length->Value(), 450);
  EXPECT_EQ(ownerSignal.Fired, 1);
  // Both signals pass the slot first and then their own sender: the object for one, the slot
  // manager for the other.
  EXPECT_EQ(ownerSignal.LastArgs, (std::vector<TklObject*>{length, &designer}));
  EXPECT_EQ(managerSignal.LastArgs, (std::vector<TklObject*>{length, &designer.Slots()}));
  EXPECT_EQ(beeps, 1);
  TklUtility::SetBeepHook(nullptr);
}

TEST(Slots, ACopiedObjectSlotSharesTheObjectWithoutOwningIt) {
  Designer source;
  auto* nested = new Designer;
  auto* owning = new TklObjectSlot(source.Slots(), "Dome", nullptr);
  owning->SetObject(nested);
  owning->SetOption(TklSlot::OwnsNested, true);

  Designer target;
  auto* receiving = new TklObjectSlot(target.Slots(), "Dome", nullptr);
  receiving->SetObject(new Designer);
  receiving->SetOption(TklSlot::OwnsNested, true);
  target.Slots().CopyValuesFrom(source.Slots());
  EXPECT_EQ(receiving->GetObject(), nested);
  // The receiving slot started as an owner, so the copy has to clear the option. Left set, both
  // slots would delete the same object.
  EXPECT_FALSE(receiving->HasOption(TklSlot::OwnsNested));
  // Both designers go at the end of the test: the nested object is freed once.
}

}  // namespace
