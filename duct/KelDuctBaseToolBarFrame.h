#pragma once
// The common base of the duct and parametric frames: saving (Save only for
// a design that has a file name, both only while the selection is active),
// the clipboard, the DXF files of the 3D wire and face models, and the
// exports to a CAD program, for the bound duct design manager; and the
// unfolding of the developed parts into a layout of their flat patterns,
// a page "Unfold" of the window while "Additional CAD Pages" is on, else a
// pattern window added to it.
//
// Windowed: a frame. Main thread only.

#include "shell/KelDesignToolBarFrame.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DuctPartyp;
class Ductsetyp;
class TklDuctDesignManager;

class TDuctBaseToolBarFrame : public TClientToolBarFrame {
 public:
  explicit TDuctBaseToolBarFrame(TklPlatformComponent* owner);
  // The keyed texts of the operations.
  static void StartModule();
  static void StopModule();

  TklDuctDesignManager* GetDuctDesignManager() const;
  static std::unique_ptr<Ductsetyp> CreateEmptyDuctDesign();
  // Closes the design window that hosts the bound panel.
  virtual void CloseWindow();

  void DefineConditions() override;
  void DefineOperations() override;

  bool Always(TklCondition*) { return true; }

  // Appends a design file; nothing here.
  virtual void DoAppend() {}
  virtual void DoCopyAll();
  virtual void DoCopySelected();
  virtual void DoCutSelected();
  // The main window's DXF save dialog, then the overwrite question (No
  // writes nothing); a file that cannot be written is reported. True when
  // the file was written.
  virtual bool DoDXF3DWire();
  virtual bool DoDXF3DFace();
  virtual void DoExportWireToCAD();
  virtual void DoExportSolidToCAD();
  // The pattern parts of every sectioned part, or of the selected ones; the
  // panel that shows them, nil without a duct manager or pattern frame.
  virtual TklDesignCADPanel* UnfoldAllToPatternWindow();
  virtual TklDesignCADPanel* UnfoldSelectedToPatternWindow();

  void ExecuteAppend(TklOperation*) { DoAppend(); }
  void ExecuteSave(TklOperation*);
  void ExecuteSaveAs(TklOperation*);
  void ExecuteCutSelected(TklOperation*) { DoCutSelected(); }
  void ExecuteCopyAll(TklOperation*) { DoCopyAll(); }
  void ExecuteCopySelected(TklOperation*) { DoCopySelected(); }
  void ExecuteExportWireToCAD(TklOperation*) { DoExportWireToCAD(); }
  void ExecuteExportSolidToCAD(TklOperation*) { DoExportSolidToCAD(); }
  void ExecuteDXF3DWire(TklOperation*) { (void)DoDXF3DWire(); }
  void ExecuteDXF3DFace(TklOperation*) { (void)DoDXF3DFace(); }
  void ExecuteUnfoldAll(TklOperation*) { (void)UnfoldAllToPatternWindow(); }
  void ExecuteUnfoldSelected(TklOperation*) { (void)UnfoldSelectedToPatternWindow(); }

 private:
  bool ExportDXF(bool faces);
  TklDesignCADPanel* UnfoldToPatternWindow(const std::vector<DuctPartyp*>& parts);
};
