/*
 * Checks dimension entities from geometry to editing: how they measure and draw, how they exchange
 * values with the properties made from them, and how they are grouped, cloned, picked, gripped and
 * recorded. Small helpers watch from outside, one counting the firings of a signal, one noting
 * destroyed objects and one catching arrow heads before they are drawn. Many tests turn on
 * ownership: a property goes with its dimension, a group frees its members, and a finished edit
 * frees the dimension itself. Pointers to freed objects are therefore compared by address and not
 * followed.
 */
#include "DrawingTestSupport.h"
#include "StreamSpy.h"
#include "drawing/KelArcDimensionEntity.h"
#include "drawing/KelCADScale.h"
#include "drawing/KelDesignCADStream.h"
#include "drawing/KelDialogProperty.h"
#include "drawing/KelDimensionEntities.h"
#include "drawing/KelDimensionGripsManager.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFloatProperty.h"
#include "drawing/KelGripEntity.h"
#include "drawing/KelLineDimensionEntity.h"
#include "drawing/KelLineEntity.h"
#include "drawing/KelProperties.h"
#include "drawing/KelSelectDimensionEntityPacket.h"
#include "drawing/KelValueDimensionEntities.h"
#include "drawing/KelValueProperties.h"
#include "drawing/KelView.h"
#include "foundation/KelMeasurement.h"
#include "foundation/KelOptionStrings.h"
#include "foundation/KelUnitModule.h"
#include "foundation/KelUnitSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace arc_test_KelDimensionEntityTest {
namespace {

namespace {

constexpr double kPi = std::numbers::pi;

// Counts the firings of one signal and keeps the first argument of the last.
class SignalCounter : public TklEventObject {
 public:
  // The source type and the signal are template parameters so that one counter serves dimensions
  // and managers alike. The key pairs the signal with this one source, so other objects firing the
  // same signal are not counted.
  template <class Source, class Signal>
  SignalCounter(Source* source, Signal signal) {
    source->ConnectHandler(this, TklSignalKey(source, signal), TklHandler(this, TKL_OPERATION(SignalCounter, Count)));
  }
  void Count(TklEventObject*, TklSIGArgs* args) {
    ++Calls;
    // A firing with fewer arguments resets the pointers to null, so nothing from an earlier firing
    // lingers in them.
    First = args->Count() > 0 ? args->Item(0).Object() : nullptr;
    Second = args->Count() > 1 ? args->Item(1).Object() : nullptr;
  }
  int Calls = 0;
  // Holds an address without owning the object. A test may compare it after the object has been
  // freed but must not follow it.
  TklObject* First = nullptr;
  TklObject* Second = nullptr;
};

// Notes that an object is gone.
class GoneWatcher : public TklEventObject {
 public:
  // The watcher is told when the object is destroyed, so it has to be alive at that moment; tests
  // declare it outside the scope or before the call that frees the object.
  void Watch(TklEventObject* object) { object->AddDestroyObserver(this); }
  void ObjectDestroyed(TklEventObject* object) override { Gone.push_back(object); }
  bool IsGone(const TklEventObject* object) const {
    return std::find(Gone.begin(), Gone.end(), object) != Gone.end();
  }
  std::vector<TklEventObject*> Gone;
};

// A line dimension that writes down its arrows instead of drawing them.
class ArrowSpyLineDimension : public TklLineDimensionEntity {
 public:
  using TklLineDimensionEntity::TklLineDimensionEntity;
  struct Arrow {
    TqmPointRec Tip;
    TqmVectorRec Direction;
    bool Reversed;
  };
  void DrawArrowHead(TklCADStream&, const TqmPointRec& tip, const TqmVectorRec& direction, bool reversed) override {
    Arrows.push_back({tip, direction, reversed});
  }
  std::vector<Arrow> Arrows;
};

TqmLineRec XLine(double length) { return TqmLineRec().MakeFromPoints(P(0, 0, 0), P(length, 0, 0)); }

TEST(LineDimension, ALongLineStopsAtItsArrowsAndAShortOneRunsPastItsEnds) {
  struct Case {
    double SizeFactor;
    const char* Line;
    bool Reversed;
  };
  // With factor 10 the line stops 10 inside each end, from 10 to 90. With factor 40 it runs 1.4 x
  // 40 = 56 past each end, from -56 to 156. It already counts as short there, although 2 x 40 is
  // less than 100.
  for (const Case& c : {Case{10, "draw(10,0,0)(90,0,0)", false}, Case{40, "draw(-56,0,0)(156,0,0)", true}}) {
    ArrowSpyLineDimension dimension("Length", nullptr, nullptr, 0, 0, XLine(100));
    StreamSpy stream;
    stream.Factor = c.SizeFactor;
    dimension.Draw(stream);
    EXPECT_EQ(stream.Calls, std::vector<std::string>{c.Line}) << c.SizeFactor;
    ASSERT_EQ(dimension.Arrows.size(), 2u);
    // Tips and directions are the same in both cases, with each direction pointing inward along
    // the line. Only the Reversed flag tells a short line from a long one.
    ExpectNear(dimension.Arrows[0].Tip, 0, 0, 0);
    ExpectNear(dimension.Arrows[0].Direction, 1, 0, 0);
    ExpectNear(dimension.Arrows[1].Tip, 100, 0, 0);
    ExpectNear(dimension.Arrows[1].Direction, -1, 0, 0);
    EXPECT_EQ(dimension.Arrows[0].Reversed, c.Reversed);
    EXPECT_EQ(dimension.Arrows[1].Reversed, c.Reversed);
  }

  // A line of length 0 has no direction for arrows to follow, so neither a line nor an arrow may
  // come out.
  ArrowSpyLineDimension empty("Length", nullptr, nullptr, 0, 0, XLine(0));
  StreamSpy stream;
  stream.Factor = 10;
  empty.Draw(stream);
  EXPECT_TRUE(stream.Calls.empty());
  EXPECT_TRUE(empty.Arrows.empty());
}

TEST(LineDimension, MeasuresItsLineUnlessItsValueIsFixed) {
  // The 7 is the value handed in and the 0 after it leaves the dimension measuring. Value gives
  // the distance between the end points, here 5 for the 3-4-5 triangle, while DisplayValue keeps
  // the 7.
  auto measured = TklLineDimensionEntity::CreateBetween("Length", nullptr, nullptr, 7, 0, P(0, 0, 0), P(3, 4, 0));
  EXPECT_DOUBLE_EQ(measured->Value(), 5);
  measured->SetEndPoint(P(6, 8, 0));
  EXPECT_DOUBLE_EQ(measured->Value(), 10);
  EXPECT_DOUBLE_EQ(measured->DisplayValue(), 7);
  // Index 0 is the start point. Moving it to (6,0,0) while the end stays at (6,8,0) leaves a
  // distance of 8.
  measured->SetEndpointAt(0, P(6, 0, 0));
  ExpectNear(measured->EndpointAt(0), 6, 0, 0);
  EXPECT_DOUBLE_EQ(measured->Value(), 8);

  // The 1 in place of the 0 fixes the value, so moving the end point no longer changes it from 7.
  auto fixed = TklLineDimensionEntity::CreateBetween("Length", nullptr, nullptr, 7, 1, P(0, 0, 0), P(3, 4, 0));
  fixed->SetEndPoint(P(6, 8, 0));
  EXPECT_DOUBLE_EQ(fixed->Value(), 7);
}

// An arc in the XY plane about the origin, starting on +X.
TqmArcRec QuarterArc(double radius, double endAngle) {
  // The sweep runs from angle 0 to endAngle, so it is a quarter only when the caller passes pi/2
  // or -pi/2. A negative angle runs clockwise as seen from +Z.
  return TqmArcRec().MakeFromDirection(P(0, 0, 0), V(0, 0, 1), V(1, 0, 0), 0, endAngle, radius);
}

TEST(ArcDimension, ItsValueIsTheSignedSweepInRadians) {
  // A sweep of -pi/2 from (1,0,0) ends at (0,-1,0), and the value keeps the minus sign. The 1.0
  // handed in is ignored until the flag after it is 1, as in the fixed case below.
  auto clockwise = TklArcDimensionEntity::CreateFromRecord("Angle", 1.0, 0, QuarterArc(1, -kPi / 2));
  EXPECT_DOUBLE_EQ(clockwise->Value(), -kPi / 2);
  EXPECT_EQ(clockwise->Measurement(), TklUnits::AngleMeasurement());
  EXPECT_EQ(clockwise->Unit(), TklUnits::RadianUnit());
  ExpectNear(clockwise->StartPoint(), 1, 0, 0);
  ExpectNear(clockwise->EndPoint(), 0, -1, 0);

  auto fixed = TklArcDimensionEntity::CreateFromRecord("Angle", 1.0, 1, QuarterArc(1, -kPi / 2));
  EXPECT_DOUBLE_EQ(fixed->Value(), 1.0);
}

TEST(ArcDimension, AShortArcDrawsAnExtensionLineBeyondEachEnd) {
  auto arc = TklArcDimensionEntity::CreateFromRecord("Angle", 0, 0, QuarterArc(1, kPi / 2));
  const double size = 10;
  const auto geometry = arc->ArrowGeometry(size);
  // With radius 1 the arc is about 1.57 long, far less than the arrow size of 10. Each extension
  // is 1.4 x 10 = 14 long. The start tangent at (1,0) is +Y, so going back reaches (1,-14); the
  // end tangent at (0,1) is -X, so going on reaches (-14,1).
  ASSERT_TRUE(geometry.IsShort);
  EXPECT_NEAR(geometry.StartExtension.Length, 1.4 * size, 1e-9);
  EXPECT_NEAR(geometry.EndExtension.Length, 1.4 * size, 1e-9);
  ExpectNear(geometry.StartExtension.EndPoint(), 1, -14, 0);  // back along the start tangent
  ExpectNear(geometry.EndExtension.EndPoint(), -14, 1, 0);
  ExpectNear(geometry.StartArrow.UnitDirection(), 0, 1, 0);

  StreamSpy stream;
  stream.Factor = size;
  arc->Draw(stream);
  EXPECT_EQ(stream.DrawLines, 2);
}

// The arrows of a long arc dimension lie on the arc, also for an arc swept
// clockwise: each points from its end into the arc.
TEST(ArcDimension, TheArrowsOfALongArcPointIntoTheArcWhicheverWayItIsSwept) {
  for (double sign : {1.0, -1.0}) {
    auto arc = TklArcDimensionEntity::CreateFromRecord("Angle", 0, 0, QuarterArc(100, sign * kPi / 2));
    const auto geometry = arc->ArrowGeometry(10);
    ASSERT_FALSE(geometry.IsShort);
    const TqmPointRec towardStart = geometry.StartArrow.PointAtDistance(10);
    const TqmPointRec towardEnd = geometry.EndArrow.PointAtDistance(10);
    // A step of 10 along the tangent ends at hypot(100, 10), about 100.499, so the tolerance of
    // 0.5 just admits it, while a radial arrow would end near 90 or 110. An arrow pointing away
    // from the arc would pass too, which is why the directions are checked as well.
    EXPECT_NEAR(std::hypot(towardStart.X, towardStart.Y), 100, 0.5) << sign;
    EXPECT_NEAR(std::hypot(towardEnd.X, towardEnd.Y), 100, 0.5) << sign;
    // The start arrow turns with the sweep: up from (100,0) when counterclockwise, down when
    // clockwise. The end arrow points to +X both ways, because the arc reaches (0,100) or (0,-100)
    // while moving toward -X.
    EXPECT_NEAR(geometry.StartArrow.UnitDirection().Y, sign, 0.01) << sign;
    EXPECT_NEAR(geometry.EndArrow.UnitDirection().X, 1, 0.01) << sign;
  }
}

TEST(DimensionProperty, ASetValueFiresOnceAndReachesTheLinkedProperty) {
  auto dimension = TklOwnedEntity<TklFloatDimensionEntity>(new TklFloatDimensionEntity("Gap", 2));
  auto* property = static_cast<TklFloatProperty*>(dimension->CreateProperty());
  ASSERT_NE(property, nullptr);
  EXPECT_EQ(property->GetName(), "Gap");
  EXPECT_EQ(property->Tag(), dimension.get());
  EXPECT_DOUBLE_EQ(property->Value(), 2);

  SignalCounter changed(dimension.get(), TKL_OPERATION(TklDimensionEntity, SignalValueChanged));
  dimension->SetValue(3.5);
  // The dimension and its property update each other. A count of 1 shows that passing the value on
  // to the property does not come back as a second change.
  EXPECT_EQ(changed.Calls, 1);
  EXPECT_EQ(changed.First, dimension.get());
  EXPECT_DOUBLE_EQ(property->Value(), 3.5);

  // An edit of the property reaches the dimension.
  EXPECT_TRUE(property->SetText("4.25"));
  EXPECT_DOUBLE_EQ(dimension->Value(), 4.25);
  EXPECT_EQ(changed.Calls, 2);
}

TEST(DimensionProperty, AFinishedEditSignalsEditedAndFreesTheDimensionAndItsProperty) {
  // Held by a raw pointer because the finished edit frees the dimension; an owning pointer would
  // free it a second time.
  auto* dimension = new TklIntegerDimensionEntity("Count", 3);
  TklProperty* property = dimension->CreateProperty();
  SignalCounter edited(dimension, TKL_OPERATION(TklDimensionEntity, SignalEdited));
  GoneWatcher watcher;
  watcher.Watch(dimension);
  watcher.Watch(property);

  EXPECT_TRUE(property->SetText("4"));
  EXPECT_EQ(static_cast<TklIntegerDimensionEntity*>(dimension)->Value(), 4);
  // SetText only changes the value; this signal ends the edit and frees both objects. The value
  // therefore has to be read before it, and afterwards only addresses are compared.
  property->SignalChanged();
  EXPECT_EQ(edited.Calls, 1);
  EXPECT_EQ(edited.First, dimension);
  EXPECT_TRUE(watcher.IsGone(dimension));
  EXPECT_TRUE(watcher.IsGone(property));
}

TEST(DimensionProperty, AClonedDimensionCarriesItsOwnValueAttribute) {
  TklUnitSystem units;
  // The unit system is local to the test and is declared before the dimensions that point to its
  // units, so it outlives them.
  TklMeasurement* length = units.MeasurementNamed("Length");
  length->SetDisplayUnit(length->UnitNamed("in"));
  auto original = TklOwnedEntity<TklUnitFloatDimensionEntity>(
      new TklUnitFloatDimensionEntity("Gap", length, length->UnitNamed("mm"), 25.4));
  TklOwnedEntity<> copy = original->Clone();
  auto* clone = dynamic_cast<TklUnitFloatDimensionEntity*>(copy.get());
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(clone->ValueAttribute(), nullptr);
  EXPECT_NE(clone->ValueAttribute(), original->ValueAttribute());
  EXPECT_EQ(clone->GetName(), "Gap");
  EXPECT_EQ(clone->Unit(), original->Unit());

  auto* property = clone->CreateProperty();
  // The value is held in mm and shown in inches: 25.4 reads 1.000 and 50.8 reads 2.000. Typing 3
  // goes the other way and stores 3 x 25.4 = 76.2. The original stays at 25.4 throughout.
  EXPECT_EQ(property->GetText(), "1.000");
  clone->SetValue(50.8);
  EXPECT_EQ(property->GetText(), "2.000");
  EXPECT_TRUE(property->SetText("3"));
  EXPECT_NEAR(clone->Value(), 76.2, 1e-12);
  EXPECT_DOUBLE_EQ(original->Value(), 25.4);
}

TEST(DimensionProperty, EachValueKindMakesItsOwnProperty) {
  // The option dimension is given a pointer to this list, so the list and its two objects are
  // declared first and outlive it.
  TklStringListOptionStrings options;
  TklObject round;
  TklObject square;
  options.AddNameWithObject("Round", &round);
  options.AddNameWithObject("Square", &square);

  auto label = TklOwnedEntity<TklLabelDimensionEntity>(new TklLabelDimensionEntity("Note", "abc"));
  auto boolean = TklOwnedEntity<TklBooleanDimensionEntity>(new TklBooleanDimensionEntity("Open", true));
  auto option = TklOwnedEntity<TklOptionDimensionEntity>(new TklOptionDimensionEntity("Shape", 1, &options));
  EXPECT_EQ(option->OptionObject(1), &square);

  auto* labelProperty = label->CreateProperty();
  auto* booleanProperty = boolean->CreateProperty();
  auto* optionProperty = option->CreateProperty();
  EXPECT_EQ(labelProperty->ClassName(), "TklStringProperty");
  EXPECT_EQ(labelProperty->GetText(), "abc");
  EXPECT_EQ(booleanProperty->GetText(), "True");
  EXPECT_EQ(optionProperty->GetText(), "Square");

  // An option's value is its index in the list: Square is 1, and typing Round sets it to 0.
  EXPECT_TRUE(optionProperty->SetText("Round"));
  EXPECT_EQ(option->Value(), 0);
  EXPECT_TRUE(booleanProperty->SetText("False"));
  EXPECT_FALSE(boolean->Value());
  label->SetText("xyz");
  EXPECT_EQ(labelProperty->GetText(), "xyz");
}

class NamedDialog : public TklDialogHandler {
 public:
  std::string ValueObjectToText(TklObject* value) const override { return value ? "set" : "none"; }
  // Returning false refuses typed text, so no value can be entered that way through this handler.
  bool TextToValueObject(const std::string&, TklObject*&) override { return false; }
};

TEST(DimensionProperty, ADialogDimensionOwnsItsHandlerAndCopiesOnlyItsValue) {
  TklObject value;
  auto* handler = new NamedDialog;
  GoneWatcher watcher;
  watcher.Watch(handler);
  {
    // The dimension takes the handler over, and the end of this inner block frees it. The watcher
    // stands outside the block so that it can still be asked afterwards.
    auto dimension = TklOwnedEntity<TklDialogDimensionEntity>(
        new TklDialogDimensionEntity("Shape", &value, std::unique_ptr<TklEventObject>(handler)));
    TklProperty* property = dimension->CreateProperty();
    EXPECT_TRUE(property->HasDialog());
    EXPECT_EQ(property->GetText(), "set");

    SignalCounter changed(dimension.get(), TKL_OPERATION(TklDimensionEntity, SignalValueChanged));
    dimension->SetValue(nullptr);
    EXPECT_EQ(changed.Calls, 1);

    TklOwnedEntity<> copy = dimension->Clone();
    auto* clone = static_cast<TklDialogDimensionEntity*>(copy.get());
    // The null was set on the original just before cloning. The handler is not copied, since it
    // has a single owner and a second one would free it again.
    EXPECT_EQ(clone->Value(), nullptr);
    EXPECT_EQ(clone->Handler(), nullptr);
  }
  EXPECT_TRUE(watcher.IsGone(handler));
}

TEST(DimensionGroup, MemberPropertiesFollowTheMembersInOrder) {
  auto* floatDimension = new TklFloatDimensionEntity("Width", 1);
  auto* nested = new TklEntities;
  nested->Add(new TklBooleanDimensionEntity("Open", false));
  auto members = TklEntities::Create();
  members->Add(floatDimension);
  members->Add(new TklLineEntity(P(0, 0, 0), P(1, 0, 0)));
  members->Add(nested);

  TklProperties properties("Size");
  TklDimensionEntities::AddMemberProperties(*members, properties);
  // Three members give two properties: the plain line has none, and the plain nested group is
  // passed through, so its member appears directly in the list.
  ASSERT_EQ(properties.Count(), 2);
  EXPECT_EQ(properties.Items(0)->GetName(), "Width");
  EXPECT_EQ(properties.Items(1)->GetName(), "Open");

  auto* group = new TklDimensionEntities("Ends");
  group->Add(new TklIntegerDimensionEntity("Count", 2));
  members->Add(group);
  TklProperties again("Size");
  TklDimensionEntities::AddMemberProperties(*members, again);
  ASSERT_EQ(again.Count(), 3);
  // A dimension group, unlike the plain nested group, keeps its own level: it becomes a group
  // property whose caption is its name with a plus sign, and Count sits inside it.
  ASSERT_TRUE(again.Items(2)->IsGroup());
  EXPECT_EQ(again.Items(2)->GetCaption(), "+Ends");
  EXPECT_EQ(again.Items(2)->AsGroup()->Items(0)->GetName(), "Count");

  // A property goes with its dimension and leaves its group.
  members->FreeAll();
  // Counts the leaves only, so this says nothing about whether the emptied Ends group itself
  // remains in the list.
  EXPECT_EQ(again.LeafCount(), 0);
  EXPECT_EQ(properties.Count(), 0);
}

TEST(DimensionGroup, ActsAsItsMembersAndClonesThem) {
  auto group = TklOwnedEntity<TklDimensionEntities>(new TklDimensionEntities("Ends"));
  auto* line = new TklLineDimensionEntity("Length", nullptr, nullptr, 0, 0, XLine(100));
  group->Add(line);
  group->Add(new TklLineEntity(P(0, 0, 0), P(1, 0, 0)));
  EXPECT_TRUE(group->IsGroup());
  EXPECT_EQ(group->AsGroup(), group->Members());
  EXPECT_TRUE(group->Contains(line));
  // The two are the group itself, which is also a dimension, and the line dimension inside it. The
  // plain line does not count.
  EXPECT_EQ(group->CountOfClasses({TklClassRef::Of<TklDimensionEntity>()}), 2);

  StreamSpy stream;
  stream.Factor = 10;
  group->Draw(stream);
  // Arrow heads are drawn too but add nothing to this count.
  EXPECT_EQ(stream.DrawLines, 2);  // the dimension line and the plain line

  TklOwnedEntity<> copy = group->Clone();
  auto* clone = static_cast<TklDimensionEntities*>(copy.get());
  EXPECT_EQ(clone->GetName(), "Ends");
  ASSERT_EQ(clone->Count(), 2);
  // The clone holds new members rather than sharing the old ones, so either group can be freed on
  // its own.
  EXPECT_NE(clone->Items(0), line);
  EXPECT_DOUBLE_EQ(static_cast<TklLineDimensionEntity*>(clone->Items(0))->Value(), 100);

  GoneWatcher watcher;
  watcher.Watch(line);
  group.reset();
  EXPECT_TRUE(watcher.IsGone(line));
}

// Half a model unit per device unit: the pick tolerance becomes 5.
class HalfUnitScale : public TklCADScale {
 public:
  void DeviceRect(TklDeviceRectRec& rect) const override { rect = {0, 0, 100, 100}; }
  void UnitRect(TklDeviceRectRec& rect) const override { rect = {0, 0, 2, 2}; }
  double BaseFactor() const override { return 1; }
};

TEST(DimensionPick, HitsOnlyDimensions) {
  auto display = TklEntities::Create();
  auto* part = new TklEntities;
  part->SetSelectable(true);
  part->Add(new TklLineEntity(P(1, -1, 0), P(1, 1, 0)));
  display->Add(part);
  // The pointer is released because the display group takes the dimension over when it is added.
  auto* dimension = TklLineDimensionEntity::CreateBetween("L", nullptr, nullptr, 0, 0, P(3, -1, 0), P(3, 1, 0))
                        .release();
  display->Add(dimension);
  TklView view;
  HalfUnitScale scale;

  TklSelectEntityPacket any;
  any.Setup(display.get(), &view, P(0, 0, 0), {50, 50}, 1, &scale);
  // An ordinary pick answers with the selectable group and not with the line inside it.
  EXPECT_EQ(any.Execute(), part);

  TklSelectDimensionEntityPacket dimensions;
  SignalCounter hits(dimension, TKL_OPERATION(TklEntity, SignalHit));
  dimensions.Setup(display.get(), &view, P(0, 0, 0), {50, 50}, 1, &scale);
  // The part's line at x = 1 is nearer to the origin than the dimension at x = 3, so this pick has
  // to pass over the part instead of taking what is closest. Execute also returns the dimension
  // without firing its hit signal.
  EXPECT_EQ(dimensions.Execute(), dimension);
  EXPECT_EQ(hits.Calls, 0);

  // The dimension has to leave the display before it is freed, or the group would still hold it.
  // The second pick then finds the part alone and returns null.
  display->RemoveEntity(dimension);
  TklEventObject::FreeIfAssigned(dimension);
  dimensions.Setup(display.get(), &view, P(0, 0, 0), {50, 50}, 1, &scale);
  EXPECT_EQ(dimensions.Execute(), nullptr);
}

TEST(DimensionGrips, ALineDimensionHasAGripAtEachEndWithItsOwnTag) {
  auto dimension = TklLineDimensionEntity::CreateBetween("L", nullptr, nullptr, 0, 0, P(0, 0, 0), P(5, 0, 0));
  EXPECT_TRUE(dimension->HasEditGrips());
  auto grips = TklEntities::Create();
  dimension->AddEditGrips(*grips);
  ASSERT_EQ(grips->Count(), 2);
  auto* start = dynamic_cast<TklNodeGripEntity*>(grips->Items(0));
  auto* end = dynamic_cast<TklNodeGripEntity*>(grips->Items(1));
  ASSERT_TRUE(start && end);
  ExpectNear(start->GetPoint(), 0, 0, 0);
  ExpectNear(end->GetPoint(), 5, 0, 0);
  // Each grip is owned by the tag of its end and not by the dimension, so the owner tells which
  // end a grip stands for. This needs the two tags to differ.
  EXPECT_EQ(start->Owner(), dimension->StartTag());
  EXPECT_EQ(end->Owner(), dimension->EndTag());
  EXPECT_NE(dimension->StartTag(), dimension->EndTag());

  // A hit on a grip is reported by the dimension with the grip.
  SignalCounter moved(dimension.get(), TKL_OPERATION(TklDimensionEntity, SignalGripMoved));
  end->SignalHit(TklSIGArgs::TakeOne(end));
  EXPECT_EQ(moved.Calls, 1);
  EXPECT_EQ(moved.First, dimension.get());
  EXPECT_EQ(moved.Second, end);
}

TEST(DimensionGrips, TheManagerSignalsOnlyAChangeOfOwner) {
  TklEventObject partA;
  TklEventObject partB;
  auto first = TklLineDimensionEntity::CreateBetween("L", nullptr, nullptr, 0, 0, P(0, 0, 0), P(5, 0, 0));
  auto second = TklLineDimensionEntity::CreateBetween("W", nullptr, nullptr, 0, 0, P(0, 0, 0), P(0, 5, 0));
  auto third = TklLineDimensionEntity::CreateBetween("H", nullptr, nullptr, 0, 0, P(0, 0, 0), P(0, 0, 5));
  first->SetOwner(&partA);
  second->SetOwner(&partA);
  third->SetOwner(&partB);

  TklDimensionGripsManager manager;
  SignalCounter ownerChanged(&manager, TKL_OPERATION(TklDimensionGripsManager, SignalOwnerChanged));
  manager.SetDimension(first.get());
  // Going from no dimension to partA counts as a change of owner, second keeps partA and stays
  // silent, and third moves on to partB, which gives 1, 1 and 2 firings.
  EXPECT_EQ(ownerChanged.Calls, 1);
  EXPECT_EQ(manager.Entities()->Count(), 2);
  manager.SetDimension(second.get());
  EXPECT_EQ(ownerChanged.Calls, 1);
  manager.SetDimension(third.get());
  EXPECT_EQ(ownerChanged.Calls, 2);
  EXPECT_EQ(ownerChanged.Second, third.get());
  EXPECT_EQ(manager.DimensionOwner(), &partB);

  // The grip hit last becomes the current one; a dimension that goes is dropped.
  TklEntity* grip = manager.Entities()->Items(1);
  grip->SignalHit(TklSIGArgs::TakeOne(grip));
  EXPECT_EQ(manager.CurrentGrip(), grip);
  // The manager must notice the destruction by itself and drop the dimension and its owner at
  // once. The empty grip list and the cleared current grip are checked only after Rebuild.
  third.reset();
  EXPECT_EQ(manager.Dimension(), nullptr);
  EXPECT_EQ(manager.DimensionOwner(), nullptr);
  manager.Rebuild();
  EXPECT_EQ(manager.Entities()->Count(), 0);
  EXPECT_EQ(manager.CurrentGrip(), nullptr);
}

TEST(DimensionRecording, EachDimensionOperationRecordsItsEntity) {
  TklDimensionEntities* opened = nullptr;
  TklDimensionEntities* closed = nullptr;
  TklDimensionEntity* line = nullptr;
  auto display = TklDesignCADStream::RecordEntities([&](TklCADStream& stream) {
    line = stream.AddLineDimension("Length", P(0, 0, 0), P(4, 0, 0), 0, 0, nullptr, TklUnits::LengthMeasurement());
    // While the group is open, added dimensions go into it. The display therefore gets four items,
    // Length, Ends, Open and Shape, with Gap and Angle inside Ends. Without the matching end call,
    // Open and Shape would land in Ends as well.
    opened = stream.BeginDimensionGroup("Ends");
    stream.AddFloatDimension("Gap", nullptr, 2, TklUnits::LengthMeasurement());
    stream.AddArcDimension("Angle", QuarterArc(1, kPi / 4), 0, 0);
    closed = stream.EndDimensionGroup();
    stream.AddBooleanDimension("Open", true);
    stream.AddDialogDimension("Shape", nullptr, std::make_unique<NamedDialog>());
  });
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(closed, opened);
  ASSERT_EQ(display->Count(), 4);
  EXPECT_EQ(display->Items(0), line);
  EXPECT_DOUBLE_EQ(static_cast<TklLineDimensionEntity*>(line)->Value(), 4);
  EXPECT_EQ(display->Items(1), opened);
  EXPECT_EQ(opened->GetName(), "Ends");
  ASSERT_EQ(opened->Count(), 2);
  auto* gap = dynamic_cast<TklUnitFloatDimensionEntity*>(opened->Items(0));
  ASSERT_NE(gap, nullptr);
  // A float recorded with a measurement becomes a dimension with a unit, and its 2 is taken to be
  // in the storage unit, not the display unit.
  EXPECT_EQ(gap->Unit(), TklUnits::LengthMeasurement()->StorageUnit());
  EXPECT_NE(dynamic_cast<TklArcDimensionEntity*>(opened->Items(1)), nullptr);
  EXPECT_EQ(display->Items(2)->ClassName(), "TklBooleanDimensionEntity");
  EXPECT_NE(static_cast<TklDialogDimensionEntity*>(display->Items(3))->Handler(), nullptr);
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelDimensionEntityTest
