// File > Save Plot as SVG and PDF in the running program: the figures show what the tables and the
// Plot items say at the moment of the command, with no paint of the canvas in between.

#include "ShellFixture.h"

#include "pdf/PdfSyntax.h"
#include "ui/main/ListBox.h"
#include "ui/shell/MenuCommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ostrel;
using namespace ostrel::testing;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The two figures of the plot as the commands write them.
struct Figures {
    QByteArray svg;
    QByteArray pdf;
};

Figures SaveBothFigures() {
    QTemporaryDir folder;
    const QString svg = QDir(folder.path()).filePath("plot.svg");
    const QString pdf = QDir(folder.path()).filePath("plot.pdf");
    Seam().saveFiles = {svg, pdf};
    MenuBar1::Instance().Choose("FileSavePlotasSVG");
    MenuBar1::Instance().Choose("FileSavePlotasPDF");
    return {ReadAll(svg), ReadAll(pdf)};
}

// How often a colour is written into each figure: as an SVG colour, as a PDF stroke colour.
int SvgUses(const QByteArray& svg, Color colour) {
    return int(svg.toUpper().count(QByteArray("#") +
                                   QByteArray::number(colour, 16).rightJustified(6, '0').toUpper()));
}
int PdfUses(const QByteArray& pdf, Color colour) {
    const auto c = [colour](int shift) {
        return FormatPdfNumber(static_cast<float>(static_cast<double>((colour >> shift) & 0xFF) / 255.0));
    };
    return int(pdf.count(QByteArray::fromStdString(c(16) + ' ' + c(8) + ' ' + c(0) + " RG")));
}

// Whether any pixel of the rectangle has the colour.
bool AnyPixelIn(const QImage& image, const QRect& area, Color colour) {
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == colour)
                return true;
    return false;
}

// The canvas area of marker n, a little beyond its points.
QRect MarkerArea(Integer n, int dx, int dy) {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (Integer j = 1; j <= GlobalModule.ptperEllps; ++j) {
        const Vertex v = GlobalModule.ellipse(n, j);
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    return QRect(QPoint(int(left) + dx - 4, int(top) + dy - 4),
                 QPoint(int(right) + dx + 4, int(bottom) + dy + 4));
}

// Clicks rows of the strain table as the user does, the first plain, the others with Ctrl held.
void ClickStrainRows(const std::vector<int>& rows) {
    Window1& window = Window1::Instance();
    window.TabPanel1->setCurrentIndex(1);
    ListBox& table = *window.ListboxStrain;
    for (size_t k = 0; k < rows.size(); ++k) {
        const QRect cell = table.visualRect(table.Model()->index(rows[k], 1));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, k == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          cell.center());
    }
    window.TabPanel1->setCurrentIndex(0); // back to the plot, as the user does to look at it
}

} // namespace

class ShellFigureCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartProgram(); }
    void init() { ResetModel(); }

    void bedUncheckedInTheTableIsInNeitherFigure() {
        constexpr Color kCleared = 0x2080C0, kKept = 0x40A060;
        GlobalModule.bed(3).color = kCleared;
        GlobalModule.bed(2).color = kKept;
        Window1& window = Window1::Instance();
        ListBoxModel& beds = *window.ListboxBeds->Model();
        QVERIFY(beds.setData(beds.index(2, 0), Qt::Unchecked, Qt::CheckStateRole)); // as a click does
        QVERIFY(!GlobalModule.bed(3).shown);
        const Figures figures = SaveBothFigures(); // no paint since the click
        QVERIFY(SvgUses(figures.svg, kKept) > 0);
        QVERIFY(PdfUses(figures.pdf, kKept) > 0);
        QCOMPARE(SvgUses(figures.svg, kCleared), 0);
        QCOMPARE(PdfUses(figures.pdf, kCleared), 0);

        QVERIFY(beds.setData(beds.index(2, 0), Qt::Checked, Qt::CheckStateRole));
        const Figures again = SaveBothFigures();
        QVERIFY(SvgUses(again.svg, kCleared) > 0);
        QVERIFY(PdfUses(again.pdf, kCleared) > 0);
    }

    void everySelectedMarkerIsOutlinedOnTheCanvasAndInBothFigures() {
        Window1& window = Window1::Instance();
        QVERIFY(GlobalModule.n_ellipse >= 6);
        SetPlotSwitch(&PlotSwitches::PlotEllipses, true);
        window.FillStrainListBox();
        const Color sel = GlobalModule.strn.selColor;

        ClickStrainRows({1});
        const Figures one = SaveBothFigures();
        QVERIFY(SvgUses(one.svg, sel) > 0);
        QVERIFY(PdfUses(one.pdf, sel) > 0);

        ClickStrainRows({0, 2, 4}); // a plain click, then two with Ctrl
        for (Integer n = 1; n <= 6; ++n)
            QCOMPARE(GlobalModule.ellipSelected(n), n == 1 || n == 3 || n == 5);
        const Figures three = SaveBothFigures();
        QCOMPARE(SvgUses(three.svg, sel), 3 * SvgUses(one.svg, sel));
        QCOMPARE(PdfUses(three.pdf, sel), 3 * PdfUses(one.pdf, sel));

        const QImage canvas = window.Canvas1->grab().toImage();
        for (Integer n = 1; n <= 6; ++n)
            QVERIFY2(AnyPixelIn(canvas, MarkerArea(n, window.View().dx, window.View().dy), sel) ==
                         (n % 2 == 1),
                     qPrintable(QString::number(n)));
    }
};

QTEST_MAIN(ShellFigureCommandsTest)
#include "ShellFigureCommandsTest.moc"
