#include "ManualMarkup.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace ostrel::manual {

namespace {

struct Chapter {
    QString name;
    QString text;
};

bool ReadText(const QString& path, QString* text) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *text = QString::fromUtf8(f.readAll());
    return true;
}

// Each figure line becomes its token paragraph; the figures are numbered in the order met.
bool MarkFigures(Chapter& chapter, std::vector<FigureMark>& figures, QString* error) {
    static const QRegularExpression figureLine(QStringLiteral("^[ \\t]*<!--[ \\t]*figure:(.*)$"),
                                               QRegularExpression::MultilineOption);
    static const QRegularExpression figureFields(QStringLiteral("^([^|]*)\\|([^|]*)\\|(.*?)-->[ \\t]*$"));
    static const QRegularExpression imageLine(
        QStringLiteral("^[ \\t]*!\\[([^\\]]*)\\]\\(([^)\\s]+)\\)[ \\t]*$"),
        QRegularExpression::MultilineOption);
    QString out;
    const QStringList lines = chapter.text.split('\n');
    for (const QString& line : lines) {
        FigureMark figure;
        if (const auto m = figureLine.match(line); m.hasMatch()) {
            const auto fields = figureFields.match(m.captured(1));
            if (!fields.hasMatch()) {
                *error = chapter.name +
                         ": a figure line needs \"<!-- figure: NAME | ID | Caption -->\": " + line.trimmed();
                return false;
            }
            figure.name = fields.captured(1).trimmed();
            figure.id = fields.captured(2).trimmed();
            figure.caption = fields.captured(3).trimmed();
            if (figure.name.isEmpty() || figure.id.isEmpty() || figure.caption.isEmpty() ||
                figure.id.contains(QRegularExpression(QStringLiteral("[\\s\\[\\]]")))) {
                *error = chapter.name +
                         ": a figure line needs a name, an id (no spaces or brackets) and a "
                         "caption: " +
                         line.trimmed();
                return false;
            }
        } else if (const auto image = imageLine.match(line); image.hasMatch()) {
            figure.name = image.captured(2);
            figure.caption = image.captured(1).trimmed();
        } else {
            out += line + '\n';
            continue;
        }
        figure.number = static_cast<int>(figures.size()) + 1;
        figure.chapter = chapter.name;
        // A paragraph of its own, whatever stands around the line.
        out += "\n" + FigureToken(figure.number) + "\n\n";
        figures.push_back(figure);
    }
    out.chop(1);
    chapter.text = out;
    return true;
}

// A quoted block is a warning: a block of its own, after an empty line, each of its lines starting
// with '>' at the left edge. A '>' that starts any other line, outside fixed-width text, stands where
// a paragraph or a list item wrapped before one ("as Model\n> Modify does."), and would set the rest
// of that line as a warning: refused, naming the chapter and the line as an editor counts it.
bool RefuseStrayQuotations(const Chapter& chapter, QString* error) {
    static const QRegularExpression quoteLine(QStringLiteral("^([ \\t]*)>"));
    const QStringList lines = chapter.text.split('\n');
    bool fenced = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed().startsWith(QStringLiteral("```"))) {
            fenced = !fenced;
            continue;
        }
        const auto m = quoteLine.match(line);
        if (fenced || !m.hasMatch())
            continue;
        // A line before it that is empty, or a line of the same warning, which was judged so too.
        const bool opensOrGoesOn = i == 0 || lines[i - 1].trimmed().isEmpty() || lines[i - 1].startsWith('>');
        if (m.captured(1).isEmpty() && opensOrGoesOn)
            continue;
        *error =
            QStringLiteral("%1: line %2 starts a quotation, which is set as a warning, inside a paragraph "
                           "or a list item (a '>' that wrapping put first: keep it within the line): %3")
                .arg(chapter.name)
                .arg(i + 1)
                .arg(line.trimmed());
        return false;
    }
    return true;
}

// The chapters' and sections' headings (# and ##) in order, outside fixed-width text: the manual's
// title first, then each with the number the contents gives it.
QStringList HeadingTitles(const std::vector<Chapter>& chapters) {
    static const QRegularExpression heading(QStringLiteral("^#{1,2}[ \\t]+(.+?)[ \\t]*$"));
    QStringList titles;
    for (const Chapter& chapter : chapters) {
        bool fenced = false;
        for (const QString& line : chapter.text.split('\n')) {
            if (line.trimmed().startsWith(QStringLiteral("```")))
                fenced = !fenced;
            else if (const auto m = heading.match(line); !fenced && m.hasMatch())
                titles << m.captured(1);
        }
    }
    return titles;
}

// Each [[id]] in text becomes a link to its figure, "Figure N", and each [[#Title]] a link to the
// chapter or section of that title, "Title" in quotes; where names the chapter for a message.
bool LinkReferences(QString& text, const QString& where, const std::vector<FigureMark>& figures,
                    const QStringList& headings, QString* error) {
    static const QRegularExpression reference(QStringLiteral("\\[\\[([^\\]]*)\\]\\]"));
    QString out;
    qsizetype from = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString id = m.captured(1).trimmed();
        out += text.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        if (id.startsWith('#')) {
            const QString title = id.mid(1).trimmed();
            const qsizetype k = headings.indexOf(title);
            if (k < 1 || headings.indexOf(title, k + 1) >= 0) {
                *error = where + ": [[" + id + "]] names " +
                         (k < 1 ? "no chapter or section of the manual" : "more than one section");
                return false;
            }
            out += "\"[" + EscapeMarkdown(title) + "](" + HeadingAnchor(static_cast<int>(k)) + ")\"";
            continue;
        }
        const auto figure = std::find_if(figures.begin(), figures.end(),
                                         [&](const FigureMark& f) { return !f.id.isEmpty() && f.id == id; });
        if (figure == figures.end()) {
            *error = where + ": [[" + id + "]] names no figure of the manual";
            return false;
        }
        out += "[Figure " + QString::number(figure->number) + "](" + FigureAnchor(figure->number) + ")";
    }
    text = out + text.mid(from);
    return true;
}

// Each {{name}} becomes the value the program wrote for it while the figures were made.
bool InsertValues(Chapter& chapter, const std::map<QString, QString>& values, QString* error) {
    static const QRegularExpression value(QStringLiteral("\\{\\{([^}]*)\\}\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = value.globalMatch(chapter.text); it.hasNext();) {
        const auto m = it.next();
        const auto found = values.find(m.captured(1).trimmed());
        if (found == values.end()) {
            *error = chapter.name + ": the program wrote no value {{" + m.captured(1).trimmed() + "}}";
            return false;
        }
        out += chapter.text.mid(from, m.capturedStart() - from) + found->second;
        from = m.capturedEnd();
    }
    chapter.text = out + chapter.text.mid(from);
    return true;
}

// The values the program wrote: one a line, its name, a TAB and its text. None when there is no
// such file.
std::map<QString, QString> ReadValues(const QString& path) {
    std::map<QString, QString> values;
    QString text;
    if (!ReadText(path, &text))
        return values;
    for (const QString& line : text.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab > 0)
            values[line.left(tab)] = line.mid(tab + 1);
    }
    return values;
}

// A TAB-separated text set in columns of spaces. Fixed-width text shows a TAB as room but writes
// no character for it, so a copy out of the manual would run the numbers together; with spaces it
// reads back as the program reads blank-separated values. Runs of lines with the same number of
// fields share their columns.
QString AlignColumns(const QString& text) {
    const QStringList lines = text.split('\n');
    std::vector<QStringList> fields;
    for (const QString& line : lines)
        fields.push_back(line.split('\t'));
    QStringList out;
    for (size_t first = 0; first < fields.size();) {
        size_t end = first + 1;
        while (end < fields.size() && fields[end].size() == fields[first].size())
            ++end;
        std::vector<qsizetype> width(static_cast<size_t>(fields[first].size()), 0);
        for (size_t l = first; l < end; ++l)
            for (qsizetype c = 0; c < fields[l].size(); ++c)
                width[static_cast<size_t>(c)] = std::max(width[static_cast<size_t>(c)], fields[l][c].size());
        for (size_t l = first; l < end; ++l) {
            QString line;
            for (qsizetype c = 0; c + 1 < fields[l].size(); ++c)
                line += fields[l][c].leftJustified(width[static_cast<size_t>(c)] + 2);
            out << line + fields[l].back();
        }
        first = end;
    }
    return out.join('\n');
}

// Each "<!-- include: NAME -->" becomes the text the program wrote into NAME, as fixed-width text,
// its TAB-separated columns set with spaces.
bool IncludeTexts(Chapter& chapter, const QString& figureFolder, QStringList& includes, QString* error) {
    static const QRegularExpression include(QStringLiteral("<!--[ \\t]*include:[ \\t]*([^ \\t]+)[ \\t]*-->"));
    static const QRegularExpression ticks(QStringLiteral("`+"));
    QString out;
    qsizetype from = 0;
    for (auto it = include.globalMatch(chapter.text); it.hasNext();) {
        const auto m = it.next();
        QString text;
        if (!ReadText(QDir(figureFolder).filePath(m.captured(1)), &text)) {
            *error = chapter.name + ": the program wrote no text " + m.captured(1) + " to include";
            return false;
        }
        text = AlignColumns(text.trimmed());
        // A fence longer than any run of backticks in the text, so that the text cannot close it.
        qsizetype longest = 2;
        for (auto t = ticks.globalMatch(text); t.hasNext();)
            longest = std::max(longest, t.next().capturedLength());
        const QString fence(longest + 1, '`');
        out += chapter.text.mid(from, m.capturedStart() - from);
        out += "\n" + fence + "\n" + text + "\n" + fence + "\n";
        from = m.capturedEnd();
        includes << m.captured(1);
    }
    chapter.text = out + chapter.text.mid(from);
    return true;
}

} // namespace

bool ReadManualSource(const QString& chapterFolder, const QString& figureFolder, ManualSource* source,
                      QString* error) {
    const QDir dir(chapterFolder);
    std::vector<Chapter> chapters;
    for (const QString& name : dir.entryList({"*.md"}, QDir::Files, QDir::Name)) {
        Chapter chapter{name, {}};
        if (!ReadText(dir.filePath(name), &chapter.text)) {
            *error = "cannot read " + dir.filePath(name);
            return false;
        }
        chapters.push_back(std::move(chapter));
    }
    if (chapters.empty()) {
        *error = "no chapters (*.md) in " + chapterFolder;
        return false;
    }

    // Judged on the chapters as written, so that a line is named as an editor counts it.
    for (const Chapter& chapter : chapters)
        if (!RefuseStrayQuotations(chapter, error))
            return false;

    const std::map<QString, QString> values = ReadValues(QDir(figureFolder).filePath(kValuesName));
    for (Chapter& chapter : chapters)
        if (!InsertValues(chapter, values, error))
            return false;
    const QStringList headings = HeadingTitles(chapters);

    ManualSource made;
    std::set<QString> ids;
    for (Chapter& chapter : chapters) {
        const size_t first = made.figures.size();
        if (!MarkFigures(chapter, made.figures, error))
            return false;
        for (size_t f = first; f < made.figures.size(); ++f) {
            const QString& id = made.figures[f].id;
            if (!id.isEmpty() && !ids.insert(id).second) {
                *error = chapter.name + ": the figure id " + id + " is given twice";
                return false;
            }
        }
    }
    for (FigureMark& figure : made.figures)
        if (!LinkReferences(figure.caption, figure.chapter, made.figures, headings, error))
            return false;
    for (Chapter& chapter : chapters) {
        if (!LinkReferences(chapter.text, chapter.name, made.figures, headings, error) ||
            !IncludeTexts(chapter, figureFolder, made.includes, error))
            return false;
        made.markdown += chapter.text + "\n\n";
    }
    *source = std::move(made);
    return true;
}

QString FigureToken(int number) {
    return QStringLiteral("@@figure-%1@@").arg(number);
}

QString FigureCaptionMarkdown(const FigureMark& figure) {
    return QStringLiteral("**Figure %1.** %2").arg(figure.number).arg(figure.caption);
}

QString FigureAnchor(int number) {
    return QStringLiteral("#figure-%1").arg(number);
}

QString PageAnchor(int page) {
    return QStringLiteral("#page-%1").arg(page);
}

QString HeadingAnchor(int k) {
    return QStringLiteral("#section-%1").arg(k);
}

bool ReadIndexTerms(const QString& path, std::vector<IndexTerm>* terms, QString* error) {
    terms->clear();
    if (!QFile::exists(path))
        return true;
    QString text;
    if (!ReadText(path, &text)) {
        *error = "cannot read " + path;
        return false;
    }
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        IndexTerm term;
        for (const QString& spelling : lines[i].split('|'))
            term.spellings << spelling.simplified();
        if (term.spellings.contains(QString())) {
            *error =
                QStringLiteral("%1, line %2: an index entry with an empty spelling").arg(path).arg(i + 1);
            return false;
        }
        term.term = term.spellings.front();
        terms->push_back(term);
    }
    return true;
}

QString EscapeMarkdown(const QString& text) {
    static const QString special = QStringLiteral("\\`*_[]<>|#~&!");
    QString out;
    for (const QChar c : text) {
        if (special.contains(c))
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace ostrel::manual
