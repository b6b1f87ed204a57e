#include "engine/KelDuctWeldTask.h"

#include "drawing/KelProgress.h"
#include "engine/KelDesignEntitySource.h"
#include "engine/KestConstants.h"
#include "engine/KestDuct.h"
#include "engine/KestIntersectRepresent.h"
#include "engine/KestIntersectionBook.h"
#include "engine/KestPartBounds.h"
#include "foundation/KelException.h"

#include <exception>

namespace {

TklSignalKey WeldDesignChangedKey(Ductsetyp* design) {
  return TklSignalKey(design, TKL_OPERATION(TklEventObject, SignalChanged));
}

}  // namespace

// ---- TklDuctRepGenerator

TklDuctRepGenerator::TklDuctRepGenerator(TklDuctDesignRepGenerator* owner, DuctPartyp* part)
    : owner_(owner), part_(part), representation_(part != nullptr ? part->GetIntersection(0) : nullptr) {}

TklDuctRepGenerator::~TklDuctRepGenerator() { delete book_.load(std::memory_order_acquire); }

bool TklDuctRepGenerator::IsAborted() const {
  const TklBISBook* book = Book();
  return book != nullptr && book->Aborted();
}

void TklDuctRepGenerator::PassCancel() {
  TklBISBook* book = Book();
  if (book != nullptr && !book->Aborted() && owner_ != nullptr && owner_->IsCancelled()) book->Abort();
}

void TklDuctRepGenerator::Build() {
  if (representation_ == nullptr || !representation_->CanRun() || Book() != nullptr) return;
  std::unique_ptr<TklBISBook> made = representation_->CreateBook();
  if (made == nullptr) return;
  if (owner_ != nullptr) made->SetNeighbourBounds(owner_->NeighbourBounds());
  TklBISBook* book = made.release();
  book_.store(book, std::memory_order_release);
  // A run clears the abort flag as it starts: a cancel that came before it
  // is passed on here instead, and one that came while it started is
  // passed on afterwards.
  PassCancel();
  if (IsAborted()) return;
  const bool failed = book->Run();
  PassCancel();
  succeeded_ = !failed && !book->Aborted();
}

void TklDuctRepGenerator::Finish() {
  TklBISBook* book = Book();
  if (book == nullptr) return;
  if (succeeded_ && representation_->TakeResult(*book)) {
    part_->MakeRepresentationShown(representation_);
    representation_->SignalBuilt();
    return;
  }
  representation_->Invalidate();
  part_->ShowSelectedRepresentation();
}

void TklDuctRepGenerator::Cancel() {
  TklBISBook* book = Book();
  if (book != nullptr && !book->Aborted()) book->Abort();
}

void TklDuctRepEntityGenerator::DrawResult(TklCADStream& stream) {
  if (Representation() == nullptr) return;
  TklBISBook* book = Book();
  if (book != nullptr && book->AngleManager().Packs().FirstPack() != nullptr) {
    Representation()->DrawBookPacks(stream, book);
  } else {
    Representation()->Draw(stream);
  }
}

// ---- TklDuctDesignRepGenerator

TklDuctDesignRepGenerator::TklDuctDesignRepGenerator(Ductsetyp* design, TklProgress* progress) : design_(design) {
  if (design_ != nullptr) {
    design_->AddDestroyObserver(this);
    design_->ConnectHandler(this, WeldDesignChangedKey(design_),
                            TklHandler(this, TKL_OPERATION(TklDuctDesignRepGenerator, FireStep)));
    stepTotal_ = design_->PartCount();
  }
  SetProgress(progress);
}

TklDuctDesignRepGenerator::~TklDuctDesignRepGenerator() {
  DisconnectDesign();
  if (progress_ != nullptr) {
    progress_->RemoveDestroyObserver(this);
    progress_->Hide();
  }
}

void TklDuctDesignRepGenerator::DisconnectDesign() {
  if (design_ == nullptr) return;
  design_->DisconnectHandler(this, WeldDesignChangedKey(design_),
                             TklHandler(this, TKL_OPERATION(TklDuctDesignRepGenerator, FireStep)));
  design_->RemoveDestroyObserver(this);
  StopReadingParts();
}

void TklDuctDesignRepGenerator::WatchPartList() {
  if (design_ == nullptr || readsParts_) return;
  design_->AddPartsReader(this);
  readsParts_ = true;
}

void TklDuctDesignRepGenerator::StopReadingParts() {
  // A design in its destructor has told its readers before its parts went,
  // so this never reaches a design whose members are gone.
  if (readsParts_ && design_ != nullptr) design_->RemovePartsReader(this);
  readsParts_ = false;
}

void TklDuctDesignRepGenerator::SetProgress(TklProgress* progress) {
  if (progress == progress_) return;
  if (progress_ != nullptr) progress_->RemoveDestroyObserver(this);
  progress_ = progress;
  if (progress_ != nullptr) progress_->AddDestroyObserver(this);
  SetUpProgress();
}

void TklDuctDesignRepGenerator::SetUpProgress() {
  if (progress_ == nullptr) return;
  progress_->SetMin(0);
  progress_->SetMax(stepTotal_);
  progress_->SetStep(1);
  progress_->SetPosition(0);
  progress_->Show();
}

void TklDuctDesignRepGenerator::AddSteps(int count) {
  stepTotal_ += count;
  SetUpProgress();
}

void TklDuctDesignRepGenerator::StepProgress() {
  if (progressPoster_) {
    progressPoster_();
  } else if (progress_ != nullptr) {
    progress_->StepIt();
  }
}

std::unique_ptr<TklDuctRepGenerator> TklDuctDesignRepGenerator::CreatePartGenerator(DuctPartyp* part) {
  return std::make_unique<TklDuctRepGenerator>(this, part);
}

void TklDuctDesignRepGenerator::GeneratePart(DuctPartyp* part) {
  std::unique_ptr<TklDuctRepGenerator> made = CreatePartGenerator(part);
  TklDuctRepGenerator* generator = made.get();
  current_.store(generator, std::memory_order_release);
  partGenerators_.push_back(std::move(made));
  byPart_[part] = generator;
  generator->Build();
  if (generator->IsAborted()) Cancel();
}

void TklDuctDesignRepGenerator::GenerateAll() {
  const int count = design_ != nullptr ? design_->PartCount() : 0;
  // Made here, on the thread that runs the books, from the parts they read.
  if (design_ != nullptr && !IsCancelled() && TklDuctConstants::NonRelatives())
    bounds_ = std::make_unique<const TklPartBoundsIndex>(*design_);
  for (int i = 1; i <= count && !IsCancelled(); ++i) {
    DuctPartyp* part = design_->GetDuctPart(i);
    const bool welds = part != nullptr && !part->IsCentreLine();
    if (welds) {
      try {
        GeneratePart(part);
      } catch (...) {
        current_.store(nullptr, std::memory_order_release);
        throw;
      }
      current_.store(nullptr, std::memory_order_release);
    }
    StepProgress();
    if (welds) ReachTestPoint(TklWeldTaskPoint::AfterBook, static_cast<int>(partGenerators_.size()));
  }
  generated_.store(true, std::memory_order_release);
}

void TklDuctDesignRepGenerator::FinishAll() {
  if (IsCancelled() || !generated_.load(std::memory_order_acquire)) return;
  // A handler of a part's new result may change the design's parts: the
  // hand-over stops there, and the part generators go only once it has.
  finishing_ = true;
  for (std::size_t k = 0; k < partGenerators_.size() && !IsCancelled(); ++k) partGenerators_[k]->Finish();
  finishing_ = false;
  if (IsCancelled()) ForgetPartGenerators();
}

void TklDuctDesignRepGenerator::FireStep(TklEventObject*, TklSIGArgs*) {
  if (stepCallback_) stepCallback_();
}

void TklDuctDesignRepGenerator::Cancel() {
  cancelled_.store(1, std::memory_order_release);
  if (TklDuctRepGenerator* current = CurrentPartGenerator()) current->Cancel();
  // A cancel may go on to wait for the worker: a held worker goes on first.
  if (seam_ != nullptr) seam_->Cancelled();
}

void TklDuctDesignRepGenerator::Run() {
  GenerateAll();
  if (!IsCancelled()) FinishAll();
}

TklDuctRepGenerator* TklDuctDesignRepGenerator::PartGenerator(int index) const {
  if (!generated_.load(std::memory_order_acquire) || index < 0 || index >= PartGeneratorCount()) return nullptr;
  return partGenerators_[static_cast<std::size_t>(index)].get();
}

int TklDuctDesignRepGenerator::PartGeneratorCount() const {
  return generated_.load(std::memory_order_acquire) ? static_cast<int>(partGenerators_.size()) : 0;
}

TklDuctRepGenerator* TklDuctDesignRepGenerator::FindPartGenerator(const DuctPartyp* part) const {
  if (!generated_.load(std::memory_order_acquire)) return nullptr;
  const auto found = byPart_.find(part);
  return found != byPart_.end() ? found->second : nullptr;
}

void TklDuctDesignRepGenerator::ObjectDestroyed(TklEventObject* object) {
  TklEventObject::ObjectDestroyed(object);
  if (object == progress_) progress_ = nullptr;
  if (object != nullptr && object == design_) {
    PartsChanging(*design_);
    design_ = nullptr;
  }
}

void TklDuctDesignRepGenerator::PartsChanging(Assemblytyp&) {
  StopReadingParts();
  Cancel();
  // A running worker still reads the design until this returns.
  if (stop_) stop_();
  if (!finishing_) ForgetPartGenerators();
}

void TklDuctDesignRepGenerator::ForgetPartGenerators() {
  // Their books refer to the design's parts.
  current_.store(nullptr, std::memory_order_release);
  byPart_.clear();
  partGenerators_.clear();
}

// ---- TklDuctEntityUpdateGenerator

TklDuctEntityUpdateGenerator::TklDuctEntityUpdateGenerator(TklDesignEntitySource* manager,
                                                           TklDuctDesignRepAndEntityGenerator* owner,
                                                           TklDuctPartTranslator translator)
    : TklDesignEntitiesUpdateGenerator(manager), owner_(owner), translator_(std::move(translator)) {}

void TklDuctEntityUpdateGenerator::DrawPart(TklCADStream& stream, Partyp& part) {
  DuctPartyp* duct = translator_ ? translator_(part) : nullptr;
  if (duct == nullptr) duct = dynamic_cast<DuctPartyp*>(&part);
  if (duct != nullptr && owner_ != nullptr) {
    if (TklDuctRepEntityGenerator* generator = owner_->FindEntityPartGenerator(duct)) {
      generator->DrawResult(stream);
      return;
    }
  }
  TklDesignEntitiesUpdateGenerator::DrawPart(stream, part);
}

// ---- TklDuctDesignRepAndEntityGenerator

TklDuctDesignRepAndEntityGenerator::TklDuctDesignRepAndEntityGenerator(Ductsetyp* design, TklProgress* progress,
                                                                       TklDesignEntitySource* manager,
                                                                       TklDuctPartTranslator translator)
    : TklDuctDesignRepGenerator(design, progress),
      entities_(std::make_unique<TklDuctEntityUpdateGenerator>(manager, this, std::move(translator))) {
  AddSteps(design != nullptr ? design->PartCount() : 0);
}

TklDuctDesignRepAndEntityGenerator::~TklDuctDesignRepAndEntityGenerator() = default;

std::unique_ptr<TklDuctRepGenerator> TklDuctDesignRepAndEntityGenerator::CreatePartGenerator(DuctPartyp* part) {
  return std::make_unique<TklDuctRepEntityGenerator>(this, part);
}

TklDuctRepEntityGenerator* TklDuctDesignRepAndEntityGenerator::FindEntityPartGenerator(const DuctPartyp* part) const {
  return dynamic_cast<TklDuctRepEntityGenerator*>(FindPartGenerator(part));
}

void TklDuctDesignRepAndEntityGenerator::Run() {
  TklDuctDesignRepGenerator::Run();
  entities_->Run();
}

// ---- TklDuctWeldThreadManager

TklDuctWeldThreadManager* TklDuctWeldThreadManager::Create(TklDesignEntitySource* entitySource, TklProgress* progress,
                                                           TklDuctPartTranslator translator, Ductsetyp* design) {
  return new TklDuctWeldThreadManager(entitySource, progress, std::move(translator), design);
}

TklDuctWeldThreadManager::TklDuctWeldThreadManager(TklDesignEntitySource* entitySource, TklProgress* progress,
                                                   TklDuctPartTranslator translator, Ductsetyp* design)
    : generator_(std::make_unique<TklDuctDesignRepAndEntityGenerator>(design, progress, entitySource,
                                                                      std::move(translator))),
      finisher_(std::make_unique<TklFinisher>(
          this, TklFinisher::Completion(this, TKL_OPERATION(TklDuctWeldThreadManager, OnFinished)))) {
  SetPriority(kIdlePriority);
  generator_->SetStepCallback([this] { OnGeneratorStep(); });
  // Steps reach the progress on the main thread, and only while the
  // manager lives.
  generator_->SetProgressPoster([this] { Synchronize([this] { StepProgressOnMain(); }); });
  generator_->SetStopCallback([this] { StopAndWait(); });
}

TklDuctWeldThreadManager::~TklDuctWeldThreadManager() {
  // The work uses the generator: stop it and wait before anything goes.
  generator_->Cancel();
  EndJobs();
}

bool TklDuctWeldThreadManager::IsCancelled() const {
  if (generator_->IsCancelled()) return true;
  const TkxThread* thread = Thread();
  return thread != nullptr && thread->IsThreadTerminated();
}

TklProgress* TklDuctWeldThreadManager::GetProgress() const { return generator_->Progress(); }

void TklDuctWeldThreadManager::SetProgress(TklProgress* progress) { generator_->SetProgress(progress); }

void TklDuctWeldThreadManager::OnGeneratorStep() {
  if (TkxThread* thread = Thread()) thread->Stop();
  generator_->Cancel();
}

void TklDuctWeldThreadManager::Terminate() {
  TklThreadManager::Terminate();
  generator_->Cancel();
}

void TklDuctWeldThreadManager::StepProgressOnMain() {
  if (TklProgress* progress = GetProgress()) progress->StepIt();
}

void TklDuctWeldThreadManager::StopAndWait() {
  Terminate();
  WaitFor();
}

void TklDuctWeldThreadManager::Start() {
  if (started_) throw EklException("A weld task runs its design once");
  started_ = true;
  // On the main thread, before the worker reads the parts: the parts the
  // books will refuse are listed and reported as a weld there lists them.
  if (Ductsetyp* design = generator_->Design()) design->RefuseBadParts();
  settings_ = TklDuctConstants::Current();
  generator_->WatchPartList();
  TklThreadManager::Start();
}

void TklDuctWeldThreadManager::DoWork() {
  const TklEngineSettingsScope pinned(settings_);
  generator_->ReachTestPoint(TklWeldTaskPoint::BeforeWork, 0);
  try {
    generator_->GenerateAll();
    if (IsCancelled()) return;
    generator_->BeforeEntitiesHook();
    if (IsCancelled()) return;
  } catch (const std::exception& error) {
    // The parts keep what they had; the end of the thread frees the manager.
    error_ = error.what();
    failed_.store(true, std::memory_order_release);
    return;
  } catch (...) {
    error_ = "The weld stopped on an unknown error";
    failed_.store(true, std::memory_order_release);
    return;
  }
  if (TklProcessorManager::Instance() == nullptr) return;
  // Counted before the post: once posted, the main thread may forget the
  // part generators.
  const int books = generator_->PartGeneratorCount();
  finisherQueued_.store(true, std::memory_order_release);
  // Through the call queue, served between edits: the main processor runs
  // its queue at the end of any outermost firing, and one ends in the
  // middle of an edit (a part fires its own changed signal before the
  // design's), before the edit has cancelled the task.
  Synchronize([this] { QueueFinisherOnMain(); });
  generator_->ReachTestPoint(TklWeldTaskPoint::HandOverPosted, books);
}

void TklDuctWeldThreadManager::QueueFinisherOnMain() {
  // Served outside any firing, the finisher runs at once; served inside
  // one, at its end.
  if (TklProcessorManager* processors = TklProcessorManager::Instance()) processors->EnqueueOnMain(finisher_.get());
}

void TklDuctWeldThreadManager::OnFinished(TklEventObject*) {
  finisherRan_ = true;
  if (!IsCancelled() && !failed_.load(std::memory_order_acquire)) {
    generator_->FinishAll();
    // A change of the parts during the hand-over cut it short.
    if (!IsCancelled()) {
      // As after a weld on the main thread: no part is left unwelded
      // without its reason.
      if (Ductsetyp* design = generator_->Design()) design->RefuseUnweldedParts(DuctPartyp::kSolid);
      generator_->AfterEntitiesHook();
      handedOver_ = true;
      // The window marks its design welded as its own weld marks it, so that
      // its undo state keeps the weld.
      if (TklDesignEntitySource* source = generator_->EntityGenerator().DesignManager()) source->SourceWelded();
    }
  }
  ReleaseWhenDone();
}

void TklDuctWeldThreadManager::HandleThreadEnd(TkxThread* thread) {
  const bool own = thread == Thread();
  TklThreadManager::HandleThreadEnd(thread);
  if (!own) return;
  threadEnded_ = true;
  ReleaseWhenDone();
}

void TklDuctWeldThreadManager::ReleaseWhenDone() {
  if (!threadEnded_) return;
  if (finisherQueued_.load(std::memory_order_acquire) && !finisherRan_) return;
  FreeIfAssigned(this);
}
