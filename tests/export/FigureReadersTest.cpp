// Both figures of real models checked with outside readers: validity, page size, rendering, and
// pixels where the plot puts them.

#include "ExportTestSupport.h"

#include "export/PdfPlot.h"
#include "export/SvgModule.h"
#include "model/Platform.h"
#include "session/ScaleAxes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace ostrel::testing {
namespace {

struct Figures : ::testing::Test {
    QTemporaryDir dir;
    ScriptedPlatform platform;
    ScopedPlatform scope{platform};

    QString Path(const QString& name) const { return dir.filePath(name); }

    PlotView View(int dx = 0, int dy = 0) const {
        PlotView view;
        view.canvasWidth = kCanvasWidth;
        view.canvasHeight = kCanvasHeight;
        view.dx = dx;
        view.dy = dy;
        return view;
    }

    QString SaveSvg(Model& model, const PlotSwitches& sw, const QString& name,
                    std::vector<BedTableCheck> table = {}) {
        CopyBedTableChecks(model.m(), table); // as the table's check boxes do when clicked
        platform.saveFiles.push_back(Path(name));
        SvgModule svg;
        EXPECT_TRUE(svg.SaveSVG(model.m(), model.defaults, sw));
        return Path(name);
    }

    QString SavePdf(Model& model, const PlotSwitches& sw, const PlotView& view, const QString& name,
                    std::vector<BedTableCheck> table = {}) {
        CopyBedTableChecks(model.m(), table);
        platform.saveFiles.push_back(Path(name));
        EXPECT_TRUE(SavePlotAsPDF(model.m(), model.defaults, sw, view));
        return Path(name);
    }

    // The SVG passes the XML reader and renders; returns the picture, flattened on white.
    QImage CheckAndRenderSvg(const QString& svg) {
        EXPECT_TRUE(ToolSucceeded(RunTool("xmllint", {"--noout", svg}), true)) << svg.toStdString();
        const QString png = svg + ".png";
        EXPECT_TRUE(ToolSucceeded(RunTool("rsvg-convert", {"-b", "white", "-o", png, svg}), true));
        return LoadPicture(png);
    }

    // The PDF passes qpdf without a warning, has one page of the canvas plus the margin and renders
    // at one pixel per point with nothing on standard error; returns the picture.
    QImage CheckAndRenderPdf(const QString& pdf) {
        const ToolRun check = RunTool("qpdf", {"--check", pdf});
        EXPECT_TRUE(ToolSucceeded(check, true)) << pdf.toStdString();
        EXPECT_FALSE(check.out.contains("WARNING")) << check.out.toStdString();
        const ToolRun info = RunTool("pdfinfo", {pdf});
        EXPECT_TRUE(ToolSucceeded(info, true));
        EXPECT_TRUE(info.out.contains(QByteArray("Pages:           1\n"))) << info.out.toStdString();
        const QByteArray size = QStringLiteral("Page size:       %1 x %2 pts")
                                    .arg(kCanvasWidth + kPdfPageMargin)
                                    .arg(kCanvasHeight + kPdfPageMargin)
                                    .toLatin1();
        EXPECT_TRUE(info.out.contains(size)) << info.out.toStdString();
        const QString stem = pdf + "-page";
        EXPECT_TRUE(ToolSucceeded(RunTool("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, stem}), true));
        return LoadPicture(stem + ".png");
    }
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// No number of the text is infinite, not a number or written with an exponent.
void ExpectPlainNumbers(const QByteArray& text) {
    const QString s = QString::fromLatin1(text);
    EXPECT_FALSE(s.contains(QRegularExpression("inf|nan", QRegularExpression::CaseInsensitiveOption)));
    EXPECT_FALSE(s.contains(QRegularExpression("[0-9.][eE][-+]?[0-9]")));
}

// The content streams of a PDF file: what lies between "stream" and "endstream".
QByteArray PdfContent(const QByteArray& file) {
    QByteArray content;
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = file.indexOf("stream", from);
        if (start < 0)
            return content;
        const qsizetype end = file.indexOf("endstream", start);
        if (end < 0)
            return content;
        content += file.mid(start + 6, end - start - 6);
        from = end + 9;
    }
}

// The canvas point that the SVG figure puts at its top-left corner.
QPointF SvgFrameCorner(const QByteArray& svg) {
    const QRegularExpressionMatch m =
        QRegularExpression("translate\\((-?[0-9.]+),(-?[0-9.]+)\\)").match(QString::fromLatin1(svg));
    EXPECT_TRUE(m.hasMatch());
    return {-m.captured(1).toDouble(), -m.captured(2).toDouble()};
}

// A filled marker whose centre nothing else covers: intact, clearly stretched, well apart from the
// others. Returns 0 when the model has none.
Integer FreeStretchedMarker(const ModelState& m, double& S1) {
    Integer best = 0;
    S1 = 0.0;
    for (Integer n = 1; n <= m.n_ellipse; ++n) {
        double L1 = 0, L2 = 0, s1 = 0, s2 = 0, t1 = 0, t2 = 0, l1 = 0, l2 = 0, cx = 0, cy = 0;
        m.EllipseFit(n, L1, L2, s1, s2, t1, t2, l1, l2, cx, cy);
        bool intact = true;
        for (Integer j = 1; j <= m.ptperEllps; ++j) {
            const Vertex a = m.ellipse(n, j), b = m.ellipse(n, j < m.ptperEllps ? j + 1 : 1);
            intact = intact && std::hypot(b.x - a.x, b.y - a.y) < 0.9 * m.radius;
        }
        if (!intact || std::fabs(L1 - L2) < 0.1 || s1 < 1.3 || s1 > 2.9 || s1 <= S1)
            continue;
        bool apart = true;
        for (Integer o = 1; o <= m.n_ellipse && apart; ++o)
            for (Integer j = 1; j <= m.ptperEllps && o != n; ++j)
                apart = apart && std::hypot(m.ellipse(o, j).x - cx, m.ellipse(o, j).y - cy) > 4.0;
        if (apart) {
            best = n;
            S1 = s1;
        }
    }
    return best;
}

TEST_F(Figures, DefaultModelBeforeAndAfterARunAndTheSmallFixtureAreValidAndRender) {
    struct Case {
        const char* name;
        bool fixture;
        bool run;
    };
    for (const Case c : {Case{"default", false, false}, Case{"default-run", false, true},
                         Case{"fixture", true, false}, Case{"fixture-run", true, true}}) {
        SCOPED_TRACE(c.name);
        Model model;
        if (c.fixture)
            LoadSmallFixture(model);
        else
            LoadDefaultModel(model);
        if (c.run)
            RunForward(model.m());
        for (const PlotSwitches& sw : {StartupSwitches(), AllSwitches()}) {
            const QString tag = QString::fromLatin1(c.name) + (sw == AllSwitches() ? "-all" : "-startup");
            const QString svg = SaveSvg(model, sw, tag + ".svg");
            CheckAndRenderSvg(svg);
            ExpectPlainNumbers(ReadAll(svg));
            const QString pdf = SavePdf(model, sw, View(40, -20), tag + ".pdf");
            CheckAndRenderPdf(pdf);
            ExpectPlainNumbers(PdfContent(ReadAll(pdf)));
        }
    }
    EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join("\n").toStdString();
}

// Pixels of the run fixture: the thick bed, the flat fault segment and a filled marker, at their
// canvas places in the SVG figure and, moved by the scroll offsets, in the PDF figure.
TEST_F(Figures, BedFaultAndFilledMarkerLieWhereThePlotPutsThem) {
    Model model;
    LoadSmallFixture(model);
    RunForward(model.m());
    const ModelState& m = model.m();

    const Vertex bedPoint = m.beds(3, m.bed(3).nVert * 9 / 10);
    const Vertex bedEnd = m.beds(3, m.bed(3).nVert);
    const Vertex faultMid{(m.xyf(1).x + m.xyf(2).x) / 2.0, (m.xyf(1).y + m.xyf(2).y) / 2.0};
    double S1 = 0.0;
    const Integer marker = FreeStretchedMarker(m, S1);
    ASSERT_GT(marker, 0);
    double L1 = 0, L2 = 0, s2 = 0, t1 = 0, t2 = 0, l1 = 0, l2 = 0, cx = 0, cy = 0, s1 = 0;
    m.EllipseFit(marker, L1, L2, s1, s2, t1, t2, l1, l2, cx, cy);
    const Color fill = EllipseColor(S1);
    ASSERT_NE(fill, 0xFFCCCCu); // a fill that white cannot be mistaken for

    PlotSwitches lines = StartupSwitches();
    PlotSwitches markers;
    markers.PlotEllipses = true; // no lines across the marker's centre
    markers.PlotBeds = true;     // the beds give the SVG figure its size

    // (ox, oy): where the canvas origin lies in the picture.
    const auto at = [](const QImage& image, double x, double y, QPointF o, Color colour) {
        return PixelIs(image, static_cast<int>(std::floor(x + o.x())),
                       static_cast<int>(std::floor(y + o.y())), colour, 8);
    };
    const auto expectPixels = [&](const QImage& lineImage, QPointF lineOrigin, const QImage& markerImage,
                                  QPointF markerOrigin) {
        EXPECT_TRUE(at(lineImage, bedPoint.x, bedPoint.y, lineOrigin, kThickBedColor));
        EXPECT_TRUE(at(lineImage, faultMid.x, faultMid.y, lineOrigin, 0x000000));
        // The bed ends where the model ends it.
        EXPECT_TRUE(at(lineImage, bedEnd.x - 4, bedEnd.y, lineOrigin, kThickBedColor));
        EXPECT_TRUE(at(lineImage, bedEnd.x + 4, bedEnd.y, lineOrigin, 0xFFFFFF));
        EXPECT_TRUE(at(markerImage, cx, cy, markerOrigin, fill));
    };

    {
        SCOPED_TRACE("SVG");
        const QString lineSvg = SaveSvg(model, lines, "lines.svg");
        const QString markerSvg = SaveSvg(model, markers, "markers.svg");
        const QPointF lineCorner = SvgFrameCorner(ReadAll(lineSvg));
        const QPointF markerCorner = SvgFrameCorner(ReadAll(markerSvg));
        const QImage lineImage = CheckAndRenderSvg(lineSvg);
        const QImage markerImage = CheckAndRenderSvg(markerSvg);
        expectPixels(lineImage, -lineCorner, markerImage, -markerCorner);
    }
    for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{73, -41}, std::pair{-25, 118}}) {
        SCOPED_TRACE(::testing::Message() << "PDF scrolled by " << dx << ", " << dy);
        const QString tag = QStringLiteral("%1_%2").arg(dx).arg(dy);
        const QImage lineImage = CheckAndRenderPdf(SavePdf(model, lines, View(dx, dy), tag + "lines.pdf"));
        const QImage markerImage =
            CheckAndRenderPdf(SavePdf(model, markers, View(dx, dy), tag + "markers.pdf"));
        expectPixels(lineImage, QPointF(dx, dy), markerImage, QPointF(dx, dy));
    }
}

TEST_F(Figures, NothingCheckedLeavesNoBedOrFaultColour) {
    Model model;
    LoadSmallFixture(model);
    RunForward(model.m());
    const PlotSwitches none;
    const QImage svg = CheckAndRenderSvg(SaveSvg(model, none, "none.svg"));
    EXPECT_EQ(svg.size(), QSize(100, 100));
    const QImage pdf = CheckAndRenderPdf(SavePdf(model, none, View(), "none.pdf"));
    for (const QImage& image : {svg, pdf}) {
        EXPECT_FALSE(AnyPixelNear(image, 0x000000, 100)); // fault and pre-growth beds are black
        EXPECT_FALSE(AnyPixelNear(image, kThickBedColor, 40));
        EXPECT_FALSE(AnyPixelNear(image, model.defaults.OFcolor, 20));
    }
    // The PDF still has its white canvas and grey scale.
    EXPECT_TRUE(AnyPixelNear(pdf, kScaleAxesColor, 4));
}

TEST_F(Figures, BedClearedInTheBedTableIsLeftOutOfBothFigures) {
    Model model;
    LoadSmallFixture(model);
    std::vector<BedTableCheck> table = BedTableOf(model.m());
    ASSERT_TRUE(model.m().bed(3).shown);
    table[2].checked = false; // bed 3
    const QImage svg = CheckAndRenderSvg(SaveSvg(model, StartupSwitches(), "cleared.svg", table));
    EXPECT_FALSE(model.m().bed(3).shown);
    model.m().bed(3).shown = true; // as if the canvas had not been repainted since
    const QImage pdf = CheckAndRenderPdf(SavePdf(model, StartupSwitches(), View(), "cleared.pdf", table));
    EXPECT_FALSE(model.m().bed(3).shown);
    for (const QImage& image : {svg, pdf})
        EXPECT_FALSE(AnyPixelNear(image, kThickBedColor, 40));
}

// The scale's labels, as a PDF text reader finds them, stand at their ticks on either side of the
// axes and move with the scroll offsets.
TEST_F(Figures, ScaleLabelsStandAtTheirTicks) {
    struct Word {
        QString text;
        double xMin, yMin, yMax;
    };
    struct Case {
        Integer originX, originY;
        double scale;
        int dx, dy;
    };
    for (const Case c : {Case{30, 515, 1.0, 100, 0}, Case{800, 200, 0.5, -30, 45}}) {
        SCOPED_TRACE(::testing::Message()
                     << "origin " << c.originX << ", " << c.originY << " scale " << c.scale);
        Model model;
        LoadDefaultModel(model);
        model.m().OriginX = c.originX;
        model.m().OriginY = c.originY;
        model.m().scale = c.scale;
        const QString pdf = SavePdf(model, PlotSwitches{}, View(c.dx, c.dy), "scale.pdf");
        const ToolRun text = RunTool("pdftotext", {"-bbox", pdf, "-"});
        ASSERT_TRUE(ToolSucceeded(text, true));
        std::vector<Word> words;
        const QRegularExpression wordPattern("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" "
                                             "xMax=\"[-0-9.]+\" yMax=\"([-0-9.]+)\">([^<]*)</word>");
        for (auto it = wordPattern.globalMatch(QString::fromUtf8(text.out)); it.hasNext();) {
            const QRegularExpressionMatch w = it.next();
            words.push_back({w.captured(4), w.captured(1).toDouble(), w.captured(2).toDouble(),
                             w.captured(3).toDouble()});
        }

        const int interval = c.scale == 1.0 ? 100 : 40;
        const double step = interval / c.scale;
        const double OX = static_cast<double>(c.originX), OY = static_cast<double>(c.originY);
        const bool originLeft = OX<kCanvasWidth * 0.5, originLow = OY> kCanvasHeight * 0.5;
        // Expected labels: text, left end, baseline.
        std::vector<std::tuple<QString, double, double>> expected;
        for (int k = 1; OY + k * step <= kCanvasHeight; ++k)
            expected.emplace_back(QString::number(-interval * k), OX + c.dx + (originLeft ? -32 : 9),
                                  OY + k * step + c.dy + 4);
        for (int k = 1; OY - k * step >= 0; ++k)
            expected.emplace_back(QString::number(interval * k), OX + c.dx + (originLeft ? -32 : 9),
                                  OY - k * step + c.dy + 4);
        for (int k = 1; OX + k * step <= kCanvasWidth; ++k)
            expected.emplace_back(QString::number(interval * k), OX + k * step + c.dx - 15,
                                  OY + c.dy + (originLow ? 18 : -10));
        for (int k = 1; OX - k * step >= 0; ++k)
            expected.emplace_back(QString::number(-interval * k), OX - k * step + c.dx - 15,
                                  OY + c.dy + (originLow ? 18 : -10));
        // A label that lies wholly left of the page is not on it.
        std::erase_if(expected, [](const auto& e) { return std::get<1>(e) + 20 < 0; });
        ASSERT_GT(expected.size(), 10u);
        EXPECT_EQ(words.size(), expected.size());
        for (const auto& [label, x, baseline] : expected) {
            bool found = false;
            for (const Word& w : words)
                found = found || (w.text == label && std::fabs(w.xMin - x) < 0.01 && w.yMin < baseline &&
                                  baseline < w.yMax);
            EXPECT_TRUE(found) << label.toStdString() << " at " << x << ", baseline " << baseline;
        }
    }
}

TEST_F(Figures, ScaleWithoutATickIntervalDrawsBareAxes) {
    for (const double scale : {0.05, 250.0}) {
        SCOPED_TRACE(scale);
        Model model;
        LoadDefaultModel(model);
        model.m().scale = scale;
        const QString pdf = SavePdf(model, StartupSwitches(), View(), "bare.pdf");
        const QImage image = CheckAndRenderPdf(pdf);
        const ToolRun text = RunTool("pdftotext", {pdf, "-"});
        ASSERT_TRUE(ToolSucceeded(text, true));
        EXPECT_TRUE(text.out.trimmed().isEmpty()) << text.out.toStdString();
        // The horizontal axis still crosses the canvas at the origin's height.
        EXPECT_TRUE(
            PixelIs(image, kCanvasWidth - 3, static_cast<int>(model.m().OriginY), kScaleAxesColor, 40));
    }
}

} // namespace
} // namespace ostrel::testing
