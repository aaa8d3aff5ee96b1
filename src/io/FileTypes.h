#pragma once
// The program's fixed set of file types. Every open and save dialog is filtered by one of them (or
// several added together); the dialogs go by extension. The Mac type and creator codes and the
// uniform type identifiers are kept as the records hold them and are not used for filtering.

#include "model/Platform.h"

#include <QList>
#include <QString>

namespace ostrel {

struct FileTypeRecord {
    QString Name;       // also the text by which a dialog may name the type
    QString Extensions; // ".jpeg;.jpg": dotted, separated by semicolons
    QString MacType;
    QString MacCreator;
    QString MimeType;
    bool Imported = false;
    QString ConformsTo;
    QString UTI;

    // The filter of a dialog: the type's name and its extensions without the dot.
    FileType ForDialog() const;
};

struct FileTypesModule {
    FileTypeRecord pText, pJpeg, pPng, pPdf, pImageTiff, pImageSvg, pQuicktime;
    QList<const FileTypeRecord*> pAllFileTypes; // the seven above, Text first, Quicktime last

    const FileTypeRecord& Text() const { return pText; }
    const FileTypeRecord& Jpeg() const { return pJpeg; }
    const FileTypeRecord& Png() const { return pPng; }
    const FileTypeRecord& Pdf() const { return pPdf; }
    const FileTypeRecord& ImageTiff() const { return pImageTiff; }
    const FileTypeRecord& ImageSvg() const { return pImageSvg; }
    const FileTypeRecord& Quicktime() const { return pQuicktime; }

    // The type whose Name is the given text (a dialog filtered by a type's name); Text when no
    // type has that name.
    const FileTypeRecord& Named(const QString& name) const;

    // Builds the seven types in order; the constructor calls it, so the set is whole from start-up.
    void _Initialize();
    FileTypesModule() { _Initialize(); }
    FileTypesModule(const FileTypesModule&) = delete; // the list points at this set's own types
    FileTypesModule& operator=(const FileTypesModule&) = delete;
};

extern const FileTypesModule FileTypes1;

// The filter list of a dialog offering the given types, in the order given.
QList<FileType> DialogTypes(std::initializer_list<const FileTypeRecord*> types);

} // namespace ostrel
