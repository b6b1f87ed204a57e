#pragma once
// The common base of the duct and parametric frames: saving (Save only for
// a design that has a file name, both only while the selection is active),
// the clipboard, the DXF files of the 3D wire and face models, and the
// exports to a CAD program, for the bound duct design manager.
//
// Windowed: a frame. Main thread only.

#include "shell/KelDesignToolBarFrame.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class Ductsetyp;
class TklDuctDesignManager;
struct TklFrameBinding;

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

  bool TestCanSave(TklCondition*);
  bool TestCanSaveAs(TklCondition*) { return CanSave(); }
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

 protected:
  // Reads a design file; nil, with the reason, when it cannot.
  using DesignReader = std::function<std::unique_ptr<Assemblytyp>(const std::string& fileName, TklLoadError& reason)>;
  // A new window of the design the reader makes of the file, named after
  // the file; nil, with the reason, when the file is missing or unreadable.
  TMDICADChild* OpenFileInWindow(const std::string& fileName, TklLoadError& reason, const DesignReader& read);
  // The file of the command line opened, its window maximized.
  StartupOpen OpenMaximized(const std::string& fileName, TklLoadError& reason);
  static std::string LowerCaseExtension(const std::string& fileName);
  // Each binding of the table, in order; an operation no table holds hides
  // its controls.
  void BindTable(const TklFrameBinding* bindings, std::size_t count);

 private:
  bool ExportDXF(bool faces);
};
