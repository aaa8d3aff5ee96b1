// The user manual the build places beside the program: a sound PDF that names every chapter and
// every menu command, with the program's own pictures in it, whose text a reader can search and copy
// (each line once, no ligatures, nothing hidden outside a figure's frame, commands whole), whose
// figures are numbered in order, whose contents, outline, references and DOIs are links to what they
// name, whose quotes are the program's own words, whose worked examples print what the program wrote
// (the same at every build) and whose example files copy out as files the program reads.

#include "ManualFigures.h"
#include "ManualMarkup.h"
#include "ManualQuotes.h"

#include "gridsearch/InterimFile.h"
#include "io/AdHocBedFile.h"
#include "io/TextImport.h"
#include "model/AdHocBeds.h"
#include "model/Platform.h"
#include "session/MenuTable.h"
#include "ui/main/Window1.h"
#include "ui/shell/MenuBar1.h"
#include "ui/shell/StartUpState.h"

#include <poppler-qt6.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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
#include <QUrl>

#include <functional>
#include <map>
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

// The built manual's text as pdftotext extracts it with args: the manual does not change while the
// tests run, so each way of reading it is run once.
const Run& ManualTextTool(const QStringList& args) {
    static QHash<QString, Run> runs;
    const QString key = args.join(QChar('\n'));
    auto run = runs.constFind(key);
    if (run == runs.constEnd())
        run = runs.insert(key, RunTool("pdftotext", args));
    return *run;
}

// The manual's text in the order it is drawn, with every run of white space made one space, so that
// a caption broken over two lines is still found.
QString ManualText() {
    const Run& r = ManualTextTool({"-raw", "-enc", "UTF-8", ManualPath(), "-"});
    return r.exitCode == 0 ? r.out.simplified() : QString();
}

// The manual's text page by page, each page's lines in the order they are drawn, without the page
// number at its foot.
QList<QStringList> ManualPageLines() {
    const Run& r = ManualTextTool({"-raw", "-enc", "UTF-8", ManualPath(), "-"});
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

// Each page's text as one line, its lines joined by blanks: a table's row or cell is found whole on
// its page wherever its text wraps.
QList<QString> ManualPageTexts() {
    QList<QString> pages;
    for (const QStringList& page : ManualPageLines())
        pages << page.join(' ');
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
    QString body;         // the chapters' text as laid out and copied, each figure as its caption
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

// Text as the manual's text layer gives it: a printed minus sign reads as typed.
QString AsCopied(QString text) {
    return text.replace(QChar(manual::kPrintedMinus), QChar(manual::kCopiedMinus));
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
        e->captions << AsCopied(PlainOf(manual::FigureCaptionMarkdown(f)).simplified());
    }
    QTextDocument doc;
    doc.setMarkdown(md, QTextDocument::MarkdownDialectGitHub);
    e->body = AsCopied(doc.toPlainText());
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

// Records where a picture draws its texts: each text's extent in the picture's own coordinates.
class PlacedTextRecorder : public QPaintEngine {
public:
    struct Placed {
        QString text;
        QRectF extent;
    };
    QList<Placed> texts;

    PlacedTextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyTransform)
            transform_ = state.transform();
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QFontMetricsF metrics(item.font());
        texts << Placed{item.text(), transform_.mapRect(QRectF(p.x(), p.y() - metrics.ascent(),
                                                               metrics.horizontalAdvance(item.text()),
                                                               metrics.ascent() + metrics.descent()))};
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    Type type() const override { return User; }

private:
    QTransform transform_;
};

class PlacedTextDevice : public QPaintDevice {
public:
    mutable PlacedTextRecorder engine;
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 1 << 20;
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

// Where each figure's picture stands in the manual, as the build recorded it: its page (from 0) and
// its rectangle in points from the page's top left corner.
struct FigureFrame {
    QString name;
    int page = 0;
    QRectF rect;
};

QList<FigureFrame> FigureFrames() {
    QFile f(QDir(FigureFolder()).filePath("figure-placements.txt"));
    QList<FigureFrame> frames;
    if (!f.open(QIODevice::ReadOnly))
        return frames;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList c = line.split('\t');
        if (c.size() == 6)
            frames.push_back({c[0], c[1].toInt() - 1,
                              QRectF(c[2].toDouble(), c[3].toDouble(), c[4].toDouble(), c[5].toDouble())});
    }
    return frames;
}

// The text area of the manual's pages in points from the top left corner: A4 with margins of
// 0.85 inch.
QRectF TextArea(const QSizeF& page) {
    const double margin = 0.85 * 72.0;
    return QRectF(margin, margin, page.width() - 2 * margin, page.height() - 2 * margin);
}

QString ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A build that wrote the manual itself draws every figure again and compares them all; a build that
// reads the manual another build wrote (OSTREL_MANUAL_FROM) draws a few again, so that the code that
// draws the figures still runs under its own compiler and checks.
#ifdef OSTREL_MANUAL_OF_ANOTHER_BUILD
constexpr manual::FigureSet kRedrawnSet = manual::FigureSet::Few;
#else
constexpr manual::FigureSet kRedrawnSet = manual::FigureSet::All;
#endif

// The figures, texts and values drawn again by the program as it is now, once for all the tests
// that compare them with what the build drew.
struct Redrawn {
    QTemporaryDir folder;
    QString error;
    bool ok = false;
};

const Redrawn& DrawnAgain() {
    static Redrawn redrawn;
    static const bool drawn = manual::RenderManualFigures(redrawn.folder.path(), &redrawn.error, kRedrawnSet);
    redrawn.ok = drawn;
    return redrawn;
}

// The values of a values file (manual::kValuesName), by name.
std::map<QString, QString> ValuesOf(const QString& text) {
    std::map<QString, QString> values;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
        values[line.section('\t', 0, 0)] = line.section('\t', 1);
    return values;
}

// An example as a reader copies it out of the manual's text (pdftotext with mode): from the line
// that is the file's first line on, as many lines as the file has. Empty when it is not there.
QString CopiedExample(const QString& mode, const QString& written) {
    const QStringList wanted = written.split('\n', Qt::SkipEmptyParts);
    QStringList args = {"-enc", "UTF-8", ManualPath(), "-"};
    if (!mode.isEmpty())
        args.prepend(mode);
    const Run& r = ManualTextTool(args);
    QStringList lines;
    for (const QString& line : r.out.split(QRegularExpression("[\\n\\f]")))
        if (!line.trimmed().isEmpty())
            lines << line;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == wanted.front().trimmed())
            return lines.mid(i, wanted.size()).join('\n') + '\n';
    return QString();
}

// What a reader of the program makes of an example: the model file or ad hoc bed file read into
// a model just set up and written again, or the interim file read on the default model's beds
// and written again. Empty when the program refuses the text.
QString ReadBack(const QString& text) {
    DefaultsState defaults;
    ModelState m;
    m.SetDefaultValues(defaults, 565);
    if (text.startsWith(kInterimRectangleHeader)) {
        ForwardToAdHoc(m, false, defaults.DefBedsColor);
        const std::optional<InterimContents> contents = ParseInterim(text.toLatin1(), m);
        if (!contents)
            return QString();
        GridSearchState search;
        ApplyInterim(*contents, search, m);
        return QString::fromLatin1(InterimText(search, InterimModel(m)));
    }
    PlotMarks marks;
    switch (ImportText(text, m, marks, defaults)) {
    case TextFileKind::ForwardModel:
        return ForwardModelText(m, marks);
    case TextFileKind::AdHocBeds:
        return DigitizedBedsText(m);
    case TextFileKind::None:
        break;
    }
    return QString();
}

// The words the links of a page cover, in the order of the page's text, with where each link
// leads: a page (from 0) for a jump inside the manual, or an address.
struct LinkedWord {
    QString text;
    QRectF box;
    int page = -1;
    QString url;
    int link = -1; // which link of the page
};

std::vector<LinkedWord> LinkedWords(Poppler::Page& page) {
    const QSizeF size = page.pageSizeF();
    struct Area {
        QRectF rect;
        int page;
        QString url;
    };
    std::vector<Area> areas;
    for (const std::unique_ptr<Poppler::Link>& link : page.links()) {
        const QRectF a = link->linkArea().normalized();
        const QRectF rect(a.left() * size.width(), a.top() * size.height(), a.width() * size.width(),
                          a.height() * size.height());
        if (link->linkType() == Poppler::Link::Goto)
            areas.push_back(
                {rect,
                 static_cast<const Poppler::LinkGoto*>(link.get())->destination().pageNumber() - 1,
                 {}});
        else if (link->linkType() == Poppler::Link::Browse)
            areas.push_back({rect, -1, static_cast<const Poppler::LinkBrowse*>(link.get())->url()});
    }
    std::vector<LinkedWord> words;
    for (const std::unique_ptr<Poppler::TextBox>& word : page.textList())
        for (size_t a = 0; a < areas.size(); ++a)
            if (areas[a].rect.contains(word->boundingBox().center())) {
                words.push_back({word->text(), word->boundingBox(), areas[a].page, areas[a].url, int(a)});
                break;
            }
    return words;
}

// A heading of the chapters (# or ##) and how often the chapters refer to it with [[#...]].
std::map<QString, int> SectionReferences() {
    std::map<QString, int> refs;
    static const QRegularExpression reference(QStringLiteral("\\[\\[#([^\\]]*)\\]\\]"));
    QDir chapters(OSTREL_MANUAL_CHAPTERS);
    for (const QString& name : chapters.entryList({"*.md"}, QDir::Files, QDir::Name))
        for (auto it = reference.globalMatch(ReadFile(chapters.filePath(name))); it.hasNext();)
            ++refs[it.next().captured(1).trimmed()];
    return refs;
}

// The manual's text page by page up to the index (each page's lines joined by spaces; the index may
// start on the glossary's last page), and the index's lines. No text when there is no index.
struct IndexedText {
    QList<QString> pages;
    QStringList index;
};

IndexedText ReadIndexedText() {
    const QList<QStringList> pages = ManualPageLines();
    qsizetype start = -1;
    for (qsizetype p = pages.size() - 1; p >= 0 && start < 0; --p)
        if (pages[p].contains("Index"))
            start = p;
    IndexedText t;
    if (start <= 0)
        return t;
    for (qsizetype p = 0; p <= start; ++p)
        t.pages << (p < start ? pages[p] : pages[p].mid(0, pages[p].indexOf("Index"))).join(' ');
    for (qsizetype p = start; p < pages.size(); ++p)
        t.index << (p == start ? pages[p].mid(pages[p].indexOf("Index")) : pages[p]);
    return t;
}

// The pages (from 1) the index lists for term; empty when the index has no such entry.
QList<int> IndexedPages(const QStringList& index, const QString& term) {
    for (const QString& line : index)
        if (line.startsWith(term + ' ') &&
            line.mid(term.size()).contains(QRegularExpression("^[\\s\\d,]+$"))) {
            QList<int> pages;
            for (const QString& page : line.mid(term.size()).split(',', Qt::SkipEmptyParts))
                pages << page.trimmed().toInt();
            return pages;
        }
    return {};
}

// The chapters' tables, each a list of its rows from the header on, each row the texts of its cells
// as a reader finds them, values filled in; an empty cell has none.
QList<QList<QStringList>> ChapterTables(const QString& markdown) {
    static const QRegularExpression rule(QStringLiteral("^\\|[\\s:|-]+\\|$"));
    QList<QList<QStringList>> tables;
    bool inTable = false;
    for (const QString& line : markdown.split('\n')) {
        const QString row = line.trimmed();
        if (!row.startsWith('|') || !row.endsWith('|')) {
            inTable = false;
            continue;
        }
        if (!inTable)
            tables.append(QList<QStringList>());
        inTable = true;
        if (rule.match(row).hasMatch())
            continue;
        QStringList cells;
        for (const QString& cell : row.mid(1, row.size() - 2).split('|')) {
            const QString text = AsCopied(PlainOf(cell).simplified());
            if (!text.isEmpty())
                cells << text;
        }
        tables.back() << cells;
    }
    return tables;
}

// The text of every cell of the chapters' tables, in order.
QStringList TableCellTexts(const QString& markdown) {
    QStringList cells;
    for (const QList<QStringList>& table : ChapterTables(markdown))
        for (const QStringList& row : table)
            cells << row;
    return cells;
}

// The chapters' paragraphs outside fixed-width text.
QStringList ChapterParagraphs() {
    QStringList paragraphs;
    QDir chapters(OSTREL_MANUAL_CHAPTERS);
    for (const QString& name : chapters.entryList({"*.md"}, QDir::Files, QDir::Name)) {
        QString text;
        bool fenced = false;
        for (const QString& line : ReadFile(chapters.filePath(name)).split('\n')) {
            if (line.trimmed().startsWith("```")) {
                fenced = !fenced;
                continue;
            }
            text += fenced ? QString("\n") : line + '\n';
        }
        paragraphs << text.split(QRegularExpression("\\n[ \\t]*\\n"));
    }
    return paragraphs;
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
        QTest::newRow("section linked") << "## Files\n"
                                        << "See [[#Files]].\n"
                                        << "See \"[Files](#section-1)\"." << false;
        QTest::newRow("unknown section") << "Text.\n"
                                         << "See [[#Nowhere]].\n"
                                         << "02.md: [[#Nowhere]] names no chapter or section" << true;
        QTest::newRow("section named twice") << "## Model\n"
                                             << "## Model\n\nSee [[#Model]].\n"
                                             << "02.md: [[#Model]] names more than one section" << true;
        QTest::newRow("value inserted") << "Best {{fit.ramp}}°.\n"
                                        << ""
                                        << "Best 29°." << false;
        QTest::newRow("unknown value") << "{{nothing}}\n"
                                       << ""
                                       << "01.md: the program wrote no value {{nothing}}" << true;
        QTest::newRow("columns set with spaces") << "<!-- include: columns.txt -->\n"
                                                 << ""
                                                 << "\n```\nRamp  P/S\n29    1.5\n```\n"
                                                 << false;
        // A quoted block is a warning: one of its own is kept, a '>' that a wrapped line put first
        // is refused, named by its line as an editor counts it.
        QTest::newRow("warning kept")
            << "Text.\n\n> **Warning.** Its first line\n> and its second.\n\nText.\n"
            << ""
            << "> **Warning.** Its first line\n> and its second." << false;
        QTest::newRow("quote mark in fixed-width text") << "Type:\n```\nx\n> typed\n```\n"
                                                        << ""
                                                        << "> typed" << false;
        QTest::newRow("quotation wrapped into a paragraph")
            << "A paragraph that wraps as Model\n> Modify does.\n"
            << ""
            << "01.md: line 4 starts a quotation" << true;
        QTest::newRow("quotation wrapped into a list item")
            << ""
            << "- An item.\n- An item that wraps as Model\n  > Modify does.\n"
            << "02.md: line 5 starts a quotation" << true;
        QTest::newRow("quotation after a blank line in a list item")
            << "- An item.\n\n  > Modify does.\n"
            << ""
            << "01.md: line 5 starts a quotation" << true;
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
        QVERIFY(write(figures.filePath(manual::kValuesName), "fit.ramp\t29\n"));
        QVERIFY(write(figures.filePath("columns.txt"), "Ramp\tP/S\n29\t1.5\n"));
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
        QTemporaryDir work;
        const Redrawn& redrawn = DrawnAgain();
        QVERIFY2(redrawn.ok, qPrintable(redrawn.error));
        const QTemporaryDir& fresh = redrawn.folder;
        Expected e;
        QString error;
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

        const QStringList redrawnFigures = manual::ManualFigureNames(kRedrawnSet);
        QVERIFY(!redrawnFigures.isEmpty());
        QList<Drawing> drawings;
        QList<int> drawingPages; // the manual's page of each, from 0
        for (const QString& line : placements) {
            const QStringList f = line.split('\t');
            QCOMPARE(f.size(), 6);
            const QString name = f[0];
            if (!redrawnFigures.contains(QFileInfo(name).completeBaseName() + ".png"))
                continue;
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

    // Every number the manual gives and every text it includes is what the program makes now, the
    // same at every build: drawn again, each value and each text is the one the manual was built
    // with, but for the run time a search report gives.
    void numbersAndTextsAreTheBuildsOwn() {
        const Redrawn& redrawn = DrawnAgain();
        QVERIFY2(redrawn.ok, qPrintable(redrawn.error));
        const auto withoutRunTime = [](const QString& text) {
            QStringList lines = text.split('\n');
            lines.removeIf([](const QString& line) { return line.contains("runtime = "); });
            return lines.join('\n');
        };
        const QStringList names = manual::ManualTextNames(kRedrawnSet);
        QVERIFY(!names.isEmpty());
        for (const QString& name : names) {
            const QString built = ReadFile(QDir(FigureFolder()).filePath(name));
            QVERIFY2(!built.isEmpty(), qPrintable(name));
            QVERIFY2(withoutRunTime(built) == withoutRunTime(ReadFile(redrawn.folder.filePath(name))),
                     qPrintable(name + " differs when drawn again"));
        }
        // Every value drawn again is the one the manual was built with; drawn all again, they are all
        // there.
        const auto built = ValuesOf(ReadFile(QDir(FigureFolder()).filePath(manual::kValuesName)));
        const auto again = ValuesOf(ReadFile(redrawn.folder.filePath(manual::kValuesName)));
        QVERIFY(!built.empty());
        for (const auto& [name, text] : again) {
            const auto it = built.find(name);
            QVERIFY2(it != built.end(), qPrintable(name + " is not among the manual's values"));
            QVERIFY2(it->second == text,
                     qPrintable(name + ": " + it->second + " in the manual, " + text + " drawn again"));
        }
        if (kRedrawnSet == manual::FigureSet::All)
            QCOMPARE(again.size(), built.size());
    }

    // The statistics the manual gives of the worked fold's tracings are those of the rows it prints:
    // the mean and the standard deviation (n - 1) of each parameter, the 95 % confidence interval of
    // a standard deviation from n values (the chi-square quantiles of n - 1 = 9 degrees of freedom,
    // 2.700 and 19.023, as statistical tables give them), and Pearson's r of each pair with Fisher's
    // 95 % interval; and the table for other numbers of tracings holds the factors and the least
    // sizes of r for p < 0.05 that statistical tables give.
    void tracingStatisticsAreThoseOfTheirRows() {
        const auto values = ValuesOf(ReadFile(QDir(FigureFolder()).filePath(manual::kValuesName)));
        const auto value = [&](const QString& name) {
            const auto it = values.find(name);
            return it == values.end() ? QString() : it->second;
        };
        const int n = value("trace.count").toInt();
        QCOMPARE(n, 10);
        const double factorLow = std::sqrt(9.0 / 19.0228), factorHigh = std::sqrt(9.0 / 2.70039);
        QCOMPARE(value("trace.sd.factor.low"), QString::number(factorLow, 'f', 2));
        QCOMPARE(value("trace.sd.factor.high"), QString::number(factorHigh, 'f', 2));
        const QString minus(manual::kPrintedMinus);
        const std::pair<QString, int> parameters[] = {
            {"ramp", 1}, {"ps", 2}, {"angle", 1}, {"displacement", 0}};
        std::map<QString, std::vector<double>> rows;
        for (const auto& [name, decimals] : parameters) {
            std::vector<double>& v = rows[name];
            for (int t = 1; t <= n; ++t)
                v.push_back(value(QStringLiteral("trace.%1.%2").arg(t).arg(name)).toDouble());
            double mean = 0.0;
            for (double x : v)
                mean += x / n;
            double squares = 0.0;
            for (double x : v)
                squares += (x - mean) * (x - mean);
            const double sd = std::sqrt(squares / (n - 1));
            QCOMPARE(value("trace.mean." + name), QString::number(mean, 'f', decimals));
            QCOMPARE(value("trace.sd." + name), QString::number(sd, 'f', decimals));
            QCOMPARE(value("trace.sd95." + name), QString::number(sd * factorLow, 'f', decimals) +
                                                      QChar(0x2013) +
                                                      QString::number(sd * factorHigh, 'f', decimals));
        }
        const auto number = [&](const QString& name) { return value(name).toDouble(); };
        // The table for other numbers of tracings: the same factors from the chi-square quantiles of
        // n - 1 degrees of freedom, and the least size of r for p < 0.05 (both signs), as statistical
        // tables give them.
        struct Count {
            int n;
            double chi2Low, chi2High, r;
        };
        // Every number from 5 to 30, none left out.
        const Count counts[] = {
            {5, 0.484, 11.143, 0.878},   {6, 0.831, 12.833, 0.811},   {7, 1.237, 14.449, 0.754},
            {8, 1.690, 16.013, 0.707},   {9, 2.180, 17.535, 0.666},   {10, 2.700, 19.023, 0.632},
            {11, 3.247, 20.483, 0.602},  {12, 3.816, 21.920, 0.576},  {13, 4.404, 23.337, 0.553},
            {14, 5.009, 24.736, 0.532},  {15, 5.629, 26.119, 0.514},  {16, 6.262, 27.488, 0.497},
            {17, 6.908, 28.845, 0.482},  {18, 7.564, 30.191, 0.468},  {19, 8.231, 31.526, 0.456},
            {20, 8.907, 32.852, 0.444},  {21, 9.591, 34.170, 0.433},  {22, 10.283, 35.479, 0.423},
            {23, 10.982, 36.781, 0.413}, {24, 11.689, 38.076, 0.404}, {25, 12.401, 39.364, 0.396},
            {26, 13.120, 40.646, 0.388}, {27, 13.844, 41.923, 0.381}, {28, 14.573, 43.195, 0.374},
            {29, 15.308, 44.461, 0.367}, {30, 16.047, 45.722, 0.361}};
        for (const Count& c : counts) {
            const QString row = QStringLiteral("counts.%1.").arg(c.n);
            QVERIFY2(std::abs(number(row + "sd.low") - std::sqrt((c.n - 1) / c.chi2High)) <= 0.006,
                     qPrintable(row + "sd.low"));
            QVERIFY2(std::abs(number(row + "sd.high") - std::sqrt((c.n - 1) / c.chi2Low)) <= 0.006,
                     qPrintable(row + "sd.high"));
            QVERIFY2(std::abs(number(row + "r") - c.r) <= 0.006, qPrintable(row + "r"));
        }
        QCOMPARE(value("trace.r.significant"), value("counts.10.r"));
        QCOMPARE(value("stats.z975"), QStringLiteral("1.96"));
        for (size_t i = 0; i < std::size(parameters); ++i)
            for (size_t j = i + 1; j < std::size(parameters); ++j) {
                const std::vector<double>& a = rows[parameters[i].first];
                const std::vector<double>& b = rows[parameters[j].first];
                double meanA = 0.0, meanB = 0.0;
                for (int t = 0; t < n; ++t)
                    meanA += a[t] / n, meanB += b[t] / n;
                double ab = 0.0, aa = 0.0, bb = 0.0;
                for (int t = 0; t < n; ++t) {
                    ab += (a[t] - meanA) * (b[t] - meanB);
                    aa += (a[t] - meanA) * (a[t] - meanA);
                    bb += (b[t] - meanB) * (b[t] - meanB);
                }
                const double r = ab / std::sqrt(aa * bb);
                QString shown = value("trace.r." + parameters[i].first + "." + parameters[j].first);
                shown.replace(minus, "-");
                QVERIFY2(std::abs(shown.toDouble() - r) <= 0.005 && shown.startsWith(r < 0 ? '-' : '+'),
                         qPrintable(parameters[i].first + " and " + parameters[j].first + ": " + shown));
                // Its 95 % interval is Fisher's: tanh(atanh r -+ 1.96 / sqrt(n - 3)).
                const QString pair = parameters[i].first + "." + parameters[j].first;
                const QStringList ends = value("trace.r95." + pair).replace(minus, "-").split(" to ");
                const double half = 1.959964 / std::sqrt(n - 3.0);
                QVERIFY2(ends.size() == 2 &&
                             std::abs(ends[0].toDouble() - std::tanh(std::atanh(r) - half)) <= 0.005 &&
                             std::abs(ends[1].toDouble() - std::tanh(std::atanh(r) + half)) <= 0.005,
                         qPrintable(pair + ": " + value("trace.r95." + pair)));
                // Its p is that of Student's t with n - 2 = 8 degrees of freedom, whose two tails
                // beyond t = r√8/√(1 − r²) hold 1 − |r|(1 + c/2 + 3c²/8 + 5c³/16), c = 1 − r².
                const double c = 1.0 - r * r;
                const double p = 1.0 - std::abs(r) * (1.0 + c / 2 + 3 * c * c / 8 + 5 * c * c * c / 16);
                const QString shownP = value("trace.p." + pair);
                QVERIFY2(p < 0.0005 ? shownP == "< 0.001" : shownP == QString::number(p, 'f', 3),
                         qPrintable(pair + ": p " + shownP + ", not " + QString::number(p)));
            }
        // Six pairs, each asked for p below 0.05 / 6 once corrected for their number.
        QCOMPARE(value("trace.pairs"), QStringLiteral("6"));
        QCOMPARE(value("trace.p.corrected"), QString::number(0.05 / 6, 'f', 3));
    }

    // Advice that the program's own searches refute, and claims that none of them shows, stay out of
    // the manual: reading every model within N/12 of the best (N the key bed's resampled points) as
    // an equal answer, and giving the ranges of those models as the answer; rows that take each cell
    // from another tracing, a spread from a few tracings, a ± without its centre or centred on the
    // mean of moved copies of one tracing; a valley that a traced bed widens or that goes on beyond
    // an edge; a bed begun at a backlimb's hinge; a spread with the tip free that no run measured; a
    // model two beds exactly as made agree on, given as a rule for traced beds; animation frames
    // said to come only at display increments; an error across a dipping limb said to grow up and
    // down as 1/cos of its dip, where the restored bed it is measured on moves less; moved clicks'
    // spread given as a bound of one's own; pairs called firm by a test the text never states; a
    // reader's section no run shows; Continue said to repeat its total after any Modify; sheets
    // said to stand open under a run that mouse and keyboard cannot start; the display increment
    // said never to set a run's pace, which it sets for a recorded run; nothing said to be saved on
    // the way out, where Exit writes the frames a recorded run has taken; every range's end said to
    // fall short of the one typed, where the displacement runs to or past "Max"; and a displacement
    // range widened "down to 0 at the least", which reads as "at least down to 0".
    void refutedAdviceIsGone_data() {
        QTest::addColumn<QString>("phrase");
        QTest::newRow("N/12") << "N/12";
        QTest::newRow("a twelfth") << "twelfth";
        QTest::newRow("1/12 of a squared pixel") << "1/12";
        QTest::newRow("the near models' ranges as the answer") << "give the answer as these ranges";
        QTest::newRow("the lowest of each column as a row") << "lowest of the 10 tracings";
        QTest::newRow("the highest of each column as a row") << "highest of the 10 tracings";
        QTest::newRow("a few tracings") << "again a few times";
        QTest::newRow("a plus-minus without its centre") << "to about ±";
        QTest::newRow("a valley a traced bed widens") << "a traced bed widens it";
        QTest::newRow("a valley beyond an edge") << "beyond which the valley goes on";
        QTest::newRow("a bed begun at the backlimb's hinge") << "begins at the backlimb's hinge";
        QTest::newRow("the moved tracings' mean as the centre") << "the centre is the mean";
        QTest::newRow("a free tip's spread no run shows") << "moves an answer much further";
        QTest::newRow("two untraced beds' agreement as a rule") << "restores both beds when";
        QTest::newRow("a frame only for each display increment") << "a frame for each display increment";
        QTest::newRow("an error across a limb enlarged up and down by its dip") << "1/cos";
        QTest::newRow("moved clicks' spread as a bound of one's own") << "lower bound of the spread";
        QTest::newRow("a test of correlation the text does not state") << "go together firmly";
        QTest::newRow("an unmeasured widening on a reader's section") << "one reader's own";
        QTest::newRow("every tracing's answer moved to the grid's edges") << "to the edges of the grid";
        QTest::newRow("Continue repeating the total after a Modify") << "adds the same total again";
        QTest::newRow("Continue adding the model's total whatever was modified") << "adds another 100 units";
        QTest::newRow("a sheet a run started under by mouse or keyboard") << "opened before the run started";
        QTest::newRow("a display increment without a pace") << "does not set the pace of the run";
        QTest::newRow("a run's pace the same whatever its display increment")
            << "does not make the run faster";
        QTest::newRow("nothing written at Exit") << "Nothing is saved on the way out";
        QTest::newRow("every range's end short of the one typed") << "short of \"Max\" or \"Min\"";
        QTest::newRow("a displacement widened at least down to 0") << "down to 0 at the least";
    }

    void refutedAdviceIsGone() {
        QFETCH(QString, phrase);
        const QString text = ManualText();
        QVERIFY(!text.isEmpty());
        QVERIFY2(!text.contains(phrase, Qt::CaseInsensitive), qPrintable(phrase));
    }

    // A quote is the program's own when its words stand in one of the program's texts: a value
    // (a number, a name in quotes) only where the program fills one in, a "…" for what it fills in,
    // and the texts read from the sources as the compiler reads them.
    void programTextsAreTheProgramsOwnWords_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("quote");
        QTest::addColumn<bool>("shown");
        const QString opened = "QStringLiteral(\"The file could not be opened.\");";
        QTest::newRow("word for word") << opened << "The file could not be opened." << true;
        QTest::newRow("a part of a message") << opened << "could not be opened" << true;
        QTest::newRow("paraphrased") << opened << "The file cannot be opened." << false;
        QTest::newRow("a number changed")
            << "const QString k = \"At most 20 Ad Hoc beds of 1000 points can be held.\";"
            << "At most 30 Ad Hoc beds of 1000 points can be held." << false;
        QTest::newRow("values where the program fills them in")
            << "QStringLiteral(\"%1 must be a number from %2 to %3.\")"
            << "\"pixels\" must be a number from 1 to 5." << true;
        QTest::newRow("words where it fills in a value")
            << "QStringLiteral(\"%1 must be a number from %2 to %3.\")"
            << "\"pixels\" must be a number from one to 5." << false;
        QTest::newRow("a value joined to a text") << "row = \"ad hoc bed \" + QString::number(i);"
                                                  << "ad hoc bed 4" << true;
        QTest::newRow("texts joined round a value") << "path = \"Pic\" + QString::number(n) + \".jpg\";"
                                                    << "Pic12.jpg" << true;
        QTest::newRow("an ellipsis for what is filled in")
            << "QStringLiteral(\"The figure could not be written to \\\"%1\\\". Nothing was saved.\")"
            << "The figure could not be written to \"…\". Nothing was saved." << true;
        QTest::newRow("a menu caption as the menu shows it") << "Item(\"Picture Scale && Position\");"
                                                             << "Picture Scale & Position" << true;
        QTest::newRow("a mnemonic left out") << "Item(\"Sa&ve\");"
                                             << "Save" << true;
        QTest::newRow("literals the compiler joins")
            << "QStringLiteral(\"The column statistics file \"\n    \"could not be written.\");"
            << "The column statistics file could not be written." << true;
        QTest::newRow("escaped quotes") << "\"Enter the beds using the \\\"Import\\\" command first\""
                                        << "Enter the beds using the \"Import\" command first" << true;
        QTest::newRow("a raw literal") << "R\"(Line \"one\")\""
                                       << "Line \"one\"" << true;
        QTest::newRow("not in a comment") << "// \"Nothing was lost.\"\nint x = 0;"
                                          << "Nothing was lost." << false;
        QTest::newRow("a quote character is no string")
            << "char c = '\"'; const char* s = \"Okay\"; char d = '\"';"
            << "Okay" << true;
        QTest::newRow("digit separators are no character literals")
            << "long n = 9'999; const char* s = \"Cancel\"; long m = 1'0;"
            << "Cancel" << true;
        QTest::newRow("values alone are not the program's") << "label = \"Slip = \" + Str(slip);"
                                                            << "100" << false;
    }

    void programTextsAreTheProgramsOwnWords() {
        QFETCH(QString, source);
        QFETCH(QString, quote);
        QFETCH(bool, shown);
        const manual::ProgramTexts program(manual::StringLiterals(source));
        QCOMPARE(program.Shows(quote), shown);
    }

    // The quotes of a chapter: messages in bold with quotes of their own, plain quotes paired in
    // their paragraph, figure captions; not fixed-width text, code spans or references.
    void quotedTextsAreReadFromTheChapters_data() {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QStringList>("quotes"); // or the start of the message when refused
        QTest::addColumn<bool>("refused");
        QTest::newRow("quotes of a paragraph")
            << "Type 45 for \"Ramp angle:\" and\n80 for \"Zoraredo angle:\".\n"
            << QStringList{"Ramp angle:", "Zoraredo angle:"} << false;
        QTest::newRow("a message with quotes of its own")
            << "- **\"The \"OSF manual\" pdf file is missing!\"** Build it.\n"
            << QStringList{"The \"OSF manual\" pdf file is missing!"} << false;
        QTest::newRow("a figure's caption") << "<!-- figure: a.pic | a | The \"Okay\" button -->\n"
                                            << QStringList{"Okay"} << false;
        QTest::newRow("not fixed-width text, code or references")
            << "```\nx = \"a\"\n```\n\nRun `echo \"b\"` as [[#Files]] says, {{fit.ramp}}.\n"
            << QStringList{} << false;
        QTest::newRow("a quote without its pair")
            << "Text.\n\nThe \"end.\n\nMore \"text\".\n"
            << QStringList{"01.md: a quote without its pair in: The \"end."} << true;
    }

    void quotedTextsAreReadFromTheChapters() {
        QFETCH(QString, markdown);
        QFETCH(QStringList, quotes);
        QFETCH(bool, refused);
        QStringList found;
        QString error;
        QCOMPARE(manual::QuotedTexts("01.md", markdown, &found, &error), !refused);
        if (refused)
            QVERIFY2(error.startsWith(quotes.front()), qPrintable(error));
        else
            QCOMPARE(found, quotes);
    }

    // Every message, caption or name the manual quotes is the program's own, as its sources are now.
    void everyQuoteIsTheProgramsOwn() {
        manual::ProgramTexts program;
        QString error;
        QVERIFY2(program.Read(OSTREL_PROGRAM_SOURCES, &error), qPrintable(error));
        QVERIFY(program.size() > 100);
        QVERIFY2(manual::CheckQuotedTexts(OSTREL_MANUAL_CHAPTERS, program, &error), qPrintable(error));
    }

    // What a figure frames is all a reader finds of it: no figure draws a text that does not lie
    // wholly inside its frame, and no word of the manual lies outside the text area of its page (but
    // the page number) or across the edge of a figure's frame, where a search would find what no
    // one sees.
    void noTextLiesOutsideAFiguresFrame() {
        constexpr double kTolerance = 1.0; // canvas pixels, points
        Expected e;
        QString error;
        QVERIFY2(ReadExpected(&e, &error), qPrintable(error));
        for (const manual::FigureMark& f : e.source.figures) {
            if (!f.name.endsWith(".pic"))
                continue;
            QPicture picture;
            QVERIFY(picture.load(QDir(FigureFolder()).filePath(f.name)));
            const QRectF frame =
                QRectF(picture.boundingRect()).adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance);
            PlacedTextDevice device;
            QPainter p(&device);
            p.drawPicture(0, 0, picture);
            p.end();
            QVERIFY2(!device.engine.texts.isEmpty() || f.name == "trishear-sketch.pic", qPrintable(f.name));
            for (const PlacedTextRecorder::Placed& t : device.engine.texts)
                QVERIFY2(frame.contains(t.extent),
                         qPrintable(QStringLiteral("%1 draws \"%2\" outside its frame").arg(f.name, t.text)));
        }

        const QList<FigureFrame> frames = FigureFrames();
        QVERIFY(!frames.isEmpty());
        std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(ManualPath());
        QVERIFY(doc);
        QStringList outside;
        for (int p = 0; p < doc->numPages(); ++p) {
            const std::unique_ptr<Poppler::Page> page = doc->page(p);
            const QRectF area =
                TextArea(page->pageSizeF()).adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance);
            for (const std::unique_ptr<Poppler::TextBox>& word : page->textList()) {
                const QRectF box = word->boundingBox();
                const bool pageNumber = word->text() == QString::number(p + 1) && box.top() > area.bottom();
                bool acrossFrame = false;
                for (const FigureFrame& f : frames)
                    if (f.page == p && box.intersects(f.rect) &&
                        !f.rect.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(box))
                        acrossFrame = true;
                if ((!area.contains(box) && !pageNumber) || acrossFrame)
                    outside << QStringLiteral("p. %1: %2").arg(p + 1).arg(word->text());
            }
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(", ")));
    }

    // The example files of the manual come out of it as files the program reads: copied from its
    // text as a viewer copies it (pdftotext in its raw and layout modes), each reads back as the
    // program reads the file it wrote.
    void examplesCopyOutAsFilesTheProgramReads_data() {
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("mode");
        for (const char* example : {"adhoc-example.txt", "model-example.txt", "interim-example.txt"})
            for (const char* mode : {"-raw", "-layout"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(example, mode))) << example << mode;
    }

    void examplesCopyOutAsFilesTheProgramReads() {
        QFETCH(QString, example);
        QFETCH(QString, mode);
        const QString written = ReadFile(QDir(FigureFolder()).filePath(example));
        QVERIFY2(!written.isEmpty(), qPrintable(example));
        QString copied = CopiedExample(mode, written);
        QVERIFY2(!copied.isEmpty(), qPrintable(example + " is not in the manual's text"));
        const QString expected = ReadBack(written);
        QVERIFY2(!expected.isEmpty(), qPrintable("the program refuses " + example));
        QCOMPARE(ReadBack(copied), expected);
    }

    // The ad hoc bed example, copied out of the manual and read by a program just started, draws its
    // bed on the canvas: the pixels along it are in the ad hoc beds' colour.
    void adHocExampleDrawsItsBedOnTheStartUpCanvas() {
        QTemporaryDir work;
        const QString path = work.filePath("example.txt");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(
                CopiedExample("-raw", ReadFile(QDir(FigureFolder()).filePath("adhoc-example.txt"))).toUtf8());
        }
        Window1& window = manual::StartProgramWindow();
        ResetToStartUp();
        ScriptedPlatform seam;
        seam.openFiles.push_back(path);
        {
            ScopedPlatform installed(seam);
            QVERIFY(MenuBar1::Instance().Choose("FileImportTextFile"));
        }
        QVERIFY2(seam.messages.isEmpty(), qPrintable(seam.messages.join(" | ")));
        QCOMPARE(GlobalModule.nDbeds, Integer(1));
        const QImage canvas = manual::GrabCanvas();
        const QColor bed(QRgb(DefaultsModule.DefBedsColor));
        int inked = 0;
        const Integer n = GlobalModule.dBed(1).nVert;
        for (Integer k = 1; k <= n; ++k) {
            const QPointF at = QPointF(GlobalModule.defBeds(1, k).x + window.View().dx,
                                       GlobalModule.defBeds(1, k).y + window.View().dy) *
                               canvas.devicePixelRatio();
            bool found = false;
            for (int dx = -2; dx <= 2 && !found; ++dx)
                for (int dy = -2; dy <= 2 && !found; ++dy) {
                    const QPoint p(qRound(at.x()) + dx, qRound(at.y()) + dy);
                    if (!canvas.rect().contains(p))
                        continue;
                    const QColor c = canvas.pixelColor(p);
                    found = std::abs(c.red() - bed.red()) < 40 && std::abs(c.green() - bed.green()) < 40 &&
                            std::abs(c.blue() - bed.blue()) < 40;
                }
            inked += found ? 1 : 0;
        }
        QVERIFY2(inked == n, qPrintable(QStringLiteral("%1 of %2 points drawn").arg(inked).arg(n)));
        ResetToStartUp();
    }

    // Every DOI of the references is a link to the address it prints: the link covers the printed
    // DOI whole and leads to https://doi.org/ followed by it.
    void doisAreLinksThatLeadWhereTheyPrint() {
        std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(ManualPath());
        QVERIFY(doc);
        int dois = 0;
        for (int p = 0; p < doc->numPages(); ++p) {
            const std::unique_ptr<Poppler::Page> page = doc->page(p);
            const std::vector<LinkedWord> linked = LinkedWords(*page);
            for (const std::unique_ptr<Poppler::TextBox>& word : page->textList()) {
                if (!word->text().startsWith("doi:"))
                    continue;
                ++dois;
                const auto link = std::find_if(linked.begin(), linked.end(), [&](const LinkedWord& w) {
                    return w.box == word->boundingBox();
                });
                QVERIFY2(link != linked.end() && !link->url.isEmpty(),
                         qPrintable(word->text() + " is no link"));
                QString printed;
                for (const LinkedWord& w : linked)
                    if (w.link == link->link)
                        printed += w.text;
                printed.remove(QRegularExpression("[.,;]$"));
                QCOMPARE(QUrl::fromPercentEncoding(link->url.toUtf8()),
                         "https://doi.org/" + printed.mid(QString("doi:").size()));
            }
        }
        const int written = static_cast<int>(ReadFile(QDir(OSTREL_MANUAL_CHAPTERS).filePath("03-theory.md"))
                                                 .count(QRegularExpression("\\[doi:")));
        QVERIFY(written > 0);
        QCOMPARE(dois, written);
    }

    // Each reference from one chapter to another ([[#Title]]) is a link, with the title it names,
    // that leads to the page of that chapter or section.
    void crossReferencesAreLinksToTheirSections() {
        std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(ManualPath());
        QVERIFY(doc);
        std::map<QString, int> headingPage;
        std::function<void(const QVector<Poppler::OutlineItem>&)> visit =
            [&](const QVector<Poppler::OutlineItem>& items) {
                for (const Poppler::OutlineItem& item : items) {
                    headingPage[item.name()] = item.destination()->pageNumber() - 1;
                    visit(item.children());
                }
            };
        visit(doc->outline());
        // The contents are on the pages before the first chapter.
        const int firstChapter = doc->outline().front().destination()->pageNumber() - 1;
        std::map<QString, int> linked;
        for (int p = firstChapter; p < doc->numPages(); ++p) {
            const std::unique_ptr<Poppler::Page> page = doc->page(p);
            const std::vector<LinkedWord> words = LinkedWords(*page);
            // The words of one reference: those of its link, and of the link that goes on with it on
            // the next line until its closing quote (a reference may stand in brackets).
            for (size_t i = 0; i < words.size();) {
                size_t end = i + 1;
                QString shown = words[i].text;
                const bool quoted = shown.startsWith('"') || shown.startsWith("(\"");
                while (end < words.size() && words[end].page == words[i].page && words[end].url.isEmpty() &&
                       (words[end].link == words[end - 1].link || (quoted && shown.count('"') < 2)))
                    shown += ' ' + words[end++].text;
                shown.remove(
                    QRegularExpression("^[^\\w]+|[^\\w]+$", QRegularExpression::UseUnicodePropertiesOption));
                const auto heading = headingPage.find(shown);
                if (heading != headingPage.end() && heading->second == words[i].page)
                    ++linked[shown];
                i = end;
            }
        }
        const std::map<QString, int> refs = SectionReferences();
        QVERIFY(!refs.empty());
        for (const auto& [title, count] : refs)
            QVERIFY2(linked[title] == count,
                     qPrintable(QStringLiteral("\"%1\": %2 references, %3 links to it")
                                    .arg(title)
                                    .arg(count)
                                    .arg(linked[title])));
    }

    // A command or a name in a code span is found whole on one line of the text, and a paragraph
    // that starts with one keeps the prose face for its prose: it is not set as fixed-width text.
    void codeSpansStayWholeInTheirParagraphs() {
        QStringList lines;
        for (const QStringList& page : ManualPageLines())
            lines << page;
        static const QRegularExpression span(QStringLiteral("(?<!`)`([^`\\n]+)`(?!`)"));
        QStringList broken;
        QStringList leading; // the prose right after a code span that starts a paragraph
        for (const QString& paragraph : ChapterParagraphs()) {
            for (auto it = span.globalMatch(paragraph); it.hasNext();) {
                const QString code = it.next().captured(1).simplified();
                const bool whole = std::any_of(lines.begin(), lines.end(),
                                               [&](const QString& line) { return line.contains(code); });
                if (!whole)
                    broken << code;
            }
            const auto first = span.match(paragraph.trimmed());
            if (first.hasMatch() && first.capturedStart() == 0) {
                const QString after = paragraph.trimmed().mid(first.capturedEnd()).simplified();
                leading << after.section(' ', 0, 3);
            }
        }
        QVERIFY2(broken.isEmpty(), qPrintable("broken over two lines: " + broken.join(", ")));
        QVERIFY(!leading.isEmpty());
        const Run xml = RunTool("pdftohtml", {"-xml", "-i", "-stdout", "-q", ManualPath()});
        std::map<QString, QString> families;
        static const QRegularExpression fontspec(
            QStringLiteral("<fontspec id=\"(\\d+)\"[^>]*family=\"([^\"]+)\""));
        for (auto it = fontspec.globalMatch(xml.out); it.hasNext();) {
            const auto m = it.next();
            families[m.captured(1)] = m.captured(2);
        }
        static const QRegularExpression text(
            QStringLiteral("<text [^>]*font=\"(\\d+)\"[^>]*>([^<]*)</text>"));
        for (const QString& prose : leading) {
            QString family;
            for (auto it = text.globalMatch(xml.out); it.hasNext() && family.isEmpty();) {
                const auto m = it.next();
                if (m.captured(2).simplified().startsWith(prose))
                    family = families[m.captured(1)];
            }
            QVERIFY2(!family.isEmpty(), qPrintable(prose + " is not in the manual"));
            QVERIFY2(!family.contains("Mono"), qPrintable(prose + " is set in " + family));
        }
    }

    // A heading that runs over two lines leaves more than one word on its last line.
    void noHeadingEndsInALineOfOneWord() {
        Expected e;
        QString error;
        QVERIFY2(ReadExpected(&e, &error), qPrintable(error));
        QStringList lines;
        for (const QStringList& page : ManualPageLines())
            lines << page;
        for (const QString& heading : e.headings)
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                if (lines[i] + ' ' + lines[i + 1] == heading)
                    QVERIFY2(
                        lines[i + 1].contains(' '),
                        qPrintable(QStringLiteral("\"%1\" ends in \"%2\" alone").arg(heading, lines[i + 1])));
    }

    // The index lists the pages that define or explain a term, each of which holds the term, and not
    // every page that mentions it: a term mentioned on many pages is listed on few.
    void theIndexListsThePlacesThatDefineATerm() {
        std::vector<manual::IndexTerm> terms;
        QString error;
        QVERIFY2(manual::ReadIndexTerms(QDir(OSTREL_MANUAL_CHAPTERS).filePath("index.txt"), &terms, &error),
                 qPrintable(error));
        const IndexedText indexed = ReadIndexedText();
        QVERIFY(!indexed.index.isEmpty());
        const QList<QString>& text = indexed.pages;
        const QStringList& index = indexed.index;
        for (const manual::IndexTerm& term : terms) {
            QStringList spellings;
            for (const QString& s : term.spellings)
                spellings << QRegularExpression::escape(s).replace("\\ ", "\\s+");
            const QRegularExpression mention("(?<![\\w])(?:" + spellings.join('|') + ")(?![\\w])",
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::UseUnicodePropertiesOption);
            int mentioned = 0;
            for (const QString& page : text)
                mentioned += mention.match(page).hasMatch() ? 1 : 0;
            const QList<int> listed = IndexedPages(index, term.term);
            QVERIFY2(!listed.isEmpty(), qPrintable(term.term + " is not in the index"));
            for (const int page : listed) {
                const int p = page - 1;
                QVERIFY2(p >= 0 && p < text.size() && mention.match(text[p]).hasMatch(),
                         qPrintable(term.term + " is not on page " + QString::number(page)));
            }
            if (mentioned > 6)
                QVERIFY2(listed.size() * 2 <= mentioned,
                         qPrintable(QStringLiteral("%1: %2 pages listed of %3 that mention it")
                                        .arg(term.term)
                                        .arg(listed.size())
                                        .arg(mentioned)));
        }
    }

    // A term the manual defines in its running text is indexed where it is defined, not only in the
    // glossary: its entry lists the page that holds the definition.
    void theIndexPointsToWhereATermIsDefined_data() {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("definition"); // words that stand where it is defined
        QTest::newRow("ramp angle") << "Ramp angle"
                                    << "the ramp angle: the dip of the active fault segment";
        QTest::newRow("Zoraredo angle") << "Zoraredo angle"
                                        << "The program calls it the Zoraredo angle";
        QTest::newRow("tip") << "Tip"
                             << "a triangular zone whose apex is the tip";
        QTest::newRow("displacement") << "Displacement"
                                      << "the range of displacement (slip on the fault) to try";
        QTest::newRow("grid search") << "Grid search"
                                     << "The grid search looks for the fault and trishear parameters";
        QTest::newRow("picture") << "Picture"
                                 << "Open > Picture (Ctrl+Shift+O) opens a scanned cross-section";
        QTest::newRow("sign conventions") << "Sign conventions"
                                          << "The conventions of the whole program in one place";
        QTest::newRow("units") << "Units"
                               << "Every number the program takes or gives, and its unit";
        QTest::newRow("recording, where it is started") << "Animation recording"
                                                        << "starts animation recording: it asks for a folder";
        QTest::newRow("recording, its frames") << "Animation recording"
                                               << "Animation frames. While animation recording is on";
        QTest::newRow("slip increment") << "Slip increment"
                                        << "is the slip increment, the slip of one increment";
    }

    void theIndexPointsToWhereATermIsDefined() {
        QFETCH(QString, term);
        QFETCH(QString, definition);
        const IndexedText indexed = ReadIndexedText();
        qsizetype defined = -1;
        for (qsizetype p = 0; p < indexed.pages.size() && defined < 0; ++p)
            if (indexed.pages[p].contains(definition))
                defined = p + 1;
        QVERIFY2(defined > 0, qPrintable(definition + " is not in the manual"));
        const QList<int> listed = IndexedPages(indexed.index, term);
        QStringList shown;
        for (const int page : listed)
            shown << QString::number(page);
        QVERIFY2(listed.contains(defined),
                 qPrintable(QStringLiteral("%1 is defined on page %2, the index lists %3")
                                .arg(term)
                                .arg(defined)
                                .arg(shown.join(", "))));
    }

    // A line breaks only at a space: a name with a hyphen (a package such as ninja-build, a file
    // name, "fault-propagation") is found whole on one line, never as "ninja- build".
    void wordsAreNeverBrokenAtAHyphen() {
        QVERIFY(ManualText().contains("ninja-build"));
        static const QRegularExpression broken(
            QStringLiteral("[\\p{L}\\p{N}][-\\x{2010}\\x{2011}\\x{2013}/]$"),
            QRegularExpression::UseUnicodePropertiesOption);
        QStringList ends;
        const QList<QStringList> pages = ManualPageLines();
        for (qsizetype p = 0; p < pages.size(); ++p)
            for (const QString& line : pages[p])
                if (broken.match(line).hasMatch())
                    ends << QStringLiteral("p. %1: %2").arg(p + 1).arg(line.right(40));
        QVERIFY2(ends.isEmpty(), qPrintable("lines that end inside a word: " + ends.join("; ")));
    }

    // A menu path is found whole by a search: no line of the manual ends before or after the mark
    // between two of its parts, so "File > Export" stands on one line wherever it is written.
    void menuPathsStayWholeOnTheirLines() {
        static const QRegularExpression path(
            QStringLiteral("(?<![\\w>-])([A-Z][\\w&.]*) > (?=([A-Z][\\w&.]*))"));
        QStringList lines;
        const QList<QStringList> pages = ManualPageLines();
        QStringList broken;
        for (qsizetype p = 0; p < pages.size(); ++p)
            for (const QString& line : pages[p]) {
                lines << line;
                if (line.startsWith("> ") || line.endsWith(" >"))
                    broken << QStringLiteral("p. %1: %2").arg(p + 1).arg(line.left(50));
            }
        int paths = 0;
        for (const QString& paragraph : ChapterParagraphs())
            for (auto it = path.globalMatch(QString(paragraph).replace('\n', ' ')); it.hasNext();) {
                const auto m = it.next();
                const QString parts = m.captured(1) + " > " + m.captured(2);
                ++paths;
                if (std::none_of(lines.begin(), lines.end(),
                                 [&](const QString& line) { return line.contains(parts); }) &&
                    !broken.contains(parts))
                    broken << parts;
            }
        QVERIFY(paths > 100);
        QVERIFY2(broken.isEmpty(), qPrintable("menu paths broken over two lines: " + broken.join("; ")));
    }

    // The number of a list's item stands on the baseline of the words after it, to a hundredth of a
    // point: the box of the number ends where the box of the next word, in the same face, does.
    void listNumbersStandOnTheirLinesBaseline() {
        std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(ManualPath());
        QVERIFY(doc && !doc->isLocked());
        static const QRegularExpression number(QStringLiteral("^\\d+\\.$"));
        QStringList off;
        int items = 0;
        for (int p = 0; p < doc->numPages(); ++p) {
            const std::unique_ptr<Poppler::Page> page = doc->page(p);
            const std::vector<std::unique_ptr<Poppler::TextBox>> words = page->textList();
            for (size_t w = 0; w + 1 < words.size(); ++w) {
                const QRectF a = words[w]->boundingBox(), b = words[w + 1]->boundingBox();
                // A number with a word after it on its line, set in the same size.
                if (!number.match(words[w]->text()).hasMatch() || b.left() < a.right() ||
                    b.left() - a.right() > a.height() || std::abs(a.height() - b.height()) > 0.01 ||
                    std::abs(a.center().y() - b.center().y()) > a.height() / 2)
                    continue;
                ++items;
                if (std::abs(a.bottom() - b.bottom()) > 0.01)
                    off << QStringLiteral("p. %1: \"%2 %3\" %4 pt apart")
                               .arg(p + 1)
                               .arg(words[w]->text(), words[w + 1]->text())
                               .arg(a.bottom() - b.bottom(), 0, 'f', 2);
            }
        }
        QVERIFY(items > 30);
        QVERIFY2(off.isEmpty(), qPrintable("numbers off their baseline: " + off.join("; ")));
    }

    // A table's row stands on one page: the text of each of its cells is found whole on one page,
    // not begun at one page's foot and ended at the next one's head.
    void tableRowsAreNeverSplitOverTwoPages() {
        Expected e;
        QString error;
        QVERIFY2(ReadExpected(&e, &error), qPrintable(error));
        const QList<QString> pages = ManualPageTexts();
        const QStringList cells = TableCellTexts(e.source.markdown);
        QStringList split;
        for (const QString& text : cells)
            if (std::none_of(pages.begin(), pages.end(), [&](const QString& p) { return p.contains(text); }))
                split << text.left(60);
        QVERIFY(cells.size() > 100);
        QVERIFY2(split.isEmpty(), qPrintable("cells not whole on one page: " + split.join("; ")));
    }

    // A table's rows stand for its lines: its first row is never alone at a page's foot, nor its last
    // alone at a page's head. Each stands on the page of the row next to it, a row being found as it
    // is drawn, its cells one after another.
    void tableEndRowsNeverStandAlone() {
        Expected e;
        QString error;
        QVERIFY2(ReadExpected(&e, &error), qPrintable(error));
        const QList<QString> pages = ManualPageTexts();
        const auto pageOf = [&](const QStringList& row) {
            const QString text = row.join(' ');
            for (qsizetype p = 0; p < pages.size(); ++p)
                if (pages[p].contains(text))
                    return p;
            return qsizetype(-1);
        };
        QStringList alone;
        int tables = 0;
        for (const QList<QStringList>& table : ChapterTables(e.source.markdown)) {
            const qsizetype rows = table.size(); // the header and the rows under it
            if (rows < 3)
                continue;
            ++tables;
            for (const auto& [end, next] : {std::pair<qsizetype, qsizetype>{1, 2}, {rows - 1, rows - 2}}) {
                const qsizetype page = pageOf(table[end]);
                QVERIFY2(page >= 0, qPrintable("a row not found whole: " + table[end].join(' ')));
                if (page != pageOf(table[next]))
                    alone << QStringLiteral("p. %1: %2").arg(page + 1).arg(table[end].join(' ').left(60));
            }
        }
        QVERIFY(tables > 5);
        QVERIFY2(alone.isEmpty(), qPrintable("rows alone on their pages: " + alone.join("; ")));
    }

    // A search finds a table's cell whole, however many lines it wraps over: read as a viewer reads
    // the page, by where its words stand (pdftotext without a mode), a cell's lines go on with each
    // other and not with the lines of the cell beside them, because the columns stand far enough
    // apart to be seen as columns, not as words of one line.
    void tableCellsReadWholeByWhereTheirWordsStand() {
        Expected e;
        QString error;
        QVERIFY2(ReadExpected(&e, &error), qPrintable(error));
        const Run& r = ManualTextTool({"-enc", "UTF-8", ManualPath(), "-"});
        QCOMPARE(r.exitCode, 0);
        const QString text = r.out.simplified();
        const QStringList cells = TableCellTexts(e.source.markdown);
        QVERIFY(cells.size() > 100);
        QStringList broken;
        for (const QString& cell : cells)
            if (!text.contains(cell))
                broken << "\"" + cell.left(60) + "\"";
        QVERIFY2(broken.isEmpty(), qPrintable("cells not read whole: " + broken.join("; ")));
    }

    // Words a chapter joins with a no-break space ("16,&nbsp;17", a table's cell of two numbers)
    // stand together on one line of the manual: the layout does not break there, and the builder
    // sets no table's column narrower than they are.
    void noBreakSpacesKeepTheirWordsOnOneLine() {
        static const QRegularExpression joined(
            QStringLiteral("[^\\s|&\\x{00a0}]+(?:(?:&nbsp;|\\x{00a0})[^\\s|&\\x{00a0}]+)+"));
        QStringList runs;
        QDir chapters(OSTREL_MANUAL_CHAPTERS);
        for (const QString& name : chapters.entryList({"*.md"}, QDir::Files, QDir::Name))
            for (auto it = joined.globalMatch(ReadFile(chapters.filePath(name))); it.hasNext();)
                runs << it.next()
                            .captured()
                            .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
                            .replace(QChar(0x00a0), QChar(' '));
        QVERIFY(!runs.isEmpty());
        QStringList lines;
        for (const QStringList& page : ManualPageLines())
            lines << page;
        QStringList broken;
        for (const QString& run : runs)
            if (std::none_of(lines.begin(), lines.end(),
                             [&](const QString& line) { return line.contains(run); }))
                broken << "\"" + run + "\"";
        QVERIFY2(broken.isEmpty(), qPrintable("broken over two lines: " + broken.join("; ")));
    }

    // A minus sign reads as it is typed in the manual's text: a value copied out of it is taken by
    // the program's fields, and a search for "-0.5236" finds the model file's example. The printed
    // sign is the typographic minus.
    void minusSignsCopyAsTyped() {
        Expected e;
        QString error;
        QVERIFY2(ReadExpected(&e, &error), qPrintable(error));
        QVERIFY(e.source.markdown.contains(QChar(manual::kPrintedMinus)));
        const QString text = ManualText();
        QVERIFY2(!text.contains(QChar(manual::kPrintedMinus)), "a minus sign copies as U+2212");
        QVERIFY(text.contains("about -0.5236"));
        QVERIFY(text.contains("for example -2 to -1"));
    }

    // A symbol is spelled as it is typed, in the text and in the figures: a search for v0 finds
    // every v0, none is set with a subscript digit.
    void symbolsAreSpelledAsTyped() {
        const QString text = ManualText();
        QVERIFY(text.contains("v0"));
        static const QRegularExpression subscript(QStringLiteral("[\\x{2080}-\\x{2089}]"));
        const auto m = subscript.match(text);
        QVERIFY2(!m.hasMatch(), qPrintable(text.mid(std::max<qsizetype>(0, m.capturedStart() - 30), 60)));
    }
};

QTEST_MAIN(ManualTest)
#include "ManualTest.moc"
