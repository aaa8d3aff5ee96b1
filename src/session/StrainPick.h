#pragma once
// Picking a strain marker on the plot: the marker whose fitted centre lies under the pointer, and
// the short strain report of its ellipse.

#include "model/ModelState.h"

#include <QString>

namespace ostrel {

inline const QString kEllipseFaulted = QStringLiteral("Ellipse faulted or too distorted to calculate!");

struct StrainPick {
    Integer marker = 0;  // the marker hit, 0 for none
    bool fitted = false; // its fit is accepted and every value its report shows is a number
    double len1 = 0.0, len2 = 0.0, stretch1 = 0.0, stretch2 = 0.0;
    double orientation1 = 0.0, orientation2 = 0.0, lnfe1 = 0.0, lnfe2 = 0.0;
    double xc = 0.0, yc = 0.0;
};

// The first marker, in marker order, whose fitted centre lies near the internal point (x, y): its
// squared distance in pixels is below 50 times the model scale, so the reach grows with the scale.
StrainPick PickStrainMarker(const ModelState& model, double x, double y);

// The report of an accepted fit, each line ended by a carriage return and its fields parted by
// tabs: the heading, both axes, and the two lines of no finite elongation once the marker is no
// longer a circle.
QString StrainReport(const StrainPick& pick);

} // namespace ostrel
