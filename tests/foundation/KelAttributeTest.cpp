/*
 * Checks how attribute values travel between bound objects: along one-way and two-way bindings,
 * through chains, past a missing or throwing setter, and while an endpoint is being destroyed. A
 * Holder wraps one Number and registers operations to get and set it; Bind links two such
 * attributes, and Edit starts a value on its way. The count of setter calls then shows whether a
 * value arrived, arrived twice or came back as an echo. The last case looks at an attribute that a
 * messenger owns on behalf of another object.
 */
#include "foundation/KelAttribute.h"
#include "foundation/KelMessenger.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// The value object that the attributes pass around.
class Number : public TklObject {
 public:
  double value = 0;
};

// A holder of one number exposed as an attribute. With propagating on, its
// setter carries the value further itself, as typed properties do.
class Holder : public TklAttributeObject {
 public:
  explicit Holder(bool propagating = false, bool withSetter = true) : propagating_(propagating) {
    // Without withSetter an empty TklAttributeSetter is passed, which makes the attribute
    // read-only; the getter is given in both cases.
    attribute = AddAttribute(this, typeid(Number), TklAttributeGetter(this, TKL_OPERATION(Holder, Get)),
                             withSetter ? TklAttributeSetter(this, TKL_OPERATION(Holder, Set)) : TklAttributeSetter());
  }
  TklObject* Get() { return &number_; }
  void Set(TklObject* value) {
    // The call is counted before the throw, so a failed attempt still shows in sets while number_
    // keeps its old value.
    ++sets;
    if (failing) throw std::runtime_error("setter failed");
    number_.value = static_cast<Number*>(value)->value;
    // Propagating comes after the store, so that Get already yields the new number when the value
    // moves on.
    if (propagating_) attribute->PropagateValue();
  }
  // What a user's edit does: store the value and let it travel. A holder
  // whose setter propagates is edited through that setter, as typed
  // properties are; others through the attribute.
  void Edit(double value) {
    // A local Number is enough here, since Set copies the double out and keeps no pointer to it.
    Number number;
    number.value = value;
    if (propagating_) {
      Set(&number);
    } else {
      attribute->SetValue(&number);
    }
  }
  double Value() const { return number_.value; }

  TklAttributeSpec* attribute;
  int sets = 0;
  bool failing = false;

 private:
  Number number_;
  bool propagating_;
};

TEST(KelAttribute, ATwoWayBindingUpdatesTheOtherSideOnceWithoutEcho) {
  Holder a(true);
  Holder b(true);
  a.attribute->Bind(b.attribute, TklAttributeToAttributeConnection::kTwoWay);

  // Set on a stores 5 and propagates to b, whose own setter propagates again over the same
  // binding. That second trip must not reach a, so both counts stay at 1.
  a.Edit(5);
  EXPECT_EQ(b.Value(), 5);
  EXPECT_EQ(b.sets, 1);
  EXPECT_EQ(a.sets, 1);

  b.Edit(7);
  EXPECT_EQ(a.Value(), 7);
  EXPECT_EQ(a.sets, 2);
  EXPECT_EQ(b.sets, 2);
}

TEST(KelAttribute, AOneWayBindingCarriesFromTheSourceOnly) {
  Holder source;
  Holder other;
  TklAttributeToAttributeConnection* binding =
      source.attribute->Bind(other.attribute, TklAttributeToAttributeConnection::kOneWay);
  EXPECT_TRUE(binding->IsOneWay());
  EXPECT_EQ(source.attribute->FindBinding(other.attribute), binding);
  EXPECT_EQ(other.attribute->FindBinding(source.attribute), nullptr);  // found from its source only

  source.Edit(3);
  EXPECT_EQ(other.Value(), 3);
  // The far end stores 4 for itself only. The single setter call counted on source is the one from
  // its own edit.
  other.Edit(4);
  EXPECT_EQ(source.Value(), 3);
  EXPECT_EQ(source.sets, 1);
}

TEST(KelAttribute, AValueTravelsOnOnlyThroughSettersThatPropagate) {
  Holder first;
  Holder middle;  // a plain setter: the value stops here
  Holder last;
  first.attribute->Bind(middle.attribute, TklAttributeToAttributeConnection::kOneWay);
  middle.attribute->Bind(last.attribute, TklAttributeToAttributeConnection::kOneWay);
  // The value reaches middle, whose setter stores 2 but does not call PropagateValue, so last is
  // not set although it is bound.
  first.Edit(2);
  EXPECT_EQ(middle.Value(), 2);
  EXPECT_EQ(last.sets, 0);

  Holder relay(true);
  Holder end;
  first.attribute->Bind(relay.attribute, TklAttributeToAttributeConnection::kOneWay);
  relay.attribute->Bind(end.attribute, TklAttributeToAttributeConnection::kOneWay);
  // Here 6 passes through relay to end, because the setter of relay propagates by itself. The
  // binding from first to middle still exists and ends there as before.
  first.Edit(6);
  EXPECT_EQ(end.Value(), 6);
}

TEST(KelAttribute, UnbindingEndsOnlyExistingBindings) {
  Holder a;
  Holder b;
  Holder c;
  a.attribute->Unbind(b.attribute);  // not bound: nothing
  a.attribute->Bind(b.attribute, TklAttributeToAttributeConnection::kTwoWay);
  a.attribute->Bind(c.attribute, TklAttributeToAttributeConnection::kOneWay);
  // A binding counts at both of its ends: removing this one takes a from 2 to 1 and b from 1 to 0.
  a.attribute->Unbind(b.attribute);
  EXPECT_EQ(a.attribute->BindingCount(), 1);
  EXPECT_EQ(b.attribute->BindingCount(), 0);

  a.DisconnectAttributesOf(&c);
  EXPECT_EQ(a.attribute->BindingCount(), 0);
  EXPECT_EQ(c.attribute->BindingCount(), 0);
}

TEST(KelAttribute, DestroyingAnAttributeObjectTakesItsBindingsFromTheOthers) {
  Holder kept;
  auto* released = new Holder;
  auto stackLived = std::make_unique<Holder>();
  // The attribute of kept is the source of one binding and the target of the other, so the cleanup
  // is checked from both ends.
  kept.attribute->Bind(released->attribute, TklAttributeToAttributeConnection::kTwoWay);
  stackLived->attribute->Bind(kept.attribute, TklAttributeToAttributeConnection::kOneWay);
  EXPECT_EQ(kept.attribute->BindingCount(), 2);

  TklEventObject::FreeIfAssigned(released);
  stackLived.reset();
  EXPECT_EQ(kept.attribute->BindingCount(), 0);
  kept.Edit(1);  // nothing left to reach
}

TEST(KelAttribute, ABindingToAnAttributeWithoutSetterCarriesNothing) {
  Holder source;
  Holder readOnly(false, false);
  source.attribute->Bind(readOnly.attribute, TklAttributeToAttributeConnection::kOneWay);
  EXPECT_NO_THROW(source.Edit(9));
  EXPECT_EQ(readOnly.Value(), 0);
}

TEST(KelAttribute, AnErrorOfASetterPassesOnAndLeavesTheBindingUsable) {
  Holder source;
  Holder other;
  TklAttributeToAttributeConnection* binding =
      source.attribute->Bind(other.attribute, TklAttributeToAttributeConnection::kOneWay);
  other.failing = true;
  // The error thrown in the setter of other comes out of the edit on source. The busy mark and the
  // firing depth must be undone on the way out, or the later edit with 2 could find the binding
  // still in use.
  EXPECT_THROW(source.Edit(1), std::runtime_error);
  EXPECT_FALSE(binding->IsBusy());
  EXPECT_EQ(source.FiringDepth(), 0);
  other.failing = false;
  source.Edit(2);
  EXPECT_EQ(other.Value(), 2);
}

TEST(KelAttribute, AReleaseOfTheOwnerDuringPropagationWaitsForItsEnd) {
  auto* source = new Holder;
  Holder other;
  Holder watcher;
  source->attribute->Bind(other.attribute, TklAttributeToAttributeConnection::kOneWay);
  source->attribute->Bind(watcher.attribute, TklAttributeToAttributeConnection::kOneWay);
  source->AddDestroyObserver(&watcher);
  // The last bound setter releases the source while it propagates.
  class Releaser : public TklEventObject {
   public:
    explicit Releaser(Holder* target) : target_(target) {}
    void Release(TklObject*) { TklEventObject::FreeIfAssigned(target_); }

   private:
    Holder* target_;
  } releaser(source);
  TklAttributeSpec* hook = other.AddAttribute(&other, typeid(Number), {}, TklAttributeSetter(&releaser, TKL_OPERATION(Releaser, Release)));
  source->attribute->Bind(hook, TklAttributeToAttributeConnection::kOneWay);
  // The release happens inside this call, so source must not be used once it returns; the checks
  // below look only at the objects that outlive it.
  source->Edit(8);  // must not touch a destroyed source
  EXPECT_EQ(other.Value(), 8);
  EXPECT_EQ(watcher.attribute->BindingCount(), 0);
}

TEST(KelAttribute, AMessengerStandsForItsOwner) {
  Number window;
  TklMessenger messenger(&window);
  EXPECT_EQ(messenger.Owner(), &window);
  Holder holder;
  TklAttributeSpec* attribute =
      messenger.AddAttribute(&window, typeid(Number), {}, TklAttributeSetter(&holder, TKL_OPERATION(Holder, Set)));
  // Three objects take part: the messenger owns the attribute, window is the instance it
  // describes, and holder supplies the setter.
  EXPECT_EQ(attribute->Owner(), &messenger);
  EXPECT_EQ(attribute->Instance(), &window);
  EXPECT_EQ(messenger.AttributeCount(), 1);
}

}  // namespace
