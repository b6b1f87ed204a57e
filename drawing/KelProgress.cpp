/*
 * Counts nested Begin and End calls so that inner operations share one display, and gives access
 * to a program-wide progress object. An installed object takes precedence over the plain one,
 * which is created on first demand.
 */
#include "drawing/KelProgress.h"

namespace {

TklProgress*& Installed() {
  static TklProgress* installed = nullptr;
  return installed;
}

std::unique_ptr<TklProgress>& Plain() {
  static std::unique_ptr<TklProgress> plain;
  return plain;
}

}  // namespace

void TklProgress::Begin() {
  ++depth_;
  if (IsOutermost() || resetOnEveryBegin_) {
    SetPosition(min_);
    Show();
  }
}

void TklProgress::End() {
  // Tested before the decrement, because the outermost level is depth 1, not 0.
  if (IsOutermost()) Hide();
  --depth_;
}

void TklProgress::Run(const Method& method) {
  Begin();
  try {
    if (method) method();
  } catch (...) {
    // Keeps the depth balanced when the method throws.
    End();
    throw;
  }
  End();
}

void TklProgress::RunWithProgress(const ProgressMethod& method) {
  Run([&] {
    if (method) method(*this);
  });
}

TklProgress& TklProgress::Current() {
  if (Installed()) return *Installed();
  if (!Plain()) Plain() = std::make_unique<TklProgress>();
  return *Plain();
}

void TklProgress::CreateGlobal() { Plain() = std::make_unique<TklProgress>(); }

void TklProgress::FreeGlobal() {
  Plain().reset();
  Installed() = nullptr;
}

void TklProgress::SetCurrent(TklProgress* progress) { Installed() = progress; }
