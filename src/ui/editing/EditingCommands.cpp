// The Model and Digitize commands that open the editing sheets.

#include "ui/editing/EditingCommands.h"
#include "model/ModelState.h"
#include "model/Platform.h"
#include "ui/editing/MoveModelDialog.h"
#include "ui/editing/RotateModelDialog.h"
#include "ui/editing/ScanScalePositionDialog.h"
#include "ui/editing/SetScaleOriginDialog.h"
#include "ui/main/Window1.h"

namespace ostrel {

namespace {

// open() returns at once; with window modality the sheet blocks only the window it belongs to, not
// the whole application.
void ShowSheet(QDialog& sheet) {
    sheet.setWindowModality(Qt::WindowModal);
    sheet.open();
}

// Modeless: show, raise and activate bring the dialog to the front even when it is already open.
void ShowFloating(QDialog& dialog) {
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

} // namespace

bool ModelMoveModel_Action() {
    ShowSheet(MoveModelDialog::Instance());
    return true;
}

bool ModelRotateModel_Action() {
    ShowSheet(RotateModelDialog::Instance());
    return true;
}

bool ModelSetScaleandOrigin_Action() {
    ShowSheet(SetScaleOriginDialog::Instance());
    return true;
}

// The only command here that can return false: when nDbeds is 0, only the message is shown.
bool DigitizeMoveDigitizedBeds_Action() {
    if (GlobalModule.nDbeds == 0) {
        Platform().MsgBox("No Ad Hoc beds have been entered");
        return false;
    }
    ShowFloating(MoveDefBeds::Instance());
    return true;
}

// With no picture loaded, nothing is opened, yet the item still counts as handled.
bool DigitizePictureScalePosition_Action() {
    Window1& w = Window1::Instance();
    if (w.View().pix.IsNull())
        return true; // the item is enabled only while a picture is loaded
    ShowFloating(ScanScalePositionDialog::Instance());
    return true;
}

} // namespace ostrel
