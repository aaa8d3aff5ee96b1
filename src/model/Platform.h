#pragma once
// The seam between the core and the desktop: message boxes, questions, file dialogs and the colour
// picker. The user interface installs its implementation at start-up; tests install a
// ScriptedPlatform. Core code never includes a window header; it reaches the user only through
// Platform().

#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <exception>

namespace ostrel {

// A file type of the open and save dialogs: the name shown and the extensions without the dot.
struct FileType {
    QString name;
    QStringList extensions;
};

enum class Answer { Yes, No, Cancel };

class PlatformSeam {
public:
    virtual ~PlatformSeam() = default;
    virtual void MsgBox(const QString& text) = 0;
    virtual bool YesNo(const QString& question) = 0;
    virtual Answer YesNoCancel(const QString& question) = 0;
    // Each dialog returns the chosen path, or an empty string when the user cancels.
    virtual QString GetSaveFile(const QList<FileType>& types, const QString& defaultName) = 0;
    virtual QString GetOpenFile(const QList<FileType>& types) = 0;
    virtual QString SelectFolder(const QString& prompt) = 0;
    // The modal colour picker, starting from color (0xRRGGBB). On confirming, color receives the
    // choice and the result is true; on cancelling, color is left as it was and the result is false.
    virtual bool SelectColor(std::uint32_t& color, const QString& prompt) = 0;
    // Opens a document with the desktop's default viewer; false when no viewer took it.
    virtual bool OpenDocument(const QString& path) = 0;
};

// The installed seam; a ScriptedPlatform until the user interface installs its own. Once the
// program ends unattended, the seam that shows nothing.
PlatformSeam& Platform();
// Installs a seam (not owned) and returns the one it replaces; nullptr restores the default.
PlatformSeam* InstallPlatform(PlatformSeam* seam);

// Whether the program is ending with no one there to answer: a quit signal has come (the session's
// logout or shutdown, a closed terminal) or the display is lost. From then on the seam shows and
// opens nothing, for a message or a question shown then would hold the end for ever: what it would
// have shown goes to the standard error, and each question, said there as not asked, gets the
// answer that does nothing (No, Cancel, no file or folder, the colour kept).
void SetEndingUnattended(bool ending);
bool EndingUnattended();

// A failure caught at the boundary of a command or event, in the words its message gives: a request
// for memory that could not be met says so plainly, anything else gives its own text.
QString FailureText(const std::exception& e);

// A seam for tests and headless runs: records every message and question, and answers from
// queues set up beforehand (Yes, an empty path, when a queue is empty).
class ScriptedPlatform : public PlatformSeam {
public:
    QStringList messages;  // every MsgBox text, in order
    QStringList questions; // every YesNo / YesNoCancel question, in order
    std::deque<Answer> answers;
    std::deque<QString> saveFiles;
    std::deque<QString> openFiles;
    std::deque<QString> folders;
    std::deque<std::uint32_t> colors; // colours the user picks; the picker is cancelled when empty
    QStringList colorPrompts;         // every colour picker's prompt, in order
    std::uint32_t lastStartColor = 0; // the colour the last picker started from
    QStringList openedDocuments;      // every path handed to OpenDocument, in order
    bool documentViewer = true;       // whether the desktop has a program that opens them

    void MsgBox(const QString& text) override;
    bool YesNo(const QString& question) override;
    Answer YesNoCancel(const QString& question) override;
    QString GetSaveFile(const QList<FileType>& types, const QString& defaultName) override;
    QString GetOpenFile(const QList<FileType>& types) override;
    QString SelectFolder(const QString& prompt) override;
    bool SelectColor(std::uint32_t& color, const QString& prompt) override;
    bool OpenDocument(const QString& path) override;

    QString lastDefaultName; // default name offered by the last save dialog
};

// Installs a seam for the lifetime of a scope (tests).
class ScopedPlatform {
public:
    explicit ScopedPlatform(PlatformSeam& seam) : previous_(InstallPlatform(&seam)) {}
    ~ScopedPlatform() { InstallPlatform(previous_); }
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    PlatformSeam* previous_;
};

} // namespace ostrel
