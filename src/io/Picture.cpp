#include "io/Picture.h"

#include "io/FileTypes.h"
#include "io/OpenFile.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace ostrel {

namespace {

// Resolution at which a PDF page becomes a picture: one pixel per PDF point.
constexpr double kPdfDotsPerInch = 72.0;

const QString kDamaged = QStringLiteral("it is damaged or is not a picture");

PictureRead Refused(const QString& reason) {
    PictureRead read;
    read.fault = reason;
    return read;
}

PictureRead TooLarge(QSize size) {
    return Refused(QStringLiteral("it is too large (%1 × %2 pixels)").arg(size.width()).arg(size.height()));
}

qint64 Pixels(QSize size) {
    return qint64(size.width()) * qint64(size.height());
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

// The size of a scan read at a lower resolution: its longest side longestSide, its shape kept.
QSize ReducedSize(QSize size, double longestSide) {
    const double factor = longestSide / std::max(size.width(), size.height());
    return {std::max(1, static_cast<int>(std::lround(size.width() * factor))),
            std::max(1, static_cast<int>(std::lround(size.height() * factor)))};
}

// Memory of a picture of size in format, at the most a pixel can take when the format is not told.
qint64 PictureBytes(QSize size, QImage::Format format) {
    const qint64 bits = format == QImage::Format_Invalid ? 64 : QImage::toPixelFormat(format).bitsPerPixel();
    return (qint64(size.width()) * bits + 31) / 32 * 4 * size.height();
}

// Qt's image readers refuse any picture beyond a bound on its memory; for one read it is raised to
// what the picture takes in the largest format a reader may give it.
class AllocationBound {
public:
    explicit AllocationBound(QSize size) : previous_(QImageReader::allocationLimit()) {
        const qint64 megabytes = Pixels(size) * 8 / (qint64(1) << 20) + 1;
        QImageReader::setAllocationLimit(
            static_cast<int>(std::min<qint64>(megabytes, std::numeric_limits<int>::max())));
    }
    ~AllocationBound() { QImageReader::setAllocationLimit(previous_); }
    AllocationBound(const AllocationBound&) = delete;
    AllocationBound& operator=(const AllocationBound&) = delete;

private:
    int previous_;
};

// The picture drawn at size, each new pixel the mean of the pixels that fall on it. The picture is
// converted a band of rows at a time, so that it is never held a second time in another format.
QImage Shrink(const QImage& picture, QSize size) {
    const int W = picture.width(), H = picture.height(), w = size.width(), h = size.height();
    const bool alpha = picture.hasAlphaChannel();
    QImage out(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull())
        return out;
    std::vector<int> column(static_cast<size_t>(W));
    for (int x = 0; x < W; ++x)
        column[static_cast<size_t>(x)] = static_cast<int>(qint64(x) * w / W);
    std::vector<std::uint64_t> sums(static_cast<size_t>(w) * 4, 0);
    std::vector<std::uint64_t> counts(static_cast<size_t>(w), 0);
    int row = 0;
    const auto putRow = [&] {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(row));
        for (size_t x = 0; x < counts.size(); ++x) {
            const std::uint64_t n = std::max<std::uint64_t>(counts[x], 1);
            const auto mean = [&](size_t c) { return static_cast<int>((sums[x * 4 + c] + n / 2) / n); };
            line[x] = qRgba(mean(0), mean(1), mean(2), alpha ? mean(3) : 255);
        }
        std::fill(sums.begin(), sums.end(), 0);
        std::fill(counts.begin(), counts.end(), 0);
    };
    constexpr int kBand = 64;
    for (int top = 0; top < H; top += kBand) {
        const int rows = std::min(kBand, H - top);
        const QImage band =
            picture.copy(0, top, W, rows).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (band.isNull())
            return {};
        for (int i = 0; i < rows; ++i) {
            const int target = static_cast<int>(qint64(top + i) * h / H);
            if (target != row) {
                putRow();
                row = target;
            }
            const QRgb* line = reinterpret_cast<const QRgb*>(band.constScanLine(i));
            for (int x = 0; x < W; ++x) {
                const size_t at = static_cast<size_t>(column[static_cast<size_t>(x)]);
                const QRgb p = line[x];
                sums[at * 4] += static_cast<std::uint64_t>(qRed(p));
                sums[at * 4 + 1] += static_cast<std::uint64_t>(qGreen(p));
                sums[at * 4 + 2] += static_cast<std::uint64_t>(qBlue(p));
                sums[at * 4 + 3] += static_cast<std::uint64_t>(qAlpha(p));
                ++counts[at];
            }
        }
    }
    putRow();
    return out;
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
    if (Pixels(size) > bounds.largestPixels)
        return TooLarge(size);
    read.ownSize = size;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        read.ownSize.transpose();
    const QImage::Format format = reader.imageFormat(); // told by the header, before any read
    const bool whole = Pixels(size) <= bounds.wholePixels;
    // The readers of JPEG and colour PNG shrink the picture as they read it.
    if (!whole)
        reader.setScaledSize(ReducedSize(size, bounds.longestSide));
    read.image = reader.read();
    if (read.image.isNull()) {
        // Refused for its memory, or by a reader that would read it whole before shrinking it (and
        // then hold it twice, in a larger format), or damaged: read whole here, within the bound.
        if (PictureBytes(size, format) > bounds.wholeReadBytes)
            return TooLarge(read.ownSize);
        if (!file.seek(0))
            return Refused(kDamaged);
        QImageReader again(&file);
        {
            const AllocationBound bound(size);
            read.image = Prepared(again).read();
        }
        if (read.image.isNull())
            return Refused(kDamaged);
        if (!whole)
            read.image = Shrink(read.image, ReducedSize(read.image.size(), bounds.longestSide));
        if (read.image.isNull())
            return TooLarge(read.ownSize);
    }
    read.pixelSize = static_cast<double>(std::max(read.ownSize.width(), read.ownSize.height())) /
                     std::max(read.image.width(), read.image.height());
    return read;
}

} // namespace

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

PictureShape NewPictureShape(const QImage& picture, double pixelSize) {
    PictureShape shape;
    shape.image = picture;
    shape.pixelSize = pixelSize;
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
    shape = NewPictureShape(model.xSec, read.pixelSize);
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
