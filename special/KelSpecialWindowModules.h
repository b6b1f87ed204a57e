#pragma once
// The start-up of the special library's windowed modules: the special
// design window's frame, the swept bend creator, the DXF import dialog with
// its frames and the layer selector it gives the importer, and the creators
// of the import commands with their start entries, and the duct windows'
// Special menu of them all. The header
// includes nothing, so the library's module list stays free of Qt.

void StartSpecialFrameModule();
void StopSpecialFrameModule();
void StartLobsterCreatorModule();
void StopLobsterCreatorModule();
void StartShapeCreatorsModule();
void StopShapeCreatorsModule();
void StartGeneratedShapeCreatorsModule(); void StopGeneratedShapeCreatorsModule();
void StartDXFImportDialogModule();
void StopDXFImportDialogModule();
void StartDXFDuctCreatorModule();
void StartSpiralChuteImportModule();
void StartSpiralChuteCreatorModule(); void StopSpiralChuteCreatorModule();
void BeginSpecialCommandsModule();
void StartSpecialCommandsModule(); void StopSpecialCommandsModule();
