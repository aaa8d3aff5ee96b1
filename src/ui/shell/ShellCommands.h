#pragma once
// The commands the shell owns: the File items, Model > Run and Continue, Edit > Deselect All, the
// Windows items and Help. Each returns true when it handled its item.

namespace ostrel {

bool FileNew_Action();
bool OpenPicture_Action();
bool FileImportTextFile_Action();
bool FileSavePlotasPDF_Action();
bool FileSavePlotasSVG_Action();
bool ExportForwardModel_Action();
bool ExportDigitizedBeds_Action();
bool FileStartAnimation_Action();
bool ModelRun_Action();
bool ModelContinue_Action();
bool EditDeselectAll_Action();
bool WindowsCrossSectionTab_Action();
bool WindowsInfoTab_Action();
bool WindowsInspector_Action();
bool WindowsAbout_Action();
bool HelpOstrelForwardHelp_Action();

} // namespace ostrel
