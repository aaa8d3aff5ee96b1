#include "io/Picture.h"

#include "pdf/PdfFile.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace ostrel {
namespace {

QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(Picture, ReadsPicturesByTheirBytesAndPdfPagesAtOnePixelAPoint) {
    QTemporaryDir dir;
    QImage png(30, 20, QImage::Format_RGB32);
    png.fill(Qt::blue);
    ASSERT_TRUE(png.save(dir.filePath("scan.png"), "PNG"));
    ASSERT_TRUE(png.save(dir.filePath("scan-named.jpg"), "PNG"));
    pdfFile pdf(200, 100);
    const std::string pdfBytes = pdf.data();
    Write(dir, "page.pdf", QByteArray::fromStdString(pdfBytes));
    Write(dir, "page-named.png", QByteArray::fromStdString(pdfBytes));
    Write(dir, "notes.png", "ZorAredo.dat_4.0\n");
    Write(dir, "empty.pdf", "%PDF-1.3\n");

    const struct {
        const char* name;
        QSize size; // empty: no picture
    } cases[] = {
        {"scan.png", {30, 20}},   {"scan-named.jpg", {30, 20}},
        {"page.pdf", {200, 100}}, {"page-named.png", {200, 100}},
        {"notes.png", {}},        {"empty.pdf", {}},
        {"gone.tif", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = ReadPicture(dir.filePath(QString::fromLatin1(c.name)));
        EXPECT_EQ(picture.isNull(), c.size.isEmpty());
        if (!c.size.isEmpty()) {
            EXPECT_EQ(picture.size(), c.size);
        }
    }
}

TEST(Picture, APdfPageBeyondTheLongestSideIsDrawnSmallerKeepingItsShape) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        float width, height; // points
        QSize size;
    } cases[] = {
        {"largest.pdf", 14400.0f, 14400.0f, {4096, 4096}}, {"wide.pdf", 200000.0f, 100000.0f, {4096, 2048}},
        {"tall.pdf", 300.0f, 8192.0f, {150, 4096}},        {"at-the-side.pdf", 4096.0f, 10.0f, {4096, 10}},
        {"thread.pdf", 200000.0f, 1.0f, {4096, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pdfFile pdf(c.width, c.height);
        const QString path = Write(dir, c.name, QByteArray::fromStdString(pdf.data()));
        const QImage picture = ReadPicture(path);
        ASSERT_FALSE(picture.isNull());
        EXPECT_LE(std::abs(picture.width() - c.size.width()), 1);
        EXPECT_LE(std::abs(picture.height() - c.size.height()), 1);
        EXPECT_LE(std::max(picture.width(), picture.height()), kPdfLongestSide);
    }
}

TEST(Picture, NewShapeHasItsTopLeftCornerAtTheOrigin) {
    const PictureShape shape = NewPictureShape(QImage(801, 600, QImage::Format_RGB32));
    EXPECT_EQ(shape.scale, 1.0);
    EXPECT_EQ(shape.opacity, 50.0);
    EXPECT_EQ(shape.rotation, 0.0);
    EXPECT_EQ(shape.X, 400.5);
    EXPECT_EQ(shape.Y, 300.0);
}

} // namespace
} // namespace ostrel
