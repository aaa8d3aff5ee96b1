// The user manual the build places beside the program: a sound PDF that names every chapter and
// every menu command, with the program's own pictures in it.

#include "ManualFigures.h"

#include "model/MenuTable.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace ostrel;

namespace {

QString ManualPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath("OSF manual.pdf");
}

struct Run {
    int exitCode = -1;
    QString out;
};

Run RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// The manual's text with every run of white space made one space, so that a caption broken over
// two lines is still found.
QString ManualText() {
    const Run r = RunTool("pdftotext", {"-enc", "UTF-8", ManualPath(), "-"});
    return r.exitCode == 0 ? r.out.simplified() : QString();
}

// A menu caption as the menu shows it: mnemonics dropped, "&&" shown as "&".
QString ShownCaption(QString caption) {
    caption.replace("&&", "\x01");
    caption.remove('&');
    caption.replace("\x01", "&");
    return caption;
}

// The mean difference per channel of two pictures of one size, in levels of 255.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

} // namespace

class ManualTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(QFile::exists(ManualPath()), qPrintable(ManualPath())); }

    void manualIsASoundPdf() {
        const Run r = RunTool("qpdf", {"--check", ManualPath()});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(!r.out.contains("WARNING", Qt::CaseInsensitive), qPrintable(r.out));
    }

    void everyChapterHeadingIsInTheManual() {
        const QString text = ManualText();
        QVERIFY(!text.isEmpty());
        QDir chapters(OSTREL_MANUAL_CHAPTERS);
        const QStringList files = chapters.entryList({"*.md"}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        const QRegularExpression heading("^# (.+)$", QRegularExpression::MultilineOption);
        for (const QString& name : files) {
            QFile f(chapters.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString md = QString::fromUtf8(f.readAll());
            for (auto it = heading.globalMatch(md); it.hasNext();) {
                const QString title = it.next().captured(1).simplified();
                QVERIFY2(text.contains(title), qPrintable(name + ": " + title));
            }
        }
    }

    void everyMenuCommandIsNamed() {
        const QString text = ManualText();
        QStringList missing;
        for (const MenuItemDef& item : MenuItems()) {
            if (item.kind != MenuItemKind::Command && item.kind != MenuItemKind::Quit &&
                item.kind != MenuItemKind::About)
                continue;
            const QString caption = ShownCaption(item.caption);
            if (!text.contains(caption))
                missing << item.name + " (" + caption + ")";
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    }

    // The pictures in the manual are the canvas as the program paints it now: draw them again, and
    // each must be the nearest of the figures to one of the manual's images, closer than the PDF
    // writer's compression moves a pixel (the figures differ from each other by 2.5 levels or more).
    void figuresAreTheProgramsOwnRenders() {
        constexpr double kCompressionTolerance = 2.0;
        QTemporaryDir fresh, extracted;
        QString error;
        QVERIFY2(manual::RenderManualFigures(fresh.path(), &error), qPrintable(error));
        const Run r = RunTool("pdfimages", {"-png", ManualPath(), extracted.filePath("img")});
        QCOMPARE(r.exitCode, 0);
        QList<QImage> images;
        for (const QString& name : QDir(extracted.path()).entryList({"img-*.png"}, QDir::Files, QDir::Name))
            images << QImage(extracted.filePath(name));
        QList<QImage> figures;
        for (const QString& figure : manual::ManualFigureNames())
            figures << QImage(QDir(fresh.path()).filePath(figure));
        for (int f = 0; f < figures.size(); ++f) {
            QVERIFY(!figures[f].isNull());
            bool found = false;
            for (const QImage& image : images) {
                if (image.size() != figures[f].size())
                    continue;
                const double own = MeanDifference(image, figures[f]);
                bool nearest = own < kCompressionTolerance;
                for (int g = 0; nearest && g < figures.size(); ++g)
                    nearest = g == f || MeanDifference(image, figures[g]) > own;
                found = found || nearest;
            }
            QVERIFY2(found,
                     qPrintable(manual::ManualFigureNames()[f] + " is not among the manual's pictures"));
        }
    }
};

QTEST_MAIN(ManualTest)
#include "ManualTest.moc"
