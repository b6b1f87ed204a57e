#pragma once
// A property whose value is an object edited through a dialog: a dialog
// handler turns the object into text and text back into an object.

#include "drawing/KelProperty.h"

class TklDialogHandler : public TklEventObject {
 public:
  virtual std::string ValueObjectToText(TklObject* value) const = 0;
  // False, the value untouched, when the text names no value object.
  virtual bool TextToValueObject(const std::string& text, TklObject*& value) = 0;
};

class TklDialogProperty : public TklProperty {
 public:
  // Neither the handler nor the value object is owned.
  TklDialogProperty(std::string name, TklDialogHandler* handler, TklObject* value);

  bool HasDialog() const override { return true; }
  // The handler's text of the value object, whatever holder is given.
  std::string ValueToText(TqmPrimitive* holder) const override;
  std::string GetText() const override;
  // Stores the object the handler reads, without propagating or signalling.
  bool SetText(const std::string& text) override;

  virtual TklObject* Value() const { return value_; }
  // Stores the object and propagates the value attribute; no signal.
  virtual void SetValue(TklObject* value);
  TklDialogHandler* Handler() const { return handler_; }

 private:
  TklDialogHandler* handler_;
  TklObject* value_;
};
