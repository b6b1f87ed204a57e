#pragma once
// The inverse of a frame for transforms alone, made without the full
// inversion of a general matrix: a view or a face's plane frame is inverted
// once for many transforms.

#include "foundation/KelMatrix.h"

// M.Inverse() for a frame, read only through its transforms: a frame's
// last column is (0, 0, 0, 1), so of the minors the inverse sums, those
// with that column are two products or zero, the others keep their terms;
// each product left out is a zero times a finite number. Every element
// then has the same value as the full inverse gives, a zero perhaps of the
// other sign, and a transform, which sums its products from +0, gives the
// same bits either way. Anything else is inverted in full.
TqmMatrixRec FrameInverseForTransforms(const TqmMatrixRec& frame);
