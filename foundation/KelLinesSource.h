#pragma once
// Producers of a list of line holders: hidden-line removal reads the lines
// it splits from one.

#include "foundation/KelObject.h"

#include <memory>

class TklCollection;
class TqmLine;

class TklLinesSource : public TklEventObject {
 public:
  virtual int LineCount() const = 0;
  // From 0.
  virtual TqmLine* Line(int index) const = 0;
  // Appends every line in order.
  virtual void AddLinesTo(TklCollection& collection) const;
  virtual void RemoveLine(TqmLine* line) { (void)line; }
  virtual bool ContainsLine(const TqmLine* line) const;
};

// Owns its lines: they are freed with the source.
class TklContainedLinesSource : public TklLinesSource {
 public:
  TklContainedLinesSource();
  ~TklContainedLinesSource() override;

  int LineCount() const override;
  TqmLine* Line(int index) const override;
  void AddLinesTo(TklCollection& collection) const override;
  // Takes the line out; the caller owns it from then on.
  void RemoveLine(TqmLine* line) override;
  bool ContainsLine(const TqmLine* line) const override;

  // Empties the list without freeing the lines: whoever holds them owns them.
  void ClearLines();
  void AddLine(std::unique_ptr<TqmLine> line);
  // Appends every item of the collection, which must be lines; the source
  // owns them from then on.
  void AddLines(const TklCollection& lines);

 private:
  std::unique_ptr<TklCollection> lines_;
};
