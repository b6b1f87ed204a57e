#pragma once
// The nested progress counter of long operations. Only the outermost Begin
// (or every Begin, with the reset flag) restarts the position and shows the
// progress; only the outermost End hides it. The user interface derives
// classes that show it as a cursor or a bar.

#include "foundation/KelObject.h"

#include <functional>
#include <memory>

class TklProgress : public TklEventObject {
 public:
  using Method = std::function<void()>;
  using ProgressMethod = std::function<void(TklProgress& progress)>;
  // Told a value the user chose on the display (a click on a bar seeks).
  using ValueCallback = std::function<void(TklProgress& progress, int value)>;
  template <class A>
  using ArgumentMethod = std::function<void(A argument)>;

  int Min() const { return min_; }
  virtual void SetMin(int value) { min_ = value; }
  int Max() const { return max_; }
  virtual void SetMax(int value) { max_ = value; }
  int Step() const { return step_; }
  void SetStep(int value) { step_ = value; }
  int Position() const { return position_; }
  virtual void SetPosition(int value) { position_ = value; }
  int Depth() const { return depth_; }
  bool ResetsOnEveryBegin() const { return resetOnEveryBegin_; }
  void SetResetsOnEveryBegin(bool value) { resetOnEveryBegin_ = value; }

  const ValueCallback& GetValueCallback() const { return valueCallback_; }
  void SetValueCallback(ValueCallback callback) { valueCallback_ = std::move(callback); }

  bool IsOutermost() const { return depth_ == 1; }
  void StepIt() { Advance(1); }
  void Advance(int n) { SetPosition(position_ + n * step_); }
  virtual void Begin();
  virtual void End();
  // Display hooks.
  virtual void Show() {}
  virtual void Hide() {}

  // Begin, the method, End, also when the method raises.
  void Run(const Method& method);
  void RunWithProgress(const ProgressMethod& method);
  template <class A>
  void RunWithArgument(A argument, const ArgumentMethod<A>& method) {
    Run([&] { method(argument); });
  }
  template <class A>
  void RunWithProgressAndArgument(A argument, const std::function<void(TklProgress&, A)>& method) {
    Run([&] { method(*this, argument); });
  }

  // The program-wide progress object.
  static TklProgress& Current();
  // The user interface puts its own progress in place (nil restores the
  // plain one); the caller keeps ownership.
  static void SetCurrent(TklProgress* progress);
  static void CreateGlobal();
  static void FreeGlobal();

 private:
  int depth_ = 0;
  int min_ = 0;
  int max_ = 0;
  int step_ = 0;
  int position_ = 0;
  bool resetOnEveryBegin_ = true;
  ValueCallback valueCallback_;
};
