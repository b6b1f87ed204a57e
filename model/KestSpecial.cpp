/*
 * Keeps a special part's generated design in step with its definition: each regeneration clones
 * the definition, lets GeneratedChanged shape the clone and then signals. Drawing and display
 * calls go to whatever GetGenerated returns and do nothing for a missing design. The special
 * design finds its first special part and passes design-class questions on to it.
 */
#include "model/KestSpecial.h"

SpecialPartyp::SpecialPartyp() = default;

// Deregisters first, so that a definition outliving this part does not keep a pointer to a dead
// observer.
SpecialPartyp::~SpecialPartyp() {
  if (definition_) definition_->RemoveDestroyObserver(this);
  generated_.reset();
}

std::unique_ptr<Partyp> SpecialPartyp::Create() const { return std::make_unique<SpecialPartyp>(); }

// Setting the same definition again leaves the observer alone but still makes a fresh clone. With
// null, Regenerate returns early and the previous generated design stays.
void SpecialPartyp::SetDefinition(Assemblytyp* definition) {
  if (definition != definition_) {
    if (definition_) definition_->RemoveDestroyObserver(this);
    definition_ = definition;
    if (definition_) definition_->AddDestroyObserver(this);
  }
  Regenerate();
}

// The generated design is a separate clone and is kept; only further regeneration stops.
void SpecialPartyp::ObjectDestroyed(TklEventObject* object) {
  if (object == definition_) definition_ = nullptr;
  DimensionPartyp::ObjectDestroyed(object);
}

bool SpecialPartyp::Regenerate() {
  if (!definition_) return false;
  std::unique_ptr<Assemblytyp> generated = definition_->CreateClone();
  // Replaced only once the clone exists, so an exception while cloning leaves the old design in
  // place. It is stored before shaping so that GetGenerated already returns it inside
  // GeneratedChanged, and the signal comes last so that listeners find it shaped.
  generated_ = std::move(generated);
  GeneratedChanged(*generated_);
  SignalRegenerated();
  return true;
}

void SpecialPartyp::ShowGeneratedSelected() {
  if (Assemblytyp* generated = GetGenerated()) generated->ShowAllSelectedRepresentations();
}

void SpecialPartyp::ShowGeneratedRequested() {
  if (Assemblytyp* generated = GetGenerated()) generated->ShowAllRequestedRepresentations();
}

bool SpecialPartyp::PassDefinition() {
  if (!definition_) return false;
  generated_.reset();
  // Clears passing_ on every way out, even when GeneratedChanged throws. Afterwards GetGenerated
  // returns null until the next Regenerate.
  struct Passing {
    Assemblytyp*& Current;
    ~Passing() { Current = nullptr; }
  } passing{passing_};
  passing_ = definition_;
  GeneratedChanged(*definition_);
  return true;
}

void SpecialPartyp::SignalRegenerated(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(SpecialPartyp, SignalRegenerated)));
}

void SpecialPartyp::Draw(TklCADStream& stream) {
  if (Assemblytyp* generated = GetGenerated()) generated->RecordAllParts(stream);
}

void SpecialPartyp::DrawRepresentation(TklCADStream& stream) {
  if (Assemblytyp* generated = GetGenerated()) generated->DrawRepresentations(stream);
  DrawDimensions(stream);
}

// An override that stores the edited value must do so before calling this, because the new clone
// is shaped within the call.
void SpecialPartyp::DimensionEdited(TklDimensionEntity*, const std::string&, TklEventObject*) { Regenerate(); }

bool SpecialPartyp::ShowSelectedRepresentation() {
  Assemblytyp* generated = GetGenerated();
  if (!generated) return false;
  generated->ShowAllSelectedRepresentations();
  return true;
}

bool SpecialPartyp::ShowRequestedRepresentation() {
  Assemblytyp* generated = GetGenerated();
  if (!generated) return false;
  generated->ShowAllRequestedRepresentations();
  return true;
}

void SpecialPartyp::AddPatternPartsTo(Assemblytyp& design) {
  if (Assemblytyp* generated = GetGenerated()) generated->AddPatternPartsTo(design);
}

std::unique_ptr<Assemblytyp> SpecialAssemblytyp::CreateEmpty() const { return std::make_unique<SpecialAssemblytyp>(); }

SpecialPartyp* SpecialAssemblytyp::FirstSpecialPart() const {
  // Parts count from 1, so the last index is PartCount() itself.
  for (int i = 1; i <= PartCount(); ++i) {
    if (auto* special = dynamic_cast<SpecialPartyp*>(GetPart(i))) return special;
  }
  return nullptr;
}

bool SpecialAssemblytyp::MatchesDesignClass(const std::type_info& cls) const {
  SpecialPartyp* special = FirstSpecialPart();
  return special && special->MatchesDesignClass(cls);
}

std::unique_ptr<Assemblytyp> SpecialAssemblytyp::CreateDesignOfClass() const {
  SpecialPartyp* special = FirstSpecialPart();
  return special ? special->CreateDesignOfClass(DesignClass()) : nullptr;
}
