#include "ExportTestSupport.h"

#include "model/ForwardRun.h"
#include "model/Kinematics.h"
#include "session/InfoTables.h"

#include <QProcess>
#include <QXmlStreamReader>

#include <cmath>
#include <cstdlib>

namespace ostrel::testing {

void LoadDefaultModel(Model& model) {
    model.m().SetDefaultValues(model.defaults, kCanvasHeight);
}

void RunForward(ModelState& m) {
    Kinematics kinematics(m);
    ForwardRun run(m, kinematics);
    run.Start();
    run.RunToEnd();
}

void LoadSmallFixture(Model& model) {
    LoadDefaultModel(model);
    ModelState& m = model.m();

    // The default fault, moved 200 to the left, as an earlier fault.
    m.nfaults = 1;
    ASSERT_TRUE(m.Loadfaults());
    for (Integer k = 1; k <= kOldFaultPoints; ++k)
        m.oldFaults(1, k).x -= 200.0;

    // A flat under the section turns up into the 30 degree ramp 60 units below the tip.
    const Vertex tip = m.xyf(2);
    const Vertex bend{tip.x - 60.0 / std::tan(30.0 / kDegPerRad), tip.y + 60.0};
    m.nr = 2;
    m.xyf(1) = {bend.x - 200.0, bend.y};
    m.xyf(2) = bend;
    m.xyf(3) = tip;
    m.ramp(1) = -0.0;
    m.ramp(2) = -30.0 / kDegPerRad;
    for (Integer i = 1; i <= 2; ++i)
        m.rampSlope(i) = ModelState::RampSlopeOf(m.ramp(i));
    m.ramplength(1) = 200.0;
    m.rampDispl(1) = 0.0;
    m.ramplength(2) = kOpenSegmentLength;
    double axialAngle = 0.0, ratio = 0.0;
    m.SolveKink(axialAngle, ratio, false);
    m.slopeKink(1) = std::tan(axialAngle) * static_cast<double>(m.neg);
    m.slipIncr(2) = ratio * m.slipIncr(1);
    m.SetTSBoundaries();
    m.CalcIntercepts(true);

    // Two digitized beds above the section; the second has a gap.
    m.nDbeds = 2;
    for (Integer i = 1; i <= 2; ++i) {
        m.dBed(i).color = model.defaults.DefBedsColor;
        m.dBed(i).nVert = 200;
        for (Integer j = 1; j <= 200; ++j) {
            const double gap = (i == 2 && j > 100) ? 40.0 : 0.0;
            m.defBeds(i, j) = {100.0 + 4.0 * static_cast<double>(j) + gap,
                               200.0 - 25.0 * static_cast<double>(i)};
        }
    }

    m.bed(3).color = kThickBedColor;
    m.bed(3).weight = kThickBedWeight;
    m.strn.fillByStrain = true;
}

PlotSwitches StartupSwitches() {
    PlotSwitches sw;
    sw.PlotBeds = sw.PlotFault = sw.PlotOldFaults = sw.PlotTrishearZone = sw.PlotKinkAxes = true;
    return sw;
}

PlotSwitches AllSwitches() {
    PlotSwitches sw = StartupSwitches();
    sw.PlotEllipses = sw.PlotLNFEs = sw.PlotPrincipalAxes = sw.PlotParticlePaths = sw.PlotDigitizedBeds =
        true;
    return sw;
}

std::vector<BedTableCheck> BedTableOf(const ModelState& m) {
    std::vector<BedTableCheck> table;
    for (const BedTableRow& row : BedTableRows(m))
        table.push_back({row.cells[0], row.checked});
    return table;
}

ToolRun RunTool(const QString& program, const QStringList& arguments) {
    ToolRun run;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << program.toStdString()
                      << " could not be started; scripts/deps.sh installs the figure readers";
        return run;
    }
    process.waitForFinished(60000);
    run.started = true;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

::testing::AssertionResult ToolSucceeded(const ToolRun& run, bool quiet) {
    if (!run.started)
        return ::testing::AssertionFailure() << "not started";
    if (run.exitCode != 0)
        return ::testing::AssertionFailure() << "exit code " << run.exitCode << "\n"
                                             << run.out.toStdString() << run.err.toStdString();
    if (quiet && !run.err.isEmpty())
        return ::testing::AssertionFailure() << "standard error: " << run.err.toStdString();
    return ::testing::AssertionSuccess();
}

QImage LoadPicture(const QString& path) {
    QImage image(path);
    EXPECT_FALSE(image.isNull()) << "cannot load " << path.toStdString();
    return image;
}

namespace {

QRgb Flattened(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    const int a = qAlpha(p);
    const auto over = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
    return qRgb(over(qRed(p)), over(qGreen(p)), over(qBlue(p)));
}

bool Near(QRgb p, Color colour, int tolerance) {
    return std::abs(qRed(p) - static_cast<int>((colour >> 16) & 0xFF)) <= tolerance &&
           std::abs(qGreen(p) - static_cast<int>((colour >> 8) & 0xFF)) <= tolerance &&
           std::abs(qBlue(p) - static_cast<int>(colour & 0xFF)) <= tolerance;
}

} // namespace

::testing::AssertionResult PixelIs(const QImage& image, int x, int y, Color colour, int tolerance) {
    if (!image.valid(x, y))
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") lies outside the picture";
    const QRgb p = Flattened(image, x, y);
    if (Near(p, colour, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << std::hex << (p & 0xFFFFFF) << ", expected " << colour
           << " within " << std::dec << tolerance;
}

bool AnyPixelNear(const QImage& image, Color colour, int tolerance) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Near(Flattened(image, x, y), colour, tolerance))
                return true;
    return false;
}

} // namespace ostrel::testing

namespace ostrel::testing {

std::vector<SvgElement> ParseSvg(const std::string& figure) {
    std::vector<SvgElement> elements;
    QXmlStreamReader xml(QByteArray::fromStdString(figure));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("svg") || xml.name() == QLatin1String("g"))
            continue;
        SvgElement e;
        e.name = xml.name().toString();
        for (const QXmlStreamAttribute& a : xml.attributes())
            e.attributes.insert(a.name().toString(), a.value().toString());
        for (const QString& part : e.attributes.value("style").split(';', Qt::SkipEmptyParts)) {
            const qsizetype colon = part.indexOf(':');
            e.style.insert(part.left(colon), part.mid(colon + 1));
        }
        for (const QString& pair : e.attributes.value("points").split(' ', Qt::SkipEmptyParts)) {
            const QStringList xy = pair.split(',');
            e.points.emplace_back(xy.value(0).toDouble(), xy.value(1).toDouble());
        }
        elements.push_back(e);
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return elements;
}

std::vector<SvgElement> Stroked(const std::vector<SvgElement>& elements, const QString& name, Color colour) {
    const QString stroke = QStringLiteral("#%1").arg(colour, 6, 16, QLatin1Char('0')).toUpper();
    std::vector<SvgElement> found;
    for (const SvgElement& e : elements)
        if (e.name == name && e.style.value("stroke") == stroke)
            found.push_back(e);
    return found;
}

} // namespace ostrel::testing
