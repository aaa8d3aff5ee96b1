#include "model/Platform.h"

#include <new>
#include <stdexcept>

namespace ostrel {

namespace {
ScriptedPlatform& DefaultSeam() {
    static ScriptedPlatform seam;
    return seam;
}
PlatformSeam* installed = nullptr;

template <class T> T Take(std::deque<T>& queue, T fallback) {
    if (queue.empty())
        return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
}
} // namespace

PlatformSeam& Platform() {
    return installed ? *installed : DefaultSeam();
}

QString FailureText(const std::exception& e) {
    // A length error comes from a container asked for more elements than it can ever hold.
    if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e))
        return QStringLiteral("there is not enough memory for it");
    return QString::fromUtf8(e.what());
}

PlatformSeam* InstallPlatform(PlatformSeam* seam) {
    PlatformSeam* previous = installed;
    installed = seam;
    return previous;
}

void ScriptedPlatform::MsgBox(const QString& text) {
    messages << text;
}

bool ScriptedPlatform::YesNo(const QString& question) {
    questions << question;
    return Take(answers, Answer::Yes) == Answer::Yes;
}

Answer ScriptedPlatform::YesNoCancel(const QString& question) {
    questions << question;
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
    if (colors.empty())
        return false;
    color = Take(colors, color);
    return true;
}

} // namespace ostrel
