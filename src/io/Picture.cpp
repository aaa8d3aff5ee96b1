#include "io/Picture.h"

#include "io/FileTypes.h"
#include "io/OpenFile.h"
#include "model/Platform.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTransform>
#include <poppler-qt6.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

// The size of a picture and the largest of its shape that the program opens, as a refusal gives them.
QString SizeAndLargest(QSize size, qint64 largestPixels) {
    const QSize largest = PictureSizeWithin(size, largestPixels);
    return QStringLiteral("%1 × %2 pixels; the largest of its shape that opens is %3 × %4")
        .arg(size.width())
        .arg(size.height())
        .arg(largest.width())
        .arg(largest.height());
}

// More pixels than any scan that is opened.
PictureRead TooLarge(QSize size, qint64 largestPixels) {
    return Refused(QStringLiteral("it is too large (%1)").arg(SizeAndLargest(size, largestPixels)));
}

// A picture whose reader can neither shrink it while it reads it nor hold it whole within the bound
// on memory: a smaller one of its kind opens.
PictureRead TooLargeForItsKind(QSize size, qint64 largestPixels) {
    return Refused(QStringLiteral("it is a kind of picture the program cannot read at this size (%1)")
                       .arg(SizeAndLargest(size, largestPixels)));
}

PictureRead NoMemory() {
    return Refused(FailureText(std::bad_alloc()));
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
    const double dpi = kPdfDotsPerInch * std::min(1.0, longestSide / longest);
    PictureRead read;
    read.image = page->renderToImage(dpi, dpi);
    // A side that rounds to no pixel leaves nothing to show.
    if (read.image.width() < 1 || read.image.height() < 1)
        return Refused(kDamaged);
    read.ownSize = read.image.size();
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

// The means of a picture's pixels over a smaller grid, the picture given a row at a time from the top
// as premultiplied ARGB32: each pixel adds to the new pixel it falls on, and a row of new pixels is
// written once the rows that fall on it are in. Only one row of sums is held besides the result.
class Averager {
public:
    Averager(QSize from, QSize to, bool alpha)
        : W_(from.width()), H_(from.height()), h_(to.height()), alpha_(alpha),
          out_(to, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32) {
        if (out_.isNull())
            return;
        const int w = to.width();
        column_.resize(static_cast<size_t>(W_));
        for (int x = 0; x < W_; ++x)
            column_[static_cast<size_t>(x)] = static_cast<int>(qint64(x) * w / W_);
        sums_.assign(static_cast<size_t>(w) * 4, 0);
        counts_.assign(static_cast<size_t>(w), 0);
    }

    // False when the result cannot be held: nothing is worth adding then.
    bool IsNull() const { return out_.isNull(); }

    // Adds the next row of the picture, its W pixels.
    void Add(const QRgb* line) {
        if (out_.isNull())
            return;
        const int target = static_cast<int>(qint64(y_) * h_ / H_);
        if (target != row_) {
            PutRow();
            row_ = target;
        }
        ++y_;
        for (int x = 0; x < W_; ++x) {
            const size_t at = static_cast<size_t>(column_[static_cast<size_t>(x)]);
            const QRgb p = line[x];
            sums_[at * 4] += static_cast<std::uint64_t>(qRed(p));
            sums_[at * 4 + 1] += static_cast<std::uint64_t>(qGreen(p));
            sums_[at * 4 + 2] += static_cast<std::uint64_t>(qBlue(p));
            sums_[at * 4 + 3] += static_cast<std::uint64_t>(qAlpha(p));
            ++counts_[at];
        }
    }

    // The picture drawn smaller, once every row is in; null when it could not be held.
    QImage Result() {
        if (!out_.isNull())
            PutRow();
        return std::move(out_);
    }

private:
    void PutRow() {
        QRgb* line = reinterpret_cast<QRgb*>(out_.scanLine(row_));
        for (size_t x = 0; x < counts_.size(); ++x) {
            const std::uint64_t n = std::max<std::uint64_t>(counts_[x], 1);
            const auto mean = [&](size_t c) { return static_cast<int>((sums_[x * 4 + c] + n / 2) / n); };
            line[x] = qRgba(mean(0), mean(1), mean(2), alpha_ ? mean(3) : 255);
        }
        std::fill(sums_.begin(), sums_.end(), 0);
        std::fill(counts_.begin(), counts_.end(), 0);
    }

    int W_, H_, h_;
    bool alpha_;
    QImage out_;
    std::vector<int> column_;
    std::vector<std::uint64_t> sums_;
    std::vector<std::uint64_t> counts_;
    int y_ = 0;   // rows of the picture added
    int row_ = 0; // the row of new pixels they are adding to
};

// Rows of a picture converted to premultiplied ARGB32 at a time: a band, never the whole picture a
// second time in another format.
constexpr int kBandRows = 64;

// The picture drawn at size, each new pixel the mean of the pixels that fall on it.
QImage Shrink(const QImage& picture, QSize size) {
    Averager mean(picture.size(), size, picture.hasAlphaChannel());
    if (mean.IsNull())
        return {};
    const int W = picture.width(), H = picture.height();
    for (int top = 0; top < H; top += kBandRows) {
        const int rows = std::min(kBandRows, H - top);
        const QImage band =
            picture.copy(0, top, W, rows).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (band.isNull())
            return {};
        for (int i = 0; i < rows; ++i)
            mean.Add(reinterpret_cast<const QRgb*>(band.constScanLine(i)));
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

std::unique_ptr<TIFF, TiffCloser> OpenTiff(QIODevice& device) {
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

// Whether a TIFF that no reader gave a picture of is of a kind the program cannot read rather than
// damaged: its header and directory read, but its compression is unknown here or libtiff cannot turn
// its samples into colours (floating-point grey, 16-bit CMYK, ...), and Qt's reader could not either.
bool TiffOfAnUnreadableKind(QIODevice& device) {
    if (!device.seek(0))
        return false;
    const std::unique_ptr<TIFF, TiffCloser> tiff = OpenTiff(device);
    if (!tiff)
        return false;
    std::uint16_t compression = COMPRESSION_NONE;
    if (TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_COMPRESSION, &compression) &&
        !TIFFIsCODECConfigured(compression))
        return true;
    char message[1024] = {};
    TIFFRGBAImage rgba;
    if (!TIFFRGBAImageOK(tiff.get(), message) || !TIFFRGBAImageBegin(&rgba, tiff.get(), 1, message))
        return true;
    TIFFRGBAImageEnd(&rgba);
    return false;
}

enum class Banded {
    Read,
    NotBanded, // libtiff cannot convert it, or a band would take more than the memory allowed
    Damaged,
    TooLarge, // the smaller picture itself cannot be held
};

// A TIFF scan of stored size drawn at size, read through libtiff a band of rows at a time: Qt's reader
// would hold the whole picture first. libtiff turns every kind of TIFF it knows (any photometric, bit
// depth, strips or tiles) into premultiplied 8-bit RGBA as it reads. The rows are taken in the order
// they are stored; the caller turns the result as the orientation tag asks. A band, with the strips
// or tiles it is decoded from, takes no more than budget bytes.
Banded ReadTiffSmaller(QIODevice& device, QSize stored, QSize size, qint64 budget, QImage& image) {
    if (!device.seek(0))
        return Banded::Damaged;
    const std::unique_ptr<TIFF, TiffCloser> tiff = OpenTiff(device);
    if (!tiff)
        return Banded::Damaged;
    char message[1024] = {};
    TIFFRGBAImage rgba;
    if (!TIFFRGBAImageOK(tiff.get(), message) || !TIFFRGBAImageBegin(&rgba, tiff.get(), 1, message))
        return Banded::NotBanded;
    const std::unique_ptr<TIFFRGBAImage, RgbaEnder> ended(&rgba);
    if (QSize(static_cast<int>(rgba.width), static_cast<int>(rgba.height)) != stored)
        return Banded::Damaged;
    rgba.req_orientation = rgba.orientation; // rows as stored
    const int W = stored.width(), H = stored.height();

    // A band is a whole number of strips or rows of tiles, so that each is decoded once.
    const bool tiled = TIFFIsTiled(tiff.get());
    std::uint32_t unitRows = 0;
    if (!(tiled ? TIFFGetField(tiff.get(), TIFFTAG_TILELENGTH, &unitRows)
                : TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ROWSPERSTRIP, &unitRows)))
        return Banded::Damaged;
    const int unit = static_cast<int>(std::clamp<std::uint32_t>(unitRows, 1, static_cast<std::uint32_t>(H)));
    const int bandRows = unit * std::max(1, kBandRows / unit);
    const std::uint64_t unitBytes = tiled ? TIFFTileSize64(tiff.get()) : TIFFStripSize64(tiff.get());
    const std::uint64_t planes = rgba.isContig ? 1 : rgba.samplesperpixel;
    const qint64 bandBytes = qint64(W) * bandRows * 4;
    if (unitBytes == 0 || unitBytes > static_cast<std::uint64_t>(budget) / planes ||
        bandBytes > budget - static_cast<qint64>(unitBytes * planes))
        return Banded::NotBanded;

    Averager mean(stored, size, rgba.alpha != 0);
    if (mean.IsNull())
        return Banded::TooLarge;
    std::vector<QRgb> band(static_cast<size_t>(W) * static_cast<size_t>(bandRows));
    for (int top = 0; top < H; top += bandRows) {
        const int rows = std::min(bandRows, H - top);
        rgba.row_offset = top;
        rgba.col_offset = 0;
        if (!TIFFRGBAImageGet(&rgba, band.data(), static_cast<std::uint32_t>(W),
                              static_cast<std::uint32_t>(rows)))
            return Banded::Damaged;
        for (int i = 0; i < rows; ++i) {
            QRgb* line = band.data() + static_cast<size_t>(i) * static_cast<size_t>(W);
            for (int x = 0; x < W; ++x) {
                const std::uint32_t abgr = line[x];
                line[x] = qRgba(static_cast<int>(TIFFGetR(abgr)), static_cast<int>(TIFFGetG(abgr)),
                                static_cast<int>(TIFFGetB(abgr)), static_cast<int>(TIFFGetA(abgr)));
            }
            mean.Add(line);
        }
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

PictureRead ReadScan(QFile& file, const PictureBounds& bounds) {
    QImageReader reader(&file);
    Prepared(reader);
    const QSize size = reader.size();
    PictureRead read;
    if (!size.isValid()) {
        read.image = reader.read();
        read.ownSize = read.image.size();
        return read.image.isNull() ? Refused(kDamaged) : read;
    }
    read.ownSize = size;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        read.ownSize.transpose();
    if (Pixels(size) > bounds.largestPixels)
        return TooLarge(read.ownSize, bounds.largestPixels);
    const QImage::Format format = reader.imageFormat(); // told by the header, before any read
    const QByteArray kind = reader.format();
    const bool whole = Pixels(size) <= bounds.wholePixels;
    // A larger scan is read at the largest size of its shape that a whole read may have.
    const QSize smaller = PictureSizeWithin(size, bounds.wholePixels);
    // Qt's TIFF reader would hold the whole scan before shrinking it; libtiff reads it a band at a time.
    if (!whole && kind == "tiff") {
        const qint64 header = file.pos(); // where Qt's reader left the file
        switch (ReadTiffSmaller(file, size, smaller, bounds.wholeReadBytes, read.image)) {
        case Banded::Read:
            read.image = Oriented(read.image, reader.transformation());
            return read;
        case Banded::Damaged:
            return Refused(kDamaged);
        case Banded::TooLarge:
            return NoMemory();
        case Banded::NotBanded: // read whole below, within the bound on memory
            if (!file.seek(header))
                return Refused(kDamaged);
            break;
        }
    }
    // The readers of JPEG and colour PNG shrink the picture as they read it. The JPEG reader decodes
    // at a half, a quarter or an eighth of the scan's size, so at up to four times the pixels asked
    // for: it may take the memory a whole read may.
    if (!whole)
        reader.setScaledSize(smaller);
    {
        std::optional<AllocationBound> decoding;
        if (!whole && kind == "jpeg")
            decoding.emplace(bounds.wholeReadBytes);
        read.image = reader.read();
    }
    if (read.image.isNull()) {
        // Refused for its memory, or by a reader that would read it whole before shrinking it (and
        // then hold it twice, in a larger format), or damaged: read whole here, within the bound.
        if (PictureBytes(size, format) > bounds.wholeReadBytes) {
            // The most pixels of its format that the bound holds, with room for each row's padding.
            const qint64 pixels = (bounds.wholeReadBytes - qint64(4) * size.height()) * 8 / PixelBits(format);
            return TooLargeForItsKind(read.ownSize, std::min(pixels, bounds.largestPixels));
        }
        if (!file.seek(0))
            return Refused(kDamaged);
        QImageReader again(&file);
        {
            // Qt's readers are bounded by the memory of a picture in the format they give it, at the
            // most a pixel of any format may take when the header does not tell it.
            const AllocationBound bound(
                std::max(PictureBytes(size, format), PictureBytes(size, QImage::Format_Invalid)));
            read.image = Prepared(again).read();
        }
        if (read.image.isNull())
            return Refused(kind == "tiff" && TiffOfAnUnreadableKind(file) ? kUnreadableKind : kDamaged);
        if (!whole)
            read.image = Shrink(read.image, PictureSizeWithin(read.image.size(), bounds.wholePixels));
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
