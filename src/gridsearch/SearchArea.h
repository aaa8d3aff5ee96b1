#pragma once
// The region of trial tip positions dragged with the mouse on the plot: a rectangle, or a line
// that also becomes the fault's single segment.

#include "gridsearch/GridSearchState.h"

#include <QString>

namespace ostrel {

// A search line shorter than this (internal units) gives no reliable dip for the fault.
inline constexpr double kShortestSearchLine = 2.0;

inline const QString kSearchLineTooShort =
    QStringLiteral("The search line is too short to give the fault's dip: drag a longer line.");
inline const QString kSearchAreaNoCount =
    QStringLiteral("The tip positions cannot be counted with this tip step: set a step greater than 0 "
                   "and start the search again. Nothing was changed.");

enum class SearchArea {
    Set,      // the region, its counts and (for a line) the fault segment are set: launch the search
    TooShort, // a line under kShortestSearchLine: nothing changed, the drag stays armed
    NoCount,  // the step gives no count of positions: nothing changed
};

// The release of the area drag: the press at canvas (xDown, yDown), the release at (x, y), the
// plot scrolled by (dx, dy). Stores the region with sorted edges in internal units and counts its
// tip positions by XYstep; unless a suspended search is resumed, the number of trial models as
// well. A line (rectRegion clear) also gives segment 1 of the fault from the press to the release,
// open at its upper end, and places its lower end with SetFirstPt.
SearchArea SetSearchArea(GridSearchState& search, ModelState& model, int xDown, int yDown, int x, int y,
                         int dx, int dy);

} // namespace ostrel
