#pragma once
// The desktop side of the platform seam: message boxes, questions and file and folder choosers of
// Qt, parented to the window the user is working in.

#include "model/Platform.h"

namespace ostrel {

class QtPlatform : public PlatformSeam {
public:
    void MsgBox(const QString& text) override;
    bool YesNo(const QString& question) override;
    Answer YesNoCancel(const QString& question) override;
    QString GetSaveFile(const QList<FileType>& types, const QString& defaultName) override;
    QString GetOpenFile(const QList<FileType>& types) override;
    QString SelectFolder(const QString& prompt) override;
    bool OpenDocument(const QString& path) override;
};

// The filter of a file dialog offering the given types together: their names, then every
// extension of every type in the order given ("text/plain (*.asc *.txt)").
QString DialogFilter(const QList<FileType>& types);

// Installs the desktop seam for the rest of the program's run.
void InstallQtPlatform();

} // namespace ostrel
