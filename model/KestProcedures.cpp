/*
 * Keeps the one shared procedure list, built on first use.
 */
#include "model/KestProcedures.h"

procObjectSetyp& procObjectSetyp::Global() {
  static procObjectSetyp global;
  return global;
}
