// Builds "OSF manual.pdf" from the manual's Markdown chapters. The pictures in it are made here by
// the program itself: its main window is started offscreen on the default model, and the canvas is
// grabbed before and after a run, so the manual always shows what the program draws.
//
// Usage: ostrel_manual_builder <chapter folder> <output pdf> [<figure folder>]

#include "ManualFigures.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

using namespace ostrel::manual;

constexpr int kResolution = 300;       // dots per inch of the PDF device
constexpr double kMarginInches = 0.85; // around the text on every page
constexpr double kFigureWidthShare = 1.0;
const QString kTocMarker = QStringLiteral("<!-- contents -->");

struct Heading {
    QString title;
    int level = 0;
    int page = 0; // 1-based
};

QString ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The chapters in the order of their file names (01-..., 02-...).
QString JoinChapters(const QString& folder) {
    QDir dir(folder);
    QString all;
    for (const QString& name : dir.entryList({"*.md"}, QDir::Files, QDir::Name))
        all += ReadText(dir.filePath(name)) + "\n\n";
    return all;
}

// Each "<!-- include: NAME -->" line becomes the text the program wrote into NAME in the figure
// folder, as a block of fixed-width text; the line goes when there is no such file.
QString IncludeTexts(QString markdown, const QString& figureFolder) {
    static const QRegularExpression include(QStringLiteral("<!-- include: ([^ ]+) -->"));
    QRegularExpressionMatch m;
    while ((m = include.match(markdown)).hasMatch()) {
        const QString text = ReadText(QDir(figureFolder).filePath(m.captured(1))).trimmed();
        const QString block = text.isEmpty() ? QString() : "```\n" + text + "\n```";
        markdown.replace(m.capturedStart(), m.capturedLength(), block);
    }
    return markdown;
}

// A table of contents in Markdown: one row a heading, with its page.
QString ContentsTable(const std::vector<Heading>& headings) {
    QString md = "| | |\n|:--|--:|\n";
    for (const Heading& h : headings) {
        if (&h == &headings.front())
            continue; // the manual's own title
        const QString indent = h.level == 1 ? QString() : QStringLiteral("&emsp;&emsp;");
        const QString title = h.level == 1 ? "**" + h.title + "**" : h.title;
        md += "| " + indent + title + " | " + QString::number(h.page) + " |\n";
    }
    return md;
}

class ManualDocument {
public:
    ManualDocument(QPdfWriter& writer, const QString& figureFolder)
        : writer_(writer), figures_(figureFolder) {
        const QRectF page = writer_.pageLayout().paintRectPixels(kResolution);
        pageSize_ = page.size();
    }

    // Lays out the manual with the given contents table; returns the headings with their pages.
    std::vector<Heading> Layout(const QString& markdown, const QString& contents) {
        QString md = markdown;
        md.replace(kTocMarker, contents);
        doc_.clear();
        doc_.setDocumentMargin(0);
        doc_.documentLayout()->setPaintDevice(&writer_);
        QFont body(QStringLiteral("DejaVu Serif"));
        body.setPointSizeF(10.5);
        doc_.setDefaultFont(body);
        doc_.setMarkdown(md, QTextDocument::MarkdownDialectGitHub);
        doc_.setBaseUrl(QUrl::fromLocalFile(figures_ + "/"));
        StyleBlocks();
        StyleContents();
        SizeImages();
        doc_.setPageSize(pageSize_);

        std::vector<Heading> headings;
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
            const int level = b.blockFormat().headingLevel();
            if (level < 1 || level > 2)
                continue;
            const QRectF r = doc_.documentLayout()->blockBoundingRect(b);
            headings.push_back({b.text(), level, static_cast<int>(r.top() / pageSize_.height()) + 1});
        }
        return headings;
    }

    int PageCount() const { return doc_.pageCount(); }

    // Paints every page with its number at the foot.
    void Paint() {
        QPainter p(&writer_);
        const int pages = doc_.pageCount();
        QFont footFont(QStringLiteral("DejaVu Sans"));
        footFont.setPointSizeF(8.5);
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer_.newPage();
            p.save();
            const QRectF view(0, i * pageSize_.height(), pageSize_.width(), pageSize_.height());
            p.translate(0, -view.top());
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.clip = view;
            p.setClipRect(view);
            doc_.documentLayout()->draw(&p, ctx);
            p.restore();
            if (i > 0) {
                p.setFont(footFont);
                const QRectF foot(0, pageSize_.height() + kResolution * 0.25, pageSize_.width(),
                                  kResolution * 0.3);
                p.drawText(foot, Qt::AlignHCenter | Qt::AlignTop, QString::number(i + 1));
            }
        }
    }

private:
    // Every chapter starts on a page of its own; headings in a sans face.
    void StyleBlocks() {
        QTextCursor c(&doc_);
        bool first = true;
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
            const int level = b.blockFormat().headingLevel();
            if (level == 0)
                continue;
            c.setPosition(b.position());
            QTextBlockFormat bf = b.blockFormat();
            if (level == 1 && !first)
                bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            first = false;
            bf.setTopMargin(level == 1 ? 0 : kResolution * 0.12);
            bf.setBottomMargin(kResolution * 0.06);
            c.setBlockFormat(bf);
            c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
            QTextCharFormat cf;
            cf.setFontFamilies({QStringLiteral("DejaVu Sans")});
            c.mergeCharFormat(cf);
        }
    }

    // The table of contents (the first table) runs across the page without rules.
    void StyleContents() {
        for (QTextFrame* frame : doc_.rootFrame()->childFrames()) {
            auto* table = qobject_cast<QTextTable*>(frame);
            if (!table)
                continue;
            QTextTableFormat f = table->format();
            f.setBorder(0);
            f.setBorderStyle(QTextFrameFormat::BorderStyle_None);
            f.setCellPadding(kResolution * 0.01);
            f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            table->setFormat(f);
            return;
        }
    }

    // Pictures take the width of the text column, keeping their proportions. The layout sizes an
    // image in screen pixels and scales it by the device's resolution, so the width is given so.
    void SizeImages() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double screenDpi = screen ? screen->logicalDotsPerInchX() : 96.0;
        const double width = pageSize_.width() * kFigureWidthShare * screenDpi / writer_.logicalDpiX();
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                QTextFragment f = it.fragment();
                if (!f.charFormat().isImageFormat())
                    continue;
                QTextImageFormat img = f.charFormat().toImageFormat();
                const QImage picture(QDir(figures_).filePath(img.name()));
                if (picture.isNull() || picture.width() == 0)
                    continue;
                img.setWidth(width);
                img.setHeight(width * picture.height() / picture.width());
                QTextCursor c(&doc_);
                c.setPosition(f.position());
                c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
                c.setCharFormat(img);
            }
        }
    }

    QPdfWriter& writer_;
    QString figures_;
    QSizeF pageSize_;
    QTextDocument doc_;
};

// Lays the manual out until the contents table's page numbers no longer move the pages they list.
bool BuildPdf(const QString& markdown, const QString& figureFolder, const QString& output) {
    const QString partial = output + ".part";
    bool ok = false;
    {
        QPdfWriter writer(partial);
        writer.setResolution(kResolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(kMarginInches, kMarginInches, kMarginInches, kMarginInches),
                              QPageLayout::Inch);
        writer.setTitle(QStringLiteral("Ostrel manual"));
        writer.setCreator(QStringLiteral("Ostrel"));
        ManualDocument doc(writer, figureFolder);

        std::vector<Heading> headings = doc.Layout(markdown, ContentsTable({}));
        for (int pass = 0; pass < 4; ++pass) {
            const std::vector<Heading> next = doc.Layout(markdown, ContentsTable(headings));
            bool same = next.size() == headings.size();
            for (size_t i = 0; same && i < next.size(); ++i)
                same = next[i].page == headings[i].page;
            headings = next;
            if (same)
                break;
        }
        doc.Paint();
        ok = doc.PageCount() > 0;
    }
    if (!ok)
        return false;
    QFile::remove(output);
    return QFile::rename(partial, output);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr,
                     "usage: ostrel_manual_builder <chapter folder> <output pdf> [<figure folder>]\n");
        return 2;
    }
    const QString chapters = args.at(1);
    const QString output = args.at(2);
    const QString figures =
        args.size() > 3 ? args.at(3) : QFileInfo(output).absolutePath() + "/manual-figures";
    QDir().mkpath(figures);

    QString error;
    if (!RenderManualFigures(figures, &error)) {
        std::fprintf(stderr, "manual figures: %s\n", qPrintable(error));
        return 1;
    }
    const QString markdown = IncludeTexts(JoinChapters(chapters), figures);
    if (markdown.trimmed().isEmpty()) {
        std::fprintf(stderr, "no chapters in %s\n", qPrintable(chapters));
        return 1;
    }
    if (!BuildPdf(markdown, figures, output)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
