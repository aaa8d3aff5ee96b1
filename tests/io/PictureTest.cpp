#include "io/Picture.h"

#include "pdf/PdfFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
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

TEST(Picture, ReadsPicturesByTheirBytesPdfPagesAtOnePixelAPointAndSaysWhyAFileGivesNone) {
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
    Write(dir, "no-pages.pdf",
          "%PDF-1.3\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
          "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
          "trailer << /Root 1 0 R >>\n%%EOF\n");
    QFile::copy(dir.filePath("scan.png"), dir.filePath("cut.png"));
    QFile::resize(dir.filePath("cut.png"), QFileInfo(dir.filePath("scan.png")).size() / 2);
    const QString locked = Write(dir, "locked.pdf", {});
    QProcess qpdf;
    qpdf.start("qpdf", {"--encrypt", "secret", "secret", "256", "--", dir.filePath("page.pdf"), locked});
    ASSERT_TRUE(qpdf.waitForFinished(10000)) << "qpdf could not be started; scripts/deps.sh installs it";
    ASSERT_EQ(qpdf.exitCode(), 0);

    const QString damaged = "it is damaged or is not a picture";
    const struct {
        const char* name;
        QSize size;    // empty: no picture
        QString fault; // then why
    } cases[] = {
        {"scan.png", {30, 20}, {}},
        {"scan-named.jpg", {30, 20}, {}},
        {"page.pdf", {200, 100}, {}},
        {"page-named.png", {200, 100}, {}},
        {"notes.png", {}, damaged},
        {"cut.png", {}, damaged},
        {"empty.pdf", {}, damaged},
        {"no-pages.pdf", {}, "it has no pages"},
        {"locked.pdf", {}, "it needs a password"},
        {"gone.tif", {}, "there is no such file or folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureRead read = ReadPicture(dir.filePath(QString::fromLatin1(c.name)));
        EXPECT_EQ(read.image.isNull(), c.size.isEmpty());
        EXPECT_EQ(read.fault, c.fault);
        if (!c.size.isEmpty()) {
            EXPECT_EQ(read.image.size(), c.size);
            EXPECT_EQ(read.ownSize, c.size);
            EXPECT_EQ(read.pixelSize, 1.0);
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
        const QImage picture = ReadPicture(path).image;
        ASSERT_FALSE(picture.isNull());
        EXPECT_LE(std::abs(picture.width() - c.size.width()), 1);
        EXPECT_LE(std::abs(picture.height() - c.size.height()), 1);
        EXPECT_LE(std::max(picture.width(), picture.height()), kPictureLongestSide);
    }
}

// Qt's image readers refuse pictures beyond a bound on their memory; a test lowers it for its scope.
class QtAllocationLimit {
public:
    explicit QtAllocationLimit(int megabytes) : previous_(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(megabytes);
    }
    ~QtAllocationLimit() { QImageReader::setAllocationLimit(previous_); }

private:
    int previous_;
};

// A scan of 600 x 500 pixels, its left half black and its right half black and white lines one
// pixel wide, which a picture read smaller shows grey.
QImage HalfBlackScan(QImage::Format format) {
    QImage scan(600, 500, format);
    scan.fill(Qt::white);
    for (int y = 0; y < scan.height(); ++y)
        for (int x = 0; x < scan.width(); ++x)
            if (x < 300 || x % 2 == 0)
                scan.setPixel(x, y, format == QImage::Format_Grayscale8 ? 0 : qRgb(0, 0, 0));
    return scan;
}

// Bounds a hundred times smaller in pixels than the program's, so that a small scan shows them.
constexpr PictureBounds kSmallBounds{60.0, 10000, 1 << 20, 2 << 20};

TEST(Picture, AScanBeyondTheWholeBoundIsReadSmallerAndLiesWhereTheWholeScanWould) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QImage::Format format;
        int qtLimit; // megabytes; 0: Qt's own
    } cases[] = {
        {"colour.png", QImage::Format_RGB32, 0},    // Qt's reader shrinks it as it reads
        {"colour.jpg", QImage::Format_RGB32, 0},    // so does the JPEG reader
        {"grey.png", QImage::Format_Grayscale8, 1}, // too large for Qt's bound: read whole, then shrunk
        {"colour.tif", QImage::Format_RGB32, 1},    // no reader that shrinks: read whole, then shrunk
        {"grey.tif", QImage::Format_Grayscale8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(HalfBlackScan(c.format).save(path));
        const int limitBefore = QImageReader::allocationLimit();
        PictureRead read;
        {
            const QtAllocationLimit limit(c.qtLimit > 0 ? c.qtLimit : limitBefore);
            read = ReadPicture(path, kSmallBounds);
            EXPECT_EQ(QImageReader::allocationLimit(), c.qtLimit > 0 ? c.qtLimit : limitBefore);
        }
        ASSERT_FALSE(read.image.isNull()) << read.fault.toStdString();
        EXPECT_EQ(read.image.size(), QSize(60, 50));
        EXPECT_EQ(read.ownSize, QSize(600, 500));
        EXPECT_EQ(read.pixelSize, 10.0);
        EXPECT_LT(qGray(read.image.pixel(5, 25)), 30);
        EXPECT_NEAR(qGray(read.image.pixel(54, 25)), 128, 30);

        const PictureShape shape = NewPictureShape(read.image, read.pixelSize);
        EXPECT_EQ(shape.Width(), 600.0);
        EXPECT_EQ(shape.Height(), 500.0);
        EXPECT_EQ(shape.X, 300.0);
        EXPECT_EQ(shape.Y, 250.0);
    }
}

TEST(Picture, AScanTooLargeToReadIsRefusedWithItsSize) {
    QTemporaryDir dir;
    const QString path = dir.filePath("grey.png");
    ASSERT_TRUE(HalfBlackScan(QImage::Format_Grayscale8).save(path));
    PictureBounds fewPixels = kSmallBounds;
    fewPixels.largestPixels = 100000;
    PictureBounds littleMemory = kSmallBounds;
    littleMemory.wholeReadBytes = 100000; // less than the grey scan's 300000 bytes
    const QtAllocationLimit limit(1);
    for (const PictureBounds& bounds : {fewPixels, littleMemory}) {
        const PictureRead read = ReadPicture(path, bounds);
        EXPECT_TRUE(read.image.isNull());
        EXPECT_EQ(read.fault, "it is too large (600 × 500 pixels)");
    }
}

TEST(Picture, OpeningTellsWhyOrNotesAScanReadSmaller) {
    QTemporaryDir dir;
    const QString large = dir.filePath("large.png");
    ASSERT_TRUE(HalfBlackScan(QImage::Format_RGB32).save(large));
    const QString small = dir.filePath("small.png");
    ASSERT_TRUE(HalfBlackScan(QImage::Format_RGB32).copy(0, 0, 100, 50).save(small));
    const QString text = Write(dir, "notes.png", "ZorAredo.dat_4.0\n");

    ModelState m;
    PictureShape shape;
    ScriptedPlatform ui;
    ui.openFiles = {large, small, text};
    QString note = "untouched";
    EXPECT_EQ(OpenPicture(m, shape, ui, &note, kSmallBounds), PictureOpened::Opened);
    EXPECT_EQ(note,
              QString("The picture \"%1\" has 600 × 500 pixels: it was read at 60 × 50 and is shown at its "
                      "own size.")
                  .arg(large));
    EXPECT_EQ(shape.Width(), 600.0);
    EXPECT_EQ(m.xSec.size(), QSize(60, 50));

    note.clear();
    EXPECT_EQ(OpenPicture(m, shape, ui, &note, kSmallBounds), PictureOpened::Opened);
    EXPECT_TRUE(note.isEmpty());
    EXPECT_EQ(shape.pixelSize, 1.0);

    EXPECT_EQ(OpenPicture(m, shape, ui, &note, kSmallBounds), PictureOpened::Failed);
    EXPECT_EQ(
        ui.messages,
        QStringList{
            QString("The picture \"%1\" could not be opened: it is damaged or is not a picture.").arg(text)});
    EXPECT_EQ(m.xSec.size(), QSize(100, 50));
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
