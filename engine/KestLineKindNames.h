#pragma once
// The display names of the pattern line kinds: one keyed text per kind, in
// line-kind order from the plate to the centre line, and the name of the
// mesh, which is no line kind.

#include "engine/KestConstants.h"

#include <string>

class TklLineKindNames {
 public:
  TklLineKindNames() = delete;

  // The current wording of the kind's display name; the default before
  // start-up.
  static std::string Name(LineKind kind);
  static std::string MeshName();
  // The key of the kind's display name.
  static const char* Key(LineKind kind);

  // Module start-up: the thirteen texts.
  static void Start();
  static void Stop();
};
