#include "io/ModelTextFile.h"

#include "io/FileTypes.h"
#include "io/LineSplit.h"
#include "io/SaveFile.h"
#include "io/TextFields.h"

#include <algorithm>

namespace ostrel {

namespace {

QString PointLine(const Vertex& v) {
    return DoubleField(v.x) + QLatin1Char('\t') + DoubleField(v.y);
}

} // namespace

QString ForwardModelText(const ModelState& m, const PlotMarks& marks) {
    const auto D = DoubleField;
    const auto I = IntegerField;
    const auto B = BoolField;
    const QString no = B(false);
    const Vertex& tip = m.xyf(m.nr + 1);

    TextLines out;
    out.Line(kModelHeader40);
    out.Line(
        {D(m.gamma), D(m.PS_ratio), D(m.Slip), D(m.displ), D(m.prop), D(m.scale), I(m.neg), I(m.nSurfVert)});
    out.Line({I(m.nbeds), I(m.n_ellipse), I(m.i_display), I(m.nbedsOld), I(m.nbedsStart), I(m.nr),
              I(m.ptperEllps), I(m.nPP), I(m.nfaults), I(m.LeftEdge)});
    out.Line({D(m.tieSlope), D(m.fwbSlope), D(m.hwbSlope), D(m.Alpha)});
    out.Line({D(tip.x), D(tip.y), D(m.x_old), D(m.y_old), D(m.b), D(m.c), D(m.firstSlip), D(m.BedLength),
              I(m.OriginX), I(m.OriginY)});
    out.Line({B(m.dbeds), B(marks.PlotLNFEs), B(marks.PlotEllipses), B(m.plotPP), no, B(m.parallel)});
    out.Line({no, B(m.highRes), no, B(m.DenseEllipses), B(m.RampUp), no});

    out.Line(QStringLiteral("Fault coords(X,Y), intercepts, ramp angles, ramp slope slip increments"));
    // Segment 1 stores the entered increment: a single segment under similar folding holds a
    // derived one after a run, and a run of the model read back derives it again.
    for (Integer i = 1; i <= m.nr; ++i)
        out.Line({D(m.xyf(i).x), D(m.xyf(i).y), D(m.d(i)), D(m.ramp(i)), D(m.rampSlope(i)),
                  D(i == 1 ? m.EnteredSlipIncr() : m.slipIncr(i))});
    out.Line(PointLine(tip));
    out.Line(QStringLiteral("Kink band slopes, intercepts"));
    for (Integer i = 1; i <= m.nr - 1; ++i)
        out.Line({D(m.slopeKink(i)), D(m.e(i))});

    for (Integer i = 1; i <= m.nbeds; ++i)
        out.Line({D(m.bed(i).top), D(m.bed(i).dip)});
    for (Integer i = 1; i <= m.nbeds; ++i) {
        out.Line(QStringLiteral("bed = ") + I(i));
        out.Line(I(m.bed(i).nVert));
        for (Integer k = 1; k <= m.bed(i).nVert; ++k)
            out.Line(PointLine(m.beds(i, k)));
    }
    for (Integer n = 1; n <= m.n_ellipse; ++n) {
        out.Line(QStringLiteral("ellipse = ") + I(n));
        for (Integer k = 1; k <= m.ptperEllps; ++k)
            out.Line(PointLine(m.ellipse(n, k)));
    }
    for (Integer p = 1; p <= m.nPP; ++p) {
        out.Line(QStringLiteral("particle path = ") + I(p));
        out.Line(I(m.nPPsteps(p)));
        for (Integer s = 1; s <= m.nPPsteps(p); ++s)
            out.Line(PointLine(m.PP(p, s)));
    }
    for (Integer f = 1; f <= m.nfaults; ++f) {
        out.Line(QStringLiteral("number of old faults = ") + I(f));
        out.Line(I(kOldFaultPoints));
        for (Integer k = 1; k <= kOldFaultPoints; ++k)
            out.Line(PointLine(m.oldFaults(f, k)));
    }
    if (m.nSurfVert >= 1) {
        out.Line(QStringLiteral("Surface coordinates"));
        out.Line(I(m.nSurfVert));
        for (Integer k = 1; k <= m.nSurfVert; ++k)
            out.Line(PointLine(m.surface(k)));
    }
    return out.text();
}

bool ExportForwardModel(ModelState& model, const PlotMarks& marks, PlatformSeam& ui) {
    const QString path = ui.GetSaveFile({FileTypes1.Text().ForDialog()}, kModelDefaultName);
    if (path.isEmpty())
        return false;
    bool written = false;
    QString reason;
    try {
        const QString text = ForwardModelText(model, marks);
        // A file that would not read back is not written, so that no file is left that is refused or
        // reads back as another model: a value that is not a finite number has no text that reads
        // back, and the reader says why it would refuse any other.
        ModelState reread = model;
        PlotMarks rereadMarks = marks;
        QString refused;
        bool notANumber = false;
        if (!ImportForwardModel(reread, rereadMarks, SplitLines(text), DefaultsModule, &refused,
                                &notANumber)) {
            ui.MsgBox(notANumber          ? kModelNotFinite
                      : refused.isEmpty() ? kModelNotReadBackWhole
                                          : kModelNotReadBack.arg(refused));
            return true;
        }
        written = SaveTextFile(path, text.toUtf8(), &reason);
    } catch (const std::exception& e) {
        written = false; // a count past its array: the model cannot be written whole
        reason = FailureText(e);
    }
    if (!written) {
        ui.MsgBox(FileNotWrittenMessage(path, reason));
        return true;
    }
    const Vertex& tip = model.xyf(model.nr + 1);
    model.x0 = tip.x;
    model.y0 = tip.y;
    return true;
}

} // namespace ostrel
