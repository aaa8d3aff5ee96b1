#include "io/LineSplit.h"
#include "io/ModelTextFile.h"
#include "model/FaultSegments.h"
#include "model/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>

namespace ostrel {

namespace {

// The length the reader gives the open last segment of a one-segment fault. The model text format
// has always read one-segment faults back with this value, not kOpenSegmentLength: kept so that a
// file read today gives the same model, bit for bit, as before.
constexpr double kImportedOpenSegmentLength = 999999999999999.9;

// The origin is a canvas position: a pixel coordinate of the window system.
constexpr Integer kOriginLimit = std::numeric_limits<std::int32_t>::max();

void Require(bool condition) {
    if (!condition)
        throw NotCorrectFormat{};
}

// The line of a version 4.0 file that holds segment i of the fault: after the header, six head lines
// and the label of the fault block.
constexpr Integer kFirstSegmentLine = 9;

// Reads one model text file into a model (the caller's copy). Head lines find their own separator;
// every tail line is split with the separator of the last head line.
class ModelReader {
public:
    ModelReader(ModelState& model, PlotMarks& marks, const DefaultsState& styles, const QStringList& lines)
        : m(model), marks_(marks), styles_(styles), in_(lines, 1), oldNbeds_(model.nbeds) {}

    void ReadVersion40() {
        LineValues l2 = HeadLine();
        l2.Set(1, m.gamma);
        l2.Set(2, m.PS_ratio);
        l2.Set(3, m.Slip);
        l2.Set(4, m.displ);
        l2.Set(5, m.prop);
        l2.Set(6, m.scale);
        l2.Set(7, m.neg);
        l2.Set(8, m.nSurfVert);
        // The program writes a fault facing right (1) or left (-1), and nothing else: every slip of
        // a run is taken times the facing.
        if (m.neg != 1 && m.neg != -1)
            throw NotCorrectFormat{
                QStringLiteral("its line 2 gives the fault's facing as %1 (value 7), and a "
                               "fault faces 1 (to the right) or -1 (to the left)")
                    .arg(m.neg)};
        RequireZoneAndRatio(l2, 1, 2);
        ReadCounts();
        Require(m.nSurfVert >= 0 && m.nSurfVert <= m.surface.ub());

        LineValues l4 = HeadLine();
        l4.Set(1, m.tieSlope);
        l4.Set(2, m.fwbSlope);
        l4.Set(3, m.hwbSlope);
        l4.Set(4, m.Alpha);

        LineValues l5 = HeadLine();
        l5.Set(1, m.x0);
        l5.Set(2, m.y0);
        l5.Set(3, m.x_old);
        l5.Set(4, m.y_old);
        l5.Set(5, m.b);
        l5.Set(6, m.c);
        l5.Set(7, m.firstSlip);
        l5.Set(8, m.BedLength);
        l5.Set(9, originX_);
        l5.Set(10, originY_);

        LineValues l6 = HeadLine();
        l6.SetBool(1, m.dbeds);
        l6.SetBool(2, marks_.PlotLNFEs);
        l6.SetBool(3, marks_.PlotEllipses);
        l6.SetBool(4, m.plotPP);
        l6.SetBool(6, m.parallel);

        LineValues l7 = HeadLine();
        l7.SetBool(2, m.highRes);
        l7.SetBool(4, m.DenseEllipses);
        l7.SetBool(5, m.RampUp);

        in_.Next(); // label of the fault block
        for (Integer i = 1; i <= m.nr; ++i) {
            LineValues v = HeadLine();
            v.Set(1, m.xyf(i).x);
            v.Set(2, m.xyf(i).y);
            v.Set(3, m.d(i));
            v.Set(4, m.ramp(i));
            v.Set(5, m.rampSlope(i));
            v.Set(6, m.slipIncr(i));
        }
        LineValues tip = HeadLine();
        tip.Set(1, m.xyf(m.nr + 1).x);
        tip.Set(2, m.xyf(m.nr + 1).y);
        // Every segment runs the way its stored angle says, as the program keeps it: a run carries the
        // hanging wall and the tip along the angle, and sorts points by the vertices.
        for (Integer i = 1; i <= m.nr; ++i)
            if (!AngleAgreesWithVertices(m, i))
                throw NotCorrectFormat{
                    QStringLiteral("its line %1 gives segment %2 of the fault an angle (value 4) "
                                   "that runs another way than the segment runs from its "
                                   "vertex to the next")
                        .arg(kFirstSegmentLine + i - 1)
                        .arg(i)};
        in_.Next(); // label of the kink block
        for (Integer i = 1; i <= m.nr - 1; ++i) {
            LineValues v = HeadLine();
            v.Set(1, m.slopeKink(i));
            v.Set(2, m.e(i));
        }

        ReadTail();
        if (m.nSurfVert >= 1) {
            in_.Next(); // label
            in_.Next(); // the count: the number of points is the head's
            for (Integer k = 1; k <= m.nSurfVert; ++k)
                ReadPoint(m.surface(k));
        }
    }

    void ReadVersion27() {
        LineValues l2 = HeadLine();
        l2.Set(1, m.gamma);
        l2.Set(2, m.ramp(1));
        l2.Set(3, m.ramp(2));
        l2.Set(4, m.PS_ratio);
        l2.Set(5, m.slipIncr(1));
        l2.Set(6, m.slipIncr(2));
        l2.Set(7, m.Slip);
        l2.Set(8, m.displ);
        l2.Set(9, m.prop);
        l2.Set(10, m.scale);
        ReadCounts();

        LineValues l4 = HeadLine();
        l4.Set(1, m.tieSlope);
        l4.Set(2, m.fwbSlope);
        l4.Set(3, m.hwbSlope);
        l4.Set(4, m.rampSlope(1));
        l4.Set(5, m.rampSlope(2));
        l4.Set(6, m.slopeKink(1));
        l4.Set(7, m.slopeKink(2));
        l4.Set(8, m.slopeKink(3));

        RequireZoneAndRatio(l2, 1, 4);

        // A fault of one or two segments: with one, values 5 and 6 name the first vertex again.
        LineValues l5 = HeadLine();
        l5.Set(1, m.xyf(m.nr + 1).x);
        l5.Set(2, m.xyf(m.nr + 1).y);
        l5.Set(3, m.xyf(1).x);
        l5.Set(4, m.xyf(1).y);
        l5.Set(5, m.xyf(m.nr).x);
        l5.Set(6, m.xyf(m.nr).y);
        l5.Set(7, m.b);
        l5.Set(8, m.c);
        l5.Set(9, m.d(1));
        l5.Set(10, m.d(2));
        l5.Set(11, m.e(1));
        l5.Set(12, m.e(2));
        l5.Set(13, m.e(3));
        l5.Set(14, m.firstSlip);
        l5.Set(15, m.BedLength);
        l5.Set(16, originX_);
        l5.Set(17, originY_);
        // The layout gives no facing: the fault faces the way its first segment runs from its lower
        // vertex along its angle (value 2 of line 2), or, without length, the way that angle rises
        // towards the tip; only a level first segment of no length leaves the facing of the model in
        // memory. Its segments must then run the way their angles say, as in every model the program
        // holds. Later segments, which the layout does not give, are the model's own.
        if (const Integer facing = FacingOfFirstSegment(m); facing != 0)
            m.neg = facing;
        for (Integer i = 1; i <= m.nr; ++i)
            if (!AngleAgreesWithVertices(m, i))
                throw NotCorrectFormat{
                    QStringLiteral("segment %1 of its fault runs from its vertex to the next another way "
                                   "than its angle (%2) says")
                        .arg(i)
                        .arg(i <= 2
                                 ? QStringLiteral("line 2, value %1").arg(i + 1)
                                 : QStringLiteral("the model's own, which this old layout does not give"))};

        LineValues l6 = HeadLine();
        l6.SetBool(1, m.dbeds);
        l6.SetBool(2, marks_.PlotLNFEs);
        l6.SetBool(3, marks_.PlotEllipses);
        l6.SetBool(4, m.plotPP);

        LineValues l7 = HeadLine();
        l7.SetBool(2, m.highRes);
        l7.SetBool(4, m.DenseEllipses);
        l7.SetBool(5, m.RampUp);

        ReadTail();
        // The old layout has no count of surface points in its head: the block says it is there.
        m.nSurfVert = 0;
        const QString* label = in_.Peek();
        if (label && label->compare(QLatin1String("Surface coordinates"), Qt::CaseInsensitive) == 0) {
            in_.Next();
            const Integer n = FileInteger(in_.Next());
            Require(n >= 0 && n <= m.surface.ub() && n <= in_.Remaining());
            m.nSurfVert = n;
            for (Integer k = 1; k <= n; ++k)
                ReadPoint(m.surface(k));
        }
    }

    // The line the reader read last, as an editor counts it.
    qsizetype LineNumber() const { return in_.LineNumber(); }

private:
    // The apical angle and P/S of line 2 (values gammaValue and psValue), within what a command of the
    // program sets: the dialogs take an apical angle of 0 to 180 degrees and a P/S within kPlainReach,
    // and a grid search a trishear angle and a P/S within kPlainReach, its last step passing the end
    // typed by rounding at most. A value beyond is no model's, and a run with a P/S of 1e300 carries
    // the tip beyond every number.
    void RequireZoneAndRatio(const LineValues& line, int gammaValue, int psValue) const {
        // A value beyond came from the line, as written there.
        const auto written = [&line](int k) { return k <= line.count() ? line[k] : QString(); };
        constexpr double kStepSlack = 2.0; // a grid search's last step: a billionth of a step of 2e9
        const auto beyond = [](double v, double reach) { return !(std::abs(v) <= reach); };
        if (beyond(m.gamma, (kPlainReach + kStepSlack) / kFullDegPerHalfRad))
            throw NotCorrectFormat{QStringLiteral("its line 2 gives the trishear zone a half apical angle of "
                                                  "%1 radians (value %2), beyond any angle of a zone")
                                       .arg(written(gammaValue))
                                       .arg(gammaValue)};
        if (beyond(m.PS_ratio, kPlainReach + kStepSlack))
            throw NotCorrectFormat{QStringLiteral("its line 2 gives a propagation to slip ratio of %1 "
                                                  "(value %2), beyond the largest a model takes (%3)")
                                       .arg(written(psValue))
                                       .arg(psValue)
                                       .arg(Str(kPlainReach))};
    }

    LineValues HeadLine() {
        const QString& line = in_.Next();
        separator_ = FindSeperator(line);
        return LineValues(line, separator_);
    }

    void ReadPoint(Vertex& v) {
        LineValues values(in_.Next(), separator_);
        values.Set(1, v.x);
        values.Set(2, v.y);
    }

    // A count line, read whole; it must lie within 0..bound and name no more lines than are left.
    static Integer ReadCount(LineCursor& in, Integer bound) {
        const Integer n = FileInteger(in.Next());
        Require(n >= 0 && n <= bound && n <= in.Remaining());
        return n;
    }
    Integer ReadCount(Integer bound) { return ReadCount(in_, bound); }

    // Passes over the bed blocks (the line of each bed, then its label, count and points) and
    // returns the largest vertex count, so that the bed arrays grow once, to what the file holds.
    Integer ScanBeds() const {
        LineCursor scan = in_;
        scan.Skip(m.nbeds);
        Integer maxVert = 0;
        for (Integer i = 1; i <= m.nbeds; ++i) {
            scan.Next(); // label
            Integer n = 0;
            try {
                n = ReadCount(scan, std::numeric_limits<Integer>::max());
            } catch (const NotCorrectFormat& refused) {
                // A count that is no number is named by its own line, ahead of the lines read.
                if (refused.notANumber)
                    throw NotCorrectFormat{NotANumberReason(refused, scan.LineNumber())};
                throw;
            }
            scan.Skip(n);
            maxVert = std::max(maxVert, n);
        }
        return maxVert;
    }

    // Line 3 of both layouts, and the checks that make the file fit the model's arrays.
    void ReadCounts() {
        LineValues v = HeadLine();
        v.Set(1, m.nbeds);
        v.Set(2, m.n_ellipse);
        v.Set(3, m.i_display);
        v.Set(4, m.nbedsOld);
        v.Set(5, m.nbedsStart);
        v.Set(6, m.nr);
        v.Set(7, m.ptperEllps);
        v.Set(8, m.nPP);
        v.Set(9, m.nfaults);
        v.Set(10, m.LeftEdge);

        Require(std::isfinite(m.scale) && m.scale > 0.0);
        Require(m.nr + 1 <= m.xyf.ub());
        // A model always has a fault of at least one segment: the program writes none without.
        if (m.nr < 1)
            throw NotCorrectFormat{
                QStringLiteral(
                    "its line 3 gives the fault %1 segments (value 6), and a fault has at least one")
                    .arg(m.nr)};
        Require(m.nbeds >= 0 && m.nbeds <= in_.Remaining());
        Require(m.n_ellipse >= 0 && m.n_ellipse <= m.ellipse.ub1());
        Require(m.ptperEllps >= 0 && m.ptperEllps <= m.ellipse.ub2());
        Require(m.nPP >= 0 && m.nPP <= m.PP.ub1() && m.nPP <= m.nPPsteps.ub());
        // -1 marks a model built from ad hoc beds that waits for its fault.
        Require(m.nfaults >= -1 && m.nfaults <= m.oldFaults.ub1());
    }

    void ReadTail() {
        Require(std::abs(originX_) <= kOriginLimit && std::abs(originY_) <= kOriginLimit);
        m.OriginX = originX_;
        m.OriginY = originY_;

        if (m.nr != 1) {
            for (Integer i = 1; i <= m.nr; ++i)
                m.ramplength(i) = m.SegmentLength(i);
        } else {
            m.ramplength(1) = kImportedOpenSegmentLength;
        }

        // Every bed must be whole in the file before the bed arrays are made the room the file's
        // beds take, whatever the model held before. The bound of a model's bed points alone decides
        // which beds are taken: every model the program holds is within it, and so reads back from
        // its own file however few lines its beds take (one long bed among many short ones), while
        // the arrays a short file may ask for are at most the largest model's, some 51 MB.
        const Integer maxVert = ScanBeds();
        if (!RoomForNewBeds(m.nbeds, maxVert))
            throw NotCorrectFormat{QStringLiteral("its model holds more bed points than a model can hold "
                                                  "(at most %1, its beds times the points of its longest "
                                                  "bed, at least %2 a bed)")
                                       .arg(kLargestModelBedPoints)
                                       .arg(kBedVertexBound)};
        MakeRoomForNewBeds(m, m.nbeds, maxVert);
        for (Integer i = 1; i <= m.nbeds; ++i) {
            LineValues v(in_.Next(), separator_);
            v.Set(1, m.bed(i).top);
            v.Set(2, m.bed(i).dip);
        }
        for (Integer i = 1; i <= m.nbeds; ++i) {
            in_.Next(); // label
            const Integer n = ReadCount(m.beds.ub2());
            BedProperties& bed = m.bed(i);
            bed.nVert = n;
            for (Integer k = 1; k <= n; ++k)
                ReadPoint(m.beds(i, k));
            const bool preGrowth = i <= m.nbedsStart;
            bed.color = preGrowth ? styles_.preGrowthColor : styles_.GrowthStrataColor;
            bed.weight = preGrowth ? styles_.preGrowthWeight : styles_.GrowthStrataWeight;
            if (i > oldNbeds_)
                bed.shown = true; // a bed the model did not have yet: its check box starts ticked
        }
        for (Integer n = 1; n <= m.n_ellipse; ++n) {
            in_.Next(); // label
            for (Integer k = 1; k <= m.ptperEllps; ++k)
                ReadPoint(m.ellipse(n, k));
        }
        for (Integer p = 1; p <= m.nPP; ++p) {
            in_.Next(); // label
            m.nPPsteps(p) = ReadCount(m.PP.ub2());
            for (Integer s = 1; s <= m.nPPsteps(p); ++s)
                ReadPoint(m.PP(p, s));
        }
        for (Integer f = 1; f <= m.nfaults; ++f) {
            in_.Next(); // label
            in_.Next(); // the count: every old fault has the same number of points
            for (Integer k = 1; k <= kOldFaultPoints; ++k)
                ReadPoint(m.oldFaults(f, k));
        }
    }

    ModelState& m;
    PlotMarks& marks_;
    const DefaultsState& styles_;
    LineCursor in_;
    const Integer oldNbeds_;
    QString separator_ = QStringLiteral(" ");
    Integer originX_ = 0;
    Integer originY_ = 0;
};

} // namespace

bool ImportForwardModel(ModelState& model, PlotMarks& marks, const QStringList& lines,
                        const DefaultsState& styles, QString* reason, bool* notANumber) {
    if (lines.isEmpty())
        return false;
    ModelState copy = model;
    PlotMarks newMarks = marks;
    ModelReader reader(copy, newMarks, styles, lines);
    try {
        if (lines[0].compare(kModelHeader27, Qt::CaseInsensitive) == 0)
            reader.ReadVersion27();
        else
            reader.ReadVersion40();
    } catch (const NotCorrectFormat& refused) {
        if (refused.notANumber && notANumber)
            *notANumber = true;
        if (reason && !refused.reason.isEmpty())
            *reason = refused.reason;
        else if (reason && refused.notANumber)
            *reason = NotANumberReason(refused, reader.LineNumber());
        return false;
    } catch (const std::bad_alloc&) {
        return false; // counts that would need more memory than there is
    } catch (const std::length_error&) {
        return false;
    }
    // The file holds the entered increment in slipIncr(1); the run derives its own from it.
    copy.enteredSlipIncr = 0.0;
    copy.derivedSlipIncr = 0.0;
    // Later segments whose increments do not follow from it through their bends, as a file edited by
    // hand or written when a change of folding kept them may hold, would each slip their own way and
    // tear the section at the bends: the bends are fitted anew, as though the fault had been built
    // with the increment. The fit reads the top bed.
    if (copy.nbeds >= 1 && !IncrementsFollowBends(copy))
        FitEveryBend(copy);
    // The markers read are a model's of their own: none is picked yet.
    copy.ellipSelected.Clear();
    model = std::move(copy);
    marks = newMarks;
    return true;
}

} // namespace ostrel
