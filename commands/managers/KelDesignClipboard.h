#pragma once
// The clipboard and design-file insertion of a part design window: the
// design or its selected parts go onto the clipboard, and a design read from
// the clipboard or from a design file goes into a new design that a paste
// command places in the window's design. The part design manager holds one;
// a window whose clipboard takes another design than the one it shows holds
// a subclass that copies that design.
//
// Non-visual: the messages it shows go through the manager's message box.

#include "foundation/KelResult.h"

#include <filesystem>
#include <memory>
#include <string>

class Assemblytyp;
class TklCommand;
class TklPartDesignManager;
class TklView;

class TklDesignClipboard {
 public:
  explicit TklDesignClipboard(TklPartDesignManager& manager);
  virtual ~TklDesignClipboard();
  TklDesignClipboard(const TklDesignClipboard&) = delete;
  TklDesignClipboard& operator=(const TklDesignClipboard&) = delete;

  // The view is handed to the design's writer and reader. A copy that fails
  // leaves the clipboard as it was and answers why; without a design there
  // is nothing to write.
  virtual TklResult<> CopyDesignToClipboard(TklView& view);
  virtual TklResult<> CopySelectedToClipboard(TklView& view);
  // The selected parts, with the links among them, onto the clipboard, then
  // out of the design; parts that did not reach the clipboard stay.
  TklResult<> CutSelectedToClipboard(TklView& view);
  // Read into a new design of the class the empty design makes, then placed
  // by the paste command. An empty or unreadable source shows its message,
  // with the reason it could not be read on a line of its own, changes
  // nothing and answers why; an empty one (a design without parts, or a
  // clipboard that holds nothing) shows and answers the message alone.
  TklResult<> PasteFromClipboard(TklView& view, const Assemblytyp& designClass);
  TklResult<> InsertDesignFile(const Assemblytyp& designClass, const std::filesystem::path& fileName);

  // Makes the command that places an incoming design in the target design;
  // the command owns the incoming design. The window that asks for the node
  // the parts are held at is a panel, so the views library registers the
  // maker at start-up.
  using PasteCommandMaker = std::unique_ptr<TklCommand> (*)(std::unique_ptr<Assemblytyp> incoming,
                                                            Assemblytyp* target);
  static void SetPasteCommandMaker(PasteCommandMaker maker);
  static PasteCommandMaker GetPasteCommandMaker();
  // Runs the command the maker makes over the manager's design. Without a
  // maker or a design nothing is pasted and the incoming design goes: the
  // answer is CannotPlace, and nothing is shown.
  virtual TklResult<> StartPasteCommand(std::unique_ptr<Assemblytyp> incoming);

 protected:
  TklPartDesignManager& Manager() const { return manager_; }
  // Why a copy without a design wrote nothing.
  static TklLoadError NothingToCopy();

 private:
  // The selected parts onto the clipboard.
  TklResult<> WriteSelectedToClipboard(TklView& view);
  // Refuses an incoming design that could not be read, or is empty, with the
  // keyed message, else starts its placement. The source names it in the
  // reason of an empty one.
  TklResult<> PlaceIncoming(std::unique_ptr<Assemblytyp> incoming, const TklResult<>& read, const std::string& source,
                            const char* refusedKey);

  TklPartDesignManager& manager_;
};
