#pragma once
// The forms are laid out in pixels for a smaller system font than some platforms have. These give a
// caption the room its text needs in the platform's font, and no more; a caption that fits keeps
// its place.

class QLabel;
class QWidget;

namespace ostrel {

// A one-line caption (label, check box, radio button) grows within [minLeft, maxRight), the nearest
// control or frame in the way: a right-aligned label first to the left, anything else first to the
// right, so that the edge its text starts from stays where it was while there is room.
void FitCaption(QWidget* caption, int minLeft, int maxRight);

// A word-wrapped label grows about its centre, within [minLeft, maxRight), until its text fits in
// its height; what still does not fit makes it taller.
void FitWrappedCaption(QLabel* label, int minLeft, int maxRight);

} // namespace ostrel
