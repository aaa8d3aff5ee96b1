#include "io/Picture.h"

#include "pdf/PdfFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace ostrel {
namespace {

QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Writes a TIFF of width x height pixels, every sample of each row the same, in a kind of sample given
// by its bits, its count a pixel, its colour model and its number format.
void SaveTiffSamples(const QString& path, QSize size, int bits, int samples, std::uint16_t photometric,
                     std::uint16_t format) {
    TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, size.width());
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, size.height());
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, format);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    std::vector<unsigned char> row(static_cast<size_t>(size.width() * samples * bits / 8), 0x3f);
    for (int y = 0; y < size.height(); ++y)
        ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0), 1);
    TIFFClose(tiff);
}

// Floating-point RGB, which Qt's reader reads whole and libtiff cannot read a band at a time.
void SaveFloatTiff(const QString& path, QSize size) {
    SaveTiffSamples(path, size, 32, 3, PHOTOMETRIC_RGB, SAMPLEFORMAT_IEEEFP);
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
    SaveTiffSamples(dir.filePath("cmyk-16-bit.tif"), {30, 20}, 16, 4, PHOTOMETRIC_SEPARATED,
                    SAMPLEFORMAT_UINT);
    SaveTiffSamples(dir.filePath("grey-float.tif"), {30, 20}, 32, 1, PHOTOMETRIC_MINISBLACK,
                    SAMPLEFORMAT_IEEEFP);
    SaveFloatTiff(dir.filePath("colour-float.tif"), {30, 20});

    const QString damaged = "it is damaged or is not a picture";
    const QString unreadable = "it is a kind of picture the program cannot read";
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
        {"cmyk-16-bit.tif", {}, unreadable},
        {"grey-float.tif", {}, unreadable},
        {"colour-float.tif", {30, 20}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureRead read = ReadPicture(dir.filePath(QString::fromLatin1(c.name)));
        EXPECT_EQ(read.image.isNull(), c.size.isEmpty());
        EXPECT_EQ(read.fault, c.fault);
        if (!c.size.isEmpty()) {
            EXPECT_EQ(read.image.size(), c.size);
            EXPECT_EQ(read.ownSize, c.size);
        }
    }
}

TEST(Picture, APdfPageBeyondTheLongestSideIsDrawnSmallerKeepingItsShape) {
    QTemporaryDir dir;
    // Drawn smaller or not, the page lies on the canvas at its own size, a pixel a point, and opening
    // it notes in the run log at what size it was drawn.
    const struct {
        const char* name;
        float width, height; // points
        QSize size;
    } cases[] = {
        {"largest.pdf", 14400.0f, 14400.0f, {4096, 4096}}, {"wide.pdf", 200000.0f, 100000.0f, {4096, 2048}},
        {"tall.pdf", 300.0f, 8192.0f, {150, 4096}},        {"at-the-side.pdf", 4096.0f, 10.0f, {4096, 10}},
        {"thread.pdf", 200000.0f, 1.0f, {4096, 1}},        {"striped.pdf", 8000.0f, 400.0f, {4096, 205}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pdfFile pdf(c.width, c.height);
        const QString path = Write(dir, c.name, QByteArray::fromStdString(pdf.data()));
        const PictureRead read = ReadPicture(path);
        const QImage& picture = read.image;
        ASSERT_FALSE(picture.isNull());
        EXPECT_LE(std::abs(picture.width() - c.size.width()), 1);
        EXPECT_LE(std::abs(picture.height() - c.size.height()), 1);
        EXPECT_LE(std::max(picture.width(), picture.height()), kPictureLongestSide);
        const QSize own(qRound(c.width), qRound(c.height));
        EXPECT_EQ(read.ownSize, own);

        ModelState m;
        PictureShape shape;
        ScriptedPlatform ui;
        ui.openFiles = {path};
        QString note;
        ASSERT_EQ(OpenPicture(m, shape, ui, &note), PictureOpened::Opened);
        EXPECT_DOUBLE_EQ(shape.Width(), c.width);
        EXPECT_DOUBLE_EQ(shape.Height(), c.height);
        EXPECT_DOUBLE_EQ(shape.X, c.width * 0.5);
        const bool smaller = picture.size() != own;
        EXPECT_EQ(note.isEmpty(), !smaller);
        if (smaller) {
            EXPECT_EQ(note, QString("The picture \"%1\" has %2 × %3 pixels: it was read at %4 × %5 and is "
                                    "shown at its own size.")
                                .arg(path)
                                .arg(own.width())
                                .arg(own.height())
                                .arg(picture.width())
                                .arg(picture.height()));
        }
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

// A scan of 600 x 500 pixels (or size), its left half black and its right half black and white lines
// one pixel wide, which a picture read smaller shows grey.
QImage HalfBlackScan(QImage::Format format, QSize size = {600, 500}) {
    QImage scan(size, format);
    scan.fill(Qt::white);
    for (int y = 0; y < scan.height(); ++y)
        for (int x = 0; x < scan.width(); ++x)
            if (x < scan.width() / 2 || x % 2 == 0)
                scan.setPixel(x, y, format == QImage::Format_Grayscale8 ? 0 : qRgb(0, 0, 0));
    return scan;
}

// Bounds ten thousand times smaller in pixels than the program's, so that a small scan shows them: a
// scan of 600 x 500 pixels is read at 60 x 50.
constexpr PictureBounds kSmallBounds{60.0, 3000, 1 << 20, 2 << 20};

// How a TIFF scan is laid out in its file, as scanners and other programs write them.
struct TiffLayout {
    int stripRows = 0; // rows a strip; 0: in square tiles
    int tile = 0;      // pixels a side
    std::uint16_t compression = COMPRESSION_NONE;
    bool planes = false; // each colour in a plane of its own rather than the samples of a pixel together
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
};

// Writes scan, grey or RGB, as its rows are stored, whatever the orientation tag says of them.
void SaveTiff(const QImage& scan, const QString& path, const TiffLayout& layout) {
    const bool grey = scan.format() == QImage::Format_Grayscale8;
    const int samples = grey ? 1 : 3, W = scan.width(), H = scan.height();
    TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, W);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, H);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, layout.planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, layout.orientation);
    const int planes = layout.planes ? samples : 1, together = layout.planes ? 1 : samples;
    const auto sample = [&](int x, int y, int s) {
        const QRgb p = scan.pixel(x, y);
        return static_cast<unsigned char>(grey ? qGray(p) : s == 0 ? qRed(p) : s == 1 ? qGreen(p) : qBlue(p));
    };
    // One strip or tile of plane at (left, top), width x height pixels, the part outside the scan black.
    const auto piece = [&](int plane, int left, int top, int width, int height) {
        std::vector<unsigned char> bytes(static_cast<size_t>(width * height * together), 0);
        for (int y = top; y < std::min(H, top + height); ++y)
            for (int x = left; x < std::min(W, left + width); ++x)
                for (int s = 0; s < together; ++s)
                    bytes[static_cast<size_t>(((y - top) * width + x - left) * together + s)] =
                        sample(x, y, plane + s);
        return bytes;
    };
    if (layout.stripRows > 0) {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout.stripRows);
        const int strips = (H + layout.stripRows - 1) / layout.stripRows;
        for (int plane = 0; plane < planes; ++plane)
            for (int strip = 0; strip < strips; ++strip) {
                const int rows = std::min(layout.stripRows, H - strip * layout.stripRows);
                std::vector<unsigned char> bytes = piece(plane, 0, strip * layout.stripRows, W, rows);
                ASSERT_GE(TIFFWriteEncodedStrip(tiff, static_cast<std::uint32_t>(plane * strips + strip),
                                                bytes.data(), static_cast<tmsize_t>(bytes.size())),
                          0);
            }
    } else {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, layout.tile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, layout.tile);
        for (int plane = 0; plane < planes; ++plane)
            for (int top = 0; top < H; top += layout.tile)
                for (int left = 0; left < W; left += layout.tile) {
                    std::vector<unsigned char> bytes = piece(plane, left, top, layout.tile, layout.tile);
                    ASSERT_GE(TIFFWriteTile(tiff, bytes.data(), static_cast<std::uint32_t>(left),
                                            static_cast<std::uint32_t>(top), 0,
                                            static_cast<std::uint16_t>(plane)),
                              0);
                }
    }
    TIFFClose(tiff);
}

TEST(Picture, AScanBeyondTheWholeBoundIsReadSmallerAndLiesWhereTheWholeScanWould) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QImage::Format format;
        int qtLimit;                    // megabytes; 0: Qt's own
        std::optional<TiffLayout> tiff; // written through libtiff, else by Qt
    } cases[] = {
        {"colour.png", QImage::Format_RGB32, 0, {}},    // Qt's reader shrinks it as it reads
        {"colour.jpg", QImage::Format_RGB32, 0, {}},    // so does the JPEG reader
        {"grey.png", QImage::Format_Grayscale8, 1, {}}, // too large for Qt's bound: read whole, then shrunk
        // Qt's TIFF reader would hold the whole scan: libtiff reads it a band of rows at a time.
        {"colour.tif", QImage::Format_RGB32, 1, {}},
        {"grey.tif", QImage::Format_Grayscale8, 0, {}},
        {"lzw.tif", QImage::Format_RGB32, 1, TiffLayout{.stripRows = 7, .compression = COMPRESSION_LZW}},
        {"tiled.tif", QImage::Format_RGB32, 1, TiffLayout{.tile = 64}},
        {"planes.tif", QImage::Format_RGB32, 1, TiffLayout{.stripRows = 16, .planes = true}},
        {"grey-tiled.tif", QImage::Format_Grayscale8, 1,
         TiffLayout{.tile = 32, .compression = COMPRESSION_ADOBE_DEFLATE}},
        // Strips of many rows: a band holds a whole strip.
        {"long-strips.tif", QImage::Format_RGB32, 1,
         TiffLayout{.stripRows = 250, .compression = COMPRESSION_LZW}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        if (c.tiff)
            SaveTiff(HalfBlackScan(c.format), path, *c.tiff);
        else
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
        EXPECT_LT(qGray(read.image.pixel(5, 25)), 30);
        EXPECT_NEAR(qGray(read.image.pixel(54, 25)), 128, 30);

        const PictureShape shape = NewPictureShape(read.image, read.ownSize);
        EXPECT_EQ(shape.Width(), 600.0);
        EXPECT_EQ(shape.Height(), 500.0);
        EXPECT_EQ(shape.X, 300.0);
        EXPECT_EQ(shape.Y, 250.0);
    }
}

// A TIFF scan read smaller, turned by its orientation tag as the whole one is: each of its pixels is
// the mean of the 10 x 10 pixels of the whole scan that fall on it, to within the mean's rounding
// (half a level).
TEST(Picture, ATiffReadSmallerAgreesWithTheWholeScanWhateverItsOrientation) {
    // Blocks of 10 x 10 pixels whose colour tells left from right and top from bottom, each pixel a
    // little lighter or darker than its neighbours so that the means are not all whole numbers.
    QImage colour(600, 500, QImage::Format_RGB32), grey(600, 500, QImage::Format_Grayscale8);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 600; ++x) {
            const int bx = x / 10, by = y / 10, dither = (x + y) % 2 * 3;
            colour.setPixel(x, y, qRgb(bx * 4 + dither, by * 5, (bx * 3 + by * 2) % 250 + (x * y) % 3));
            const int level = (bx * 3 + by * 2) % 250 + dither;
            grey.setPixel(x, y, qRgb(level, level, level));
        }
    QTemporaryDir dir;
    for (const auto& [scan, layout] :
         {std::pair{&colour, TiffLayout{.stripRows = 7}},
          std::pair{&grey, TiffLayout{.tile = 32, .compression = COMPRESSION_LZW}}})
        for (std::uint16_t orientation = ORIENTATION_TOPLEFT; orientation <= ORIENTATION_LEFTBOT;
             ++orientation) {
            SCOPED_TRACE(testing::Message()
                         << (scan == &grey ? "grey" : "colour") << ", orientation " << orientation);
            const QString path = dir.filePath(QString("scan-%1.tif").arg(orientation));
            TiffLayout oriented = layout;
            oriented.orientation = orientation;
            SaveTiff(*scan, path, oriented);
            const PictureRead whole = ReadPicture(path);
            const PictureRead smaller = ReadPicture(path, kSmallBounds);
            ASSERT_FALSE(whole.image.isNull()) << whole.fault.toStdString();
            ASSERT_FALSE(smaller.image.isNull()) << smaller.fault.toStdString();
            EXPECT_EQ(smaller.ownSize, whole.image.size());
            EXPECT_EQ(smaller.image.size(), whole.image.size() / 10);
            int worst = 0;
            for (int j = 0; j < smaller.image.height(); ++j)
                for (int i = 0; i < smaller.image.width(); ++i) {
                    int sums[3] = {};
                    for (int y = j * 10; y < j * 10 + 10; ++y)
                        for (int x = i * 10; x < i * 10 + 10; ++x) {
                            const QRgb p = whole.image.pixel(x, y);
                            sums[0] += qRed(p), sums[1] += qGreen(p), sums[2] += qBlue(p);
                        }
                    const QRgb p = smaller.image.pixel(i, j);
                    for (const auto& [mine, sum] :
                         {std::pair{qRed(p), sums[0]}, {qGreen(p), sums[1]}, {qBlue(p), sums[2]}})
                        worst = std::max(worst, std::abs(mine * 100 - sum));
                }
            EXPECT_LE(worst, 50) << "largest difference, in hundredths of a level";
        }
}

TEST(Picture, TheLargestSizeOfAShapeWithinABoundKeepsTheShape) {
    const struct {
        QSize size;
        qint64 pixels;
        QSize within;
    } cases[] = {
        {{4961, 7016}, kPictureWholePixels, {4870, 6888}}, // a 300-dpi A2 scan
        {{7016, 4961}, kPictureWholePixels, {6888, 4870}},
        {{20000, 20000}, kPictureWholePixels, {5792, 5792}},
        {{40000, 40000}, kPictureLargestPixels, {32768, 32768}},
        {{600, 500}, 3000, {60, 50}},
        {{600, 500}, 300000, {600, 500}},                  // within the bound already
        {{1 << 30, 1}, kPictureWholePixels, {1 << 25, 1}}, // a thread keeps its one pixel
        {{3, 1 << 28}, kPictureWholePixels, {1, 1 << 25}},
        // Too thin for a second pixel across, the length takes the whole bound, not its share of it.
        {{3, 40000000}, kPictureWholePixels, {1, 1 << 25}},
        {{40000000, 2}, kPictureWholePixels, {1 << 25, 1}},
        {{2200000, 20}, kPictureWholePixels, {1921194, 17}},
        {{600, 500}, 0, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.size.width() << " x " << c.size.height() << " within " << c.pixels);
        const QSize within = PictureSizeWithin(c.size, c.pixels);
        EXPECT_EQ(within, c.within);
        EXPECT_LE(qint64(within.width()) * within.height(), std::max<qint64>(c.pixels, 1));
    }
}

// Bounds 4096 times smaller than the program's, so that scans thousands of pixels long show what the
// program's bounds do to scans tens of millions of pixels long: read at 8192 pixels, within 128 KiB.
constexpr PictureBounds kThinBounds{60.0, 8192, 1 << 18, 128 << 10};

// A scan whose first half along its longer side is black and whose second half is black and white lines
// one pixel apart across it, which a scan read smaller shows grey.
QImage ThinScan(QImage::Format format, QSize size) {
    QImage scan(size, format);
    const bool wide = size.width() >= size.height();
    const int length = wide ? size.width() : size.height();
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int along = wide ? x : y;
            scan.setPixel(x, y, along < length / 2 || along % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    return scan;
}

// The mean grey level of the pixels of a picture from..to along its longer side, a fraction of it.
double MeanGreyAlong(const QImage& picture, double from, double to) {
    const bool wide = picture.width() >= picture.height();
    const int length = wide ? picture.width() : picture.height();
    double sum = 0.0;
    int n = 0;
    for (int i = static_cast<int>(from * length); i < static_cast<int>(to * length); ++i) {
        const int across = wide ? picture.height() : picture.width();
        for (int j = 0; j < across; ++j, ++n)
            sum += qGray(wide ? picture.pixel(i, j) : picture.pixel(j, i));
    }
    return sum / n;
}

// The picture's signature and the start of a header that tells its size, which Qt's reader refuses to
// read any further for a side beyond libpng's bound (and Qt cannot write).
QByteArray PngHeader(QSize size) {
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    const auto number = [&](quint32 n) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(static_cast<char>((n >> shift) & 0xff));
    };
    number(13);
    bytes.append("IHDR");
    number(static_cast<quint32>(size.width()));
    number(static_cast<quint32>(size.height()));
    bytes.append("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    // The chunk's CRC-32, of its name and data.
    quint32 crc = 0xffffffff;
    for (const char byte : bytes.mid(12)) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xedb88320 : crc >> 1;
    }
    number(~crc);
    return bytes;
}

// Overwrites the bytes of a PNG's or TIFF's pixels, leaving its header whole.
void DamagePixels(const QString& path) {
    std::vector<std::pair<qint64, qint64>> pixels; // where, how many bytes
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("\x89PNG")) {
        for (qsizetype at = bytes.indexOf("IDAT"); at >= 4; at = bytes.indexOf("IDAT", at + 4))
            pixels.emplace_back(at + 4, qFromBigEndian<quint32>(bytes.constData() + at - 4));
    } else {
        TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), "r");
        ASSERT_NE(tiff, nullptr);
        for (std::uint32_t i = 0; i < TIFFNumberOfStrips(tiff); ++i)
            pixels.emplace_back(TIFFGetStrileOffset(tiff, i), TIFFGetStrileByteCount(tiff, i));
        TIFFClose(tiff);
    }
    ASSERT_FALSE(pixels.empty());
    for (const auto& [at, count] : pixels) {
        ASSERT_TRUE(file.seek(at));
        file.write(QByteArray(static_cast<qsizetype>(count), '\xff'));
    }
}

TEST(Picture, AScanTooLargeToReadIsRefusedWithItsSizeAndTheLargestOfItsShapeThatOpens) {
    PictureBounds fewPixels = kSmallBounds;
    fewPixels.largestPixels = 100000;
    PictureBounds littleMemory = kSmallBounds;
    // less than the grey scan's 300000 bytes
    littleMemory.wholeReadBytes = 100000;
    // less than the colour scan drawn smaller and the rows of the scan that fall on a row of it
    PictureBounds leastMemory = kSmallBounds;
    leastMemory.wholeReadBytes = 30000;
    const QString tooLarge = "it is too large (";
    const QString atThisSize = "it is a kind of picture the program cannot read at this size (";
    const TiffLayout deflate{.stripRows = 1, .compression = COMPRESSION_ADOBE_DEFLATE};
    // Written by Qt, as floating-point samples, as the layout says through libtiff (the size named is of
    // a scan laid out the same way: strips of as many rows), or as a PNG header alone.
    enum class Made { ByQt, Float, ByLibtiff, PngHeader };
    const struct {
        const char* name;
        QSize size;
        PictureBounds bounds;
        QString fault;
        QSize largest; // the size the fault names
        Made made = Made::ByQt;
    } cases[] = {
        {"grey.png", {600, 500}, fewPixels, tooLarge, {346, 288}},
        {"colour.tif", {600, 500}, fewPixels, tooLarge, {346, 288}, Made::ByLibtiff},
        // Read whole to be drawn smaller, a grey PNG takes a byte a pixel, an RGB TIFF four and a
        // floating-point one sixteen, besides the picture drawn smaller and a row or two being drawn.
        {"grey.png", {600, 500}, littleMemory, atThisSize, {308, 256}},
        {"colour.tif", {600, 500}, leastMemory, atThisSize, {471, 392}, Made::ByLibtiff},
        {"colour-float.tif", {600, 500}, kSmallBounds, atThisSize, {394, 328}, Made::Float},
        // A strip of a row of a scan far longer than it is high: a row decoded, as colours, and the
        // picture drawn smaller take more than the bound; libtiff reads a shorter one a row at a time.
        {"very-wide.tif", {24414, 1}, kThinBounds, atThisSize, {9830, 1}, Made::ByLibtiff},
        // libpng reads no PNG with a side of more than a million pixels.
        {"wide.png", {40000000, 1}, {}, atThisSize, {1000000, 1}, Made::PngHeader},
        {"tall.png", {1, 40000000}, {}, atThisSize, {1, 1000000}, Made::PngHeader},
    };
    QTemporaryDir dir;
    const QtAllocationLimit limit(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The scan, and one of the size the refusal names, which opens.
        for (const QSize size : {c.size, c.largest}) {
            const QString path =
                dir.filePath(QString("%1x%2-%3").arg(size.width()).arg(size.height()).arg(c.name));
            const QImage::Format format =
                QString(c.name).startsWith("grey") ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
            if (c.made == Made::Float)
                SaveFloatTiff(path, size);
            else if (c.made == Made::ByLibtiff)
                SaveTiff(ThinScan(format, size), path, deflate);
            else if (c.made == Made::PngHeader && size == c.size)
                Write(dir, qPrintable(QFileInfo(path).fileName()), PngHeader(size));
            else
                ASSERT_TRUE(ThinScan(format, size).save(path, c.made == Made::PngHeader ? "PNG" : nullptr));
            if (size == c.largest) {
                const PictureRead read = ReadPicture(path, c.bounds);
                EXPECT_FALSE(read.image.isNull()) << read.fault.toStdString();
                continue;
            }
            // The refusal comes before the pixels are decoded: damaged, they are refused the same way.
            if (c.made != Made::PngHeader)
                DamagePixels(path);
            const PictureRead read = ReadPicture(path, c.bounds);
            EXPECT_TRUE(read.image.isNull());
            EXPECT_EQ(read.fault,
                      c.fault + QString("%1 × %2 pixels; the largest of its shape that opens is %3 × %4)")
                                    .arg(c.size.width())
                                    .arg(c.size.height())
                                    .arg(c.largest.width())
                                    .arg(c.largest.height()));
        }
    }
}

// Scans far longer than they are wide, read at the most pixels the bound allows: each side keeps its own
// scale, so that the picture drawn covers what the whole scan would, a scan of three pixels across read
// one pixel across too.
TEST(Picture, AThinScanIsReadWithinTheBoundEachSideAtItsOwnScale) {
    const TiffLayout deflate{.stripRows = 1, .compression = COMPRESSION_ADOBE_DEFLATE};
    const TiffLayout tallStrips{.stripRows = 64, .compression = COMPRESSION_ADOBE_DEFLATE};
    const struct {
        const char* name;
        QImage::Format format;
        QSize size;
        QSize read;
        std::optional<TiffLayout> tiff; // written through libtiff, else by Qt
    } cases[] = {
        {"wide.tif", QImage::Format_RGB32, {9766, 1}, {8192, 1}, deflate},
        {"wide-grey.tif", QImage::Format_Grayscale8, {9766, 1}, {8192, 1}, deflate},
        {"tall.tif", QImage::Format_RGB32, {1, 9766}, {1, 8192}, tallStrips},
        {"three-wide.tif", QImage::Format_RGB32, {3, 9766}, {1, 8192}, tallStrips},
        {"twenty-high.tif", QImage::Format_RGB32, {537, 20}, {468, 17}, deflate},
        {"wide.png", QImage::Format_RGB32, {9766, 1}, {8192, 1}, {}}, // Qt's reader draws it smaller
        {"tall-grey.png", QImage::Format_Grayscale8, {1, 9766}, {1, 8192}, {}}, // read whole, drawn smaller
        {"three-wide.jpg", QImage::Format_RGB32, {3, 9766}, {1, 8192}, {}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        if (c.tiff)
            SaveTiff(ThinScan(c.format, c.size), path, *c.tiff);
        else
            ASSERT_TRUE(ThinScan(c.format, c.size).save(path));
        const PictureRead read = ReadPicture(path, kThinBounds);
        ASSERT_FALSE(read.image.isNull()) << read.fault.toStdString();
        EXPECT_EQ(read.ownSize, c.size);
        EXPECT_EQ(read.image.size(), c.read);
        EXPECT_LT(MeanGreyAlong(read.image, 0.05, 0.45), 20.0);
        EXPECT_NEAR(MeanGreyAlong(read.image, 0.55, 0.95), 128.0, 20.0);
        const PictureShape shape = NewPictureShape(read.image, read.ownSize);
        EXPECT_DOUBLE_EQ(shape.Width(), c.size.width());
        EXPECT_DOUBLE_EQ(shape.Height(), c.size.height());
    }
}

// The growth of this process's resident memory at its peak while work runs, in bytes; -1 where the
// system does not tell it.
template <typename Work> qint64 PeakGrowth(Work work) {
    const auto kilobytes = [](const char* field) {
        QFile status("/proc/self/status");
        if (!status.open(QIODevice::ReadOnly))
            return qint64(-1);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(static_cast<int>(std::strlen(field)))
                    .trimmed()
                    .split(' ')
                    .first()
                    .toLongLong();
        return qint64(-1);
    };
    // Writing 5 there starts the peak afresh from the memory held now.
    QFile clear("/proc/self/clear_refs");
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    const qint64 before = kilobytes("VmRSS:");
    work();
    const qint64 peak = kilobytes("VmHWM:");
    return before < 0 || peak < 0 ? -1 : (peak - before) * 1024;
}

// Writes a deflate RGB TIFF scan, a strip a row, all of whose pixels are alike.
void SaveEvenTiff(const QString& path, QSize size) {
    TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, size.width());
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, size.height());
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
    std::vector<unsigned char> row(static_cast<size_t>(size.width()) * 3, 0x80);
    for (int y = 0; y < size.height(); ++y)
        ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0), 1);
    TIFFClose(tiff);
}

// The scans that took several times the bound on memory, at bounds 64 times smaller than the program's
// (a scan of 625,000 x 1 pixels stands for one of 40,000,000 x 1): a deflate TIFF a pixel high, and one
// 20 pixels high, whose bands were held to 64 rows.
TEST(Picture, AThinScanIsReadWithinTheBoundOnMemory) {
    // The sanitizer's allocator holds freed memory back, and its own beside every block.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the address sanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "under the address sanitizer";
#endif
#endif
    constexpr PictureBounds bounds{60.0, kPictureWholePixels / 64, kPictureLargestPixels / 64,
                                   kPictureWholeReadBytes / 64};
    QTemporaryDir dir;
    // Qt's readers are loaded at their first use, and stay.
    SaveEvenTiff(dir.filePath("first.tif"), {10, 10});
    ASSERT_FALSE(ReadPicture(dir.filePath("first.tif"), bounds).image.isNull());
    for (const QSize size : {QSize(625000, 1), QSize(34375, 20)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        const QString path = dir.filePath(QString("%1x%2.tif").arg(size.width()).arg(size.height()));
        SaveEvenTiff(path, size);
        PictureRead read;
        const qint64 peak = PeakGrowth([&] { read = ReadPicture(path, bounds); });
        ASSERT_FALSE(read.image.isNull()) << read.fault.toStdString();
        EXPECT_EQ(read.image.size(), PictureSizeWithin(size, bounds.wholePixels));
        if (peak < 0)
            GTEST_SKIP() << "the system does not tell the peak of its memory";
        EXPECT_LE(peak, bounds.wholeReadBytes) << "bytes at the peak";
    }
}

TEST(Picture, AJpegScanIsDecodedSmallerWithinTheMemoryOfAWholeRead) {
    // Read at 848 x 706, the scan is decoded at half its size, 1200 x 1000: more than Qt's bound,
    // within the bound of a whole read, and a quarter of the whole scan, which is beyond it.
    QTemporaryDir dir;
    const QString path = dir.filePath("colour.jpg");
    ASSERT_TRUE(HalfBlackScan(QImage::Format_RGB32, {2400, 2000}).save(path));
    PictureBounds bounds = kSmallBounds;
    bounds.wholePixels = 600000;
    bounds.largestPixels = 10000000;
    bounds.wholeReadBytes = 8 << 20;
    const QtAllocationLimit limit(1);
    const PictureRead read = ReadPicture(path, bounds);
    ASSERT_FALSE(read.image.isNull()) << read.fault.toStdString();
    EXPECT_EQ(read.image.size(), QSize(848, 706));
    EXPECT_EQ(read.ownSize, QSize(2400, 2000));
    // Read 2400 / 848 times smaller across and 2000 / 706 down, it is drawn as large as the whole scan.
    const PictureShape shape = NewPictureShape(read.image, read.ownSize);
    EXPECT_DOUBLE_EQ(shape.Width(), 2400.0);
    EXPECT_DOUBLE_EQ(shape.Height(), 2000.0);
    EXPECT_EQ(QImageReader::allocationLimit(), 1);
}

TEST(Picture, ATiffScanDamagedPastItsHeaderIsRefusedAsDamagedAndNothingIsPrinted) {
    QTemporaryDir dir;
    const QString path = dir.filePath("scan.tif");
    SaveTiff(HalfBlackScan(QImage::Format_RGB32), path,
             TiffLayout{.stripRows = 7, .compression = COMPRESSION_LZW});
    {
        // libtiff writes the strips first and the directory that finds them last: the middle of the
        // file is strips.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(file.size() / 4));
        file.write(QByteArray(static_cast<int>(file.size() / 4), '\xff'));
    }
    testing::internal::CaptureStderr();
    const PictureRead read = ReadPicture(path, kSmallBounds);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(read.image.isNull());
    EXPECT_EQ(read.fault, "it is damaged or is not a picture");
}

TEST(Picture, OpeningTellsWhyOrNotesAScanReadSmaller) {
    QTemporaryDir dir;
    const QString large = dir.filePath("large.png");
    ASSERT_TRUE(HalfBlackScan(QImage::Format_RGB32).save(large));
    const QString small = dir.filePath("small.png");
    ASSERT_TRUE(HalfBlackScan(QImage::Format_RGB32).copy(0, 0, 60, 40).save(small));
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
    EXPECT_EQ(shape.pixelWidth, 1.0);
    EXPECT_EQ(shape.pixelHeight, 1.0);

    EXPECT_EQ(OpenPicture(m, shape, ui, &note, kSmallBounds), PictureOpened::Failed);
    EXPECT_EQ(
        ui.messages,
        QStringList{
            QString("The picture \"%1\" could not be opened: it is damaged or is not a picture.").arg(text)});
    EXPECT_EQ(m.xSec.size(), QSize(60, 40));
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
