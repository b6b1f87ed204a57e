/*
 * Keeps a part's alternative representations and decides which of them is built and drawn. A
 * representation signals when it is built; the set listens for that, finds the sender's index and
 * passes the news on as its own signal. Showing one invalidates it and builds it; only kind 1 then
 * takes over the shown index, and a failed build falls back to the selected one.
 */
#include "model/KestRepresent.h"

#include "model/KestVersionFile.h"

// ---- Representyp ----

void Representyp::Invalidate() { SignalInvalidated(); }

bool Representyp::Build() {
  SignalBuilt();
  return false;
}

bool Representyp::WriteToFile(VersionFiletyp& file) const {
  return file.WriteBeginBlock(100) || file.WriteByte(101, kind_) || file.WriteEndBlock(100);
}

bool Representyp::ReadFromFile(VersionFiletyp& file) {
  return file.ReadBeginBlock(100) || file.ReadByte(101, kind_, 0) || file.ReadEndBlock(100);
}

void Representyp::SignalBuilt(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(Representyp, SignalBuilt)));
}

void Representyp::SignalInvalidated(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(Representyp, SignalInvalidated)));
}

// ---- RepresentSetyp ----

RepresentSetyp::~RepresentSetyp() {
  selected_ = 0;
  InvalidateAll();
  DisconnectRepresentations();
  while (!items_.empty()) items_.Take(items_.size() - 1).reset();
}

void RepresentSetyp::DisconnectRepresentations() {
  for (Representyp* item : items_) {
    // The key must be the one Add connected with, or the handler stays attached.
    item->DisconnectHandler(this, TklSignalKey(item, TKL_OPERATION(Representyp, SignalBuilt)),
                            TklHandler(this, TKL_OPERATION(RepresentSetyp, OnRepresentationSignal)));
  }
}

int RepresentSetyp::Add(std::unique_ptr<Representyp> representation) {
  if (!representation) return 0;
  // Connected before the move below, which leaves this pointer null.
  representation->ConnectHandler(this, TklSignalKey(representation.get(), TKL_OPERATION(Representyp, SignalBuilt)),
                                 TklHandler(this, TKL_OPERATION(RepresentSetyp, OnRepresentationSignal)));
  const bool firstPlain = representation->GetKind() == 0;
  items_.PushBack(std::move(representation));
  const int index = Count();
  if (firstPlain && selected_ == 0 && shown_ == 0) {
    selected_ = index;
    shown_ = index;
  }
  return index;
}

void RepresentSetyp::InvalidateAll() {
  for (std::size_t i = items_.size(); i > 0; --i) items_[i - 1]->Invalidate();
  // The destructor sets the selected index to 0 first, so this leaves nothing shown there.
  shown_ = selected_;
}

Representyp* RepresentSetyp::Get(int i) const { return At(ResolveIndex(i)); }

Representyp* RepresentSetyp::At(int i) const {
  return i >= 1 && i <= Count() ? items_[static_cast<std::size_t>(i - 1)] : nullptr;
}

int RepresentSetyp::IndexOf(const Representyp* representation) const {
  // Callers read 0 as "not in the set", so a failed Find must convert to -1.
  return static_cast<int>(items_.Find(representation)) + 1;
}

void RepresentSetyp::BuildShown() {
  if (Representyp* shown = At(shown_)) shown->Build();
}

void RepresentSetyp::ShowSelected() {
  Representyp* shown = At(shown_);
  if (shown && shown_ != selected_) shown->Invalidate();
  if (Representyp* selected = At(selected_)) {
    selected->Invalidate();
    selected->Build();
  }
  // Set only after the build, so handlers of the built signal still see the old shown index.
  shown_ = selected_;
}

void RepresentSetyp::ShowRequested() {
  if (requested_ == selected_) {
    ShowSelected();
  } else {
    Show(requested_);
  }
}

bool RepresentSetyp::Show(int i) {
  Representyp* r = Get(i);
  if (!r) return true;
  // Kind 1 replaces whatever is shown, so that is dropped first. Kind 0 is built beside it and
  // drops it only when it is the shown one itself.
  if (Representyp* shown = At(shown_); shown && (r->GetKind() == 1 || ResolveIndex(i) == shown_)) {
    shown->Invalidate();
  }
  r->Invalidate();
  if (r->Build()) {
    ShowSelected();
    return true;
  }
  if (r->GetKind() == 1) shown_ = IndexOf(r);
  return false;
}

bool RepresentSetyp::MakeShown(Representyp* representation) {
  const int index = IndexOf(representation);
  // This also stops a representation that is not in the set before it is dereferenced below.
  if (index == 0) return true;
  if (representation->GetKind() == 1) shown_ = index;
  return false;
}

bool RepresentSetyp::Rebuild(int i) {
  Representyp* r = Get(i);
  if (!r) return true;
  r->Invalidate();
  return r->Build();
}

bool RepresentSetyp::RebuildShownOfKind(std::uint8_t kind) {
  Representyp* shown = At(shown_);
  if (!shown || shown->GetKind() != kind) return true;
  // Builds without invalidating first, unlike Rebuild.
  return shown->Build();
}

void RepresentSetyp::DrawShown(TklCADStream& stream) {
  if (Representyp* shown = At(shown_)) shown->Draw(stream);
}

bool RepresentSetyp::WriteToFile(VersionFiletyp& file) const {
  if (file.WriteBeginBlock(150) || file.WriteInteger(151, selected_)) return true;
  for (const auto& item : items_) {
    // No index or count is stored, so reading needs the same enabled representations in the same
    // order.
    if (item->IsEnabled() && item->WriteToFile(file)) return true;
  }
  return file.WriteEndBlock(150);
}

bool RepresentSetyp::ReadFromFile(VersionFiletyp& file) {
  std::int32_t selected = selected_;
  if (file.ReadBeginBlock(150) || file.ReadInteger(151, selected, 0)) return true;
  // Takes effect even if a later record fails, and neither invalidates nor builds anything.
  selected_ = selected;
  for (const auto& item : items_) {
    if (item->IsEnabled() && item->ReadFromFile(file)) return true;
  }
  return file.ReadEndBlock(150);
}

void RepresentSetyp::SignalRepresentationChanged(TklSIGArgs* callerArgs) {
  FireOneArg(changed_, callerArgs, TklSignalKey(this, TKL_OPERATION(RepresentSetyp, SignalRepresentationChanged)));
}

void RepresentSetyp::OnRepresentationSignal(TklEventObject* sender, TklSIGArgs* /*args*/) {
  auto* representation = dynamic_cast<Representyp*>(sender);
  const int index = IndexOf(representation);
  if (index == 0) return;
  RepresentationChanged(representation, index);
  // A handler may cause another build while this signal is passed on. Restoring the earlier value
  // lets the outer signal go on with its own representation: if 1 is being reported and 2 is built
  // meanwhile, the field goes 1, 2, 1 and then back to null.
  Representyp* previous = changed_;
  changed_ = representation;
  SignalRepresentationChanged();
  changed_ = previous;
}

void RepresentSetyp::SetSelected(int i) {
  if (i == selected_) return;
  if (Representyp* previous = At(selected_)) previous->Invalidate();
  selected_ = i;
}
