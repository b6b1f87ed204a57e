#pragma once
// The design kinds: each kind of design file the program opens registers,
// at start-up, its one reader, the frame class whose CreateDesignWindow
// sets up its windows, the design class its managers edit, its extensions
// and the name a file given on the command line opens as. Every road that
// reads a design file of a kind (the open dialog, Open in last folder,
// open as new, the command line, the design browser's thumbnails, a load
// into the active window) reads it through the kind's reader, so a kind's
// file is read in one place and its failure comes back as one TklResult.
//
// Main thread only.

#include "foundation/KelResult.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class Assemblytyp;

struct TklDesignKind {
  // A new design read from the file, or why it could not be read.
  using Reader = std::function<TklResult<std::unique_ptr<Assemblytyp>>(const std::string& fileName)>;

  // The frame that opens the kind's windows, found through the frame
  // registry (TklPartCADComponentFrame::FindToolbarFactory).
  const std::type_info* FrameClass = nullptr;
  // The class of design the kind's managers edit; the design browser finds
  // the kind of its thumbnails by it.
  const std::type_info* DesignClass = nullptr;
  // The extensions a file named on the command line is taken by, lower
  // case with the dot (".k6z").
  std::vector<std::string> Extensions;
  // The extension a command-line file opens with in place of its own
  // (".p6z": the design ".k6p" opens its definition); empty keeps it.
  std::string CommandLineExtension;
  Reader Read;

  // Whether the file's extension, in any case, is one of the kind's.
  bool TakesFile(const std::string& fileName) const;
  // The file a command-line name opens.
  std::string CommandLineFile(const std::string& fileName) const;
};

class TklDesignKinds {
 public:
  // A kind registered for a frame class that has one already takes the
  // earlier one's place and position.
  static void Register(TklDesignKind kind);
  // Forgets every kind (module stop, tests).
  static void Forget();
  static int Count();
  static const TklDesignKind& At(int index);
  // The kind the frame class opens; nil when none.
  static const TklDesignKind* OfFrame(const std::type_info& frameClass);
  // The kind whose managers edit the design class; nil when none.
  static const TklDesignKind* OfDesign(const std::type_info& designClass);
  // The first kind in registration order that takes the file; nil when
  // none does.
  static const TklDesignKind* OfFile(const std::string& fileName);
  // The extension's lower case form, with its dot; empty without one.
  static std::string LowerCaseExtension(const std::string& fileName);
};
