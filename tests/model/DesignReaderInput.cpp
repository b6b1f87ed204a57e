#include "DesignReaderInput.h"

#include "DesignBytes.h"

bool ReadDesignInput(std::span<const std::uint8_t> stream) {
  TestDesign design;
  if (ReadDesignBytes(design, Bytes(stream.begin(), stream.end()))) return design.IsEmpty();
  const Bytes written = DesignBytes(design);
  TestDesign again;
  return !written.empty() && !ReadDesignBytes(again, written) && DesignBytes(again) == written;
}
