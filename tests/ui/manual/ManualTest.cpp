// The user manual the build places beside the program: a sound PDF that names every chapter and
// every menu command, with the program's own pictures in it, whose text a reader can search and copy
// (each line once, no ligatures), whose figures are numbered in order, whose contents and outline jump
// to their chapters, and whose worked examples print what the program wrote.

#include "ManualFigures.h"
#include "ManualMarkup.h"

#include "session/MenuTable.h"

#include <poppler-qt6.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>
#include <set>

using namespace ostrel;

namespace {

QString ManualPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath("OSF manual.pdf");
}

// Where the build drew the manual's figures and wrote the texts it includes.
QString FigureFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath("manual-figures");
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

// The manual's text in the order it is drawn, with every run of white space made one space, so that
// a caption broken over two lines is still found.
QString ManualText() {
    const Run r = RunTool("pdftotext", {"-raw", "-enc", "UTF-8", ManualPath(), "-"});
    return r.exitCode == 0 ? r.out.simplified() : QString();
}

// The manual's text page by page, each page's lines in the order they are drawn, without the page
// number at its foot.
QList<QStringList> ManualPageLines() {
    const Run r = RunTool("pdftotext", {"-raw", "-enc", "UTF-8", ManualPath(), "-"});
    QList<QStringList> pages;
    const QStringList texts = r.out.split('\f');
    for (qsizetype p = 0; p < texts.size(); ++p) {
        QStringList lines;
        for (const QString& line : texts[p].split('\n'))
            if (!line.trimmed().isEmpty())
                lines << line.simplified();
        if (!lines.isEmpty() && lines.back() == QString::number(p + 1))
            lines.removeLast();
        pages << lines;
    }
    while (!pages.isEmpty() && pages.back().isEmpty())
        pages.removeLast();
    return pages;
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

// Non-overlapping occurrences of phrase in text.
int Count(const QString& text, const QString& phrase) {
    int n = 0;
    for (qsizetype at = text.indexOf(phrase); at >= 0; at = text.indexOf(phrase, at + phrase.size()))
        ++n;
    return n;
}

// Records the texts a picture draws.
class TextRecorder : public QPaintEngine {
public:
    QStringList texts;
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return User; }
};

class TextDevice : public QPaintDevice {
public:
    mutable TextRecorder engine;
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 10000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 1;
        }
    }
};

// The part crop of page page (from 1) of pdf rendered at dpi (a part costs far less than a page).
QImage PagePart(const QString& pdf, int page, int dpi, const QRect& crop, const QString& work) {
    const QString out = QDir(work).filePath("part");
    const Run r = RunTool("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l",
                                       QString::number(page), "-x", QString::number(crop.x()), "-y",
                                       QString::number(crop.y()), "-W", QString::number(crop.width()), "-H",
                                       QString::number(crop.height()), "-png", "-singlefile", pdf, out});
    return r.exitCode == 0 ? QImage(out + ".png") : QImage();
}

// A figure drawing of the folder and where to draw it: its page's rectangle in points from the
// top left corner.
struct Drawing {
    QString name;
    QRectF rect;
};

// A PDF of one A4 page a drawing, each drawn alone where its rectangle says as the manual draws its
// figures, so that each can be set beside the manual's page rendered alike.
bool WriteDrawings(const QString& folder, const QList<Drawing>& drawings, const QString& pdf) {
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    const double toDevice = writer.resolution() / 72.0;
    for (qsizetype i = 0; i < drawings.size(); ++i) {
        if (i > 0)
            writer.newPage();
        QPicture picture;
        if (!picture.load(QDir(folder).filePath(drawings[i].name)))
            return false;
        const QRectF& rect = drawings[i].rect;
        const QRectF b = picture.boundingRect();
        p.save();
        p.translate(rect.left() * toDevice, rect.top() * toDevice);
        p.scale(rect.width() * toDevice / b.width(), rect.height() * toDevice / b.height());
        p.translate(-b.topLeft());
        p.setClipRect(b);
        p.scale(picture.logicalDpiX() / double(writer.logicalDpiX()),
                picture.logicalDpiY() / double(writer.logicalDpiY()));
        p.drawPicture(0, 0, picture);
        p.restore();
    }
    return true;
}

// What the built manual must say, read from the chapters as the builder reads them.
struct Expected {
    manual::ManualSource source;
    QString body;         // the chapters' text as laid out, each figure as its caption
    QStringList headings; // chapters and sections after the title, as the contents lists them
    QStringList chapters; // the chapters alone, as the outline lists them
    QString title;
    QString index;        // the index chapter's text, page numbers left out
    QString figureTexts;  // the texts the figures draw
    QStringList captions; // "Figure N. caption", in order
};

QString PlainOf(const QString& markdown) {
    QTextDocument doc;
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    return doc.toPlainText();
}

bool ReadExpected(Expected* e, QString* error) {
    if (!manual::ReadManualSource(OSTREL_MANUAL_CHAPTERS, FigureFolder(), &e->source, error))
        return false;
    std::vector<manual::IndexTerm> terms;
    if (!manual::ReadIndexTerms(QDir(OSTREL_MANUAL_CHAPTERS).filePath("index.txt"), &terms, error))
        return false;
    QString md = e->source.markdown;
    md.remove(QStringLiteral("<!-- contents -->"));
    for (const manual::FigureMark& f : e->source.figures) {
        md.replace(manual::FigureToken(f.number), manual::FigureCaptionMarkdown(f));
        e->captions << PlainOf(manual::FigureCaptionMarkdown(f)).simplified();
    }
    QTextDocument doc;
    doc.setMarkdown(md, QTextDocument::MarkdownDialectGitHub);
    e->body = doc.toPlainText();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level < 1 || level > 2)
            continue;
        if (e->title.isEmpty()) {
            e->title = b.text();
            continue;
        }
        e->headings << b.text();
        if (level == 1)
            e->chapters << b.text();
    }
    if (!terms.empty()) {
        e->headings << "Index";
        e->chapters << "Index";
        e->index = "Index\n";
        for (const manual::IndexTerm& t : terms)
            e->index += t.term + "\n";
    }
    for (const manual::FigureMark& f : e->source.figures) {
        if (!f.name.endsWith(".pic"))
            continue;
        QPicture picture;
        if (!picture.load(QDir(FigureFolder()).filePath(f.name))) {
            *error = "cannot read figure " + f.name;
            return false;
        }
        TextDevice device;
        QPainter p(&device);
        p.drawPicture(0, 0, picture);
        p.end();
        e->figureTexts += device.engine.texts.join('\n') + "\n";
    }
    return true;
}

} // namespace

class ManualTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(QFile::exists(ManualPath()), qPrintable(ManualPath())); }

    // The manual's own markup: figures numbered through the chapters in order, references made
    // links to them (also from a caption, and before the figure they name), included texts as the
    // program wrote them; and every fault refused with a message that names its chapter.
    void markupIsExpandedOrRefused_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("expected"); // in the Markdown made, or in the message when refused
        QTest::addColumn<bool>("refused");
        QTest::newRow("numbered in order")
            << "<!-- figure: a.pic | one | First -->\n"
            << "See [[two]].\n\n<!-- figure: b.png | two | Second, after [[one]] -->\n"
            << "See [Figure 2](#figure-2)." << false;
        QTest::newRow("image line numbered too") << "![Plain](a.png)\n"
                                                 << "<!-- figure: b.pic | b | Second -->\nAs [[b]] shows."
                                                 << "As [Figure 2](#figure-2) shows." << false;
        QTest::newRow("included as written") << "<!-- include: report.txt -->\n"
                                             << ""
                                             << "\n```\nChi^2  = 1.5\n```\n"
                                             << false;
        QTest::newRow("unknown reference") << "Text.\n"
                                           << "See [[nowhere]].\n"
                                           << "02.md: [[nowhere]] names no figure" << true;
        QTest::newRow("unknown reference in a caption") << "<!-- figure: a.pic | a | Like [[b]] -->\n"
                                                        << ""
                                                        << "01.md: [[b]] names no figure" << true;
        QTest::newRow("id given twice") << "<!-- figure: a.pic | same | One -->\n"
                                        << "<!-- figure: b.pic | same | Two -->\n"
                                        << "02.md: the figure id same is given twice" << true;
        QTest::newRow("missing caption") << "<!-- figure: a.pic | a -->\n"
                                         << ""
                                         << "01.md: a figure line needs" << true;
        QTest::newRow("unclosed figure line") << "<!-- figure: a.pic | a | Caption\n-->\n"
                                              << ""
                                              << "01.md: a figure line needs" << true;
        QTest::newRow("missing include") << "<!-- include: absent.txt -->\n"
                                         << ""
                                         << "01.md: the program wrote no text absent.txt" << true;
    }

    void markupIsExpandedOrRefused() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, expected);
        QFETCH(bool, refused);
        QTemporaryDir chapters, figures;
        const auto write = [](const QString& path, const QString& text) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
        };
        QVERIFY(write(chapters.filePath("01.md"), "# Title\n\n" + first));
        QVERIFY(write(chapters.filePath("02.md"), "# Chapter\n\n" + second));
        QVERIFY(write(figures.filePath("report.txt"), "Chi^2  = 1.5\n"));
        manual::ManualSource source;
        QString error;
        const bool read = manual::ReadManualSource(chapters.path(), figures.path(), &source, &error);
        QCOMPARE(read, !refused);
        if (refused) {
            QVERIFY2(error.startsWith(expected), qPrintable(error));
            return;
        }
        QVERIFY2(source.markdown.contains(expected), qPrintable(source.markdown));
        for (size_t f = 0; f < source.figures.size(); ++f) {
            QCOMPARE(source.figures[f].number, static_cast<int>(f + 1));
            QCOMPARE(Count(source.markdown, manual::FigureToken(source.figures[f].number)), 1);
        }
    }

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

    // Each heading and each menu caption stands in the manual's text as often as the manual writes
    // it: in the chapters, their figures' captions and drawings, the contents and the index. A line
    // drawn on two pages, or a word set with a ligature, would change the count.
    void headingsAndCaptionsStandOncePerPlaceWritten() {
        Expected e;
        QString error;
        QVERIFY2(ReadExpected(&e, &error), qPrintable(error));
        const QString text = ManualText();
        const QString written =
            (e.body + "\n" + e.headings.join('\n') + "\n" + e.index + "\n" + e.figureTexts);
        QStringList phrases = e.headings;
        for (const MenuItemDef& item : MenuItems())
            if (item.kind == MenuItemKind::Command || item.kind == MenuItemKind::Quit ||
                item.kind == MenuItemKind::About)
                phrases << ShownCaption(item.caption);
        QStringList wrong;
        for (const QString& phrase : std::set<QString>(phrases.begin(), phrases.end())) {
            int expected = 0;
            // Counted part by part: a phrase does not run from one part into the next.
            for (const QString& part : written.split('\n'))
                expected += Count(part.simplified(), phrase);
            const int found = Count(text, phrase);
            if (found != expected)
                wrong << QStringLiteral("\"%1\": written %2, found %3").arg(phrase).arg(expected).arg(found);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
    }

    // A search for any word of the text finds it: no word is set with a ligature character, and
    // every word of the chapters is a word of the manual's text.
    void everyWordOfTheChaptersCanBeFound() {
        const QString text = ManualText();
        static const QRegularExpression ligature(QStringLiteral("[\\x{fb00}-\\x{fb06}]"));
        const auto m = ligature.match(text);
        QVERIFY2(!m.hasMatch(), qPrintable("a ligature in: " +
                                           text.mid(std::max<qsizetype>(0, m.capturedStart() - 30), 60)));
        Expected e;
        QString error;
        QVERIFY2(ReadExpected(&e, &error), qPrintable(error));
        static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"));
        std::set<QString> found;
        for (auto it = word.globalMatch(text); it.hasNext();)
            found.insert(it.next().captured());
        QStringList missing;
        for (auto it = word.globalMatch(e.body); it.hasNext();) {
            const QString w = it.next().captured();
            if (!found.count(w) && !missing.contains(w))
                missing << w;
        }
        QVERIFY2(missing.isEmpty(), qPrintable("not in the manual's text: " + missing.join(", ")));
    }

    // A line is on one page only: the last line of a page never comes again at the head of the
    // next, where a reader searching or copying would meet it twice.
    void noLineIsOnTwoPages() {
        const QList<QStringList> pages = ManualPageLines();
        QVERIFY(pages.size() > 2);
        for (qsizetype p = 0; p + 1 < pages.size(); ++p) {
            if (pages[p].isEmpty() || pages[p + 1].isEmpty())
                continue;
            QVERIFY2(pages[p].back() != pages[p + 1].front(),
                     qPrintable(QStringLiteral("pages %1 and %2 both have: %3")
                                    .arg(p + 1)
                                    .arg(p + 2)
                                    .arg(pages[p].back())));
        }
    }

    // Every figure stands with its caption "Figure N. ...", numbered in the order of the chapters,
    // and each figure the text refers to is there.
    void everyFigureHasItsNumberedCaptionInOrder() {
        Expected e;
        QString error;
        QVERIFY2(ReadExpected(&e, &error), qPrintable(error));
        const QString text = ManualText();
        qsizetype from = 0;
        for (const QString& caption : e.captions) {
            const qsizetype at = text.indexOf(caption, from);
            QVERIFY2(at >= 0, qPrintable("not found after the figure before it: " + caption));
            QCOMPARE(Count(text, caption), 1);
            from = at + caption.size();
        }
        static const QRegularExpression numbered(QStringLiteral("Figure (\\d+)\\. "));
        for (auto it = numbered.globalMatch(text); it.hasNext();) {
            const int n = it.next().captured(1).toInt();
            QVERIFY2(n >= 1 && n <= e.captions.size(), qPrintable(QStringLiteral("Figure %1.").arg(n)));
        }
    }

    // A text the program wrote and the manual includes (a search's report) stands in the manual
    // exactly as the program wrote it, so that the report a reader gets equals the manual's.
    void includedTextsStandAsTheProgramWroteThem() {
        Expected e;
        QString error;
        QVERIFY2(ReadExpected(&e, &error), qPrintable(error));
        QString text;
        for (const QStringList& page : ManualPageLines())
            text += page.join(' ') + ' ';
        text = text.simplified();
        for (const QString& name : e.source.includes) {
            QFile f(QDir(FigureFolder()).filePath(name));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name));
            const QString written = QString::fromUtf8(f.readAll()).simplified();
            QVERIFY2(!written.isEmpty() && text.contains(written),
                     qPrintable(name + " is not in the manual as written"));
        }
    }

    // The contents' entries, the references to figures and the index's pages jump to where they
    // name; the outline lists every chapter and jumps to it; title, author and language are set.
    void linksAndOutlineJumpToWhatTheyName() {
        Expected e;
        QString error;
        QVERIFY2(ReadExpected(&e, &error), qPrintable(error));
        std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(ManualPath());
        QVERIFY(doc && !doc->isLocked());
        QCOMPARE(doc->info("Title"), e.title);
        QVERIFY(!doc->info("Author").isEmpty());
        QList<QString> pageText;
        for (int p = 0; p < doc->numPages(); ++p)
            pageText << doc->page(p)->text(QRectF()).simplified();

        QStringList linkedHeadings;
        for (int p = 0; p < doc->numPages(); ++p) {
            const std::unique_ptr<Poppler::Page> page = doc->page(p);
            const QSizeF size = page->pageSizeF();
            const std::vector<std::unique_ptr<Poppler::TextBox>> words = page->textList();
            for (const std::unique_ptr<Poppler::Link>& link : page->links()) {
                if (link->linkType() != Poppler::Link::Goto)
                    continue;
                const auto* go = static_cast<const Poppler::LinkGoto*>(link.get());
                const QRectF a = go->linkArea().normalized();
                const QRectF area(a.left() * size.width(), a.top() * size.height(), a.width() * size.width(),
                                  a.height() * size.height());
                // The words whose middle the link covers.
                QStringList covered;
                for (const std::unique_ptr<Poppler::TextBox>& word : words)
                    if (area.contains(word->boundingBox().center()))
                        covered << word->text();
                // Brackets and stops round the link are of the text around it.
                static const QRegularExpression edges(QStringLiteral("^[^\\w]+|[^\\w]+$"),
                                                      QRegularExpression::UseUnicodePropertiesOption);
                const QString shown = covered.join(' ').remove(edges);
                const int target = go->destination().pageNumber() - 1;
                QVERIFY2(target >= 0 && target < doc->numPages(), qPrintable(shown));
                bool number = false;
                const int printed = shown.toInt(&number);
                if (number)
                    QVERIFY2(printed == target + 1,
                             qPrintable(QStringLiteral("a link shown as %1 leads to page %2")
                                            .arg(shown)
                                            .arg(target + 1)));
                else if (shown.startsWith("Figure "))
                    QVERIFY2(pageText[target].contains(shown + "."), qPrintable(shown + " leads elsewhere"));
                else
                    QVERIFY2(pageText[target].contains(shown), qPrintable(shown + " leads elsewhere"));
                for (const QString& h : e.headings)
                    if (QString(h).remove(edges) == shown)
                        linkedHeadings << h;
            }
        }
        if (e.source.markdown.contains("<!-- contents -->"))
            for (const QString& h : e.headings)
                QVERIFY2(linkedHeadings.contains(h),
                         qPrintable("the contents' entry " + h + " leads nowhere"));

        QStringList outline;
        for (const Poppler::OutlineItem& item : doc->outline()) {
            outline << item.name();
            QVERIFY(item.destination());
            const int target = item.destination()->pageNumber() - 1;
            QVERIFY2(target >= 0 && target < doc->numPages() && pageText[target].contains(item.name()),
                     qPrintable(item.name()));
        }
        QCOMPARE(outline, e.chapters);

        const Run trailer = RunTool("qpdf", {"--show-object=trailer", ManualPath()});
        const auto root = QRegularExpression("/Root (\\d+) 0 R").match(trailer.out);
        QVERIFY(root.hasMatch());
        const Run catalog = RunTool("qpdf", {"--show-object=" + root.captured(1), ManualPath()});
        QVERIFY2(catalog.out.contains("/Lang (en"), qPrintable(catalog.out));
    }

    // The pictures in the manual are the canvas as the program paints it now: draw them again, and
    // each figure of the manual must equal its own new drawing. A picture is embedded without loss,
    // so it equals its new drawing pixel for pixel; a drawing kept as vectors and text is drawn again
    // alone where the manual's page has it, both pages are rendered alike, and they must agree inside
    // the figure's frame far closer than any two of the figures do (by 2.5 levels or more).
    void figuresAreTheProgramsOwnRenders() {
        constexpr double kLosslessTolerance = 0.01;
        constexpr double kRenderTolerance = 0.25; // levels of 255: one renderer on one grid
        constexpr double kLeastInk = 0.5;         // a figure is not a blank frame
        constexpr int kDpi = 100;
        QTemporaryDir fresh, work;
        QString error;
        QVERIFY2(manual::RenderManualFigures(fresh.path(), &error), qPrintable(error));
        Expected e;
        QVERIFY2(ReadExpected(&e, &error), qPrintable(error));

        QFile placementsFile(QDir(FigureFolder()).filePath("figure-placements.txt"));
        QVERIFY(placementsFile.open(QIODevice::ReadOnly));
        const QStringList placements =
            QString::fromUtf8(placementsFile.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(placements.size(), static_cast<qsizetype>(e.source.figures.size()));

        const Run extract = RunTool("pdfimages", {"-png", ManualPath(), work.filePath("img")});
        QCOMPARE(extract.exitCode, 0);
        QList<QImage> embedded;
        for (const QString& name : QDir(work.path()).entryList({"img-*.png"}, QDir::Files, QDir::Name))
            embedded << QImage(work.filePath(name));

        QList<Drawing> drawings;
        QList<int> drawingPages; // the manual's page of each, from 0
        for (const QString& line : placements) {
            const QStringList f = line.split('\t');
            QCOMPARE(f.size(), 6);
            const QString name = f[0];
            if (name.endsWith(".pic")) {
                drawings.push_back(
                    {name, QRectF(f[2].toDouble(), f[3].toDouble(), f[4].toDouble(), f[5].toDouble())});
                drawingPages << f[1].toInt() - 1;
                continue;
            }
            const QImage own(QDir(fresh.path()).filePath(name));
            QVERIFY2(!own.isNull(), qPrintable(name + " was not drawn again"));
            bool found = false;
            for (const QImage& image : embedded)
                found =
                    found || (image.size() == own.size() && MeanDifference(image, own) < kLosslessTolerance);
            QVERIFY2(found, qPrintable(name + " is not among the manual's pictures as the program draws it"));
        }
        const QString drawn = work.filePath("drawings.pdf");
        QVERIFY(WriteDrawings(fresh.path(), drawings, drawn));
        for (qsizetype i = 0; i < drawings.size(); ++i) {
            // Inside the frame the manual draws round the drawing.
            const QRectF& r = drawings[i].rect;
            const QRect inside = QRectF(r.topLeft() * kDpi / 72.0, r.size() * kDpi / 72.0)
                                     .toAlignedRect()
                                     .adjusted(3, 3, -3, -3);
            const QImage shown = PagePart(ManualPath(), drawingPages[i] + 1, kDpi, inside, work.path());
            const QImage again = PagePart(drawn, static_cast<int>(i) + 1, kDpi, inside, work.path());
            QVERIFY(!shown.isNull() && shown.size() == again.size());
            QImage blank(shown.size(), QImage::Format_RGB32);
            blank.fill(Qt::white);
            QVERIFY2(MeanDifference(again, blank) > kLeastInk, qPrintable(drawings[i].name + " is blank"));
            const double difference = MeanDifference(shown, again);
            QVERIFY2(difference < kRenderTolerance,
                     qPrintable(QStringLiteral("%1 differs by %2").arg(drawings[i].name).arg(difference)));
        }
        const Run images = RunTool("pdfimages", {"-list", ManualPath()});
        QVERIFY2(!images.out.contains(" jpeg "),
                 qPrintable("a picture compressed with loss:\n" + images.out));
    }
};

QTEST_MAIN(ManualTest)
#include "ManualTest.moc"
