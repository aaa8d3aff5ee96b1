#pragma once
// The commands that open the model sheets, and Digitize > Ad Hoc->Forward, which may open Start New
// Fault. Each returns true when it handled its item.

namespace ostrel {

bool ModelModify_Action();
bool ModelAddBeds_Action();
bool ModelStartNewFault_Action();
bool DigitizeDigitizeForward_Action();

} // namespace ostrel
