/*
 * Checks the fixed table of file types held by FileTypes1 and how its records reach file dialogs.
 * The list must hold seven records in a set order, each with fixed field values. ForDialog turns
 * one record into a dialog filter whose extensions carry no leading dot. DialogTypes turns a list
 * of record pointers into such filters, in the order given.
 */
#include "io/FileTypes.h"

#include <gtest/gtest.h>

using namespace ostrel;

TEST(FileTypes, SevenTypesFromTextToQuicktime) {
    const QList<const FileTypeRecord*>& all = FileTypes1.pAllFileTypes;
    ASSERT_EQ(all.size(), 7);
    const QStringList names{QStringLiteral("text/plain"),     QStringLiteral("image/jpeg"),
                            QStringLiteral("image/png"),      QStringLiteral("application/pdf"),
                            QStringLiteral("image/tiff"),     QStringLiteral("image/svg"),
                            QStringLiteral("video/quicktime")};
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->Name, names[i]);
        // Every record in the table counts as imported and carries no MIME type or conformance
        // list of its own.
        EXPECT_TRUE(all[i]->Imported);
        EXPECT_TRUE(all[i]->MimeType.isEmpty());
        EXPECT_TRUE(all[i]->ConformsTo.isEmpty());
    }
    EXPECT_EQ(FileTypes1.Pdf().MacType, QStringLiteral("PDF "));
    // SVG is filed with the plain-text Mac type and UTI, not an image one.
    EXPECT_EQ(FileTypes1.ImageSvg().MacType, QStringLiteral("TEXT"));
    EXPECT_EQ(FileTypes1.ImageSvg().UTI, QStringLiteral("public.text"));
}

TEST(FileTypes, DialogsFilterByExtensionsWithoutTheDot) {
    // Named returns the stored record itself, so its address equals that of pText.
    EXPECT_EQ(&FileTypes1.Named(QStringLiteral("text/plain")), &FileTypes1.pText);
    EXPECT_TRUE(FileTypes1.Text().ForDialog().extensions.contains(QStringLiteral("txt")));
    // The TIFF list is compared whole, so both the order and the absence of extra entries matter.
    EXPECT_EQ(FileTypes1.ImageTiff().ForDialog().extensions,
              (QStringList{QStringLiteral("jfx"), QStringLiteral("tif"), QStringLiteral("tiff")}));
    const FileType jpeg = FileTypes1.Jpeg().ForDialog();
    EXPECT_TRUE(jpeg.extensions.contains(QStringLiteral("jpe")) &&
                jpeg.extensions.contains(QStringLiteral("jfif")));
    EXPECT_TRUE(FileTypes1.Quicktime().ForDialog().extensions.contains(QStringLiteral("moov")));

    const QList<FileType> pictures =
        DialogTypes({&FileTypes1.Jpeg(), &FileTypes1.Png(), &FileTypes1.ImageTiff(), &FileTypes1.Pdf()});
    ASSERT_EQ(pictures.size(), 4);
    EXPECT_EQ(pictures[3].name, QStringLiteral("application/pdf"));
}
