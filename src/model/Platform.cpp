/*
 * Sends every message, question and dialog through one current seam. Platform() returns the
 * unattended seam once the ending flag is set, otherwise the seam given to InstallPlatform,
 * otherwise a function-local ScriptedPlatform. The unattended seam writes each message and each
 * unasked question to standard error and returns the answer that does nothing. ScriptedPlatform
 * records messages, questions, prompts and opened paths, and answers from its queues through Take,
 * falling back to Yes or an empty path. FailureText turns a caught exception into the text of a
 * message.
 */
#include "model/Platform.h"

#include <atomic>
#include <cstdio>
#include <new>
#include <stdexcept>

namespace ostrel {

namespace {
// A function-local static, so the default seam is built on first use, whatever order other files'
// statics are initialised in.
ScriptedPlatform& DefaultSeam() {
    static ScriptedPlatform seam;
    return seam;
}
PlatformSeam* installed = nullptr;
std::atomic<bool> endingUnattended = false;

// Written whole in one call, the text as UTF-8: the program may be in the midst of exit(), with no
// display and nothing of the desktop's left to use.
void SayOnStandardError(const QString& text) {
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
}

QString NotAsked(const QString& question, const QString& answer) {
    // For example, NotAsked("Save?", "answered No") gives "Not asked (answered No): Save?".
    return QStringLiteral("Not asked (%1): %2").arg(answer, question);
}

// The seam once the program ends with no one there to answer (Platform.h).
class UnattendedPlatform : public PlatformSeam {
public:
    void MsgBox(const QString& text) override { SayOnStandardError(text); }
    bool YesNo(const QString& question) override {
        SayOnStandardError(NotAsked(question, QStringLiteral("answered No")));
        return false;
    }
    Answer YesNoCancel(const QString& question) override {
        SayOnStandardError(NotAsked(question, QStringLiteral("answered Cancel")));
        return Answer::Cancel;
    }
    QString GetSaveFile(const QList<FileType>&, const QString& defaultName) override {
        SayOnStandardError(NotAsked(QStringLiteral("where to save \"%1\"").arg(defaultName),
                                    QStringLiteral("no file chosen")));
        return QString();
    }
    QString GetOpenFile(const QList<FileType>&) override {
        SayOnStandardError(NotAsked(QStringLiteral("which file to open"), QStringLiteral("no file chosen")));
        return QString();
    }
    QString SelectFolder(const QString& prompt) override {
        SayOnStandardError(NotAsked(prompt, QStringLiteral("no folder chosen")));
        return QString();
    }
    bool SelectColor(std::uint32_t&, const QString& prompt) override {
        SayOnStandardError(NotAsked(prompt, QStringLiteral("the colour kept")));
        return false;
    }
    bool OpenDocument(const QString& path) override {
        SayOnStandardError(QStringLiteral("Not opened: %1").arg(path));
        return false;
    }
};

// Never destroyed: the end of a program cut off by exit() still reaches the user through it.
PlatformSeam& UnattendedSeam() {
    static PlatformSeam* seam = new UnattendedPlatform;
    return *seam;
}

// Removes and returns the front entry; an empty queue stays untouched and yields the fallback.
template <class T> T Take(std::deque<T>& queue, T fallback) {
    if (queue.empty())
        return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
}
} // namespace

PlatformSeam& Platform() {
    // Checked before the installed seam, so an installed user-interface seam is bypassed while the
    // end is unattended and is used again once the flag is cleared.
    if (EndingUnattended())
        return UnattendedSeam();
    return installed ? *installed : DefaultSeam();
}

void SetEndingUnattended(bool ending) {
    endingUnattended = ending;
}

bool EndingUnattended() {
    return endingUnattended;
}

QString FailureText(const std::exception& e) {
    // A length error comes from a container asked for more elements than it can ever hold.
    if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e))
        return QStringLiteral("there is not enough memory for it");
    return QString::fromUtf8(e.what());
}

PlatformSeam* InstallPlatform(PlatformSeam* seam) {
    PlatformSeam* previous = installed;
    // Storing nullptr makes Platform() fall back to DefaultSeam().
    installed = seam;
    return previous;
}

void ScriptedPlatform::MsgBox(const QString& text) {
    messages << text;
}

bool ScriptedPlatform::YesNo(const QString& question) {
    questions << question;
    // An empty answers queue counts as Yes; a scripted No or Cancel makes the result false.
    return Take(answers, Answer::Yes) == Answer::Yes;
}

Answer ScriptedPlatform::YesNoCancel(const QString& question) {
    questions << question;
    // Uses the same answers queue as YesNo, so mixed questions take their answers in the order
    // they are asked.
    return Take(answers, Answer::Yes);
}

QString ScriptedPlatform::GetSaveFile(const QList<FileType>&, const QString& defaultName) {
    lastDefaultName = defaultName;
    return Take(saveFiles, QString());
}

QString ScriptedPlatform::GetOpenFile(const QList<FileType>&) {
    return Take(openFiles, QString());
}

QString ScriptedPlatform::SelectFolder(const QString&) {
    return Take(folders, QString());
}

bool ScriptedPlatform::OpenDocument(const QString& path) {
    openedDocuments << path;
    return documentViewer;
}

bool ScriptedPlatform::SelectColor(std::uint32_t& color, const QString& prompt) {
    colorPrompts << prompt;
    lastStartColor = color;
    // An empty colors queue means the picker is cancelled: color keeps its value, though the
    // prompt and start colour are still recorded.
    if (colors.empty())
        return false;
    // The fallback is never used here, because the queue was checked as non-empty.
    color = Take(colors, color);
    return true;
}

} // namespace ostrel
