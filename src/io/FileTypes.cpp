/*
 * Holds the program's one set of file types and turns them into dialog filters. The constructor
 * calls _Initialize, which resets each record, fills it from Latin-1 literals and appends its
 * address to pAllFileTypes in build order. Named searches that list by name and falls back to
 * Text. ForDialog splits the semicolon list and drops the leading dot, so ".jpeg;.jpg" gives
 * "jpeg" and "jpg".
 */
#include "io/FileTypes.h"

namespace ostrel {

const FileTypesModule FileTypes1;

FileType FileTypeRecord::ForDialog() const {
    FileType type;
    type.name = Name;
    // SkipEmptyParts keeps a doubled or trailing semicolon from adding an empty extension.
    for (const QString& ext : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        type.extensions << (ext.startsWith(QLatin1Char('.')) ? ext.mid(1) : ext);
    return type;
}

const FileTypeRecord& FileTypesModule::Named(const QString& name) const {
    for (const FileTypeRecord* type : pAllFileTypes)
        if (type->Name == name)
            return *type;
    // When two types share a name, the first in build order wins.
    return pText;
}

void FileTypesModule::_Initialize() {
    // Clearing first keeps a second call from listing every type twice.
    pAllFileTypes.clear();
    const auto build = [this](FileTypeRecord& type, const char* name, const char* extensions,
                              const char* macType, const char* macCreator, const char* uti) {
        // Resetting first means nothing from a previous build survives in the record.
        type = FileTypeRecord{};
        type.Name = QString::fromLatin1(name);
        type.Extensions = QString::fromLatin1(extensions);
        type.MacType = QString::fromLatin1(macType);
        type.MacCreator = QString::fromLatin1(macCreator);
        type.MimeType = QString();
        type.Imported = true;
        type.ConformsTo = QString();
        type.UTI = QString::fromLatin1(uti);
        pAllFileTypes << &type;
    };
    build(pText, "text/plain",
          ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt", "TEXT", "????",
          "public.text");
    build(pJpeg, "image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw", "public.jpeg");
    build(pPng, "image/png", ".png", "PNGf", "ogle", "public.png");
    build(pPdf, "application/pdf", ".pdf", "PDF ", "prvw", "com.adobe.pdf");
    build(pImageTiff, "image/tiff", ".jfx;.tif;.tiff", "TIFF", "????", "public.tiff");
    build(pImageSvg, "image/svg", ".svg", "TEXT", "text", "public.text");
    build(pQuicktime, "video/quicktime", ".moov;.mov;.qt;.mqv", "MooV", "TVOD", "com.apple.quicktime-movie");
}

// The filters keep the order of the arguments, so the first one given comes first in the dialog.
QList<FileType> DialogTypes(std::initializer_list<const FileTypeRecord*> types) {
    QList<FileType> list;
    for (const FileTypeRecord* type : types)
        list << type->ForDialog();
    return list;
}

} // namespace ostrel
