#pragma once
// The base of every design manager (an attribute object owning a condition
// table and an operation table, filled by two declaration hooks), the one
// program-wide garbage manager that frees discarded objects late, and the
// stopwatch that limits automatic updates.
//
// Non-visual: no Qt header may be reached from here.

#include "commands/KelConditions.h"
#include "foundation/KelAttribute.h"

#include <cstdint>
#include <functional>
#include <memory>

class TklOperations;

class TklOperationsObject : public TklAttributeObject {
 public:
  // Both tables, nothing declared (a constructor cannot reach a subclass's
  // declarations); Create declares.
  TklOperationsObject();
  ~TklOperationsObject() override;

  // Makes the object and declares its tables.
  template <class T, class... Args>
  static std::unique_ptr<T> Create(Args&&... args) {
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    object->RebuildOperations();
    return object;
  }

  virtual TklConditions* GetConditions() const { return conditions_.get(); }
  virtual TklOperations* GetOperations() const { return operations_.get(); }
  // Empty here; a subclass declares the inherited entries first, then its own.
  virtual void DeclareConditions() {}
  virtual void DeclareOperations() {}
  virtual std::unique_ptr<TklOperationsObject> CreateEmpty() const { return std::make_unique<TklOperationsObject>(); }
  // Frees every operation and condition, declares both tables again and
  // fires SignalOperationsRebuilt.
  virtual void RebuildOperations();
  virtual void NotifyOperationsChanged();
  virtual void SignalOperationsRebuilt(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalOperationsChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void HandleOperationsChanged(TklEventObject* sender, TklSIGArgs* args);

 private:
  std::unique_ptr<TklConditions> conditions_;
  std::unique_ptr<TklOperations> operations_;
};

// Frees handed-over objects at the next FreeGarbage, in the order given; no
// checking. One instance, made when the commands library starts.
class TklGarbageManager : public TklEventObject {
 public:
  TklGarbageManager();
  ~TklGarbageManager() override;

  virtual void AddGarbage(TklEventObject* object);
  virtual void FreeGarbage();
  virtual void AddAndFreeGarbage(TklEventObject* object);
  int Count() const { return waiting_->Count(); }

  // None before the library starts and after it stops.
  static TklGarbageManager* Instance();
  static void StartInstance();
  static void StopInstance();

 private:
  std::unique_ptr<TklCollection> waiting_;
};

// Milliseconds of a monotonic clock: durations stay right across midnight
// and changes of the wall clock.
using TklMillisecondClock = std::function<std::int64_t()>;

// A stopwatch with a limit in milliseconds (0: none).
class TklTime : public TklEventObject {
 public:
  enum State : std::uint8_t { Reseted = 0, Running = 1, Stopped = 2 };

  // Without a clock: the steady clock of the standard library.
  explicit TklTime(std::int32_t limit = 0, TklMillisecondClock clock = {});

  // A new limit, and a reset.
  void Create(std::int32_t limit);
  std::int32_t Limit() const { return limit_; }
  std::int32_t LastElapsed() const { return lastElapsed_; }
  std::uint8_t GetState() const { return state_; }

  virtual bool IsOverLimit();
  // From the start to now; kept as the last elapsed time.
  virtual std::int32_t Elapsed();
  virtual std::int32_t ElapsedStopped() const;
  virtual bool IsStopped() const { return state_ == Stopped; }
  virtual void Reset();
  virtual void Start();
  virtual void Stop();

  static std::int64_t SteadyMilliseconds();

 private:
  static std::int32_t Span(std::int64_t from, std::int64_t to);
  TklMillisecondClock clock_;
  std::int64_t startTime_ = 0;
  std::int64_t stopTime_ = 0;
  std::int32_t limit_ = 0;
  std::int32_t lastElapsed_ = 0;
  std::uint8_t state_ = Reseted;
};
