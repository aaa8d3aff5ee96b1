#include "ManualQuotes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace ostrel::manual {

namespace {

// Where a program text takes a value: at each "%n" and at both ends, where it may be joined to
// another text.
const QChar kHole(0xE000);
const QChar kEllipsis(0x2026);

bool IsIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == '_';
}

QString OneSpaced(const QString& text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return QString(text).replace(space, QStringLiteral(" "));
}

// The escape at s[i] (a backslash) decoded into out; returns the index after it.
qsizetype DecodeEscape(const QString& s, qsizetype i, QString& out) {
    const qsizetype n = s.size();
    if (i + 1 >= n)
        return n;
    const QChar e = s[i + 1];
    const auto hex = [&](qsizetype from, int most) {
        qsizetype end = from;
        while (end < n && end - from < most && QStringLiteral("0123456789abcdefABCDEF").contains(s[end]))
            ++end;
        const char32_t code = s.mid(from, end - from).toUInt(nullptr, 16);
        out += QString::fromUcs4(&code, 1);
        return end;
    };
    switch (e.unicode()) {
    case 'n':
    case 'r':
    case 't':
    case 'v':
    case 'f':
        out += ' ';
        return i + 2;
    case 'a':
    case 'b':
        return i + 2;
    case 'x':
        return hex(i + 2, 8);
    case 'u':
        return hex(i + 2, 4);
    case 'U':
        return hex(i + 2, 8);
    default:
        break;
    }
    if (e >= '0' && e <= '7') {
        qsizetype end = i + 1;
        while (end < n && end - (i + 1) < 3 && s[end] >= '0' && s[end] <= '7')
            ++end;
        out += QChar(static_cast<char16_t>(s.mid(i + 1, end - i - 1).toUInt(nullptr, 8)));
        return end;
    }
    out += e; // \" \' \\ \?
    return i + 2;
}

// The literal that starts with the quote at s[i]; returns the index after it.
qsizetype ReadLiteral(const QString& s, qsizetype i, QString& out) {
    const qsizetype n = s.size();
    ++i;
    while (i < n && s[i] != '"' && s[i] != '\n') {
        if (s[i] == '\\')
            i = DecodeEscape(s, i, out);
        else
            out += s[i++];
    }
    return std::min(n, i + 1);
}

// The raw literal R"delimiter(...)delimiter" whose quote is at s[i]; returns the index after it.
qsizetype ReadRawLiteral(const QString& s, qsizetype i, QString& out) {
    const qsizetype open = s.indexOf('(', i);
    if (open < 0)
        return s.size();
    const QString close = ')' + s.mid(i + 1, open - i - 1) + '"';
    const qsizetype end = s.indexOf(close, open);
    if (end < 0)
        return s.size();
    out += s.mid(open + 1, end - open - 1);
    return end + close.size();
}

// The value a quote may hold where the program fills one in, at position p: the lengths of the
// number or the quoted text that starts there.
std::vector<qsizetype> ValuesAt(const QString& quote, qsizetype p) {
    static const QRegularExpression number(
        QStringLiteral("\\G[-+\\x{2212}]?(?:\\d+(?:[.,]\\d+)*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    static const QRegularExpression quoted(QStringLiteral("\\G\"[^\"]*\""));
    std::vector<qsizetype> lengths;
    for (const QRegularExpression* value : {&number, &quoted}) {
        const auto m = value->match(quote, p, QRegularExpression::NormalMatch,
                                    QRegularExpression::AnchorAtOffsetMatchOption);
        if (m.hasMatch() && m.capturedLength() > 0)
            lengths.push_back(m.capturedLength());
    }
    return lengths;
}

// The longest run of the quote that holds no value, which a text that shows it must contain.
QString LongestPlainRun(const QString& quote) {
    static const QRegularExpression values(QStringLiteral("\"[^\"]*\"|[-+\\x{2212}]?[\\d.,]*\\d[\\d.,]*"));
    QString longest;
    for (const QString& run : QString(quote).replace(values, QString(kHole)).split(kHole))
        if (run.size() > longest.size())
            longest = run;
    return longest;
}

} // namespace

QStringList StringLiterals(const QString& s) {
    QStringList literals;
    bool joinable = false; // the last token was a string literal: the next one continues it
    const auto add = [&](const QString& text) {
        if (joinable && !literals.isEmpty())
            literals.back() += text;
        else
            literals << text;
        joinable = true;
    };
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (s.mid(i, 2) == QStringLiteral("//")) {
            const qsizetype end = s.indexOf('\n', i);
            i = end < 0 ? n : end;
        } else if (s.mid(i, 2) == QStringLiteral("/*")) {
            const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c.isDigit() && (i == 0 || !IsIdentifierChar(s[i - 1]))) {
            // A number, whose digit separators are not character literals.
            ++i;
            while (i < n && (IsIdentifierChar(s[i]) || s[i] == '.' || s[i] == '\'' ||
                             ((s[i] == '+' || s[i] == '-') && QStringLiteral("eEpP").contains(s[i - 1]))))
                ++i;
            joinable = false;
        } else if (IsIdentifierChar(c)) {
            const qsizetype start = i;
            while (i < n && IsIdentifierChar(s[i]))
                ++i;
            const QString word = s.mid(start, i - start);
            if (i < n && s[i] == '"' && QStringList{"R", "u8R", "uR", "UR", "LR"}.contains(word)) {
                QString text;
                i = ReadRawLiteral(s, i, text);
                add(text);
            } else if (i < n && s[i] == '"' && QStringList{"u8", "u", "U", "L"}.contains(word)) {
                QString text;
                i = ReadLiteral(s, i, text);
                add(text);
            } else {
                joinable = false;
            }
        } else if (c == '\'') {
            ++i;
            while (i < n && s[i] != '\'' && s[i] != '\n')
                i += s[i] == '\\' ? 2 : 1;
            ++i;
            joinable = false;
        } else if (c == '"') {
            QString text;
            i = ReadLiteral(s, i, text);
            add(text);
        } else {
            ++i;
            joinable = false;
        }
    }
    return literals;
}

ProgramTexts::ProgramTexts(const QStringList& literals) {
    static const QRegularExpression placeholder(QStringLiteral("%L?[1-9]"));
    QStringList all;
    for (const QString& literal : literals) {
        const QString text = OneSpaced(literal);
        if (text.trimmed().isEmpty())
            continue;
        all << text;
        if (text.contains('&')) {
            QString shown = text;
            shown.replace(QStringLiteral("&&"), QString(QChar(0x1)));
            shown.remove('&');
            shown.replace(QChar(0x1), '&');
            all << shown;
        }
    }
    all.removeDuplicates();
    for (QString text : all) {
        texts_ << kHole + text.replace(placeholder, QString(kHole)) + kHole;
        if (texts_.back().size() > 2)
            starts_[texts_.back()[1]].push_back(texts_.size() - 1);
    }
}

bool ProgramTexts::Read(const QString& sourceFolder, QString* error) {
    QStringList literals;
    int files = 0;
    QDirIterator it(sourceFolder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = "cannot read " + path;
            return false;
        }
        literals << StringLiterals(QString::fromUtf8(f.readAll()));
        ++files;
    }
    if (files == 0) {
        *error = "no program sources (*.cpp, *.h) in " + sourceFolder;
        return false;
    }
    *this = ProgramTexts(literals);
    return true;
}

bool ProgramTexts::ReadsOn(const QString& quote, qsizetype p, const QString& text, qsizetype t, bool literal,
                           int links) const {
    while (p < quote.size()) {
        if (t >= text.size())
            return false;
        if (text[t] == kHole) {
            const bool end = t + 1 == text.size();
            std::vector<qsizetype> ahead = {p};
            for (const qsizetype length : ValuesAt(quote, p))
                ahead.push_back(p + length);
            for (const qsizetype q : ahead) {
                if (q == quote.size()) {
                    if (literal)
                        return true;
                    continue;
                }
                if (!end) {
                    if (ReadsOn(quote, q, text, t + 1, literal, links))
                        return true;
                } else if (links < kMostLinks) {
                    // Where this text ends the program may join another to it: the quote reads on
                    // from that one's start.
                    const auto next = starts_.find(quote[q]);
                    if (next != starts_.end())
                        for (const qsizetype other : next->second)
                            if (ReadsOn(quote, q, texts_[other], 1, literal, links + 1))
                                return true;
                }
            }
            return false;
        }
        if (text[t] != quote[p])
            return false;
        literal = true;
        ++p;
        ++t;
    }
    return literal;
}

bool ProgramTexts::Shows(const QString& quoted) const {
    const QString quote = OneSpaced(quoted);
    for (const QString& part : quote.split(kEllipsis)) {
        if (!part.contains(QRegularExpression(QStringLiteral("\\w"))))
            continue; // nothing of the program's own to look for
        const QString key = LongestPlainRun(part);
        const bool shown = std::any_of(texts_.begin(), texts_.end(), [&](const QString& text) {
            if (!text.contains(key))
                return false;
            for (qsizetype t = 0; t < text.size(); ++t)
                if (ReadsOn(part, 0, text, t, false, 0))
                    return true;
            return false;
        });
        if (!shown)
            return false;
    }
    return true;
}

bool QuotedTexts(const QString& chapterName, const QString& markdown, QStringList* quotes, QString* error) {
    // Fixed-width blocks are not read.
    QString text;
    bool fenced = false;
    for (const QString& line : markdown.split('\n')) {
        if (line.trimmed().startsWith(QStringLiteral("```"))) {
            fenced = !fenced;
            continue;
        }
        if (!fenced)
            text += line + '\n';
    }
    static const QRegularExpression comment(QStringLiteral("<!--(.*?)-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression figure(QStringLiteral("^\\s*figure:[^|]*\\|[^|]*\\|(.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QString read;
    qsizetype from = 0;
    for (auto it = comment.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        read += text.mid(from, m.capturedStart() - from);
        // Of the manual's markup only a figure's caption is text of the manual.
        if (const auto f = figure.match(m.captured(1)); f.hasMatch())
            read += f.captured(1);
        from = m.capturedEnd();
    }
    read += text.mid(from);
    static const QRegularExpression code(QStringLiteral("(`+).*?\\1"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression markup(QStringLiteral("\\[\\[[^\\]]*\\]\\]|\\{\\{[^}]*\\}\\}"));
    read.replace(code, QStringLiteral(" ")).replace(markup, QStringLiteral(" "));

    static const QRegularExpression paragraphs(QStringLiteral("\\n[ \\t]*\\n"));
    static const QRegularExpression message(QStringLiteral("\\*\\*\"(.*?)\"\\*\\*"),
                                            QRegularExpression::DotMatchesEverythingOption);
    for (QString paragraph : read.split(paragraphs)) {
        for (auto it = message.globalMatch(paragraph); it.hasNext();)
            *quotes << OneSpaced(it.next().captured(1)).trimmed();
        paragraph.replace(message, QStringLiteral(" "));
        QList<qsizetype> marks;
        for (qsizetype at = paragraph.indexOf('"'); at >= 0; at = paragraph.indexOf('"', at + 1))
            marks << at;
        if (marks.size() % 2 != 0) {
            *error =
                chapterName + ": a quote without its pair in: " + OneSpaced(paragraph).trimmed().left(160);
            return false;
        }
        for (qsizetype k = 0; k < marks.size(); k += 2)
            *quotes << OneSpaced(paragraph.mid(marks[k] + 1, marks[k + 1] - marks[k] - 1)).trimmed();
    }
    quotes->removeAll(QString());
    return true;
}

bool CheckQuotedTexts(const QString& chapterFolder, const ProgramTexts& program, QString* error) {
    const QDir dir(chapterFolder);
    QStringList wrong;
    for (const QString& name : dir.entryList({"*.md"}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            *error = "cannot read " + dir.filePath(name);
            return false;
        }
        QStringList quotes;
        if (!QuotedTexts(name, QString::fromUtf8(f.readAll()), &quotes, error))
            return false;
        for (const QString& quote : quotes)
            if (!program.Shows(quote))
                wrong << name + ": \"" + quote + "\"";
    }
    if (!wrong.isEmpty()) {
        *error = "quoted texts that the program does not show (quote the program's own words, or use "
                 "typographic quotes for anything else):\n  " +
                 wrong.join("\n  ");
        return false;
    }
    return true;
}

} // namespace ostrel::manual
