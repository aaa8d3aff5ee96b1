#pragma once
// The manual's own markup inside its Markdown chapters (figures, references to them, texts the
// program wrote, the index terms), turned into plain Markdown. The builder lays out what this makes;
// the manual's test reads the same to know what the built manual must say.

#include <QString>
#include <QStringList>

#include <vector>

namespace ostrel::manual {

// One figure of the manual, in the order the chapters show them.
struct FigureMark {
    int number = 0;  // counted from 1 through the manual
    QString name;    // its file in the figure folder
    QString id;      // what [[id]] in the text refers to; empty for a figure given as an image line
    QString caption; // Markdown
    QString chapter; // the chapter file it stands in
};

// The chapters as one Markdown text: every include brought in, every reference made a link, every
// figure a paragraph of its own holding only FigureToken(number).
struct ManualSource {
    QString markdown;
    std::vector<FigureMark> figures;
    QStringList includes; // the names of the texts brought in, in order
};

// An entry of the index: the term as listed, then every spelling that counts as it (the term first).
struct IndexTerm {
    QString term;
    QStringList spellings;
};

// The file in the figure folder that holds the values the program wrote for {{name}}: one a line,
// the name, a TAB and the text.
inline const QString kValuesName = QStringLiteral("values.txt");

// Reads the chapters of folder (*.md, in the order of their names) and expands the markup; the
// texts to include and the values are read from figureFolder. False, with a message naming the
// chapter, when a figure line is malformed, a figure id is given twice, a reference names no figure
// or no single heading, a value or an included text does not exist, or a line starts a quotation (a
// warning) inside a paragraph or a list item: a '>' first on an indented line, or on a line after
// one that is neither empty nor itself a quotation's (the message names the line).
bool ReadManualSource(const QString& chapterFolder, const QString& figureFolder, ManualSource* source,
                      QString* error);

// The paragraph that stands for figure number in ManualSource::markdown.
QString FigureToken(int number);
// The Markdown of a figure's caption as the manual prints it: "**Figure N.** caption".
QString FigureCaptionMarkdown(const FigureMark& figure);
// The link target of a figure, of a page (1-based) and of the k-th heading of the contents.
QString FigureAnchor(int number);
QString PageAnchor(int page);
QString HeadingAnchor(int k);

// The index terms of path, one a line: "Term" or "Term | other spelling | ...". An absent file is no
// index (true, no terms); an unreadable one or a line with an empty spelling is an error.
bool ReadIndexTerms(const QString& path, std::vector<IndexTerm>* terms, QString* error);

// The manual prints a minus sign as the typographic minus; its text layer reads it as the
// hyphen-minus a number is typed with, so that a value copied out of the manual, or searched for as
// typed ("-0.5236"), is the value printed.
inline constexpr char16_t kPrintedMinus = u'\u2212';
inline constexpr char16_t kCopiedMinus = u'-';

// Markdown special characters of text escaped, so that it shows as written inside a table cell.
QString EscapeMarkdown(const QString& text);

} // namespace ostrel::manual
