/*
 * Calls the stored getter at every read, so the direction follows the current view; a clone shares
 * the same source.
 */
#include "drawing/KelViewVector.h"

#include "drawing/KelView.h"

TqmViewVector::TqmViewVector(std::uint8_t kind, ViewGetter view) : kind_(kind), view_(std::move(view)) {}

TqmVectorRec TqmViewVector::GetValue() const {
  // An empty getter is tested first, because calling an empty std::function throws.
  TklView* view = kind_ == 0 && view_ ? view_() : nullptr;
  return view ? view->GetViewDirection() : ZeroVector();
}

std::unique_ptr<TqmVector> TqmViewVector::Clone() const { return std::make_unique<TqmViewVector>(kind_, view_); }
