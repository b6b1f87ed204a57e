#include "duct/KelDuctCreators.h"

#include "duct/KelDuctToolBarFrame.h"
#include "engine/KestDuct.h"
#include "foundation/KelText.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelDesignKinds.h"
#include "shell/KelStartLog.h"

namespace {

TklText*& DuctDesignText() {
  static TklText* text = nullptr;
  return text;
}

}  // namespace

void TklDuctNewCreator::Execute(TklPlatformComponent*) {
  TDuctToolBarFrame* frame = TDuctToolBarFrame::Instance();
  TMDICADChild* window = frame ? frame->NewDesign() : nullptr;
  if (!window) return;
  // The window's caption: the type and the untitled name, until the design
  // is saved.
  window->SetTypeCaption(DuctDesignText() ? DuctDesignText()->GetText() : "Design");
}

void TklDuctOpenCreator::Execute(TklPlatformComponent*) {
  // A file that fails to load has said why; a cancel leaves nothing to do.
  if (TDuctToolBarFrame* frame = TDuctToolBarFrame::Instance()) (void)frame->OpenDesignByDialogInLastFolder();
}

void TklDuctOpenBrowseCreator::Execute(TklPlatformComponent*) {
  if (TDuctToolBarFrame* frame = TDuctToolBarFrame::Instance()) (void)frame->OpenDesignByBrowserInLastFolder();
}

void TklDuctCreators::StartModule() {
  auto text = [](const char* key, const char* wording) { return CurrentTextClass::CreateText(key, wording); };
  TklText* newCaption = text("NEW_DUCT_STR", "New 3D-CAD Design");
  TklText* newDescription = text("NEW_DUCT_DESCRIPTION_STR", "Create a new 3D modelling and intersection design.");
  TklText* openCaption = text("OPEN_DUCT_STR", "Open 3D-CAD Design");
  TklText* openDescription = text("OPEN_DUCT_DESCRIPTION_STR", "Open a 3D modelling and intersection design.");
  DuctDesignText() = text("DUCT_DESIGN_STR", "Design");
  TklText* browseCaption = text("OPEN_DUCT_BROWSE_STR", "Browse 3D-CAD Designs");
  TklText* browseDescription =
      text("OPEN_DUCT_BROWSE_DESCRIPTION_STR", "Browses for a 3D modelling and intersection design.");
  RegisterCreatorEntry<TklDuctNewCreator, TklNewLog>(newCaption, newDescription);
  RegisterCreatorEntry<TklDuctOpenCreator, TklOpenLog>(openCaption, openDescription);
  RegisterCreatorEntry<TklDuctOpenBrowseCreator, TklOpenLog>(browseCaption, browseDescription);
  // The duct design files: every road that opens one (the dialog, the
  // browser and its thumbnails, the command line, a load into the active
  // window) reads it here. The window welds the design when it opens.
  TklDesignKinds::Register(TklDesignKind{
      .FrameClass = &typeid(TDuctToolBarFrame),
      .DesignClass = &typeid(Ductsetyp),
      .Extensions = {".k6z"},
      .CommandLineExtension = {},
      .Read = [](const std::string& fileName) -> TklResult<std::unique_ptr<Assemblytyp>> {
        TklResult<std::unique_ptr<Ductsetyp>> loaded = Ductsetyp::LoadDuctDesign(fileName);
        if (!loaded) return loaded.Reason();
        return std::unique_ptr<Assemblytyp>(loaded.Take());
      }});
}
