#include "foundation/KelLinesSource.h"

#include "foundation/KelCollection.h"
#include "foundation/KelCheckedCast.h"
#include "foundation/KelLineHolder.h"

void TklLinesSource::AddLinesTo(TklCollection& collection) const {
  for (int i = 0; i < LineCount(); ++i) collection.Add(Line(i));
}

bool TklLinesSource::ContainsLine(const TqmLine* line) const {
  for (int i = 0; i < LineCount(); ++i) {
    if (Line(i) == line) return true;
  }
  return false;
}

TklContainedLinesSource::TklContainedLinesSource() : lines_(std::make_unique<TklCollection>(typeid(TqmLine))) {}

TklContainedLinesSource::~TklContainedLinesSource() { lines_->FreeItems(); }

int TklContainedLinesSource::LineCount() const { return lines_->Count(); }

// Every item came in as a line (AddLine takes one, AddLines checks each),
// so it is taken as one without asking its class again: a hidden-line pass
// reads every line of its source this way.
TqmLine* TklContainedLinesSource::Line(int index) const { return static_cast<TqmLine*>(lines_->Item(index)); }

void TklContainedLinesSource::AddLinesTo(TklCollection& collection) const { collection.AddAll(*lines_); }

void TklContainedLinesSource::RemoveLine(TqmLine* line) { lines_->Remove(line); }

bool TklContainedLinesSource::ContainsLine(const TqmLine* line) const { return lines_->HasItem(line); }

void TklContainedLinesSource::ClearLines() { lines_->Clear(); }

void TklContainedLinesSource::AddLine(std::unique_ptr<TqmLine> line) { lines_->Add(line.release()); }

void TklContainedLinesSource::AddLines(const TklCollection& lines) {
  for (TklObject* item : lines.Items()) CheckedCast<TqmLine>(item);
  lines_->AddAll(lines);
}
