#pragma once
// A property of a vector, shown as "X, Y, Z" (or "X, Y" in two dimensions).

#include "drawing/KelProperty.h"
#include "drawing/KelVectorHolders.h"

class TklVectorProperty : public TklProperty {
 public:
  // Starts with the decimals of the setting "Display Decimals".
  TklVectorProperty(std::string name, const TqmVectorRec& vector);

  TqmPrimitive* ValuePrimitive() override { return &value_; }
  void SetValueFrom(TqmPrimitive* holder) override;
  std::string ValueToText(TqmPrimitive* holder) const override;
  std::string GetText() const override;
  // Read over the current value, so a text without Z keeps the current Z;
  // stored when not the same vector within the tolerance.
  bool SetText(const std::string& text) override;

  virtual int Decimals() const { return decimals_; }
  virtual void SetDecimals(int decimals) { decimals_ = decimals; }
  virtual TqmVectorRec Value() const { return value_.GetValue(); }
  virtual void SetValue(const TqmVectorRec& value);
  virtual bool Is2D() const { return is2D_; }
  virtual void SetIs2D(bool value) { is2D_ = value; }

 private:
  TqmContainedVector value_;
  int decimals_;
  bool is2D_ = false;
  bool allowMissingZ_ = true;
};
