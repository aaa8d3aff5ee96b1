#pragma once
// The manual laid out on A4 pages and painted into a PDF: the chapters' Markdown with its figures,
// the contents table and the index, paginated so that every line, figure and heading has one page.

#include "ManualMarkup.h"

#include <QRectF>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class QPdfWriter;
class QTextTable;
class QTextTableCell;

namespace ostrel::manual {

class FigureObject;
struct Figure;

// A place in the written PDF: a page (from 0) and the height on it in PDF points, from the foot.
struct PdfPlace {
    int page = 0;
    double y = 0;
};

struct OutlineEntry {
    QString title;
    int level = 1;  // 1 a chapter, 2 a section of it
    QString anchor; // its link target
};

// Where a figure's picture stands: its page (from 0) and its rectangle in PDF points from the page's
// top left corner.
struct FigurePlacement {
    QString name;
    int page = 0;
    QRectF rect;
};

class ManualPages {
public:
    ManualPages(QPdfWriter& writer, ManualSource source, std::vector<IndexTerm> index);
    ~ManualPages();

    // Reads the figures from the folder: a QPicture (*.pic) is drawn as vectors, any other picture
    // is embedded without loss. False, naming it, when one cannot be read.
    bool LoadFigures(const QString& figureFolder, QString* error);

    // Lays the manual out until the contents and the index no longer move the pages they list.
    // False when an index term is found nowhere in the text.
    bool Lay(QString* error);

    // Paints every page, with its number at the foot from the second page on.
    void Paint();

    int PageCount() const { return doc_.pageCount(); }
    // The manual's own title: its first heading.
    QString Title() const { return title_; }
    // Every link target of the manual ("#figure-3", "#page-7", "#section-2") and where it stands.
    std::map<QString, PdfPlace> Targets() const;
    // The chapters and their sections, in order.
    std::vector<OutlineEntry> Outline() const;
    // Where each figure was painted (known after Paint).
    std::vector<FigurePlacement> Placements() const;

private:
    struct Heading {
        QString title;
        int level = 0;
        int page = 0; // from 0
        double top = 0;
    };
    struct Item; // a paragraph or a table of the root frame, as the page rules see it

    void Build(const QString& contents, const QString& index);
    void StyleBlocks();
    void PlaceFigures();
    void NumberListsInText();
    void KeepSpansWhole();
    void BalanceHeadings();
    void KeepPlacementRules();
    void SplitAtPageFeet();
    QTextBlock SplitBlock(const QTextBlock& head, int line);
    bool MendFirstFault(const std::vector<Item>& items);
    bool BreakBefore(const std::vector<Item>& items, size_t i);
    const Item* LeadIn(const std::vector<Item>& items, size_t i) const;
    int SplitRow(const QTextTable& table) const;
    bool KeepRowWhole(const std::vector<Item>& items, size_t i, QTextTable& table, int row);
    void FixColumnWidths(QTextTable& table);
    void ShareColumnWidths(QTextTable& table);
    std::pair<double, double> TextExtent(const QTextTableCell& cell) const;
    std::vector<Item> Items() const;
    std::vector<Heading> Headings() const;
    std::map<int, std::vector<int>> IndexPages() const; // term -> pages, from 0
    QString ContentsMarkdown(const std::vector<Heading>& headings) const;
    QString IndexMarkdown(const std::map<int, std::vector<int>>& pages) const;

    QTextBlock IndexHeading() const;
    std::vector<std::pair<double, double>> LinesOf(const QTextBlock& b) const;
    int PageOf(double y) const;
    PdfPlace PlaceOf(double y) const;
    QRectF TextAreaPoints() const;

    QPdfWriter& writer_;
    ManualSource source_;
    std::vector<IndexTerm> index_;
    QSizeF page_;     // the text area of a page, in device pixels
    double unit_ = 1; // a point in the lengths of text formats
    std::vector<std::unique_ptr<Figure>> figures_;
    std::unique_ptr<FigureObject> figureObject_;
    QTextDocument doc_;
    QString title_;
    std::vector<Heading> headings_;
};

} // namespace ostrel::manual
