/*
 * Registers the centre-line DXF import as a command and as a start entry, both ending in the same
 * dialog call.
 */
#include "special/DXFDuctCreator.h"

#include "foundation/KelText.h"
#include "shell/KelStartLog.h"
#include "special/KelDXFDuctImportDlg.h"
#include "special/KelSpecialWindowModules.h"

void TklDXFDUCTIMPORTCreator::Execute(TklPlatformComponent*) { TDXFDuctImportForm::ImportDXF(); }

void StartDXFDuctCreatorModule() {
  TklText* caption = CurrentTextClass::CreateText("CREATE_DXFDUCTIMPORT_STR", "Import DXF (Center Lines)");
  TklText* description = CurrentTextClass::CreateText(
      "DXFIMPORT_DESCRIPTION_STR",
      "Import a DXF file and interpret lines as duct center lines and circles as section sizes. Coincident ducts "
      "are connected.");
  auto* creator = new TklDXFDUCTIMPORTCreator(&TklCommandGroup::Registry(), caption);
  // The entry calls the creator through a plain pointer, so the creator, constructed with the
  // command registry, must outlive the entry.
  TklOpenLog::Create(
      caption, description, [creator](TklPlatformComponent* sender) { creator->Execute(sender); },
      TklStartCategory::Import());
}
