#include "io/Picture.h"

#include "io/FileTypes.h"
#include "io/OpenFile.h"
#include "model/Platform.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTransform>
#include <QtEndian>
#include <poppler-qt6.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace ostrel {

namespace {

// Resolution at which a PDF page becomes a picture: one pixel per PDF point.
constexpr double kPdfDotsPerInch = 72.0;

const QString kDamaged = QStringLiteral("it is damaged or is not a picture");
const QString kUnreadableKind = QStringLiteral("it is a kind of picture the program cannot read");

PictureRead Refused(const QString& reason) {
    PictureRead read;
    read.fault = reason;
    return read;
}

qint64 Pixels(QSize size) {
    return qint64(size.width()) * qint64(size.height());
}

PictureRead NoMemory() {
    return Refused(FailureText(std::bad_alloc()));
}

// A side of a PDF page, in points, as the pixels it takes at one pixel a point.
int PointsAsPixels(double points) {
    return static_cast<int>(std::clamp(std::round(points), 1.0, double(std::numeric_limits<int>::max())));
}

PictureRead ReadPdfFirstPage(QIODevice& device, double longestSide) {
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(&device);
    if (!document)
        return Refused(kDamaged);
    if (document->isLocked())
        return Refused(QStringLiteral("it needs a password"));
    if (document->numPages() < 1)
        return Refused(QStringLiteral("it has no pages"));
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page)
        return Refused(kDamaged);
    const QSizeF points = page->pageSizeF();
    const double longest = std::max(points.width(), points.height());
    if (!std::isfinite(longest) || !(longest > 0.0))
        return Refused(kDamaged);
    const bool smaller = longest > longestSide;
    const double dpi = kPdfDotsPerInch * (smaller ? longestSide / longest : 1.0);
    PictureRead read;
    read.image = page->renderToImage(dpi, dpi);
    // A side that rounds to no pixel leaves nothing to show.
    if (read.image.width() < 1 || read.image.height() < 1)
        return Refused(kDamaged);
    // A page drawn smaller keeps its own size, a pixel a point, as a scan read smaller does: it lies
    // where, and is as large as, the page drawn whole would.
    read.ownSize = read.image.size();
    if (smaller)
        read.ownSize = QSize(PointsAsPixels(points.width()), PointsAsPixels(points.height()));
    return read;
}

// The bits of a pixel in format, at the most a pixel can take when the format is not told.
qint64 PixelBits(QImage::Format format) {
    return format == QImage::Format_Invalid ? 64 : QImage::toPixelFormat(format).bitsPerPixel();
}

// Memory of a picture of size in format, each row padded to whole 32-bit words.
qint64 PictureBytes(QSize size, QImage::Format format) {
    return (qint64(size.width()) * PixelBits(format) + 31) / 32 * 4 * size.height();
}

// Qt's image readers refuse any picture beyond a bound on its memory; for one read it is set to the
// memory the read may take.
class AllocationBound {
public:
    explicit AllocationBound(qint64 bytes) : previous_(QImageReader::allocationLimit()) {
        const qint64 megabytes = bytes / (qint64(1) << 20) + 1;
        QImageReader::setAllocationLimit(
            static_cast<int>(std::min<qint64>(megabytes, std::numeric_limits<int>::max())));
    }
    ~AllocationBound() { QImageReader::setAllocationLimit(previous_); }
    AllocationBound(const AllocationBound&) = delete;
    AllocationBound& operator=(const AllocationBound&) = delete;

private:
    int previous_;
};

// A band of rows of a picture read at a time, and so decoded at once: at most kBandRows rows, and of a wide
// picture only as many as kBandBytes hold as ARGB32, but always at least a row, and a whole strip or row
// of tiles of a TIFF.
constexpr int kBandRows = 64;
constexpr qint64 kBandBytes = qint64(8) << 20;

// The most rows of a picture H rows high that fall on one row of the picture drawn h rows high.
int RowsPerRow(int H, int h) {
    return static_cast<int>((qint64(H) + h - 1) / h);
}

// The means of a picture's pixels over a smaller grid, each new pixel the mean of the pixels that fall on
// it. The picture is given from the top, some rows at a time, as premultiplied ARGB32 into a band the
// averager holds, and a row of new pixels is written once every row that falls on it is in. Besides the
// result only the band is held, the rows given at once and those of an unfinished row of new pixels:
// no row of sums as wide as the result, which for a scan a pixel high took several times its memory.
class Averager {
public:
    // The memory of an averager given at most chunkRows rows at once.
    static qint64 Bytes(QSize from, QSize to, int chunkRows) {
        return qint64(to.width()) * to.height() * 4 +
               qint64(from.width()) * BandRows(from, to, chunkRows) * 4;
    }

    // from is no smaller than to on either side.
    Averager(QSize from, QSize to, bool alpha, int chunkRows)
        : W_(from.width()), H_(from.height()), w_(to.width()), h_(to.height()), alpha_(alpha),
          out_(to, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32) {
        if (out_.isNull())
            return;
        band_.reset(new (std::nothrow) QRgb[static_cast<size_t>(W_) * BandRows(from, to, chunkRows)]);
        if (!band_)
            out_ = QImage();
    }

    // False when the result cannot be held: nothing is worth adding then.
    bool IsNull() const { return out_.isNull(); }

    // Where the next rows of the picture are to be written, W pixels a row, at most chunkRows of them.
    QRgb* Next() { return band_.get() + static_cast<size_t>(held_) * W_; }

    // The next rows, written at Next(), are in.
    void Added(int rows) {
        held_ += rows;
        while (row_ < h_ && Top(row_ + 1) <= first_ + held_) {
            PutRow(band_.get() + static_cast<size_t>(Top(row_) - first_) * W_, Top(row_ + 1) - Top(row_));
            ++row_;
        }
        // The rows of the unfinished row of new pixels move to the front of the band.
        const int done = std::min(held_, Top(row_) - first_);
        std::copy(band_.get() + static_cast<size_t>(done) * W_, band_.get() + static_cast<size_t>(held_) * W_,
                  band_.get());
        first_ += done;
        held_ -= done;
    }

    // The picture drawn smaller, once every row is in; null when it could not be held.
    QImage Result() { return std::move(out_); }

private:
    static int BandRows(QSize from, QSize to, int chunkRows) {
        return std::min(from.height(), chunkRows + RowsPerRow(from.height(), to.height()) - 1);
    }

    // The first row of the picture that falls on new row j.
    int Top(int j) const { return static_cast<int>((qint64(j) * H_ + h_ - 1) / h_); }

    // Writes the next row of new pixels from the rows of the picture that fall on it.
    void PutRow(const QRgb* rows, int count) {
        QRgb* line = reinterpret_cast<QRgb*>(out_.scanLine(row_));
        // The columns of new column i are left .. Left(i + 1) - 1, Left(i + 1) = (i + 1)·q + ⌈(i + 1)·r / w⌉
        // for W = q·w + r, stepped without a division: carried counts ⌊(i + 1)·r / w⌋, rest its remainder.
        const int q = W_ / w_, r = W_ % w_;
        int left = 0, carried = 0, rest = 0;
        for (int i = 0; i < w_; ++i) {
            rest += r;
            if (rest >= w_) {
                rest -= w_;
                ++carried;
            }
            const int right = static_cast<int>(qint64(i + 1) * q) + carried + (rest > 0 ? 1 : 0);
            std::uint64_t sums[4] = {};
            for (int k = 0; k < count; ++k) {
                const QRgb* p = rows + static_cast<size_t>(k) * W_;
                for (int x = left; x < right; ++x) {
                    sums[0] += static_cast<std::uint64_t>(qRed(p[x]));
                    sums[1] += static_cast<std::uint64_t>(qGreen(p[x]));
                    sums[2] += static_cast<std::uint64_t>(qBlue(p[x]));
                    sums[3] += static_cast<std::uint64_t>(qAlpha(p[x]));
                }
            }
            const std::uint64_t n =
                static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(right - left);
            // A sum of fewer than 2^24 levels fits 32 bits, whose division is the quicker.
            const auto mean = [&](int c) {
                return n == 1           ? static_cast<int>(sums[c])
                       : n < (1u << 24) ? static_cast<int>(static_cast<std::uint32_t>(sums[c] + n / 2) /
                                                           static_cast<std::uint32_t>(n))
                                        : static_cast<int>((sums[c] + n / 2) / n);
            };
            line[i] = qRgba(mean(0), mean(1), mean(2), alpha_ ? mean(3) : 255);
            left = right;
        }
    }

    int W_, H_, w_, h_;
    bool alpha_;
    QImage out_;
    std::unique_ptr<QRgb[]> band_;
    int first_ = 0; // the picture's row at the front of the band
    int held_ = 0;  // rows in the band
    int row_ = 0;   // the next row of new pixels
};

// The most rows of a picture width pixels wide and height rows high, a whole number of steps, that a read
// given at most so many rows at once can take within budget bytes, and no more than a band (kBandRows,
// kBandBytes) unless a step is more; 0 when not even one step can.
template <typename BytesOf> int ChunkRows(int step, QSize size, qint64 budget, BytesOf bytesOf) {
    const qint64 band = std::clamp<qint64>(kBandBytes / (qint64(size.width()) * 4), 1, kBandRows);
    for (qint64 k = std::max<qint64>(1, band / step); k >= 1; --k) {
        const int rows = static_cast<int>(std::min<qint64>(size.height(), step * k));
        if (bytesOf(rows) <= budget)
            return rows;
    }
    return 0;
}

// The memory of drawing a picture of size from at size to, at most chunkRows rows at once: the averager,
// and the rows converted when the picture is not in a format the averager takes as it is.
qint64 ShrinkBytes(QSize from, QSize to, int chunkRows, bool converted) {
    return Averager::Bytes(from, to, chunkRows) + (converted ? qint64(from.width()) * chunkRows * 4 : 0);
}

bool TakenAsItIs(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

// The picture drawn at size, each new pixel the mean of the pixels that fall on it, in at most budget
// bytes besides the picture; null when that is not enough.
QImage Shrink(const QImage& picture, QSize size, qint64 budget) {
    const bool converted = !TakenAsItIs(picture.format());
    const int W = picture.width(), H = picture.height();
    const int chunk = ChunkRows(1, picture.size(), budget,
                                [&](int rows) { return ShrinkBytes(picture.size(), size, rows, converted); });
    if (chunk == 0)
        return {};
    Averager mean(picture.size(), size, picture.hasAlphaChannel(), chunk);
    if (mean.IsNull())
        return {};
    const size_t rowBytes = static_cast<size_t>(W) * 4;
    for (int top = 0; top < H; top += chunk) {
        const int rows = std::min(chunk, H - top);
        if (converted) {
            // The rows as they lie in the picture, not copied, then converted.
            QImage lying(picture.constScanLine(top), W, rows, picture.bytesPerLine(), picture.format());
            lying.setColorTable(picture.colorTable());
            const QImage band = lying.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (band.isNull())
                return {};
            for (int i = 0; i < rows; ++i)
                std::memcpy(mean.Next() + static_cast<size_t>(i) * W, band.constScanLine(i), rowBytes);
        } else {
            for (int i = 0; i < rows; ++i)
                std::memcpy(mean.Next() + static_cast<size_t>(i) * W, picture.constScanLine(top + i),
                            rowBytes);
        }
        mean.Added(rows);
    }
    return mean.Result();
}

// libtiff reads through the file already open, so that what it reads is the regular file checked.
tmsize_t TiffRead(thandle_t device, void* data, tmsize_t size) {
    return static_cast<QIODevice*>(device)->read(static_cast<char*>(data), size);
}

tmsize_t TiffWrite(thandle_t, void*, tmsize_t) {
    return -1;
}

toff_t TiffSeek(thandle_t handle, toff_t offset, int whence) {
    QIODevice* device = static_cast<QIODevice*>(handle);
    // An offset back from the current place or from the end comes as its two's complement.
    const toff_t base = whence == SEEK_CUR   ? static_cast<toff_t>(device->pos())
                        : whence == SEEK_END ? static_cast<toff_t>(device->size())
                                             : 0;
    const toff_t to = base + offset;
    if (to > static_cast<toff_t>(std::numeric_limits<qint64>::max()) ||
        !device->seek(static_cast<qint64>(to)))
        return static_cast<toff_t>(-1);
    return to;
}

int TiffClose(thandle_t) {
    return 0;
}

toff_t TiffSize(thandle_t device) {
    return static_cast<toff_t>(static_cast<QIODevice*>(device)->size());
}

int TiffMap(thandle_t, void**, toff_t*) {
    return 0;
}

void TiffUnmap(thandle_t, void*, toff_t) {}

// libtiff's messages describe a file's faults to a developer, on the terminal; the user learns why a
// picture was refused from the refusal itself.
int TiffQuiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// A TIFF read by libtiff from the device's start; null when it is none.
std::unique_ptr<TIFF, TiffCloser> OpenTiff(QIODevice& device) {
    if (!device.seek(0))
        return nullptr;
    const std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                               TIFFOpenOptionsFree);
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), TiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), TiffQuiet, nullptr);
    // Read only and never mapped; a single uncompressed strip is read as many small ones.
    return std::unique_ptr<TIFF, TiffCloser>(TIFFClientOpenExt("picture", "rmC", &device, TiffRead, TiffWrite,
                                                               TiffSeek, TiffClose, TiffSize, TiffMap,
                                                               TiffUnmap, options.get()));
}

struct RgbaEnder {
    void operator()(TIFFRGBAImage* rgba) const { TIFFRGBAImageEnd(rgba); }
};

// Begins libtiff's reading of an open TIFF into colours in rgba; false, rgba not begun, when libtiff
// cannot turn its samples into colours (floating-point grey, 16-bit CMYK, ...).
bool BeginInColours(TIFF* tiff, TIFFRGBAImage& rgba) {
    char message[1024] = {};
    return TIFFRGBAImageOK(tiff, message) && TIFFRGBAImageBegin(&rgba, tiff, 1, message);
}

// A TIFF opened as OpenTiff opens it, with libtiff's reading of it into colours begun in rgba; null,
// rgba not begun, when it cannot be opened or libtiff cannot turn its samples into colours.
std::unique_ptr<TIFF, TiffCloser> OpenTiffInColours(QIODevice& device, TIFFRGBAImage& rgba) {
    std::unique_ptr<TIFF, TiffCloser> tiff = OpenTiff(device);
    if (!tiff || !BeginInColours(tiff.get(), rgba))
        return nullptr;
    return tiff;
}

// Whether a TIFF that no reader gave a picture of is of a kind the program cannot read rather than
// damaged: its header and directory read, but its compression is unknown here or libtiff cannot turn
// its samples into colours (floating-point grey, 16-bit CMYK, ...), and Qt's reader could not either.
bool TiffOfAnUnreadableKind(QIODevice& device) {
    const std::unique_ptr<TIFF, TiffCloser> tiff = OpenTiff(device);
    if (!tiff)
        return false;
    std::uint16_t compression = COMPRESSION_NONE;
    if (TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_COMPRESSION, &compression) &&
        !TIFFIsCODECConfigured(compression))
        return true;
    TIFFRGBAImage rgba;
    if (!BeginInColours(tiff.get(), rgba))
        return true;
    TIFFRGBAImageEnd(&rgba);
    return false;
}

// How a TIFF scan is stored, as libtiff reads it a band of rows at a time and turns it into colours: in
// strips of unitRows rows, or in tiles unitRows high, each decoded into unitBytes for each of planes colour
// planes from at most rawBytes read from the file.
struct TiffBands {
    QSize stored;
    bool tiled = false;
    int unitRows = 1;
    qint64 unitBytes = 0;
    qint64 planes = 1;
    qint64 rawBytes = 0;

    // The memory libtiff takes to decode a strip or tile of a scan of size stored the same way: a strip
    // holds as many bytes a pixel, a tile as many bytes. A strip or tile of another size, whose file is
    // not at hand, is taken to be stored in no more bytes than it decodes to.
    qint64 DecodeBytes(QSize size) const {
        if (size == stored)
            return planes * unitBytes + rawBytes;
        const double part = tiled
                                ? 1.0
                                : static_cast<double>(size.width()) / stored.width() *
                                      std::min(unitRows, size.height()) / std::min(unitRows, stored.height());
        return (planes + 1) * static_cast<qint64>(std::ceil(part * static_cast<double>(unitBytes)));
    }

    // The rows a band of a scan of size stored the same way, read at smaller, when a band takes no more
    // than budget bytes: whole strips or rows of tiles, so that each is decoded once; 0 when not even one
    // fits.
    int BandRows(QSize size, QSize smaller, qint64 budget) const {
        const qint64 decode = DecodeBytes(size);
        return ChunkRows(std::min(unitRows, size.height()), size, budget,
                         [&](int rows) { return decode + Averager::Bytes(size, smaller, rows); });
    }
};

// The layout of a TIFF scan of size stored that libtiff can turn into colours; none when it cannot.
std::optional<TiffBands> TiffBandsOf(QIODevice& device, QSize stored) {
    TIFFRGBAImage rgba;
    const std::unique_ptr<TIFF, TiffCloser> tiff = OpenTiffInColours(device, rgba);
    if (!tiff)
        return std::nullopt;
    const std::unique_ptr<TIFFRGBAImage, RgbaEnder> ended(&rgba);
    if (QSize(static_cast<int>(rgba.width), static_cast<int>(rgba.height)) != stored)
        return std::nullopt;
    TiffBands bands;
    bands.stored = stored;
    bands.tiled = TIFFIsTiled(tiff.get());
    std::uint32_t unitRows = 0;
    if (!(bands.tiled ? TIFFGetField(tiff.get(), TIFFTAG_TILELENGTH, &unitRows)
                      : TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ROWSPERSTRIP, &unitRows)))
        return std::nullopt;
    bands.unitRows =
        static_cast<int>(std::clamp<std::uint32_t>(unitRows, 1, static_cast<std::uint32_t>(stored.height())));
    const std::uint64_t unitBytes = bands.tiled ? TIFFTileSize64(tiff.get()) : TIFFStripSize64(tiff.get());
    if (unitBytes == 0 || unitBytes > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max() / 16))
        return std::nullopt;
    bands.unitBytes = static_cast<qint64>(unitBytes);
    bands.planes = rgba.isContig ? 1 : rgba.samplesperpixel;
    // The largest strip or tile as stored, which libtiff reads whole before decoding it.
    const std::uint32_t units = bands.tiled ? TIFFNumberOfTiles(tiff.get()) : TIFFNumberOfStrips(tiff.get());
    std::uint64_t raw = 0;
    for (std::uint32_t i = 0; i < units; ++i)
        raw = std::max(raw, TIFFGetStrileByteCount(tiff.get(), i));
    if (raw > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max() / 16))
        return std::nullopt;
    bands.rawBytes = static_cast<qint64>(raw);
    return bands;
}

enum class Banded {
    Read,
    Damaged,
    TooLarge, // the smaller picture itself cannot be held
};

// A TIFF scan laid out as bands tells drawn at size, read through libtiff a band of bandRows rows at a time:
// Qt's reader would hold the whole picture first. libtiff turns every kind of TIFF it knows (any
// photometric, bit depth, strips or tiles) into premultiplied 8-bit RGBA as it reads. The rows are taken
// in the order they are stored; the caller turns the result as the orientation tag asks.
Banded ReadTiffSmaller(QIODevice& device, const TiffBands& bands, QSize size, int bandRows, QImage& image) {
    TIFFRGBAImage rgba;
    const std::unique_ptr<TIFF, TiffCloser> tiff = OpenTiffInColours(device, rgba);
    if (!tiff)
        return Banded::Damaged;
    const std::unique_ptr<TIFFRGBAImage, RgbaEnder> ended(&rgba);
    rgba.req_orientation = rgba.orientation; // rows as stored
    const int W = bands.stored.width(), H = bands.stored.height();
    Averager mean(bands.stored, size, rgba.alpha != 0, bandRows);
    if (mean.IsNull())
        return Banded::TooLarge;
    for (int top = 0; top < H; top += bandRows) {
        const int rows = std::min(bandRows, H - top);
        rgba.row_offset = top;
        rgba.col_offset = 0;
        QRgb* band = mean.Next();
        if (!TIFFRGBAImageGet(&rgba, band, static_cast<std::uint32_t>(W), static_cast<std::uint32_t>(rows)))
            return Banded::Damaged;
        for (size_t i = 0, n = static_cast<size_t>(W) * static_cast<size_t>(rows); i < n; ++i) {
            const std::uint32_t abgr = band[i];
            band[i] = qRgba(static_cast<int>(TIFFGetR(abgr)), static_cast<int>(TIFFGetG(abgr)),
                            static_cast<int>(TIFFGetB(abgr)), static_cast<int>(TIFFGetA(abgr)));
        }
        mean.Added(rows);
    }
    image = mean.Result();
    return image.isNull() ? Banded::TooLarge : Banded::Read;
}

// The picture turned as Qt's readers turn one by its orientation tag: mirrored, then turned a quarter
// clockwise.
QImage Oriented(const QImage& picture, QImageIOHandler::Transformations turn) {
    QImage turned = picture.mirrored(turn & QImageIOHandler::TransformationMirror,
                                     turn & QImageIOHandler::TransformationFlip);
    if (turn & QImageIOHandler::TransformationRotate90)
        turned = turned.transformed(QTransform().rotate(90.0));
    return turned;
}

QImageReader& Prepared(QImageReader& reader) {
    // A TIFF saved as .jfx, or a picture under the wrong extension, is still read by its bytes.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader;
}

// libpng reads no PNG with a side of more pixels, not even its header.
constexpr int kPngLongestSide = 1000000;

// The size a PNG's header tells; invalid for a file that is no PNG.
QSize PngHeaderSize(QIODevice& device) {
    // The signature, then the header chunk: its length, its name, the width and the height.
    if (!device.seek(0))
        return {};
    const QByteArray head = device.peek(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return {};
    const auto number = [&](int at) {
        return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(head.constData()) + at);
    };
    const quint32 width = number(16), height = number(20);
    if (width < 1 || height < 1 || width > quint32(std::numeric_limits<int>::max()) ||
        height > quint32(std::numeric_limits<int>::max()))
        return {};
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

// What reading a scan takes, to judge before it is decoded whether a scan of its kind opens at a size.
struct ScanReading {
    const PictureBounds& bounds;
    QByteArray kind;               // Qt's name of the format ("tiff", "png", "jpeg", ...)
    QImage::Format format;         // of the picture as Qt's reader gives it
    std::optional<TiffBands> tiff; // a TIFF that libtiff reads a band at a time

    // Whether Qt's reader draws a scan of this kind smaller as it reads it: the JPEG reader decodes it at a
    // half, a quarter or an eighth of its size, within the memory of a whole read; the PNG reader draws
    // a colour scan smaller a row at a time.
    bool QtShrinks() const {
        return kind == "jpeg" ||
               (kind == "png" && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32));
    }

    // Whether a scan of size opens: Qt's reader may draw it smaller, or it is read a band at a time, or
    // read whole and drawn smaller, within the bounds.
    bool Opens(QSize size, bool qtShrinks) const {
        if (Pixels(size) > bounds.largestPixels)
            return false;
        if (kind == "png" && std::max(size.width(), size.height()) > kPngLongestSide)
            return false;
        if (Pixels(size) <= bounds.wholePixels)
            return PictureBytes(size, format) <= bounds.wholeReadBytes;
        const QSize smaller = PictureSizeWithin(size, bounds.wholePixels);
        if (qtShrinks)
            return true;
        if (tiff && tiff->BandRows(size, smaller, bounds.wholeReadBytes) > 0)
            return true;
        return WholeThenShrunk(size) <= bounds.wholeReadBytes;
    }

    // The memory of a scan of size read whole and drawn smaller, a row at a time. Qt's TIFF reader also
    // decodes a strip or tile at a time.
    qint64 WholeThenShrunk(QSize size) const {
        return PictureBytes(size, format) + (tiff ? tiff->DecodeBytes(size) : 0) +
               ShrinkBytes(size, PictureSizeWithin(size, bounds.wholePixels), 1, !TakenAsItIs(format));
    }

    // The largest size of the shape of size that opens, for a scan of size that does not.
    QSize Largest(QSize size, bool qtShrinks) const {
        // The most pixels with which a size of its shape opens: a scan of one pixel always does.
        qint64 opens = 1, fails = Pixels(size);
        while (fails - opens > 1) {
            const qint64 mid = opens + (fails - opens) / 2;
            (Opens(PictureSizeWithin(size, mid), qtShrinks) ? opens : fails) = mid;
        }
        return PictureSizeWithin(size, opens);
    }
};

// The size of a picture and the largest of its shape that the program opens, as a refusal gives them.
QString SizeAndLargest(QSize size, QSize largest) {
    return QStringLiteral("%1 × %2 pixels; the largest of its shape that opens is %3 × %4")
        .arg(size.width())
        .arg(size.height())
        .arg(largest.width())
        .arg(largest.height());
}

// More pixels than any scan that is opened.
PictureRead TooLarge(QSize size, QSize largest) {
    return Refused(QStringLiteral("it is too large (%1)").arg(SizeAndLargest(size, largest)));
}

// A picture that its reader can neither draw smaller as it reads it nor read within the bound on memory:
// a smaller one of its kind opens.
PictureRead TooLargeForItsKind(QSize size, QSize largest) {
    return Refused(QStringLiteral("it is a kind of picture the program cannot read at this size (%1)")
                       .arg(SizeAndLargest(size, largest)));
}

// The size as the scan is shown, for a size as the reader reads it.
QSize Shown(QSize size, const QImageReader& reader) {
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? size.transposed() : size;
}

PictureRead ReadScan(QFile& file, const PictureBounds& bounds) {
    QImageReader reader(&file);
    Prepared(reader);
    const QSize size = reader.size();
    PictureRead read;
    if (!size.isValid()) {
        // A PNG with a side beyond libpng's bound is not damaged: a smaller one opens.
        const qint64 header = file.pos(); // where Qt's reader left the file
        const QSize png = PngHeaderSize(file);
        if (!file.seek(header))
            return Refused(kDamaged);
        if (png.isValid() && std::max(png.width(), png.height()) > kPngLongestSide) {
            // Its kind of pixel untold, each is taken at the most a pixel may take.
            const ScanReading reading{bounds, "png", QImage::Format_Invalid, std::nullopt};
            const QSize largest = reading.Largest(png, false);
            return Pixels(png) > bounds.largestPixels ? TooLarge(png, largest)
                                                      : TooLargeForItsKind(png, largest);
        }
        read.image = reader.read();
        read.ownSize = read.image.size();
        return read.image.isNull() ? Refused(kDamaged) : read;
    }
    read.ownSize = Shown(size, reader);
    ScanReading reading{bounds, reader.format(), reader.imageFormat(), std::nullopt}; // told by the header
    const bool whole = Pixels(size) <= bounds.wholePixels;
    // A larger scan is read at the largest size of its shape that a whole read may have.
    const QSize smaller = PictureSizeWithin(size, bounds.wholePixels);
    const qint64 header = file.pos(); // where Qt's reader left the file
    if (!whole && reading.kind == "tiff")
        reading.tiff = TiffBandsOf(file, size);
    if (Pixels(size) > bounds.largestPixels)
        return TooLarge(read.ownSize, Shown(reading.Largest(size, reading.QtShrinks()), reader));
    if (reading.tiff) {
        // Qt's TIFF reader would hold the whole scan: libtiff reads it a band of rows at a time.
        const int bandRows = reading.tiff->BandRows(size, smaller, bounds.wholeReadBytes);
        if (bandRows > 0) {
            switch (ReadTiffSmaller(file, *reading.tiff, smaller, bandRows, read.image)) {
            case Banded::Read:
                read.image = Oriented(read.image, reader.transformation());
                return read;
            case Banded::Damaged:
                return Refused(kDamaged);
            case Banded::TooLarge:
                return NoMemory();
            }
        }
    }
    if (!file.seek(header))
        return Refused(kDamaged);
    if (!whole && reading.QtShrinks()) {
        // The JPEG reader decodes at up to four times the pixels asked for: it may take the memory a
        // whole read may.
        reader.setScaledSize(smaller);
        std::optional<AllocationBound> decoding;
        if (reading.kind == "jpeg")
            decoding.emplace(bounds.wholeReadBytes);
        read.image = reader.read();
        if (!read.image.isNull())
            return read;
    } else if (whole) {
        read.image = reader.read();
        if (!read.image.isNull())
            return read;
    }
    // Refused for its memory by Qt's reader, or by a reader that cannot draw it smaller as it reads, or
    // damaged: read whole here, within the bound, then drawn smaller. Any other reader would hold the
    // whole scan and then draw it smaller in several times its memory.
    if (whole ? PictureBytes(size, reading.format) > bounds.wholeReadBytes
              : reading.WholeThenShrunk(size) > bounds.wholeReadBytes)
        return TooLargeForItsKind(read.ownSize, Shown(reading.Largest(size, false), reader));
    if (!file.seek(0))
        return Refused(kDamaged);
    QImageReader again(&file);
    {
        // Qt's readers are bounded by the memory of a picture in the format they give it, at the most a
        // pixel of any format may take when the header does not tell it.
        const AllocationBound bound(
            std::max(PictureBytes(size, reading.format), PictureBytes(size, QImage::Format_Invalid)));
        read.image = Prepared(again).read();
    }
    if (read.image.isNull())
        return Refused(reading.kind == "tiff" && TiffOfAnUnreadableKind(file) ? kUnreadableKind : kDamaged);
    if (!whole) {
        const qint64 held = PictureBytes(read.image.size(), read.image.format());
        read.image = Shrink(read.image, PictureSizeWithin(read.image.size(), bounds.wholePixels),
                            bounds.wholeReadBytes - held);
        if (read.image.isNull())
            return NoMemory();
    }
    return read;
}

} // namespace

QSize PictureSizeWithin(QSize size, qint64 pixels) {
    const bool wide = size.width() >= size.height();
    const qint64 L = std::max(1, wide ? size.width() : size.height());
    const qint64 S = std::max(1, wide ? size.height() : size.width());
    pixels = std::max<qint64>(pixels, 1);
    if (L * S <= pixels)
        return size;
    qint64 a = std::min<qint64>(L, static_cast<qint64>(std::sqrt(static_cast<double>(pixels) * L / S)));
    qint64 b = a * S / L;
    // A scan too thin for a second pixel across keeps one, and its length takes the whole bound: each
    // side is drawn at its own scale.
    if (b <= 1) {
        b = 1;
        a = std::min(L, pixels);
    }
    while (a > 1 && a * b > pixels) { // the root rounded up
        --a;
        b = std::max<qint64>(1, a * S / L);
    }
    return wide ? QSize(static_cast<int>(a), static_cast<int>(b))
                : QSize(static_cast<int>(b), static_cast<int>(a));
}

PictureRead ReadPicture(const QString& path, const PictureBounds& bounds) {
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, path, &reason))
        return Refused(reason);
    if (file.peek(5) == "%PDF-")
        return ReadPdfFirstPage(file, bounds.longestSide);
    return ReadScan(file, bounds);
}

QString PictureNotOpenedMessage(const QString& path, const QString& reason) {
    return QStringLiteral("The picture \"%1\" could not be opened: %2.")
        .arg(QDir::toNativeSeparators(path), reason);
}

PictureShape NewPictureShape(const QImage& picture, QSize ownSize) {
    PictureShape shape;
    shape.image = picture;
    if (!picture.isNull() && ownSize.isValid()) {
        shape.pixelWidth = static_cast<double>(ownSize.width()) / picture.width();
        shape.pixelHeight = static_cast<double>(ownSize.height()) / picture.height();
    }
    shape.scale = 1.0;
    shape.opacity = kNewPictureOpacity;
    shape.X = shape.OwnWidth() * 0.5;
    shape.Y = shape.OwnHeight() * 0.5;
    return shape;
}

PictureOpened OpenPicture(ModelState& model, PictureShape& shape, PlatformSeam& ui, QString* readNote,
                          const PictureBounds& bounds) {
    const QString path = ui.GetOpenFile(
        DialogTypes({&FileTypes1.Jpeg(), &FileTypes1.Png(), &FileTypes1.ImageTiff(), &FileTypes1.Pdf()}));
    if (path.isEmpty())
        return PictureOpened::Cancelled;
    const PictureRead read = ReadPicture(path, bounds);
    if (read.image.isNull()) {
        ui.MsgBox(PictureNotOpenedMessage(path, read.fault));
        return PictureOpened::Failed;
    }
    model.xSec = read.image;
    shape = NewPictureShape(model.xSec, read.ownSize);
    if (readNote && read.image.size() != read.ownSize)
        *readNote =
            QStringLiteral("The picture \"%1\" has %2 × %3 pixels: it was read at %4 × %5 and is shown "
                           "at its own size.")
                .arg(QDir::toNativeSeparators(path))
                .arg(read.ownSize.width())
                .arg(read.ownSize.height())
                .arg(read.image.width())
                .arg(read.image.height());
    return PictureOpened::Opened;
}

} // namespace ostrel
