#pragma once
// Attribute objects: event objects that expose named values as attributes,
// each reading and writing one value of one instance through a getter and a
// setter, and that bind attributes of different objects one way or both ways.
//
// Writing a value through SetValue carries it along the attribute's bindings
// by calling the bound attributes' setters directly; the value travels
// further only when such a setter propagates by itself. A binding carrying a
// value does not carry one back, so two-way bindings do not echo.

#include "foundation/KelObject.h"

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

class TklAttributeObject;
class TklAttributeToAttributeConnection;

// Answers the value object of an attribute.
using TklAttributeGetter = TklBoundOperation<TklObject*()>;
// Takes a value object and stores its value.
using TklAttributeSetter = TklBoundOperation<void(TklObject* value)>;

class TklAttributeSpec {
 public:
  TklAttributeSpec(TklAttributeObject* owner, TklObject* instance, const std::type_info& valueClass,
                   const TklAttributeGetter& getter, const TklAttributeSetter& setter);
  // Ends every binding of the attribute first.
  ~TklAttributeSpec();
  TklAttributeSpec(const TklAttributeSpec&) = delete;
  TklAttributeSpec& operator=(const TklAttributeSpec&) = delete;

  int BindingCount() const { return bindings_ ? static_cast<int>(bindings_->size()) : 0; }
  TklAttributeToAttributeConnection* Binding(int index) const;
  TklObject* GetValue() const { return getter_ ? getter_() : nullptr; }
  // Calls the setter, then carries the value along the bindings.
  void SetValue(TklObject* value);
  void AddBinding(TklAttributeToAttributeConnection* binding);
  void RemoveBinding(TklAttributeToAttributeConnection* binding);
  const TklAttributeGetter& Getter() const { return getter_; }
  const TklAttributeSetter& Setter() const { return setter_; }
  // A new binding with this attribute as its source.
  TklAttributeToAttributeConnection* Bind(TklAttributeSpec* other, std::uint8_t mode);
  // Ends the binding to other made by this attribute; nothing when none.
  void Unbind(const TklAttributeSpec* other);
  void FreeBindings();
  // Ends every binding whose other attribute belongs to the instance.
  void UnbindInstance(const TklObject* instance);
  TklAttributeToAttributeConnection* FindBinding(const TklAttributeSpec* other) const;
  // Pushes the value forward along the bindings it is the source of, and back
  // along the two-way bindings it is the other side of, as a protected call
  // of its owner (a release of the owner waits until the end).
  void PropagateValue();

  TklAttributeObject* Owner() const { return owner_; }
  TklObject* Instance() const { return instance_; }
  const std::type_info& ValueClass() const { return *valueClass_; }

 private:
  TklAttributeObject* owner_;
  TklObject* instance_;
  const std::type_info* valueClass_;
  TklAttributeGetter getter_;
  TklAttributeSetter setter_;
  std::unique_ptr<std::vector<TklAttributeToAttributeConnection*>> bindings_;
};

// One binding between two attributes. It lies in the binding lists of both
// and belongs to both: whichever side ends it deletes it, and its destructor
// takes it out of both lists.
class TklAttributeToAttributeConnection {
 public:
  enum Mode : std::uint8_t { kOneWay = 0, kTwoWay = 1 };

  TklAttributeToAttributeConnection(TklAttributeSpec* source, TklAttributeSpec* other, std::uint8_t mode);
  ~TklAttributeToAttributeConnection();
  TklAttributeToAttributeConnection(const TklAttributeToAttributeConnection&) = delete;
  TklAttributeToAttributeConnection& operator=(const TklAttributeToAttributeConnection&) = delete;

  bool IsTwoWay() const { return mode_ == kTwoWay; }
  bool IsOneWay() const { return mode_ == kOneWay; }
  // The source's value into the other's setter, unless already carrying one.
  void PushForward() { Carry(source_, other_); }
  // The other's value into the source's setter, unless already carrying one.
  void PushBack() { Carry(other_, source_); }
  void DoNothing() {}

  TklAttributeSpec* Source() const { return source_; }
  TklAttributeSpec* Other() const { return other_; }
  std::uint8_t BindingMode() const { return mode_; }
  bool IsBusy() const { return busy_; }

 private:
  void Carry(TklAttributeSpec* from, TklAttributeSpec* to);

  TklAttributeSpec* source_;
  TklAttributeSpec* other_;
  std::uint8_t mode_;
  bool busy_ = false;
  // Set while carrying: a setter may end the binding that called it.
  bool* endedWhileCarrying_ = nullptr;
};

class TklAttributeObject : public TklEventObject {
 public:
  TklAttributeObject() = default;
  ~TklAttributeObject() override;

  // Also destroys every attribute.
  void FreeConnectionLists() override;
  // Ends the bindings of every attribute first.
  void DisconnectAll() override;
  void Dump(TklBaseStream& stream) const override;

  int AttributeCount() const { return attributes_ ? static_cast<int>(attributes_->size()) : 0; }
  TklAttributeSpec* Attribute(int index) const;
  TklAttributeSpec* AddAttribute(TklObject* instance, const std::type_info& valueClass,
                                 const TklAttributeGetter& getter, const TklAttributeSetter& setter);
  // Ends every binding of these attributes to attributes of the instance.
  void DisconnectAttributesOf(const TklObject* instance);
  virtual void DumpAttributes(TklBaseStream& stream) const;

 private:
  void FreeAllBindings();
  void DestroyAttributes();

  std::unique_ptr<std::vector<std::unique_ptr<TklAttributeSpec>>> attributes_;
};
