/*
 * Shows a shared designer in a design: the slot part delegates its drawing to the designer and
 * regenerates when a slot changes, and each pattern part draws one flat instance. Every holder
 * pairs AddRef with Release, so the designer lives until the last one lets go. Pattern parts also
 * observe its destruction.
 */
#include "shapes/KelSlotPart.h"

SlotPartyp::SlotPartyp(TklSLTDesigner* designer) { SetDesigner(designer); }

SlotPartyp::~SlotPartyp() { SetDesigner(nullptr); }

// The new designer is held before the old one is released, and designer_ is switched in between,
// so nothing run by Release finds the old pointer here. Setting the same designer again returns
// early, which keeps the handler from being connected twice.
void SlotPartyp::SetDesigner(TklSLTDesigner* designer) {
  if (designer == designer_) return;
  if (designer) {
    designer->AddRef();
    designer->ConnectHandler(this, TklSignalKey(designer, TKL_OPERATION(TklSlottedObject, SignalSlotChanged)),
                             TklHandler(this, TKL_OPERATION(SlotPartyp, OnSlotChanged)));
  }
  TklSLTDesigner* old = designer_;
  designer_ = designer;
  if (old) {
    // Other holders may keep the old designer alive, and its signal would go on reaching this
    // part.
    old->DisconnectTarget(this);
    old->Release();
  }
}

void SlotPartyp::Assign(const Partyp& other) {
  ShapeSpecialPartyp::Assign(other);
  // Another kind of part leaves the present designer in place.
  if (const auto* slot = dynamic_cast<const SlotPartyp*>(&other)) SetDesigner(slot->designer_);
}

void SlotPartyp::DrawPart(TklCADStream& stream) {
  if (designer_) designer_->DrawAll(stream);
  DrawDimensions(stream);
}

void SlotPartyp::DrawPattern(TklCADStream& stream) {
  if (designer_) designer_->DrawAllPatterns(stream);
}

void SlotPartyp::AddPatternPart(Assemblytyp& design, TklSLTDesigner* designer, int index) {
  design.AddPart(std::make_unique<SlotPatternPartyp>(designer, index));
}

void SlotPartyp::OnSlotChanged(TklEventObject* /*sender*/, TklSIGArgs* args) {
  SlotChanged(args && args->Count() > 0 ? args->Item(0).As<TklSlot>() : nullptr);
}

void SlotPartyp::SlotChanged(TklSlot* /*slot*/) { Regenerate(); }

std::string SlotPartyp::GetName() const { return designer_ ? designer_->Name() : std::string(); }

void SlotPartyp::Draw(TklCADStream& stream) {
  if (designer_) designer_->DrawAllSurfaces(stream);
}

void SlotPartyp::DrawDimensions(TklCADStream& stream) {
  if (designer_) designer_->WriteSlots(stream);
}

void SlotPartyp::AddPatternPartsTo(Assemblytyp& design) {
  // The same test decides CreatePatternPart, which answers a part only when there are no pattern
  // drawers.
  if (!designer_ || designer_->PatternDrawerCount() == 0) {
    ShapeSpecialPartyp::AddPatternPartsTo(design);
    return;
  }
  for (int i = 0; i < designer_->PatternDrawerCount(); ++i) {
    // The design travels through the visit as a void pointer and must be cast back to the exact
    // type passed in.
    designer_->PatternDrawer(i)->ForEach(&design, [this](void* target, TklSLTDesigner* designer, int index) {
      AddPatternPart(*static_cast<Assemblytyp*>(target), designer, index);
    });
  }
}

std::unique_ptr<Partyp> SlotPartyp::CreatePatternPart() const {
  if (!designer_ || designer_->PatternDrawerCount() > 0) return nullptr;
  return std::make_unique<SlotPatternPartyp>(designer_, 0);
}

// ---------------------------------------------------------------------------

SlotAssemblytyp::SlotAssemblytyp(TklSLTDesigner* designer) : designer_(designer) {
  if (!designer_) return;
  // The design holds a reference of its own besides the one its part takes.
  designer_->AddRef();
  AddPart(std::make_unique<SlotPartyp>(designer_));
}

SlotAssemblytyp::~SlotAssemblytyp() {
  // The parts go first: the last holder frees the designer.
  Clear();
  if (designer_) designer_->Release();
}

void SlotAssemblytyp::ScaleAllAbout(const TqmPointRec& point, double factor) {
  SpecialAssemblytyp::ScaleAllAbout(point, factor);
  // The slot part ignores ScaleAbout, so the slots take the factor once, here.
  if (designer_) designer_->ScaleSlots(point, factor);
}

// ---------------------------------------------------------------------------

SlotPatternPartyp::SlotPatternPartyp(TklSLTDesigner* designer, int index) : index_(index) { SetDesigner(designer); }

SlotPatternPartyp::~SlotPatternPartyp() { SetDesigner(nullptr); }

void SlotPatternPartyp::SetDesigner(TklSLTDesigner* designer) {
  if (designer == designer_) return;
  if (designer) {
    designer->AddDestroyObserver(this);
    designer->AddRef();
  }
  TklSLTDesigner* old = designer_;
  designer_ = designer;
  if (old) {
    // Unregistered before Release, so freeing the designer does not call back into this part.
    old->RemoveDestroyObserver(this);
    old->Release();
  }
}

void SlotPatternPartyp::Assign(const Partyp& other) {
  LayoutPartyp::Assign(other);
  if (const auto* pattern = dynamic_cast<const SlotPatternPartyp*>(&other)) {
    SetDesigner(pattern->designer_);
    index_ = pattern->index_;
  }
}

void SlotPatternPartyp::DrawContent(TklCADStream& stream) {
  if (designer_) designer_->DrawPattern(stream);
}

void SlotPatternPartyp::ObjectDestroyed(TklEventObject* object) {
  // No Release, as the designer is already going; the destructor's SetDesigner(nullptr) then finds
  // nothing to do.
  if (object == designer_) designer_ = nullptr;
  LayoutPartyp::ObjectDestroyed(object);
}
