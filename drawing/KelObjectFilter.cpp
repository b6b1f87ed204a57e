/*
 * Implements the accept-or-reject tests and the shared "Lines" filter. Callers ask Accepts, which
 * runs the virtual Test of the concrete filter and then applies the inversion flag. A list asks
 * its members through Accepts too, so each member's own inversion counts before the list's.
 */
#include "drawing/KelObjectFilter.h"

#include "drawing/KelLineEntity.h"

#include <algorithm>

namespace {

std::unique_ptr<TklObjectFilter>& LinesGlobal() {
  static std::unique_ptr<TklObjectFilter> filter;
  return filter;
}

}  // namespace

void TklObjectFilter::SetInverted(bool inverted) { flags_ = inverted ? (flags_ | 1u) : (flags_ & ~1u); }

bool TklObjectFilter::Test(TklObject*) { return true; }

bool TklObjectFilter::TestWithInversion(TklObject* object) { return Test(object) != IsInverted(); }

// An empty method gives false, even for an accepted object.
bool TklObjectFilter::IfAccepted(TklObject* object, const TklObjectTest& method) {
  return Accepts(object) && method && method(object);
}

TklObjectFilter* TklObjectFilter::LinesFilter() { return LinesGlobal().get(); }

// Must run before LinesFilter returns anything but null. A second call destroys the earlier
// filter, so pointers to it must not be kept.
void TklObjectFilter::CreateGlobalFilters() {
  LinesGlobal() = std::make_unique<TklClassObjectFilter>("Lines", TklClassRef::Of<TklLineEntity>());
}

void TklObjectFilter::FreeGlobalFilters() { LinesGlobal().reset(); }

TklObjectFilters::TklObjectFilters(std::string name)
    : TklObjectFilter(std::move(name)), members_(std::make_unique<TklCollection>(typeid(TklObjectFilter))) {}

TklObjectFilters::~TklObjectFilters() { Clear(); }

bool TklObjectFilters::Test(TklObject* object) {
  for (int i = 0; i < Count(); ++i) {
    if (!Items(i)->Accepts(object)) return false;
  }
  return true;
}

void TklObjectFilters::Clear() { members_->FreeItems(); }

// Ownership passes to the collection here and ends in Clear, which the destructor also calls.
int TklObjectFilters::Add(std::unique_ptr<TklObjectFilter> filter) { return members_->Add(filter.release()); }

bool TklClassObjectFilter::Test(TklObject* object) { return !class_.IsAssigned() || class_.IsInstance(object); }

bool TklClassesObjectFilter::Test(TklObject* object) {
  return std::any_of(classes_.begin(), classes_.end(),
                     [object](const TklClassRef& c) { return c.IsExactClassOf(object); });
}

bool TklFUNCObjectFilter::Test(TklObject* object) {
  return TklClassObjectFilter::Test(object) && method_ && method_(object);
}
