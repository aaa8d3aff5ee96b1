#pragma once
// The Model and Digitize commands of the editing tools: the editing sheets and the ad hoc beds as a
// whole. Each returns true when it handled its item.

namespace ostrel {

bool ModelMoveModel_Action();
bool ModelRotateModel_Action();
bool ModelSetScaleandOrigin_Action();
bool DigitizeMoveDigitizedBeds_Action();
bool DigitizePictureScalePosition_Action();
bool DigitizeForwardDigitize_Action();
bool DigitizeDrawDigitizedBed_Action();
bool DigitizeClearAdHocBeds_Action();

} // namespace ostrel
