#pragma once
// Edit lines that show a typed value as text and take text back only when it
// reads as a value. Enter commits the text: a good text is shown again in
// the value's own format, runs OnAccept and fires the accepted signal; a bad
// one brings the last good value's text back. Leaving the line keeps a good
// value and reverts a bad one without accepting; entering it selects all.
// Home resets the value where the class has a reset value.
//
// The property edits keep their value in a property (decimals and units as
// the property shows them), follow changes made to that property elsewhere,
// and may allow prefixes (such as "@") before the value, remembering the one
// last accepted. The typed edits own a property of their kind from their
// construction on.

#include "drawing/KelVectorHolders.h"
#include "foundation/KelMessenger.h"
#include "platform/KelPlatformTextControls.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TklFloatProperty;
class TklIntegerProperty;
class TklProperty;
class TklVectorProperty;

class TklConvertEdit : public TklPlatformEdit {
 public:
  explicit TklConvertEdit(TklPlatformComponent* owner);
  ~TklConvertEdit() override;

  virtual TklMessenger* GetMessenger() const { return messenger_.get(); }
  // Releases the previous messenger.
  virtual void SetMessenger(std::unique_ptr<TklMessenger> messenger);
  // The edit sits on a form.
  virtual bool IsOnForm() const;
  TklPlatformEvent OnAccept() const { return Event("OnAccept"); }
  // An edit whose accepted value is acted on at once (a preview redrawn,
  // say) keeps Return for that; without a handler, Return accepts the
  // value and presses the dialog's default button.
  virtual void SetOnAccept(TklPlatformEvent handler);
  // The text the value shows as; the line's own text here.
  virtual std::string GetDisplayText() const { return Text(); }
  // True when the text reads as a value, which is then taken; nothing reads
  // here.
  virtual bool ParseText(const std::string& text);
  // Fire through the messenger; without one the lists only go back.
  virtual void FireReleasing(TklSIGArgs* args, TklSIGArgs* callerArgs, const TklSignalKey& signal);
  virtual void Fire(TklSIGArgs* args, const TklSignalKey& signal);
  virtual void RefreshText();
  virtual void ResetValue() {}
  // Signal [edit], through the messenger: a text was accepted with Enter.
  virtual void SignalAccepted(TklSIGArgs* callerArgs = nullptr);
  // Installed as OnEnter and OnExit.
  void EnterHandler(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void ExitHandler(TklPlatformComponent* sender, TklPlatformEventArgs& args);

 protected:
  void KeyDown(TklPlatformEventArgs& args) override;
  void KeyPress(TklPlatformEventArgs& args) override;

 private:
  std::unique_ptr<TklMessenger> messenger_;
};

class TklPropertyEdit : public TklConvertEdit {
 public:
  explicit TklPropertyEdit(TklPlatformComponent* owner);
  ~TklPropertyEdit() override;

  // The bound property's value holder; none without a property.
  virtual TqmPrimitive* GetPrimitive() const;
  // Hands the holder's value to the property; nothing without one.
  virtual void SetPrimitive(TqmPrimitive* holder);
  virtual std::vector<std::string>& GetlegalPrefixes();
  virtual TklProperty* GetdataProperty() const { return property_; }
  // Not owned; watched for its value changes and its destruction.
  virtual void SetdataProperty(TklProperty* property);
  // The prefix of the last accepted text; empty when it had none.
  const std::string& Prefix() const { return prefix_; }
  // The messenger attribute of the bound property.
  TklAttributeSpec* DataPropertySpec() const { return dataPropertySpec_; }
  void RefreshText() override;
  // The first listed prefix the text begins with, and the text after it;
  // else no prefix and the whole text.
  virtual void SplitLegalPrefix(const std::string& text, std::string& prefix, std::string& rest) const;
  void PropertyChanged(TklEventObject* sender, TklSIGArgs* args);
  void PropertyDestroyed(TklEventObject* sender, TklSIGArgs* args);
  // Added unless listed.
  virtual void AddLegalPrefix(const std::string& prefix);
  virtual void ClearLegalPrefixes();
  // The property's text; the line's own text without a property.
  std::string GetDisplayText() const override;
  // The text after its prefix, read by the property; any text without one.
  bool ParseText(const std::string& text) override;

 private:
  void Unbind();
  TklObject* DataPropertyValue() const;
  void SetDataPropertyValue(TklObject* value);

  TklProperty* property_ = nullptr;
  std::unique_ptr<std::vector<std::string>> legalPrefixes_;
  std::string prefix_;
  TklAttributeSpec* dataPropertySpec_ = nullptr;
};

class TklFloatPropertyEdit : public TklPropertyEdit {
 public:
  explicit TklFloatPropertyEdit(TklPlatformComponent* owner);
  ~TklFloatPropertyEdit() override;

  virtual double GetValue() const;
  virtual void SetValue(double value);
  // Kept as the property's tag; it does not feed the value.
  virtual TqmFloat* GetdataObject() const;
  virtual void SetdataObject(TqmFloat* holder);
  TklFloatProperty* OwnProperty() const { return own_.get(); }

 private:
  std::unique_ptr<TklFloatProperty> own_;
};

class TklIntegerPropertyEdit : public TklPropertyEdit {
 public:
  explicit TklIntegerPropertyEdit(TklPlatformComponent* owner);
  ~TklIntegerPropertyEdit() override;

  virtual std::int32_t GetValue() const;
  virtual void SetValue(std::int32_t value);
  // The bound property's holder: setting one copies its value in.
  virtual TqmInteger* GetdataObject() const;
  virtual void SetdataObject(TqmInteger* holder);
  TklIntegerProperty* OwnProperty() const { return own_.get(); }

 private:
  std::unique_ptr<TklIntegerProperty> own_;
};

enum class TklVectorDimensionOption : std::uint8_t { pp3D = 0, pp2D = 1 };

class TklVectorPropertyEdit : public TklPropertyEdit {
 public:
  explicit TklVectorPropertyEdit(TklPlatformComponent* owner);
  ~TklVectorPropertyEdit() override;

  virtual TqmVectorRec GetVector() const;
  virtual void SetVector(const TqmVectorRec& vector);
  // The vector as a point (w = 1).
  virtual TqmPointRec GetPoint() const;
  // The point's x, y and z as the vector (w = 0).
  virtual void SetPoint(const TqmPointRec& point);
  virtual TqmVector* GetDataVector() const;
  virtual void SetDataVector(TqmVector* holder);
  // The edit's own point holder, set to the vector as a point.
  virtual TqmContainedPoint* PointHolder();
  // Nothing for none.
  virtual void SetPointFrom(const TqmPoint* source);
  virtual TklVectorDimensionOption GetdimensionsOption() const;
  virtual void SetdimensionsOption(TklVectorDimensionOption option);
  // The zero vector.
  void ResetValue() override;
  TklVectorProperty* OwnProperty() const { return own_.get(); }

 private:
  std::unique_ptr<TklVectorProperty> own_;
  TqmContainedPoint point_;
};
