/*
 * Draws a designer's shape, surface or pattern, either directly or through drawers that decide how
 * often and where it appears. The DrawAll methods hand DrawThrough a drawer list and a method
 * pointer, and each drawer gets a callback that runs that method on a designer. Patterns have a
 * drawer list of their own. The radial designer generates its lines into a new manager for each
 * drawing.
 */
#include "shapes/KelSLTDesigner.h"

#include "drawing/KelTransformedCADStream.h"
#include "shapes/KelTriangulation.h"

TklSLTDesigner::TklSLTDesigner(std::string name) : name_(std::move(name)) {}

TklSLTDesigner::~TklSLTDesigner() = default;

// With this answer, repeated copies land on top of each other.
TqmMatrixRec TklSLTDesigner::PlacementMatrix(int /*index*/) const { return IdentityMatrix; }

void TklSLTDesigner::AddRef() { ++refCount_; }

void TklSLTDesigner::Release() {
  // The call that brings the count to 0 frees this designer, so the caller must not use it
  // afterwards.
  if (--refCount_ == 0) TklEventObject::FreeIfAssigned(this);
}

void TklSLTDesigner::AddDrawer(std::unique_ptr<TklSLTDesignerDrawer> drawer) {
  // Nulls are dropped here because DrawThrough uses each drawer unchecked.
  if (drawer) drawers_.push_back(std::move(drawer));
}

TklSLTDesignerDrawer* TklSLTDesigner::Drawer(int index) const {
  return index >= 0 && index < DrawerCount() ? drawers_[static_cast<std::size_t>(index)].get() : nullptr;
}

void TklSLTDesigner::AddPatternDrawer(std::unique_ptr<TklSLTDesignerDrawer> drawer) {
  if (drawer) patternDrawers_.push_back(std::move(drawer));
}

TklSLTDesignerDrawer* TklSLTDesigner::PatternDrawer(int index) const {
  return index >= 0 && index < PatternDrawerCount() ? patternDrawers_[static_cast<std::size_t>(index)].get()
                                                    : nullptr;
}

void TklSLTDesigner::DrawThrough(const std::vector<std::unique_ptr<TklSLTDesignerDrawer>>& drawers,
                                 TklCADStream& stream, DrawOf draw) {
  // Without drawers the designer draws itself once, straight into the stream.
  if (drawers.empty()) {
    (this->*draw)(stream);
    return;
  }
  for (const auto& drawer : drawers) {
    TklSLTDesigner* designer = drawer->GetDesigner(0);
    // A drawer that answers no designer draws this one.
    if (!designer) designer = this;
    drawer->Draw(stream, [designer, draw](TklCADStream& s) { (designer->*draw)(s); });
  }
}

void TklSLTDesigner::DrawAll(TklCADStream& stream) { DrawThrough(drawers_, stream, &TklSLTDesigner::DrawShape); }

void TklSLTDesigner::DrawAllSurfaces(TklCADStream& stream) {
  DrawThrough(drawers_, stream, &TklSLTDesigner::DrawSurface);
}

void TklSLTDesigner::DrawAllPatterns(TklCADStream& stream) {
  DrawThrough(patternDrawers_, stream, &TklSLTDesigner::DrawPattern);
}

// ---------------------------------------------------------------------------

std::unique_ptr<TklRadialsManager> TklSLTRadialDesigner::BuildManager() const {
  auto manager = std::make_unique<TklRadialsManager>();
  GenerateLines(*manager);
  return manager;
}

// The temporary manager lives to the end of the statement, so it outlasts the drawing.
void TklSLTRadialDesigner::DrawShape(TklCADStream& stream) { BuildManager()->DrawOutline(stream); }

void TklSLTRadialDesigner::DrawSurface(TklCADStream& stream) { BuildManager()->DrawSurface(stream); }

void TklSLTRadialDesigner::DrawPattern(TklCADStream& stream) {
  const std::unique_ptr<TklRadialsManager> manager = BuildManager();
  // A refused development leaves no flat line, so nothing is drawn.
  if (manager->Flatten()) manager->DrawFlatOutline(stream);
}

// ---------------------------------------------------------------------------

TklSLTDesigner* TklSLTDesignerDrawer::GetDesigner(int index) const {
  // A fixed designer goes before the provider and is answered for every index.
  if (designer_) return designer_;
  return provider_ ? provider_(index) : nullptr;
}

void TklSLTDesignerDrawer::Draw(TklCADStream& stream, const TklDrawMethod& draw) {
  if (draw) draw(stream);
}

void TklSLTDesignerDrawer::ForEach(void* target, const Visit& visit) {
  if (visit) visit(target, GetDesigner(0), 0);
}

// Without a slot the count is 0, so nothing is drawn or visited.
int TklSLTMultipleDesignerDrawer::Count() const { return countSlot_ ? countSlot_->Value() : 0; }

void TklSLTMultipleDesignerDrawer::Draw(TklCADStream& stream, const TklDrawMethod& draw) {
  if (!draw) return;
  // Freed at the end however drawing ends.
  TklTransformedCADStream placed(&stream);
  for (int i = 0; i < Count(); ++i) {
    TklSLTDesigner* designer = GetDesigner(i);
    // Set before each call: with a count of 3, draw runs three times, under the placements for 0,
    // 1 and 2. An index without a designer is still drawn, under the identity.
    placed.SetTransform(designer ? designer->PlacementMatrix(i) : IdentityMatrix);
    draw(placed);
  }
}

void TklSLTMultipleDesignerDrawer::ForEach(void* target, const Visit& visit) {
  if (!visit) return;
  // The visitor has to accept a null designer, since an index without one is still visited.
  for (int i = 0; i < Count(); ++i) visit(target, GetDesigner(i), i);
}
