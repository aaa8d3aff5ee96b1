#pragma once
// The manual quotes the program word for word: every text the chapters set in straight double
// quotes ("Ramp angle:", "File chosen is not the correct format") must be a text the program can
// show. The program's texts are read from its sources while the manual is built, so a message that
// changes, or a new one, is known without a list kept by hand. Quotations of anything else (a
// title, a phrase) use typographic quotes, which are not checked.

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace ostrel::manual {

// The texts the program can show: every string literal of its C++ sources, adjacent literals joined
// as the compiler joins them; a menu caption also as the menu shows it ("&&" as "&", other "&"
// dropped). Whitespace runs are one space.
class ProgramTexts {
public:
    ProgramTexts() = default;
    explicit ProgramTexts(const QStringList& literals);

    // Reads every *.cpp and *.h under folder. False, with the reason, when there is none or one
    // cannot be read.
    bool Read(const QString& sourceFolder, QString* error);

    // Whether quoted is a text the program shows, or a part of one. A "…" in it stands for what the
    // program fills in; the program fills in at its "%1" to "%9" and where it joins a text to
    // another, and there the quote may hold a value: a number, or a text in quotes. Each part
    // between two "…" must stand in one text of the program.
    bool Shows(const QString& quoted) const;

    qsizetype size() const { return texts_.size(); }

private:
    // Whether quote[p..] reads on in text from its character t, a value standing at each hole, and
    // where the text ends, in another joined to it; literal says whether a character of a text has
    // been met (a quote made of values alone is no match).
    bool ReadsOn(const QString& quote, qsizetype p, const QString& text, qsizetype t, bool literal,
                 int links) const;
    // A quote runs through at most this many texts joined one after another.
    static constexpr int kMostLinks = 8;

    // Each text with a hole where a value may stand: at its start, at its end, at each "%n".
    QStringList texts_;
    std::map<QChar, std::vector<qsizetype>> starts_; // the texts by their first character
};

// The string literals of one C++ source, in order, adjacent literals joined, escapes decoded;
// comments and character literals are skipped.
QStringList StringLiterals(const QString& source);

// The texts one chapter sets in straight double quotes: "**"...", "**" first (a message, which may
// hold quotes of its own), then the quotes left, paired within each paragraph. Fixed-width text,
// code spans and the manual's own markup other than figure captions are not read. False, naming the
// chapter, when a paragraph has a quote without its pair.
bool QuotedTexts(const QString& chapterName, const QString& markdown, QStringList* quotes, QString* error);

// Checks every chapter (*.md) of folder: each quoted text must be one the program shows. False with
// every quote that is not, chapter by chapter.
bool CheckQuotedTexts(const QString& chapterFolder, const ProgramTexts& program, QString* error);

} // namespace ostrel::manual
