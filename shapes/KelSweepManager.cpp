/*
 * Builds the coarse and the fine stepper of one segment over the same start and end, so that they
 * differ only in their increment.
 */
#include "shapes/KelSweepManager.h"

#include "drawing/KelSweeper.h"

TklSweepManager::TklSweepManager(int segment, double start, double end, double coarseIncrement, double fineIncrement)
    : segment_(segment),
      coarse_(std::make_unique<TklSweeper>(TklSweeper::EqualDivision, start, end, coarseIncrement,
                                           TklSweeper::RemainderSplit)),
      fine_(std::make_unique<TklSweeper>(TklSweeper::EqualDivision, start, end, fineIncrement,
                                         TklSweeper::RemainderSplit)) {}

// Defined here because unique_ptr needs the complete TklSweeper to delete it.
TklSweepManager::~TklSweepManager() = default;
