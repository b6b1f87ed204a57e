/*
 * Keeps the registered design kinds in one process-wide list and looks them up by frame class,
 * design class or file extension. A look-up walks the list in registration order and returns the
 * first match, or nil. The pointers and references it hands out lead into the list itself, so they
 * hold only until the next Register or Forget.
 */
#include "shell/KelDesignKinds.h"

#include "model/KestAssembly.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// Built at the first call, so a registration made during static initialisation finds the list
// ready.
std::vector<TklDesignKind>& Kinds() {
  static std::vector<TklDesignKind> kinds;
  return kinds;
}

}  // namespace

bool TklDesignKind::TakesFile(const std::string& fileName) const {
  const std::string extension = TklDesignKinds::LowerCaseExtension(fileName);
  return !extension.empty() && std::find(Extensions.begin(), Extensions.end(), extension) != Extensions.end();
}

std::string TklDesignKind::CommandLineFile(const std::string& fileName) const {
  if (CommandLineExtension.empty()) return fileName;
  return std::filesystem::path(fileName).replace_extension(CommandLineExtension).string();
}

void TklDesignKinds::Register(TklDesignKind kind) {
  std::vector<TklDesignKind>& kinds = Kinds();
  // The type_info objects are compared, not their addresses, which may differ for one class. A
  // kind without a frame class replaces nothing and is appended.
  for (TklDesignKind& registered : kinds)
    if (kind.FrameClass && registered.FrameClass && *registered.FrameClass == *kind.FrameClass) {
      registered = std::move(kind);
      return;
    }
  kinds.push_back(std::move(kind));
}

void TklDesignKinds::Forget() { Kinds().clear(); }

int TklDesignKinds::Count() { return static_cast<int>(Kinds().size()); }

const TklDesignKind& TklDesignKinds::At(int index) { return Kinds().at(static_cast<std::size_t>(index)); }

const TklDesignKind* TklDesignKinds::OfFrame(const std::type_info& frameClass) {
  for (const TklDesignKind& kind : Kinds())
    if (kind.FrameClass && *kind.FrameClass == frameClass) return &kind;
  return nullptr;
}

const TklDesignKind* TklDesignKinds::OfDesign(const std::type_info& designClass) {
  for (const TklDesignKind& kind : Kinds())
    if (kind.DesignClass && *kind.DesignClass == designClass) return &kind;
  return nullptr;
}

const TklDesignKind* TklDesignKinds::OfFile(const std::string& fileName) {
  for (const TklDesignKind& kind : Kinds())
    if (kind.TakesFile(fileName)) return &kind;
  return nullptr;
}

std::string TklDesignKinds::LowerCaseExtension(const std::string& fileName) {
  std::string extension = std::filesystem::path(fileName).extension().string();
  // std::tolower is undefined for negative values other than EOF, hence the cast for characters
  // beyond ASCII.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}
