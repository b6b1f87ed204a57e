#pragma once
// The weld task: welds a whole duct design on a worker thread and hands the
// results to the parts on the main thread.
//
// A part generator builds and runs a fresh intersection book of its part's
// solid; the design generator runs one part generator per sectioned part in
// design order, stepping the progress once per part; the thread manager runs
// the design generator on a worker thread and has its finisher queued on the
// main thread, which hands every book's result to its part. Any change
// signal of the design while the task runs cancels it; a cancelled task
// hands nothing over, also not the results already computed. The finisher
// is queued from the main thread's call queue, served between edits, never
// left for the end of a firing: a firing may end in the middle of an edit (a
// part fires its own changed signal before the design's), and the results of
// parts that had just changed would be handed over before the task learnt of
// the change. Before the design's list of parts changes (a part added,
// deleted, freed or cut, a snapshot restored, a file loaded into it), before
// a part's geometry, section, nodes or links change (the part's conduit and
// node set tell the design's readers), and before the design goes, the task
// is cancelled and its worker waited for, so the worker never reads a freed
// or changing part, and no result of the old geometry is handed over. The worker reads the engine
// settings as they were when the task started.
//
// Threads: everything is made, started, cancelled and freed on the main
// thread. The worker runs GenerateAll (and the entity generator's before
// hook) and writes only the part generators it makes and their books; the
// parts' representations change only on the main thread, in FinishAll. The
// cancelled flags and the books' abort flags are written by one thread and
// polled by the other. Part generators are plain objects, not event
// objects: the worker makes them and the main thread frees them once the
// worker has ended. The part generators are read (FindPartGenerator,
// PartGenerator, PartGeneratorCount) only once GenerateAll has returned;
// before that they answer none.

#include "drawing/KelThreadManager.h"
#include "engine/KelDuctWeldTaskSeam.h"
#include "engine/KelUpdateEntitiesTask.h"
#include "engine/KestConstants.h"
#include "foundation/KelProcessor.h"
#include "model/KestAssembly.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class DuctPartyp;
class Ductsetyp;
class IntersectGeneraltyp;
class TklBISBook;
class TklCADStream;
class TklDuctDesignRepGenerator;
class TklPartBoundsIndex;
class TklProgress;

// The generator of one part: its solid's book, built and run.
class TklDuctRepGenerator {
 public:
  TklDuctRepGenerator(TklDuctDesignRepGenerator* owner, DuctPartyp* part);
  virtual ~TklDuctRepGenerator();
  TklDuctRepGenerator(const TklDuctRepGenerator&) = delete;
  TklDuctRepGenerator& operator=(const TklDuctRepGenerator&) = delete;

  TklDuctDesignRepGenerator* Owner() const { return owner_; }
  DuctPartyp* Part() const { return part_; }
  IntersectGeneraltyp* Representation() const { return representation_; }
  TklBISBook* Book() const { return book_.load(std::memory_order_acquire); }
  // The book ran to its end without an error or an abort.
  bool Succeeded() const { return succeeded_; }

  // The book exists and was aborted.
  virtual bool IsAborted() const;
  // Aborts the book when the owner has been cancelled.
  virtual void PassCancel();
  // Worker: the representation makes a new book, which runs.
  virtual void Build();
  // Main thread: the representation takes the book's result and is shown;
  // a failed run leaves the representation empty and the part shows its
  // selected representation, as a weld on the main thread does.
  virtual void Finish();
  // Any thread: aborts the running book.
  virtual void Cancel();

 private:
  TklDuctDesignRepGenerator* owner_;
  DuctPartyp* part_;
  IntersectGeneraltyp* representation_;
  // Owned; published for Cancel on the main thread while the worker runs it.
  std::atomic<TklBISBook*> book_{nullptr};
  bool succeeded_ = false;
};

class TklDuctRepEntityGenerator : public TklDuctRepGenerator {
 public:
  using TklDuctRepGenerator::TklDuctRepGenerator;
  // The part's result: from the book while it holds one, else from the
  // representation that took it.
  virtual void DrawResult(TklCADStream& stream);
};

// The generator of a design: one part generator per sectioned part.
class TklDuctDesignRepGenerator : public TklEventObject, public TklPartsReader {
 public:
  using StepCallback = std::function<void()>;
  using ProgressPoster = std::function<void()>;

  // Connects to the design's changed signal and sets up the progress (may be
  // none): minimum 0, maximum the part count, step 1, shown.
  TklDuctDesignRepGenerator(Ductsetyp* design, TklProgress* progress);
  // Frees the part generators with their books and hides the progress.
  ~TklDuctDesignRepGenerator() override;

  Ductsetyp* Design() const { return design_; }
  TklProgress* Progress() const { return progress_; }
  void SetProgress(TklProgress* progress);
  int StepTotal() const { return stepTotal_; }
  bool IsCancelled() const { return cancelled_.load(std::memory_order_acquire) != 0; }
  void SetStepCallback(StepCallback callback) { stepCallback_ = std::move(callback); }
  // Off the main thread the progress must not be touched: the poster, when
  // set, is called for each step instead, and hands it to the main thread.
  void SetProgressPoster(ProgressPoster poster) { progressPoster_ = std::move(poster); }
  // Called on the main thread before the design's parts change or the
  // design goes, once the generator is cancelled; a running task waits for
  // its worker there.
  void SetStopCallback(StepCallback callback) { stop_ = std::move(callback); }
  TklDuctRepGenerator* CurrentPartGenerator() const { return current_.load(std::memory_order_acquire); }
  // Set on the main thread before the work starts; none in the program.
  void SetTestSeam(TklWeldTaskSeam* seam) { seam_ = seam; }
  // Tells the seam, when set, that the work is at the point.
  void ReachTestPoint(TklWeldTaskPoint point, int books) const {
    if (seam_ != nullptr) seam_->Reached(point, books);
  }
  // The bounds of the parts that the books of a run share ("NON-RELATIVES"),
  // made by GenerateAll; none otherwise.
  const TklPartBoundsIndex* NeighbourBounds() const { return bounds_.get(); }

  virtual std::unique_ptr<TklDuctRepGenerator> CreatePartGenerator(DuctPartyp* part);
  virtual void GeneratePart(DuctPartyp* part);
  // Every part in design order until cancelled; centre lines are skipped
  // but still step the progress.
  virtual void GenerateAll();
  // Unless cancelled, every part generator's Finish in design order, until
  // cancelled on the way.
  virtual void FinishAll();
  // Handler of the design's changed signal: the step callback, when set.
  virtual void FireStep(TklEventObject* sender, TklSIGArgs* args);
  // Any thread: the flag, then the running book.
  virtual void Cancel();
  // On the calling thread: GenerateAll, then FinishAll unless cancelled.
  virtual void Run();
  TklDuctRepGenerator* PartGenerator(int index) const;
  int PartGeneratorCount() const;
  // None when the part has no generator.
  TklDuctRepGenerator* FindPartGenerator(const DuctPartyp* part) const;
  void Generate() { GenerateAll(); }
  void Finish() { FinishAll(); }
  void GenerateStep() { GenerateAll(); }
  void FinishStep() { FinishAll(); }
  // The entity generator's hooks, in the variant that has one: before the
  // hand-over is queued (on the worker) and after it (on the main thread).
  virtual void BeforeEntitiesHook() {}
  virtual void AfterEntitiesHook() {}

  void ObjectDestroyed(TklEventObject* object) override;
  // From now on a change of the design's list of parts comes to
  // PartsChanging; the manager asks for it as its worker starts.
  void WatchPartList();
  // Cancels, lets the stop callback wait for the worker and forgets the
  // part generators, whose books refer to the parts; the design is not
  // read again.
  void PartsChanging(Assemblytyp& design) override;

 protected:
  void AddSteps(int count);

 private:
  void StepProgress();
  void SetUpProgress();
  void DisconnectDesign();
  void StopReadingParts();
  void ForgetPartGenerators();

  std::atomic<std::uint8_t> cancelled_{0};
  Ductsetyp* design_;
  std::atomic<TklDuctRepGenerator*> current_{nullptr};
  std::unique_ptr<const TklPartBoundsIndex> bounds_;
  // Written by the thread that runs GenerateAll; read once it has returned.
  std::vector<std::unique_ptr<TklDuctRepGenerator>> partGenerators_;
  std::unordered_map<const DuctPartyp*, TklDuctRepGenerator*> byPart_;
  std::atomic<bool> generated_{false};
  int stepTotal_ = 0;
  TklProgress* progress_ = nullptr;
  StepCallback stepCallback_;
  ProgressPoster progressPoster_;
  StepCallback stop_;
  // Registered as a reader of the design's parts.
  bool readsParts_ = false;
  // FinishAll is handing the results over.
  bool finishing_ = false;
  TklWeldTaskSeam* seam_ = nullptr;
};

class TklDuctDesignRepAndEntityGenerator;

// Maps an object of the design to the duct part that stands for it; none
// when there is none.
using TklDuctPartTranslator = std::function<DuctPartyp*(Partyp& object)>;

// The entity generator of a weld: draws a part from its part generator when
// there is one.
class TklDuctEntityUpdateGenerator : public TklDesignEntitiesUpdateGenerator {
 public:
  TklDuctEntityUpdateGenerator(TklDesignEntitySource* manager, TklDuctDesignRepAndEntityGenerator* owner,
                               TklDuctPartTranslator translator);
  TklDuctDesignRepAndEntityGenerator* Owner() const { return owner_; }
  void DrawPart(TklCADStream& stream, Partyp& part) override;

 private:
  TklDuctDesignRepAndEntityGenerator* owner_;
  TklDuctPartTranslator translator_;
};

class TklDuctDesignRepAndEntityGenerator : public TklDuctDesignRepGenerator {
 public:
  // The step total and the progress maximum are twice the part count.
  TklDuctDesignRepAndEntityGenerator(Ductsetyp* design, TklProgress* progress, TklDesignEntitySource* manager,
                                     TklDuctPartTranslator translator);
  ~TklDuctDesignRepAndEntityGenerator() override;

  TklDuctEntityUpdateGenerator& EntityGenerator() const { return *entities_; }
  std::unique_ptr<TklDuctRepGenerator> CreatePartGenerator(DuctPartyp* part) override;
  TklDuctRepEntityGenerator* FindEntityPartGenerator(const DuctPartyp* part) const;
  void Run() override;
  void BeforeEntitiesHook() override { entities_->BeforeRun(); }
  void AfterEntitiesHook() override { entities_->AfterRun(); }

 private:
  std::unique_ptr<TklDuctEntityUpdateGenerator> entities_;
};

// Runs a design generator on a worker thread once and frees itself when it
// has ended: after the hand-over, or when cancelled or failed.
class TklDuctWeldThreadManager : public TklThreadManager {
 public:
  static constexpr int kIdlePriority = 0;

  // Made on the main thread; the creator sets the thread-end method and
  // calls Start, and keeps the manager only until its thread-end method
  // runs. The entity source and the progress may be none.
  static TklDuctWeldThreadManager* Create(TklDesignEntitySource* entitySource, TklProgress* progress,
                                          TklDuctPartTranslator translator, Ductsetyp* design);
  ~TklDuctWeldThreadManager() override;

  TklDuctDesignRepAndEntityGenerator& Generator() const { return *generator_; }
  TklFinisher& Finisher() const { return *finisher_; }
  // A test's hold on the work; set before Start.
  void SetTestSeam(TklWeldTaskSeam* seam) { generator_->SetTestSeam(seam); }
  // The generator was cancelled, or the thread was told to stop.
  bool IsCancelled() const;
  TklProgress* GetProgress() const;
  void SetProgress(TklProgress* progress);
  // The design changed: stops the thread and cancels the generator.
  void OnGeneratorStep();
  // The finisher, on the main thread: the hand-over unless cancelled, after
  // which the entity source, while it lives, shows its design welded.
  void OnFinished(TklEventObject* sender);
  // The work raised an error and nothing was handed over; read once the
  // thread has ended.
  bool Failed() const { return failed_.load(std::memory_order_acquire); }
  const std::string& Error() const { return error_; }
  bool HandedOver() const { return handedOver_; }

  // A manager runs its design once: a second Start raises EklException.
  // The design's refused parts are listed first (Ductsetyp::RefuseBadParts).
  void Start() override;
  // Stops the thread and cancels the generator, so the running book stops.
  void Terminate() override;
  void DoWork() override;
  void HandleThreadEnd(TkxThread* thread) override;

 private:
  TklDuctWeldThreadManager(TklDesignEntitySource* entitySource, TklProgress* progress, TklDuctPartTranslator translator,
                           Ductsetyp* design);
  void StepProgressOnMain();
  void QueueFinisherOnMain();
  void StopAndWait();
  // Frees the manager once its thread has ended and the finisher, when it
  // was queued, has run.
  void ReleaseWhenDone();

  std::unique_ptr<TklDuctDesignRepAndEntityGenerator> generator_;
  std::unique_ptr<TklFinisher> finisher_;
  bool started_ = false;
  bool threadEnded_ = false;
  bool finisherRan_ = false;
  bool handedOver_ = false;
  std::atomic<bool> finisherQueued_{false};
  std::atomic<bool> failed_{false};
  // Written by the worker before failed_.
  std::string error_;
  // The engine settings when the task started, which the worker reads.
  TklEngineSettings settings_;
};
