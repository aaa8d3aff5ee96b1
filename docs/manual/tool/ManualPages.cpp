#include "ManualPages.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextObjectInterface>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <set>

namespace ostrel::manual {

namespace {

constexpr int kFigureObjectType = QTextFormat::UserObject + 1;
constexpr int kFigureNumberProperty = QTextFormat::UserProperty + 1;

constexpr double kBodyPoints = 10.5;
constexpr double kCaptionPoints = 9.5;
constexpr double kCodePoints = 8.5;
constexpr double kSpanPoints = 9.5;
constexpr double kFootPoints = 8.5;
// A figure's picture is never taller than this share of the page, so that its caption and some text
// fit beside it.
constexpr double kFigureHeightShare = 0.55;
// A figure that does not fit under the text before it is drawn smaller down to this share, rather
// than leave the space empty; below it, it goes to the next page.
constexpr double kFigureLeastScale = 0.6;
// A caption under a narrow picture takes at least this share of the column.
constexpr double kCaptionLeastShare = 0.6;
// Fixed-width text shorter than this share of a page is never split over two pages.
constexpr double kKeepTogetherShare = 0.6;
// A chapter whose heading would stand in the lowest third of a page starts on the next one.
constexpr double kChapterStartShare = 2.0 / 3.0;
// A paragraph whose last line would stand alone at a page's head moves whole to that page when it
// has fewer lines than this; a longer one sends its last two lines.
constexpr size_t kWidowSplitLines = 4;
// A paragraph of at most this many lines that ends in a colon moves with the fixed-width text it
// introduces.
constexpr size_t kLeadInLines = 5;
// The least room between the text of two columns of a table, in points: half of it each side of the
// rule between them. A reader that finds the lines of a page by where its words stand (a viewer's
// search, pdftotext) joins words closer than about a font size into one line, so columns any closer
// would read across, each line of a cell run on into the cell beside it.
constexpr double kColumnGapPoints = 1.5 * kBodyPoints;
// Wider than any line of the manual: text laid out this wide is not broken.
constexpr double kUnbrokenWidth = 1e6;
// How often a table's column shares are measured again and mended when the table is fixed at the
// widths the layout gave it.
constexpr int kColumnRounds = 3;
const QString kContentsMarker = QStringLiteral("<!-- contents -->");
const QColor kLinkColour(0x1a, 0x4c, 0x8b);
const QColor kCodeBackground(0xf3, 0xf3, 0xf3);
const QColor kWarningBackground(0xfd, 0xf0, 0xd5);
const QColor kFrameColour(0xa0, 0xa0, 0xa0);

// Every font of the manual is set without shaping: in Latin text that means no ligatures, so that a
// search for "file" or "offset" finds every one (kerning stays).
QFont ManualFont(const QString& family, double points) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setKerning(true);
    return font;
}

enum class TableKind { Other, Contents, Index };

// The contents and the index are tables of links: to sections, and to pages.
TableKind KindOf(const QTextTable* table) {
    if (!table)
        return TableKind::Other;
    for (int row = 0; row < std::min(table->rows(), 2); ++row)
        for (int col = 0; col < table->columns(); ++col) {
            const QString href = table->cellAt(row, col).firstCursorPosition().charFormat().anchorHref();
            if (href.startsWith(HeadingAnchor(0).chopped(1)))
                return TableKind::Contents;
            if (href.startsWith(PageAnchor(0).chopped(1)))
                return TableKind::Index;
        }
    return TableKind::Other;
}

TableKind KindOf(const QTextBlock& b) {
    return KindOf(QTextCursor(b).currentTable());
}

// Links inside the manual are coloured, not underlined; in the contents they are plain black.
void StyleLinks(QTextDocument& doc) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const bool inContents = KindOf(b) == TableKind::Contents;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isAnchor())
                continue;
            QTextCharFormat plain;
            plain.setFontUnderline(false);
            plain.setForeground(inContents ? QColor(Qt::black) : kLinkColour);
            QTextCursor c(&doc);
            c.setPosition(f.position());
            c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            c.mergeCharFormat(plain);
        }
    }
}

// A line of a block of fixed-width text. A paragraph that merely starts with a code span is not one.
bool IsCode(const QTextBlock& b) {
    const QTextBlockFormat f = b.blockFormat();
    return f.hasProperty(QTextFormat::BlockCodeFence) || f.hasProperty(QTextFormat::BlockCodeLanguage) ||
           f.nonBreakableLines();
}

// What running text keeps on one line: a code span (a command, a file name, the first line of a
// file), to be typed or searched as it stands, and a link out of the manual (a DOI), to be copied
// whole.
bool KeptWhole(const QTextFragment& f) {
    const QTextCharFormat cf = f.charFormat();
    return cf.fontFixedPitch() ||
           cf.fontFamilies().toStringList().contains(QStringLiteral("DejaVu Sans Mono")) ||
           (cf.isAnchor() && !cf.anchorHref().startsWith('#'));
}

// The mark between the parts of a menu path ("File > Export > Ad Hoc Beds").
const QString kMenuPathMark = QStringLiteral(">");

// The runs of a block's text, as [start, end), that a line may not end inside: each code span and
// link out of the manual (KeptWhole), and each word, a run without white space. The line breaker
// would also break after a hyphen or a dash, and a name broken there ("ninja-build", "TAB-separated")
// copies and searches as two words; a line breaks only at a space. Nor does a line break on either
// side of the mark of a menu path: its words and marks are one run, so that a search for
// "File > Export" finds every one, however the lines fall.
std::vector<std::pair<int, int>> UnbreakableRuns(const QTextBlock& b) {
    std::vector<std::pair<int, int>> runs;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (KeptWhole(f))
            runs.emplace_back(f.position() - b.position(), f.position() - b.position() + f.length());
    }
    const QString text = b.text();
    std::vector<std::pair<int, int>> words;
    for (int at = 0; at < text.size();) {
        if (text.at(at).isSpace()) {
            ++at;
            continue;
        }
        const int start = at;
        while (at < text.size() && !text.at(at).isSpace())
            ++at;
        words.emplace_back(start, at);
    }
    const auto isMark = [&](const std::pair<int, int>& w) {
        return QStringView(text).mid(w.first, w.second - w.first) == kMenuPathMark;
    };
    for (size_t w = 0; w < words.size(); ++w) {
        std::pair<int, int> run = words[w];
        // A word, a mark and the next word; the next may be followed by another mark.
        while (w + 2 < words.size() && isMark(words[w + 1]) && !isMark(words[w]) && !isMark(words[w + 2])) {
            run.second = words[w + 2].second;
            w += 2;
        }
        runs.push_back(run);
    }
    return runs;
}

// A heading's text as the contents and the outline give it: a line break set into it to balance its
// lines is a space there.
QString HeadingText(const QTextBlock& b) {
    return b.text().replace(QChar::LineSeparator, ' ');
}

// The runs of a block set in bold or italic, as [start, end) in its text; a run that is a quoted
// message (it starts with a quote) is not among them.
std::vector<std::pair<int, int>> EmphasizedRuns(const QTextBlock& b) {
    std::vector<std::pair<int, int>> runs;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat cf = f.charFormat();
        if (cf.fontWeight() < QFont::Bold && !cf.fontItalic())
            continue;
        const int start = f.position() - b.position();
        if (!runs.empty() && runs.back().second == start)
            runs.back().second = start + f.length();
        else
            runs.emplace_back(start, start + f.length());
    }
    const QString text = b.text();
    std::erase_if(runs, [&](const std::pair<int, int>& r) { return text.at(r.first) == '"'; });
    return runs;
}

} // namespace

// One figure: its picture (vectors or pixels) and its caption laid out for the text column.
struct Figure {
    FigureMark mark;
    QPicture picture;
    QImage image;
    bool vector = false;
    QRectF bounds; // the picture's own coordinates
    double scale = 1.0;
    bool shrunk = false;
    std::unique_ptr<QTextDocument> caption;
    QRectF painted; // the picture's rectangle in the document when last painted
    double column = 0;
    double maxHeight = 0;
    double gap = 0; // between the picture and its caption

    QSizeF PictureSize() const {
        double width = column;
        if (width * bounds.height() / bounds.width() > maxHeight)
            width = maxHeight * bounds.width() / bounds.height();
        width *= scale;
        return {width, width * bounds.height() / bounds.width()};
    }
    double Height() const { return PictureSize().height() + gap + caption->size().height(); }
};

// Draws a figure where the text holds its token: the picture across the column, its caption under
// it, as one object that the layout never splits.
class FigureObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit FigureObject(std::vector<std::unique_ptr<Figure>>& figures) : figures_(figures) {}

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        const Figure& f = Of(format);
        return {f.column, f.Height()};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        Figure& f = Of(format);
        const QSizeF size = f.PictureSize();
        const QRectF target(rect.left() + (f.column - size.width()) / 2, rect.top(), size.width(),
                            size.height());
        painter->save();
        if (f.vector) {
            painter->translate(target.topLeft());
            painter->scale(size.width() / f.bounds.width(), size.height() / f.bounds.height());
            painter->translate(-f.bounds.topLeft());
            painter->setClipRect(f.bounds, Qt::IntersectClip);
            // A picture plays its units as pixels of a screen of the default resolution, scaled to
            // the device's; the scale above already maps them onto the page.
            painter->scale(f.picture.logicalDpiX() / double(painter->device()->logicalDpiX()),
                           f.picture.logicalDpiY() / double(painter->device()->logicalDpiY()));
            painter->drawPicture(0, 0, f.picture);
        } else {
            painter->setRenderHint(QPainter::LosslessImageRendering);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(target, f.image);
        }
        painter->restore();
        painter->save();
        QPen frame(kFrameColour);
        frame.setWidthF(painter->device()->logicalDpiX() / 72.0 * 0.5);
        painter->setPen(frame);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(target);
        painter->translate(rect.left() + (f.column - f.caption->textWidth()) / 2, target.bottom() + f.gap);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.palette.setColor(QPalette::Text, Qt::black);
        f.caption->documentLayout()->draw(painter, ctx);
        painter->restore();
        f.painted = target;
    }

private:
    Figure& Of(const QTextFormat& format) const {
        return *figures_.at(format.intProperty(kFigureNumberProperty) - 1);
    }

    std::vector<std::unique_ptr<Figure>>& figures_;
};

// A paragraph or a table of the root frame, with the lines the page rules look at.
struct ManualPages::Item {
    QTextBlock block;                             // invalid for a table
    QTextFrame* frame = nullptr;                  // the table
    std::vector<std::pair<double, double>> lines; // top and bottom of each line, in the document
    double top = 0, bottom = 0;                   // with the margins
    int heading = 0;
    bool code = false;
    int figure = 0; // its number, 0 when no figure
};

ManualPages::ManualPages(QPdfWriter& writer, ManualSource source, std::vector<IndexTerm> index)
    : writer_(writer), source_(std::move(source)), index_(std::move(index)),
      figureObject_(std::make_unique<FigureObject>(figures_)) {
    page_ = writer_.pageLayout().paintRectPixels(writer_.resolution()).size();
    // The layout reads lengths in formats (margins, padding) as pixels of a screen of the default
    // resolution and scales them to the device.
    const QScreen* screen = QGuiApplication::primaryScreen();
    unit_ = (screen ? screen->logicalDotsPerInchY() : 96.0) / 72.0;
    doc_.setDocumentMargin(0);
    doc_.setPageSize(page_);
    doc_.documentLayout()->setPaintDevice(&writer_);
    doc_.documentLayout()->registerHandler(kFigureObjectType, figureObject_.get());
    doc_.setDefaultFont(ManualFont(QStringLiteral("DejaVu Serif"), kBodyPoints));
}

ManualPages::~ManualPages() = default;

bool ManualPages::LoadFigures(const QString& figureFolder, QString* error) {
    figures_.clear();
    for (const FigureMark& mark : source_.figures) {
        auto f = std::make_unique<Figure>();
        f->mark = mark;
        const QString path = QDir(figureFolder).filePath(mark.name);
        if (QFileInfo(path).suffix().compare("pic", Qt::CaseInsensitive) == 0) {
            f->vector = f->picture.load(path);
            f->bounds = f->picture.boundingRect();
            if (!f->vector || f->bounds.isEmpty()) {
                *error = mark.chapter + ": figure " + mark.name + " is not a picture the program drew";
                return false;
            }
        } else {
            QImageReader reader(path);
            f->image = reader.read();
            if (f->image.isNull()) {
                *error = mark.chapter + ": figure " + mark.name + " cannot be read: " + reader.errorString();
                return false;
            }
            f->bounds = QRectF(QPointF(0, 0), f->image.size());
        }
        f->column = page_.width();
        f->maxHeight = page_.height() * kFigureHeightShare;
        f->gap = writer_.resolution() * 0.08;
        f->caption = std::make_unique<QTextDocument>();
        f->caption->setDocumentMargin(0);
        f->caption->documentLayout()->setPaintDevice(&writer_);
        f->caption->setDefaultFont(ManualFont(QStringLiteral("DejaVu Serif"), kCaptionPoints));
        f->caption->setMarkdown(FigureCaptionMarkdown(mark));
        StyleLinks(*f->caption);
        // A caption as wide as its picture, or most of the column under a narrow one.
        f->caption->setTextWidth(std::max(f->PictureSize().width(), kCaptionLeastShare * f->column));
        // A caption of one line stands centred under its picture.
        if (f->caption->begin().layout()->lineCount() == 1 && f->caption->blockCount() == 1) {
            QTextCursor c(f->caption.get());
            QTextBlockFormat bf;
            bf.setAlignment(Qt::AlignHCenter);
            c.mergeBlockFormat(bf);
        }
        figures_.push_back(std::move(f));
    }
    return true;
}

// ---- building the document -----------------------------------------------------------------------

void ManualPages::Build(const QString& contents, const QString& index) {
    QString md = source_.markdown;
    md.replace(kContentsMarker, contents);
    md += index;
    for (auto& f : figures_) {
        f->scale = 1.0;
        f->shrunk = false;
    }
    doc_.clear();
    {
        // Read into a document that has no layout yet and brought over whole: read straight into
        // the manual's, each cell of a table would lay the table out again.
        QTextDocument read;
        read.setMarkdown(md, QTextDocument::MarkdownDialectGitHub);
        QTextCursor(&doc_).insertFragment(QTextDocumentFragment(&read));
    }
    // One edit, so that the layout is made once rather than after each change of a format.
    QTextCursor edit(&doc_);
    edit.beginEditBlock();
    StyleBlocks();
    StyleLinks(doc_);
    PlaceFigures();
    NumberListsInText();
    edit.endEditBlock();
    KeepSpansWhole();
    BalanceHeadings();
}

// A word, a code span or a link out of the manual that the layout breaks over two lines starts a
// line of its own instead. One longer than a line starts a line and breaks where it must.
void ManualPages::KeepSpansWhole() {
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        if (IsCode(b))
            continue;
        bool moved = true;
        while (moved) {
            moved = false;
            doc_.documentLayout()->blockBoundingRect(b); // lays the block out
            const QTextLayout* layout = b.layout();
            for (const auto& [start, end] : UnbreakableRuns(b)) {
                const QTextLine first = layout->lineForTextPosition(start);
                const QTextLine last = layout->lineForTextPosition(end - 1);
                if (!first.isValid() || !last.isValid() || first.lineNumber() == last.lineNumber() ||
                    first.textStart() == start)
                    continue;
                QTextCursor c(&doc_);
                c.setPosition(b.position() + start);
                c.insertText(QString(QChar::LineSeparator), QTextCharFormat());
                moved = true;
                break;
            }
        }
    }
}

// A heading that runs over two lines and would leave one word alone on the last is broken where its
// two lines are most even.
void ManualPages::BalanceHeadings() {
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() == 0)
            continue;
        doc_.documentLayout()->blockBoundingRect(b);
        const QTextLayout* layout = b.layout();
        if (layout->lineCount() < 2)
            continue;
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        const QString text = b.text();
        if (text.mid(last.textStart(), last.textLength()).trimmed().contains(' '))
            continue;
        const QFontMetricsF metrics(b.begin().fragment().charFormat().font(), &writer_);
        int best = -1;
        double widest = 0;
        for (int at = text.indexOf(' '); at >= 0; at = text.indexOf(' ', at + 1)) {
            const double w = std::max(metrics.horizontalAdvance(text.left(at)),
                                      metrics.horizontalAdvance(text.mid(at + 1)));
            if (best < 0 || w < widest) {
                best = at;
                widest = w;
            }
        }
        if (best < 0)
            continue;
        QTextCursor c(&doc_);
        c.setPosition(b.position() + best);
        c.setPosition(b.position() + best + 1, QTextCursor::KeepAnchor);
        c.insertText(QString(QChar::LineSeparator));
    }
}

// Headings in a sans face with room above them; the first chapter after the title and its contents
// starts on a page of its own; fixed-width text in a smaller face on a grey ground.
void ManualPages::StyleBlocks() {
    const double pt = unit_;
    QTextCursor c(&doc_);
    int chapters = 0;
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        c.setPosition(b.position());
        c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
        if (level > 0) {
            QTextBlockFormat bf = b.blockFormat();
            if (level == 1 && ++chapters == 2)
                bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            bf.setTopMargin(level == 1 ? 16 * pt : 9 * pt);
            bf.setBottomMargin(4 * pt);
            c.setBlockFormat(bf);
            QTextCharFormat cf;
            cf.setFontFamilies({QStringLiteral("DejaVu Sans")});
            c.mergeCharFormat(cf);
        } else if (IsCode(b)) {
            QTextBlockFormat bf = b.blockFormat();
            bf.setBackground(kCodeBackground);
            bf.setLeftMargin(6 * pt);
            bf.setRightMargin(6 * pt);
            c.setBlockFormat(bf);
            QTextCharFormat cf;
            cf.setFont(ManualFont(QStringLiteral("DejaVu Sans Mono"), kCodePoints),
                       QTextCharFormat::FontPropertiesSpecifiedOnly);
            c.mergeCharFormat(cf);
        } else {
            // A quoted block is a warning: set on a pale amber ground, so that it is not overlooked.
            if (b.blockFormat().intProperty(QTextFormat::BlockQuoteLevel) > 0) {
                QTextBlockFormat bf = b.blockFormat();
                bf.setBackground(kWarningBackground);
                c.setBlockFormat(bf);
            }
            // Code spans in the manual's fixed-width face, a little smaller than the text round them.
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (!f.charFormat().fontFixedPitch())
                    continue;
                QTextCursor span(&doc_);
                span.setPosition(f.position());
                span.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
                QTextCharFormat cf;
                cf.setFont(ManualFont(QStringLiteral("DejaVu Sans Mono"), kSpanPoints),
                           QTextCharFormat::FontPropertiesSpecifiedOnly);
                span.mergeCharFormat(cf);
            }
        }
    }
    // The contents and the index run across the page without rules or their empty header row; other
    // tables keep light rules.
    for (QTextFrame* frame : doc_.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat f = table->format();
        f.setCellSpacing(0);
        if (KindOf(table) != TableKind::Other) {
            f.setCellPadding(1 * pt);
            table->removeRows(0, 1);
            for (int row = 0; row < table->rows(); ++row)
                for (int col = 0; col < table->columns(); ++col) {
                    QTextCursor cell = table->cellAt(row, col).firstCursorPosition();
                    QTextBlockFormat bf = cell.blockFormat();
                    bf.setTopMargin(0);
                    bf.setBottomMargin(0);
                    cell.setBlockFormat(bf);
                }
            f.setBorder(0);
            f.setBorderStyle(QTextFrameFormat::BorderStyle_None);
            f.setTopMargin(6 * pt);
            f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        } else {
            // Its header row comes again at the head of each page the table runs onto.
            f.setHeaderRowCount(1);
            f.setCellPadding(3 * pt);
            f.setBorder(0.5 * pt);
            f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setBorderBrush(kFrameColour);
            f.setTopMargin(4 * pt);
            f.setBottomMargin(8 * pt);
            // The columns stand apart by the gap; the table's outer edges need no more than the
            // padding, so that a table of many columns keeps the width for its text.
            const int columns = table->columns();
            for (int row = 0; row < table->rows(); ++row)
                for (int col = 0; col < columns; ++col) {
                    QTextTableCell cell = table->cellAt(row, col);
                    QTextTableCellFormat cf = cell.format().toTableCellFormat();
                    if (col > 0)
                        cf.setLeftPadding(kColumnGapPoints / 2 * pt);
                    if (col + 1 < columns)
                        cf.setRightPadding(kColumnGapPoints / 2 * pt);
                    cell.setFormat(cf);
                }
            table->setFormat(f);
            ShareColumnWidths(*table);
            continue;
        }
        table->setFormat(f);
    }
}

// The narrowest a cell's text can be set, its longest word, and the widest, its longest paragraph
// on one line, in device pixels. A word runs from space to space: the layout would also break
// "1.5" after its point or "P/S" after its slash, which a reader takes for two things.
std::pair<double, double> ManualPages::TextExtent(const QTextTableCell& cell) const {
    QTextCursor text = cell.firstCursorPosition();
    text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    QTextDocument alone;
    alone.setDocumentMargin(0);
    alone.setDefaultFont(doc_.defaultFont());
    alone.documentLayout()->setPaintDevice(&writer_);
    alone.setTextWidth(kUnbrokenWidth);
    QTextCursor(&alone).insertFragment(text.selection());
    const auto widestLine = [&] {
        double widest = 0;
        for (QTextBlock b = alone.begin(); b.isValid(); b = b.next()) {
            alone.documentLayout()->blockBoundingRect(b); // lays the block out
            for (int l = 0; l < b.layout()->lineCount(); ++l)
                widest = std::max(widest, b.layout()->lineAt(l).naturalTextWidth());
        }
        return widest;
    };
    const double most = widestLine();
    // A line a word, broken at each space but not at a no-break space ("16,&nbsp;17" in a chapter),
    // which keeps its words together as the layout does. (QTextDocument::find would take a no-break
    // space for a space.)
    for (QTextBlock b = alone.begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        for (qsizetype at = text.lastIndexOf(' '); at >= 0;
             at = at > 0 ? text.lastIndexOf(' ', at - 1) : -1) {
            QTextCursor space(b);
            space.setPosition(b.position() + static_cast<int>(at));
            space.setPosition(b.position() + static_cast<int>(at) + 1, QTextCursor::KeepAnchor);
            space.insertText(QString(QChar::LineSeparator));
        }
    }
    return {widestLine(), most};
}

// A table whose columns are too wide for the page together shares out the room past each column's
// least width by how much more its text wants, as a browser does, rather than in equal parts as
// the layout does: equal parts would squeeze a column of long text to a word a line beside columns
// of short headings, and past a point break words. A table that fits is left as the layout sets it.
void ManualPages::ShareColumnWidths(QTextTable& table) {
    const int columns = table.columns();
    const QTextTableFormat format = table.format();
    const double toDevice = writer_.resolution() / 72.0 / unit_; // from the lengths of formats
    std::vector<double> least(columns, 0), most(columns, 0);
    for (int row = 0; row < table.rows(); ++row)
        for (int col = 0; col < columns; ++col) {
            const QTextTableCell cell = table.cellAt(row, col);
            if (cell.row() != row || cell.column() != col || cell.columnSpan() > 1)
                continue;
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            const auto padding = [&](QTextFormat::Property side) {
                return (cf.hasProperty(side) ? cf.doubleProperty(side) : format.cellPadding()) * toDevice;
            };
            const double pads =
                padding(QTextFormat::TableCellLeftPadding) + padding(QTextFormat::TableCellRightPadding);
            const auto [narrowest, widest] = TextExtent(cell);
            // A point more than the longest word: a column just as wide might still break it.
            least[col] = std::max(least[col], narrowest + pads + unit_ * toDevice);
            most[col] = std::max({most[col], widest + pads, least[col]});
        }
    const double room = page_.width() - (2 * columns + 2) * format.border() * toDevice;
    double allLeast = 0, allMost = 0;
    for (int col = 0; col < columns; ++col)
        allLeast += least[col], allMost += most[col];
    if (allMost <= room)
        return;
    const double share = std::max(0.0, room - allLeast) / (allMost - allLeast);
    std::vector<double> widths;
    for (int col = 0; col < columns; ++col)
        widths.push_back(least[col] + (most[col] - least[col]) * share);
    const double total = allLeast + (allMost - allLeast) * share;
    QList<QTextLength> shares;
    for (double width : widths)
        shares << QTextLength(QTextLength::PercentageLength, 100.0 * width / total);
    QTextTableFormat shared = format;
    shared.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    shared.setColumnWidthConstraints(shares);
    table.setFormat(shared);
}

// The layout draws a list's numbers at a place rounded to whole device pixels and its text where it
// falls, so a number may stand a little above or below the baseline of its line, and on a screen a
// whole pixel off. Each item of a numbered list gets its number as the first text of its line
// instead, hanging out to the left by its width and a space's, where the layout drew it: it stands
// on the baseline of the words after it.
void ManualPages::NumberListsInText() {
    std::vector<std::pair<QTextBlock, QString>> items;
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        const QTextList* list = b.textList();
        if (!list)
            continue;
        const QTextListFormat::Style style = list->format().style();
        if (style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
            style == QTextListFormat::ListSquare || style == QTextListFormat::ListStyleUndefined)
            continue;
        items.emplace_back(b, list->itemText(b) + ' ');
    }
    // From the last, so that taking an item out of its list does not renumber those still to come.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const QTextBlock& b = it->first;
        const QString& number = it->second;
        b.textList()->remove(b); // keeps the text where it stood: the list's indent becomes the block's
        QTextCursor c(b);
        c.insertText(number, QTextCharFormat());
        const QFontMetricsF metrics(doc_.defaultFont(), &writer_);
        QTextBlockFormat bf = b.blockFormat();
        // Unlike the margins, the layout takes a text indent in the device's own pixels.
        bf.setTextIndent(-metrics.horizontalAdvance(number));
        c.setBlockFormat(bf);
    }
}

// Each figure token paragraph becomes the figure's object, centred.
void ManualPages::PlaceFigures() {
    static const QRegularExpression token(QStringLiteral("^@@figure-(\\d+)@@$"));
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        const auto m = token.match(b.text());
        if (!m.hasMatch())
            continue;
        const int number = m.captured(1).toInt();
        QTextCursor c(&doc_);
        c.setPosition(b.position());
        c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
        QTextCharFormat object;
        object.setObjectType(kFigureObjectType);
        object.setProperty(kFigureNumberProperty, number);
        c.insertText(QString(QChar::ObjectReplacementCharacter), object);
        QTextBlockFormat bf = b.blockFormat();
        bf.setTopMargin(8 * unit_);
        bf.setBottomMargin(10 * unit_);
        bf.setAlignment(Qt::AlignHCenter);
        c.setBlockFormat(bf);
    }
}

// ---- pages -----------------------------------------------------------------------------------------

// The index chapter's heading, which the builder appends last; invalid when there is no index.
QTextBlock ManualPages::IndexHeading() const {
    if (index_.empty())
        return QTextBlock();
    QTextBlock heading;
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() == 1)
            heading = b;
    return heading;
}

// The top and bottom of each line of a block, in the document. The block's rectangle starts where
// its layout stands; a line moved down to the next page lies below it, at the line's own height in
// the layout.
std::vector<std::pair<double, double>> ManualPages::LinesOf(const QTextBlock& b) const {
    std::vector<std::pair<double, double>> lines;
    const double top = doc_.documentLayout()->blockBoundingRect(b).top();
    const QTextLayout* tl = b.layout();
    for (int l = 0; l < tl->lineCount(); ++l) {
        const QTextLine line = tl->lineAt(l);
        lines.emplace_back(top + line.y(), top + line.y() + line.height());
    }
    return lines;
}

int ManualPages::PageOf(double y) const {
    return static_cast<int>(std::floor(y / page_.height()));
}

std::vector<ManualPages::Item> ManualPages::Items() const {
    static const QRegularExpression token(QStringLiteral("^\\x{fffc}$"));
    std::vector<Item> items;
    QAbstractTextDocumentLayout* layout = doc_.documentLayout();
    for (auto it = doc_.rootFrame()->begin(); !it.atEnd(); ++it) {
        Item item;
        if (QTextFrame* frame = it.currentFrame()) {
            item.frame = frame;
            const QRectF r = layout->frameBoundingRect(frame);
            item.top = r.top();
            item.bottom = r.bottom();
            // The table's rows stand for its lines.
            if (auto* table = qobject_cast<QTextTable*>(frame)) {
                for (int row = 0; row < table->rows(); ++row) {
                    const QTextBlock cell = table->cellAt(row, 0).firstCursorPosition().block();
                    const QRectF cr = layout->blockBoundingRect(cell);
                    item.lines.emplace_back(cr.top(), cr.bottom());
                }
            }
            items.push_back(item);
            continue;
        }
        const QTextBlock b = it.currentBlock();
        if (!b.isValid())
            continue;
        item.block = b;
        const QRectF r = layout->blockBoundingRect(b);
        item.lines = LinesOf(b);
        item.top = r.top();
        item.bottom = std::max(r.bottom(), item.lines.empty() ? r.bottom() : item.lines.back().second) +
                      b.blockFormat().bottomMargin();
        item.heading = b.blockFormat().headingLevel();
        item.code = IsCode(b);
        if (token.match(b.text()).hasMatch()) {
            const QTextCharFormat f = b.begin().fragment().charFormat();
            if (f.objectType() == kFigureObjectType)
                item.figure = f.intProperty(kFigureNumberProperty);
        }
        items.push_back(item);
    }
    return items;
}

// Puts a page break before item i, or before the headings that stand right above it so that they
// stay with it. False when there is one already (the item is as high as it can go).
bool ManualPages::BreakBefore(const std::vector<Item>& items, size_t i) {
    while (i > 0 && items[i - 1].heading > 0 && items[i - 1].block.isValid())
        --i;
    if (i == 0)
        return false;
    if (auto* table = qobject_cast<QTextTable*>(items[i].frame)) {
        QTextTableFormat f = table->format();
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            return false;
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        table->setFormat(f);
        return true;
    }
    if (!items[i].block.isValid())
        return false;
    QTextBlockFormat bf = items[i].block.blockFormat();
    if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        return false;
    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(items[i].block).setBlockFormat(bf);
    return true;
}

// The short paragraph ending in a colon that introduces item i and stays with it, or none.
const ManualPages::Item* ManualPages::LeadIn(const std::vector<Item>& items, size_t i) const {
    if (i == 0)
        return nullptr;
    const Item& before = items[i - 1];
    if (!before.block.isValid() || before.heading > 0 || before.code || before.lines.size() > kLeadInLines ||
        !before.block.text().trimmed().endsWith(':'))
        return nullptr;
    return &before;
}

// The first row of a table whose lines stand on two pages, though the row is short enough for one;
// -1 when there is none.
int ManualPages::SplitRow(const QTextTable& table) const {
    for (int row = 0; row < table.rows(); ++row) {
        double top = 0, bottom = 0;
        bool any = false;
        for (int col = 0; col < table.columns(); ++col) {
            const QTextTableCell cell = table.cellAt(row, col);
            if (cell.row() != row || cell.column() != col)
                continue; // spanned from another cell
            const QTextBlock last = cell.lastCursorPosition().block();
            for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid(); b = b.next()) {
                for (const auto& [lineTop, lineBottom] : LinesOf(b)) {
                    top = any ? std::min(top, lineTop) : lineTop;
                    bottom = any ? std::max(bottom, lineBottom) : lineBottom;
                    any = true;
                }
                if (b == last)
                    break;
            }
        }
        if (any && PageOf(top + 0.5) != PageOf(bottom - 0.5) &&
            bottom - top < kKeepTogetherShare * page_.height())
            return row;
    }
    return -1;
}

// Moves a row that stands on two pages whole to the second page. A row right under the header takes
// the whole table there, and the paragraph that introduces it. Any later row goes on with the rows
// after it as a table of their own that starts the next page under a copy of the header rows, as the
// layout would continue the table there: first the columns are fixed at their widths, so that both
// parts have the same.
bool ManualPages::KeepRowWhole(const std::vector<Item>& items, size_t i, QTextTable& table, int row) {
    const int headers = table.format().headerRowCount();
    if (row <= headers) {
        const Item* leadIn = LeadIn(items, i);
        return BreakBefore(items, leadIn ? i - 1 : i);
    }
    const int columns = table.columns();
    if (table.format().columnWidthConstraints().size() != columns) {
        FixColumnWidths(table);
        return true;
    }
    const int rows = table.rows();
    QTextTableFormat format = table.format();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor after(&doc_);
    after.setPosition(table.lastPosition() + 1);
    QTextTable* rest = after.insertTable(headers + rows - row, columns, format);
    int to = 0;
    const auto copyRow = [&](int from) {
        for (int col = 0; col < columns; ++col) {
            const QTextTableCell source = table.cellAt(from, col);
            QTextCursor text = source.firstCursorPosition();
            text.setPosition(source.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QTextTableCell target = rest->cellAt(to, col);
            target.setFormat(source.format());
            QTextCursor put = target.firstCursorPosition();
            put.setBlockFormat(source.firstCursorPosition().blockFormat());
            put.insertFragment(text.selection());
        }
        ++to;
    };
    for (int h = 0; h < headers; ++h)
        copyRow(h);
    for (int r = row; r < rows; ++r)
        copyRow(r);
    table.removeRows(row, rows - row);
    return true;
}

// Gives each column of a table the share of the table's width that the layout gave it, and a point
// more, which the widest column gives up: a column as wide as its longest word would otherwise break
// that word. The layout takes the rules off the shares before it hands them out, so each column is
// measured again and its share mended by what it lost, the last column giving or taking the
// difference.
void ManualPages::FixColumnWidths(QTextTable& table) {
    QAbstractTextDocumentLayout* layout = doc_.documentLayout();
    const int columns = table.columns();
    const auto measured = [&] { // each column's width, from where its text starts to where the next's does
        const QRectF frame = layout->frameBoundingRect(&table);
        std::vector<double> lefts;
        for (int col = 0; col < columns; ++col)
            lefts.push_back(
                layout->blockBoundingRect(table.cellAt(0, col).firstCursorPosition().block()).left());
        lefts.push_back(frame.right() + lefts.front() - frame.left());
        std::vector<double> widths;
        for (int col = 0; col < columns; ++col)
            widths.push_back(lefts[col + 1] - lefts[col]);
        return widths;
    };
    std::vector<double> natural = measured();
    double total = 0;
    for (double w : natural)
        total += w;
    const auto widest = std::max_element(natural.begin(), natural.end());
    for (double& w : natural)
        if (&w != &*widest)
            w += unit_, *widest -= unit_;
    std::vector<double> shares;
    for (double w : natural)
        shares.push_back(100.0 * w / total);
    QTextTableFormat format = table.format();
    format.setWidth(
        QTextLength(QTextLength::PercentageLength,
                    std::min(100.0, 100.0 * layout->frameBoundingRect(&table).width() / page_.width())));
    const auto apply = [&] {
        QList<QTextLength> widths;
        for (double share : shares)
            widths << QTextLength(QTextLength::PercentageLength, share);
        format.setColumnWidthConstraints(widths);
        table.setFormat(format);
    };
    apply();
    for (int round = 0; round < kColumnRounds; ++round) {
        const std::vector<double> got = measured();
        double last = 100.0;
        for (int col = 0; col + 1 < columns; ++col) {
            shares[col] += 100.0 * (natural[col] - got[col]) / total;
            last -= shares[col];
        }
        shares[columns - 1] = std::max(last, 1.0);
        apply();
    }
}

// Finds the first item that breaks a rule of placement and mends it; false when none does.
//  - a heading stands on the page of the first two lines of what follows it;
//  - a chapter does not start in the lowest third of a page;
//  - a paragraph's first line is not alone at a page's foot, nor a short paragraph's last line alone
//    at a page's head;
//  - a table row shorter than most of a page is not split, and a table's first row is not alone at a
//    page's foot, nor its last row alone at a page's head;
//  - fixed-width text shorter than most of a page is not split, nor parted from a short paragraph
//    that introduces it with a colon;
//  - a figure that does not fit under the text before it is drawn smaller to fit, if that keeps most
//    of its size.
bool ManualPages::MendFirstFault(const std::vector<Item>& items) {
    const double h = page_.height();
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.lines.empty())
            continue;
        const auto pageOfLine = [&](const Item& it, size_t l) { return PageOf(it.lines[l].first + 0.5); };
        const int first = pageOfLine(item, 0);
        const int last = pageOfLine(item, item.lines.size() - 1);
        if (item.heading > 0 && i + 1 < items.size()) {
            const Item& next = items[i + 1];
            const size_t shown = std::min<size_t>(next.lines.size(), 2);
            for (size_t l = 0; l < shown; ++l)
                if (pageOfLine(next, l) != last && BreakBefore(items, i))
                    return true;
        }
        if (item.heading == 1 && item.top - first * h > kChapterStartShare * h && BreakBefore(items, i))
            return true;
        if (item.heading == 0 && !item.code && item.block.isValid() && item.lines.size() >= 2) {
            if (pageOfLine(item, 1) != first && BreakBefore(items, i))
                return true;
            // Its last line alone at a page's head: a short paragraph moves whole, a longer one
            // sends its last two lines over.
            const size_t n = item.lines.size();
            if (n >= 3 && pageOfLine(item, n - 2) != last) {
                if (n < kWidowSplitLines) {
                    if (BreakBefore(items, i))
                        return true;
                    continue;
                }
                QTextBlock tail = SplitBlock(item.block, static_cast<int>(n - 2));
                QTextBlockFormat bf = tail.blockFormat();
                bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                QTextCursor(tail).setBlockFormat(bf);
                return true;
            }
        }
        if (auto* table = qobject_cast<QTextTable*>(item.frame)) {
            const int row = SplitRow(*table);
            if (row >= 0 && KeepRowWhole(items, i, *table, row))
                return true;
            // The rows of a table of the text stand for its lines: its first row is not alone at a
            // page's foot, nor its last alone at a page's head. A table of three rows or fewer under
            // its header moves whole; a longer one sends its last two rows over.
            const int headers = table->format().headerRowCount(), rows = table->rows();
            const size_t firstRow = static_cast<size_t>(headers);
            if (KindOf(table) == TableKind::Other && rows - headers >= 2 &&
                item.lines.size() == static_cast<size_t>(rows)) {
                const bool firstAlone = pageOfLine(item, firstRow) != pageOfLine(item, firstRow + 1);
                const bool lastAlone = pageOfLine(item, rows - 1) != pageOfLine(item, rows - 2);
                if (firstAlone || (lastAlone && rows - headers <= 3)) {
                    if (KeepRowWhole(items, i, *table, headers))
                        return true;
                } else if (lastAlone && KeepRowWhole(items, i, *table, rows - 2)) {
                    return true;
                }
            }
        }
        if (item.code && (i == 0 || !items[i - 1].code)) {
            size_t end = i;
            while (end + 1 < items.size() && items[end + 1].code)
                ++end;
            // A short paragraph that ends in a colon introduces the text and stays with it.
            const Item* leadIn = LeadIn(items, i);
            const size_t start = leadIn ? i - 1 : i;
            const int endPage = pageOfLine(items[end], items[end].lines.size() - 1);
            if (endPage != first && items[end].bottom - item.top < kKeepTogetherShare * h &&
                BreakBefore(items, start))
                return true;
            if (leadIn && pageOfLine(*leadIn, leadIn->lines.size() - 1) != first && BreakBefore(items, start))
                return true;
        }
        if (item.figure > 0) {
            // The figure's layout stands where the text before it ends; its one line went to the
            // next page when it did not fit under that.
            Figure& f = *figures_[item.figure - 1];
            const int layoutPage = PageOf(item.top + 0.5);
            if (first > layoutPage && !f.shrunk) {
                f.shrunk = true;
                const double room = (layoutPage + 1) * h - item.top - 2;
                const double picture = f.PictureSize().height();
                const double scale = f.scale * (room - (f.Height() - picture)) / picture;
                if (scale >= kFigureLeastScale && scale < 1) {
                    f.scale = scale;
                    // The layout asks an object's size again only when its text changes.
                    doc_.markContentsDirty(item.block.position(), 1);
                    return true;
                }
            }
        }
    }
    return false;
}

void ManualPages::KeepPlacementRules() {
    for (int round = 0; round < 500 && MendFirstFault(Items()); ++round) {
    }
}

// Makes a paragraph two before its line `line`; the second part reads on from the first: no room
// above it, and inside the list item the first part belongs to. Returns the second part.
QTextBlock ManualPages::SplitBlock(const QTextBlock& head, int line) {
    QTextList* list = head.textList();
    QTextBlockFormat rest = head.blockFormat();
    rest.setTopMargin(0);
    rest.setTextIndent(0); // only a paragraph's first line hangs its number out
    rest.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    QTextCursor c(head);
    const int start = head.layout()->lineAt(line).textStart();
    c.setPosition(head.position() + start);
    // A line ended by a line separator (put there to keep a span whole) now ends at the paragraph's
    // end: the separator left in would give the first part an empty last line and push what
    // follows a line down.
    if (start > 0 && head.text().at(start - 1) == QChar::LineSeparator)
        c.deletePreviousChar();
    c.insertBlock(rest, c.charFormat());
    QTextBlockFormat first = head.blockFormat();
    first.setBottomMargin(0);
    QTextCursor(head).setBlockFormat(first);
    const QTextBlock tail = head.next();
    if (list)
        list->remove(tail); // which gives it the list's indent, so it stays under the item's text
    return tail;
}

// When a paragraph runs over a page's foot, Qt draws the last line it has on one page again at the
// head of the next (into the text layer: the clip hides it only from the eye), so search and copy
// would find that line twice. Each such paragraph is made two there, which looks the same: the
// second part has no room above it and stays in the list item it belongs to.
void ManualPages::SplitAtPageFeet() {
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        const auto lines = LinesOf(b);
        if (lines.size() < 2)
            continue;
        const int firstPage = PageOf(lines.front().first + 0.5);
        size_t l = 1;
        while (l < lines.size() && PageOf(lines[l].first + 0.5) == firstPage)
            ++l;
        if (l < lines.size())
            SplitBlock(b, static_cast<int>(l)); // the rest is looked at as the next block
    }
}

std::vector<ManualPages::Heading> ManualPages::Headings() const {
    std::vector<Heading> headings;
    for (const Item& item : Items()) {
        if (item.heading < 1 || item.heading > 2 || item.lines.empty())
            continue;
        const double top = item.lines.front().first;
        headings.push_back({HeadingText(item.block), item.heading, PageOf(top + 0.5), top});
    }
    return headings;
}

// The pages on which each index term (or one of its spellings) stands, leaving out the contents and
// the index itself; captions count where their figure stands.
std::map<int, std::vector<int>> ManualPages::IndexPages() const {
    std::vector<QRegularExpression> patterns;
    for (const IndexTerm& term : index_) {
        QStringList alternatives;
        for (const QString& s : term.spellings)
            alternatives << QRegularExpression::escape(s).replace(QStringLiteral("\\ "),
                                                                  QStringLiteral("\\s+"));
        patterns.emplace_back("(?<![\\w])(?:" + alternatives.join('|') + ")(?![\\w])",
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::UseUnicodePropertiesOption);
    }
    std::map<int, std::set<int>> found;
    QAbstractTextDocumentLayout* layout = doc_.documentLayout();
    const QTextBlock indexHeading = IndexHeading();
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        if (b == indexHeading)
            break;
        if (KindOf(b) == TableKind::Contents)
            continue;
        // A term is defined or explained where it heads a chapter or section, or where the text
        // sets it in bold or italic (a glossary entry, a term introduced); not in a table, whose
        // head is bold only to be a head.
        const std::vector<std::pair<int, int>> runs =
            b.blockFormat().headingLevel() > 0 ? std::vector<std::pair<int, int>>{{0, b.length()}}
            : QTextCursor(b).currentTable()    ? std::vector<std::pair<int, int>>{}
                                               : EmphasizedRuns(b);
        if (runs.empty())
            continue;
        const double origin = layout->blockBoundingRect(b).top();
        const QTextLayout* tl = b.layout();
        const QString text = b.text();
        for (size_t t = 0; t < patterns.size(); ++t)
            for (auto it = patterns[t].globalMatch(text); it.hasNext();) {
                const auto m = it.next();
                const bool inRun = std::any_of(runs.begin(), runs.end(), [&](const std::pair<int, int>& r) {
                    return r.first <= m.capturedStart() && m.capturedEnd() <= r.second;
                });
                if (!inRun)
                    continue;
                const QTextLine line = tl->lineForTextPosition(static_cast<int>(m.capturedStart()));
                found[static_cast<int>(t)].insert(PageOf(origin + (line.isValid() ? line.y() : 0) + 0.5));
            }
    }
    std::map<int, std::vector<int>> pages;
    for (const auto& [term, set] : found)
        pages[term] = std::vector<int>(set.begin(), set.end());
    return pages;
}

QString ManualPages::ContentsMarkdown(const std::vector<Heading>& headings) const {
    QString md = "| | |\n|:--|--:|\n";
    for (size_t k = 1; k < headings.size(); ++k) {
        const Heading& h = headings[k];
        const QString anchor = HeadingAnchor(static_cast<int>(k));
        const QString title = "[" + EscapeMarkdown(h.title) + "](" + anchor + ")";
        // A section stands in from its chapter, which is set bold (a cell's margin does not move
        // its text, so em spaces do).
        md += "| " + (h.level == 1 ? "**" + title + "**" : QString(2, QChar(0x2003)) + title) + " | [" +
              QString::number(h.page + 1) + "](" + anchor + ") |\n";
    }
    return md;
}

QString ManualPages::IndexMarkdown(const std::map<int, std::vector<int>>& pages) const {
    if (index_.empty())
        return QString();
    std::vector<int> order(index_.size());
    for (size_t t = 0; t < order.size(); ++t)
        order[t] = static_cast<int>(t);
    // In the order of the letters, an accented letter with its plain one ("Décollement" among the
    // "De").
    const auto key = [](const QString& term) {
        QString plain;
        for (const QChar c : term.normalized(QString::NormalizationForm_D))
            if (c.category() != QChar::Mark_NonSpacing)
                plain += c;
        return plain;
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return QString::compare(key(index_[a].term), key(index_[b].term), Qt::CaseInsensitive) < 0;
    });
    QString md = "\n\n# Index\n\n| | |\n|:--|:--|\n";
    for (int t : order) {
        QStringList links;
        const auto it = pages.find(t);
        if (it != pages.end())
            for (int p : it->second)
                links << "[" + QString::number(p + 1) + "](" + PageAnchor(p + 1) + ")";
        md += "| " + EscapeMarkdown(index_[t].term) + " | " + links.join(", ") + " |\n";
    }
    return md;
}

bool ManualPages::Lay(QString* error) {
    std::vector<Heading> headings;
    std::map<int, std::vector<int>> pages;
    for (int pass = 0; pass < 6; ++pass) {
        Build(ContentsMarkdown(headings), IndexMarkdown(pages));
        KeepPlacementRules();
        std::vector<Heading> nextHeadings = Headings();
        std::map<int, std::vector<int>> nextPages = IndexPages();
        bool same = nextHeadings.size() == headings.size() && nextPages == pages;
        for (size_t i = 0; same && i < headings.size(); ++i)
            same = nextHeadings[i].page == headings[i].page;
        headings = std::move(nextHeadings);
        pages = std::move(nextPages);
        if (same)
            break;
    }
    SplitAtPageFeet();
    // A line of fixed-width text is never broken: one wider than the column would run off the page.
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        if (!IsCode(b))
            continue;
        const QTextLayout* tl = b.layout();
        for (int l = 0; l < tl->lineCount(); ++l)
            if (tl->lineAt(l).x() + tl->lineAt(l).naturalTextWidth() > page_.width()) {
                *error = "a line of fixed-width text is wider than the page: " + b.text();
                return false;
            }
    }
    // A table is never wider than the page, nor a word of it broken: its columns share the page, and
    // a table whose longest words alone were wider would run off it or be broken inside them.
    for (QTextFrame* frame : doc_.rootFrame()->childFrames()) {
        const auto* table = qobject_cast<const QTextTable*>(frame);
        if (!table)
            continue;
        if (doc_.documentLayout()->frameBoundingRect(frame).width() > page_.width() + 1) {
            *error =
                "a table is wider than the page: " + table->cellAt(0, 0).firstCursorPosition().block().text();
            return false;
        }
        for (QTextBlock b = doc_.findBlock(table->firstPosition());
             b.isValid() && b.position() < table->lastPosition(); b = b.next())
            for (int l = 1; l < b.layout()->lineCount(); ++l) {
                const int start = b.layout()->lineAt(l).textStart();
                const QChar before = b.text().at(start - 1);
                if (!before.isSpace() && before != QChar::LineSeparator) {
                    *error = "a word of a table is broken over two lines: " + b.text();
                    return false;
                }
            }
    }
    headings_ = headings;
    title_ = headings.empty() ? QString() : headings.front().title;
    QStringList missing;
    for (size_t t = 0; t < index_.size(); ++t)
        if (!pages.count(static_cast<int>(t)))
            missing << index_[t].term;
    if (!missing.isEmpty()) {
        *error = "index terms that no heading and no bold or italic text defines: " + missing.join(", ");
        return false;
    }
    return true;
}

void ManualPages::Paint() {
    QPainter p(&writer_);
    p.setRenderHint(QPainter::LosslessImageRendering);
    const int pages = doc_.pageCount();
    const QFont foot = ManualFont(QStringLiteral("DejaVu Sans"), kFootPoints);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer_.newPage();
        const QRectF view(0, i * page_.height(), page_.width(), page_.height());
        p.save();
        p.translate(0, -view.top());
        // Lines are laid out so that none crosses a page's edge; the layout draws every line that
        // touches its clip, so the clip stays just inside the page, and a line at the foot of one
        // page is never drawn again at the head of the next.
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = view.adjusted(0, 0.5, 0, -0.5);
        ctx.palette.setColor(QPalette::Text, Qt::black);
        p.setClipRect(view);
        doc_.documentLayout()->draw(&p, ctx);
        p.restore();
        if (i > 0) {
            p.setFont(foot);
            const double r = writer_.resolution();
            const QRectF place(0, page_.height() + r * 0.25, page_.width(), r * 0.3);
            p.drawText(place, Qt::AlignHCenter | Qt::AlignTop, QString::number(i + 1));
        }
    }
}

// The text area of a page in points from the page's top left corner, where the PDF writer puts it:
// on whole device pixels.
QRectF ManualPages::TextAreaPoints() const {
    const QRect pixels = writer_.pageLayout().paintRectPixels(writer_.resolution());
    const double toPoints = 72.0 / writer_.resolution();
    return QRectF(pixels.left() * toPoints, pixels.top() * toPoints, pixels.width() * toPoints,
                  pixels.height() * toPoints);
}

PdfPlace ManualPages::PlaceOf(double y) const {
    const QPageLayout layout = writer_.pageLayout();
    const QRectF paint = TextAreaPoints();
    const QRectF full = layout.fullRect(QPageLayout::Point);
    const int page = PageOf(y + 0.5);
    const double fromTop = paint.top() + (y - page * page_.height()) * 72.0 / writer_.resolution();
    return {page, full.height() - fromTop};
}

std::map<QString, PdfPlace> ManualPages::Targets() const {
    std::map<QString, PdfPlace> targets;
    const double above = writer_.resolution() / 72.0 * 6; // a little room over the target
    for (size_t k = 1; k < headings_.size(); ++k)
        targets[HeadingAnchor(static_cast<int>(k))] =
            PlaceOf(std::max(headings_[k].top - above, headings_[k].page * page_.height()));
    for (const Item& item : Items())
        if (item.figure > 0)
            targets[FigureAnchor(item.figure)] = PlaceOf(std::max(
                item.lines.front().first - above, PageOf(item.lines.front().first + 0.5) * page_.height()));
    for (int p = 0; p < doc_.pageCount(); ++p)
        targets[PageAnchor(p + 1)] = PlaceOf(p * page_.height());
    return targets;
}

std::vector<OutlineEntry> ManualPages::Outline() const {
    std::vector<OutlineEntry> outline;
    for (size_t k = 1; k < headings_.size(); ++k)
        outline.push_back({headings_[k].title, headings_[k].level, HeadingAnchor(static_cast<int>(k))});
    return outline;
}

std::vector<FigurePlacement> ManualPages::Placements() const {
    std::vector<FigurePlacement> placements;
    const QRectF paint = TextAreaPoints();
    const double toPoints = 72.0 / writer_.resolution();
    for (const auto& f : figures_) {
        const int page = PageOf(f->painted.top() + 0.5);
        const QRectF r(paint.left() + f->painted.left() * toPoints,
                       paint.top() + (f->painted.top() - page * page_.height()) * toPoints,
                       f->painted.width() * toPoints, f->painted.height() * toPoints);
        placements.push_back({f->mark.name, page, r});
    }
    return placements;
}

} // namespace ostrel::manual

#include "ManualPages.moc"
