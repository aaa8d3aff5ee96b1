// Builds "OSF manual.pdf" from the manual's Markdown chapters. The pictures in it are made here by
// the program itself: its main window is started offscreen on the default model and drawn as a user
// would see it, so the manual always shows what the program draws.
//
// Usage: ostrel_manual_builder <chapter folder> <program source folder> <output pdf> [<figure folder>]
//
// The chapters are the folder's *.md files in the order of their names, in GitHub Markdown, with
// this markup of the manual's own:
//
//   <!-- figure: NAME | ID | Caption text -->
//       On a line of its own: the figure NAME from the figure folder, as the figure program writes
//       it, across the text column, with "Figure N. Caption text" under it (the caption may use
//       Markdown emphasis and [[ID]]). N counts the figures in order through the manual. A figure and
//       its caption always stand together on one page; a figure that does not fit under the text
//       before it is drawn down to 60 % of its size rather than leave the room empty.
//       NAME ending in ".pic" is a QPicture, drawn into the PDF as vectors and text, framed by its
//       bounding rectangle (QPicture::setBoundingRect): what it draws outside is hidden, but text
//       there would still be found by a search, so the figure program records no text that does
//       not lie wholly inside the frame. Any other NAME is a
//       picture (PNG), embedded without loss at its own pixels. A figure is scaled to the column's
//       width (473 pt), or less when it would be taller than 55 % of the page's text height
//       (396 pt); so a QPicture W units wide shows a font of s units at s * 473 / W pt.
//       A line "![Caption text](NAME)" of its own is a figure too, one that nothing refers to.
//   [[ID]]
//       Anywhere in the text: "Figure N" of the figure with that ID, as a link to it. An ID that no
//       figure has stops the build with a message naming the chapter.
//   [[#Title]]
//       Anywhere in the text: the chapter or section (# or ##) of that title, "Title" in quotes, as a
//       link to it. A title that no heading has, or that two have, stops the build.
//   {{name}}
//       Anywhere, captions included: the value the program wrote for name while the figures were
//       made (values.txt in the figure folder), such as a number a search found. A name the program
//       wrote no value for stops the build.
//   <!-- include: NAME -->
//       The text the program wrote into NAME in the figure folder, as fixed-width text, exactly as
//       written but for its TABs: TAB-separated columns are set with spaces, so that the text can be
//       copied out of the PDF and read by the program again. A NAME the program did not write stops
//       the build. A line of fixed-width text wider than the page stops the build.
//   > text
//       A quoted block is a warning, set on a pale amber ground: after an empty line, each of its
//       lines starting with '>' at the left edge. A '>' that starts an indented line, or a line
//       after one of a paragraph or a list item (where wrapping put it first), stops the build with
//       a message naming the chapter and the line.
//
// Text in straight double quotes is the program's own: every such text must be one that the
// program can show (its string literals, read from the program source folder), or the build stops
// naming each quote that is not (ManualQuotes.h). A "…" in a quote stands for what the program fills
// in. Quotations of anything else use typographic quotes.
//   <!-- contents -->
//       The contents: each chapter (#) and section (##) after the first heading with its page, each
//       entry a link to its page. The first heading is the manual's title.
//
// index.txt in the chapter folder, when there is one, lists the index: one entry a line, "Term" or
// "Term | other spelling | ...". The builder appends a chapter "Index" listing each term, in
// alphabetical order, with the pages that define or explain it: where it or one of its spellings
// (whole words, any case) stands in a heading or in bold or italic text, other than a quoted message
// or a table. A term that nothing defines stops the build.
//
// The pages: A4, a heading always with the first lines of what follows it and never ending in a line of one
// word, no paragraph's first or last line alone at a page's edge, fixed-width text under 60 % of a page never
// split nor parted from a short paragraph that introduces it with a colon, a table's row never split (the
// rows after a page's foot go on under a copy of the header) nor its first or last row alone on a page, a
// table's columns at least one and a half times the body size apart (so that a viewer's search reads each
// cell whole) and, where they do not fit, given the page's width by how much more text each holds than its
// longest word (a table wider than the page, or with a word broken over two lines, stops the build), a
// word, a code span or a link out of the manual never broken over two lines (a line breaks at a space, never
// at a hyphen), a chapter never started in the lowest third of a page, and only the first chapter after the
// title starts a page of its own. The PDF has an outline of the chapters and their sections, the contents and
// every reference jump to their targets, and its title (the first heading), author and language are set. Its
// text layer reads a printed minus sign as the hyphen-minus a number is typed with.

#include "ManualFigures.h"
#include "ManualMarkup.h"
#include "ManualPages.h"
#include "ManualPdfLinks.h"
#include "ManualQuotes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include <cstdio>

namespace {

using namespace ostrel::manual;

constexpr int kResolution = 300;       // dots per inch of the PDF device
constexpr double kMarginInches = 0.85; // around the text on every page
const QString kAuthor = QStringLiteral("The Ostrel developers");
const QString kLanguage = QStringLiteral("en-GB");

// Where each figure's picture stands, one a line: name, page (from 1), and its rectangle in points
// from the page's top left corner (x, y, width, height), for the manual's test to find it.
bool WritePlacements(const std::vector<FigurePlacement>& placements, const QString& path) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QString text;
    for (const FigurePlacement& p : placements)
        text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                    .arg(p.name)
                    .arg(p.page + 1)
                    .arg(p.rect.x(), 0, 'f', 4)
                    .arg(p.rect.y(), 0, 'f', 4)
                    .arg(p.rect.width(), 0, 'f', 4)
                    .arg(p.rect.height(), 0, 'f', 4);
    f.write(text.toUtf8());
    return f.commit();
}

bool BuildPdf(const ManualSource& source, const std::vector<IndexTerm>& index, const QString& figureFolder,
              const QString& output, QString* error) {
    const QString painted = output + ".part";
    PdfFinish finish;
    std::vector<FigurePlacement> placements;
    {
        QPdfWriter writer(painted);
        writer.setResolution(kResolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(kMarginInches, kMarginInches, kMarginInches, kMarginInches),
                              QPageLayout::Inch);
        writer.setCreator(QStringLiteral("Ostrel"));
        ManualPages pages(writer, source, index);
        if (!pages.LoadFigures(figureFolder, error) || !pages.Lay(error))
            return false;
        pages.Paint();
        finish = {pages.Title(), kAuthor, kLanguage, pages.Targets(), pages.Outline()};
        placements = pages.Placements();
    }
    const QString finished = output + ".links";
    const bool ok = FinishPdf(painted, finished, finish, error);
    QFile::remove(painted);
    if (!ok)
        return false;
    if (!WritePlacements(placements, QDir(figureFolder).filePath("figure-placements.txt"))) {
        *error = "cannot write the figures' placements into " + figureFolder;
        return false;
    }
    QFile::remove(output);
    if (!QFile::rename(finished, output)) {
        *error = "cannot write " + output;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr,
                     "usage: ostrel_manual_builder <chapter folder> <program source folder> <output pdf> "
                     "[<figure folder>]\n");
        return 2;
    }
    const QString chapters = args.at(1);
    const QString sources = args.at(2);
    const QString output = args.at(3);
    const QString figures =
        args.size() > 4 ? args.at(4) : QFileInfo(output).absolutePath() + "/manual-figures";
    QDir().mkpath(figures);

    QString error;
    ProgramTexts program;
    if (!program.Read(sources, &error) || !CheckQuotedTexts(chapters, program, &error)) {
        std::fprintf(stderr, "manual: %s\n", qPrintable(error));
        return 1;
    }
    if (!RenderManualFigures(figures, &error)) {
        std::fprintf(stderr, "manual figures: %s\n", qPrintable(error));
        return 1;
    }
    ManualSource source;
    std::vector<IndexTerm> index;
    if (!ReadManualSource(chapters, figures, &source, &error) ||
        !ReadIndexTerms(QDir(chapters).filePath("index.txt"), &index, &error)) {
        std::fprintf(stderr, "manual: %s\n", qPrintable(error));
        return 1;
    }
    if (!BuildPdf(source, index, figures, output, &error)) {
        std::fprintf(stderr, "manual: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
