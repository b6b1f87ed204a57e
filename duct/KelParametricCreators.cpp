/*
 * Offers the ways to start or open a parametric library design and makes the parametric design
 * kind known to the program. StartModule creates the captions and descriptions, registers the four
 * creators with them and then registers the kind with its file extensions and reader. When a
 * creator is executed, it hands the work to the one parametric frame and does nothing if that
 * frame does not exist. The creators keep no state of their own.
 */
#include "duct/KelParametricCreators.h"

#include "duct/KelParametricToolBarFrame.h"
#include "foundation/KelText.h"
#include "shapes/KelParameterDuctAssembly.h"
#include "shell/KelDesignKinds.h"
#include "shell/KelStartLog.h"

// The component passed in is not used. The cast to void drops the frame's result on purpose, since
// nothing here depends on whether a design was opened.
void TklParametricNewCreator::Execute(TklPlatformComponent*) {
  if (TParametricToolBarFrame* frame = TParametricToolBarFrame::Instance()) (void)frame->OpenDesignAsNewByDialog();
}

void TklParametricOpenCreator::Execute(TklPlatformComponent*) {
  // A file that fails to load has said why; a cancel leaves nothing to do.
  if (TParametricToolBarFrame* frame = TParametricToolBarFrame::Instance())
    (void)frame->OpenDesignByDialogInLastFolder();
}

// Takes the same path as TklParametricNewCreator but through the browser instead of the dialog.
void TklParametricNewBrowseCreator::Execute(TklPlatformComponent*) {
  if (TParametricToolBarFrame* frame = TParametricToolBarFrame::Instance()) (void)frame->OpenDesignAsNewByBrowser();
}

void TklParametricOpenBrowseCreator::Execute(TklPlatformComponent*) {
  if (TParametricToolBarFrame* frame = TParametricToolBarFrame::Instance())
    (void)frame->OpenDesignByBrowserInLastFolder();
}

void TklParametricCreators::StartModule() {
  // Shortens the calls below. The key identifies a text and the wording is what it says, so a
  // wording may be edited while its key must stay.
  auto text = [](const char* key, const char* wording) { return CurrentTextClass::CreateText(key, wording); };
  // The wordings are the product's own, typing slips mended; the keys
  // stay, so language files still match.
  TklText* newCaption = text("NEW_DUCT_PARAMETRIC_STR", "New Parametric Library Design");
  TklText* newDescription = text(
      "NEW_DUCT_PARAMETRIC_DESCRIPTION_STR",
      "Create a New parametric design from a library template. These designs are opened from the parametric design "
      "library and they can be modified simply by typing dimension values. The library includes Bends, Tees, "
      "Intersections, Adapters and other designs.");
  TklText* openCaption = text("OPEN_DUCT_PARAMETRIC_STR", "Open Parametric Library Design");
  TklText* openDescription = text(
      "OPEN_DUCT_PARAMETRIC_DESCRIPTION_STR",
      "Open a parametric library design. These designs are opened from the parametric design library and they can be "
      "modified simply by typing dimension values. The library includes Bends, Tees, Intersections, Adapters and other "
      "designs.");
  TklText* browseCaption = text("NEW_DUCT_PARAMETRIC_BROWSE_STR", "Browse Parametric Library Designs");
  TklText* browseDescription = text(
      "NEW_DUCT_PARAMETRIC_BROWSE_DESCRIPTION_STR",
      "Browses for a parametric library design template. New designs are opened from the parametric design library "
      "and they can be modified simply by typing dimension values. The library includes Bends, Tees, Intersections, "
      "Adapters and other designs.");
  // This caption reads the same as the one for browsing new designs. Only the keys tell them
  // apart, so a language file needs an entry for each.
  TklText* openBrowseCaption = text("OPEN_DUCT_PARAMETRIC_BROWSE_STR", "Browse Parametric Library Designs");
  TklText* openBrowseDescription = text(
      "OPEN_DUCT_PARAMETRIC_BROWSE_DESCRIPTION_STR",
      "Browses for a parametric library design. These designs are opened from the parametric design library and they "
      "can be modified simply by typing dimension values. The library includes Bends, Tees, Intersections, Adapters and "
      "other designs.");
  // The second type separates the two groups: the creators for new designs go with TklNewLog,
  // those that open a design with TklOpenLog.
  RegisterCreatorEntry<TklParametricNewCreator, TklNewLog>(newCaption, newDescription);
  RegisterCreatorEntry<TklParametricNewBrowseCreator, TklNewLog>(browseCaption, browseDescription);
  RegisterCreatorEntry<TklParametricOpenCreator, TklOpenLog>(openCaption, openDescription);
  RegisterCreatorEntry<TklParametricOpenBrowseCreator, TklOpenLog>(openBrowseCaption, openBrowseDescription);
  // The parametric definitions; a parametric design named on the command
  // line opens the definition of its name.
  TklDesignKinds::Register(TklDesignKind{
      .FrameClass = &typeid(TParametricToolBarFrame),
      .DesignClass = &typeid(ParameterDuctAssemblytyp),
      .Extensions = {".p6z", ".k6p"},
      .CommandLineExtension = ".p6z",
      .Read = [](const std::string& fileName) -> TklResult<std::unique_ptr<Assemblytyp>> {
        // A failed read passes its reason on unchanged. A successful one gives up ownership of the
        // design through Take, and the pointer is rewrapped as the base type that design kinds
        // share.
        TklResult<std::unique_ptr<ParameterDuctAssemblytyp>> read = TParametricToolBarFrame::CreateFromFile(fileName);
        if (!read) return read.Reason();
        return std::unique_ptr<Assemblytyp>(read.Take());
      }});
}
