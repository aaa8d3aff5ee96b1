#include "io/Picture.h"

#include "io/FileTypes.h"

#include <QFile>
#include <QImageReader>
#include <poppler-qt6.h>

#include <memory>

namespace ostrel {

namespace {

// Resolution at which a PDF page becomes a picture: one pixel per PDF point.
constexpr double kPdfDotsPerInch = 72.0;

bool IsPdf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.peek(5) == "%PDF-";
}

QImage ReadPdfFirstPage(const QString& path) {
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked() || document->numPages() < 1)
        return {};
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page)
        return {};
    return page->renderToImage(kPdfDotsPerInch, kPdfDotsPerInch);
}

} // namespace

QImage ReadPicture(const QString& path) {
    if (path.isEmpty() || !QFile::exists(path))
        return {};
    if (IsPdf(path))
        return ReadPdfFirstPage(path);
    QImageReader reader(path);
    // A TIFF saved as .jfx, or a picture under the wrong extension, is still read by its bytes.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader.read();
}

PictureShape NewPictureShape(const QImage& picture) {
    PictureShape shape;
    shape.image = picture;
    shape.scale = 1.0;
    shape.opacity = kNewPictureOpacity;
    shape.X = picture.width() * 0.5;
    shape.Y = picture.height() * 0.5;
    return shape;
}

PictureOpened OpenPicture(ModelState& model, PictureShape& shape, PlatformSeam& ui) {
    const QString path = ui.GetOpenFile(
        DialogTypes({&FileTypes1.Jpeg(), &FileTypes1.Png(), &FileTypes1.ImageTiff(), &FileTypes1.Pdf()}));
    if (path.isEmpty())
        return PictureOpened::Cancelled;
    const QImage picture = ReadPicture(path);
    if (picture.isNull()) {
        ui.MsgBox(kPictureNotOpened);
        return PictureOpened::Failed;
    }
    model.xSec = picture;
    shape = NewPictureShape(model.xSec);
    return PictureOpened::Opened;
}

} // namespace ostrel
