#pragma once
// A vector holder that reads the viewing direction of a view.

#include "drawing/KelVectorHolders.h"

#include <cstdint>
#include <functional>

class TklView;

class TqmViewVector : public TqmVector {
 public:
  using ViewGetter = std::function<TklView*()>;

  // Kind 0, the only kind: the view's GetViewDirection.
  TqmViewVector(std::uint8_t kind, ViewGetter view);

  // The zero vector for another kind or when there is no view.
  TqmVectorRec GetValue() const override;
  std::unique_ptr<TqmVector> Clone() const override;

 private:
  std::uint8_t kind_;
  ViewGetter view_;
};
