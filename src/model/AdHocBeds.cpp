/*
 * Moves beds between the model beds and the ad hoc store (dBed, defBeds, nDbeds, dbeds).
 * ForwardToAdHoc and StartAdHocBed check the store's bounds before they write anything, so a
 * refusal leaves the model as it was. AdHocToForward copies the store back into the model beds,
 * after sizing the bed arrays. ClearAdHocBeds only resets the counts.
 */
#include "model/AdHocBeds.h"

#include <algorithm>

namespace ostrel {

bool ForwardToAdHoc(ModelState& m, bool withFaults, Color color) {
    // The model's fault count, taken as zero if negative, plus one trace for the current fault: 3
    // faults give 4 traces. The beds and the traces together must fit dBed's rows.
    const Integer traces = withFaults ? std::max<Integer>(m.nfaults, 0) + 1 : 0;
    if (m.nbeds + traces > m.dBed.ub())
        return false;
    // Each bed's point count is checked against defBeds' row length before the first write.
    for (Integer j = 1; j <= m.nbeds; ++j)
        if (m.bed(j).nVert > m.defBeds.ub2())
            return false;

    m.dbeds = true;
    m.nDbeds = m.nbeds;
    for (Integer j = 1; j <= m.nbeds; ++j) {
        m.dBed(j).nVert = m.bed(j).nVert;
        m.dBed(j).color = color;
        for (Integer k = 1; k <= m.bed(j).nVert; ++k)
            m.defBeds(j, k) = m.beds(j, k);
    }
    if (!withFaults)
        return true;

    // Appends one ad hoc bed of kOldFaultPoints points, with point k taken from point(k).
    auto addTrace = [&](auto point) {
        m.nDbeds += 1;
        m.dBed(m.nDbeds).nVert = kOldFaultPoints;
        m.dBed(m.nDbeds).color = color;
        for (Integer k = 1; k <= kOldFaultPoints; ++k)
            m.defBeds(m.nDbeds, k) = point(k);
    };
    for (Integer f = 1; f <= m.nfaults; ++f)
        addTrace([&](Integer k) { return m.oldFaults(f, k); });
    Array1<Vertex> trace(kOldFaultPoints);
    // The current fault becomes the last trace, through the points DigFaultTrace puts in trace.
    m.DigFaultTrace(trace);
    addTrace([&](Integer k) { return trace(k); });
    return true;
}

namespace {

// The greatest point count among the ad hoc beds, 0 when there are none; it sizes the rows when
// the ad hoc beds replace the model beds.
Integer LongestAdHocBed(const ModelState& m) {
    Integer longest = 0;
    for (Integer s = 1; s <= m.nDbeds; ++s)
        longest = std::max(longest, m.dBed(s).nVert);
    return longest;
}

} // namespace

bool AdHocToForwardWithinBound(const ModelState& m, bool add) {
    // Added beds keep the model's present row length, so the arrays must hold the old beds and the
    // new ones together.
    if (add)
        return BedArraysWithinBound(m, m.nbeds + m.nDbeds, m.beds.ub2());
    return RoomForNewBeds(m.nDbeds, LongestAdHocBed(m));
}

void AdHocToForward(ModelState& m, const DefaultsState& defaults, bool add) {
    Integer first = 1;
    if (add) {
        m.nbedsOld = m.nbeds;
        m.nbedsStart = m.nbeds;
        // Ad hoc bed s becomes model bed first + s - 1: with 5 model beds and 3 ad hoc beds, beds
        // 6 to 8.
        first = m.nbeds + 1;
        m.nbeds += m.nDbeds;
    } else {
        m.nbeds = m.nDbeds;
        // The new beds are all pre-growth strata and none was added to an older model.
        m.nbedsStart = m.nbeds;
        m.nbedsOld = m.nbeds;
    }
    // The arrays are sized only after nbeds holds the new count.
    if (add)
        m.GrowBedArrays(m.nbeds, m.beds.ub2());
    else
        MakeRoomForNewBeds(m, m.nbeds, LongestAdHocBed(m));
    for (Integer i = first; i <= m.nbeds; ++i) {
        const Integer s = i - first + 1;
        ModelState::BedProperties& b = m.bed(i);
        b.nVert = m.dBed(s).nVert;
        for (Integer k = 1; k <= b.nVert; ++k)
            m.beds(i, k) = m.defBeds(s, k);
        b.shown = true;
        b.color = add ? defaults.GrowthStrataColor : defaults.preGrowthColor;
        b.weight = add ? defaults.GrowthStrataWeight : defaults.preGrowthWeight;
    }
}

bool StartAdHocBed(ModelState& m, Color color) {
    // The store is full once nDbeds reaches dBed's upper bound.
    if (m.nDbeds >= m.dBed.ub())
        return false;
    m.nDbeds += 1;
    m.dbeds = true;
    m.dBed(m.nDbeds).color = color;
    // Points of a bed cleared earlier must not show as the start of this one.
    m.dBed(m.nDbeds).nVert = 0;
    return true;
}

void ClearAdHocBeds(ModelState& m) {
    // Points stay in defBeds but are not reached while nDbeds is zero.
    m.nDbeds = 0;
    m.dbeds = false;
}

} // namespace ostrel
