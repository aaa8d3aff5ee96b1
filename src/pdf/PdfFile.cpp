/*
 * Builds the document's object list and serialises it. The constructor reserves slot 0 for the
 * free-list head, then creates the catalog and, through it, the first page. data() numbers every
 * object by its slot and writes each one while recording its byte offset. It then writes the
 * cross-reference table from those offsets and a trailer that points back to the table. The
 * identifier combines the two clock sources, each clamped and padded to 16 digits.
 */
#include "pdf/PdfFile.h"

#include "pdf/PdfPages.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>

namespace ostrel {

namespace {

// Whole seconds of the local date and time since 1970-01-01.
Integer LocalSeconds(const QDateTime& time) {
    // Adding the UTC offset turns the count into local time. Example: at UTC+1 it adds 3600.
    return time.toSecsSinceEpoch() + time.offsetFromUtc();
}

} // namespace

pdfClock pdfClock::System() {
    return {[] {
                // Some file systems do not report a birth time for the root directory; the time is
                // then invalid.
                const QDateTime born = QFileInfo(QStringLiteral("/")).birthTime();
                return born.isValid() ? LocalSeconds(born) : Integer{0};
            },
            [] { return LocalSeconds(QDateTime::currentDateTime()); }};
}

pdfFile::pdfFile(float width, float height) {
    objects.emplace_back(); // object 0, the head of the free list
    defaultWidth = width;
    defaultHeight = height;
    // The catalog is created first, so it becomes object 1, ahead of the first page it creates.
    catalogDictionary = newObject<pdfCatalogObject>();
    currentPage = addNewPage();
}

pdfFile::~pdfFile() = default;

pdfPageLeafObject* pdfFile::addNewPage() {
    return addNewPage(defaultWidth, defaultHeight);
}

pdfPageLeafObject* pdfFile::addNewPage(float width, float height) {
    defaultWidth = width;
    defaultHeight = height;
    return catalogDictionary->addNewPage(width, height);
}

void pdfFile::setAllObjectNumbers() {
    for (size_t i = 1; i < objects.size(); ++i)
        objects[i]->objectNumber = static_cast<Integer>(i);
}

std::string pdfFile::data() {
    // Numbers must be set before any object is written, because bodies refer to other objects by
    // number.
    setAllObjectNumbers();
    std::string out = header() + cr;
    for (size_t i = 1; i < objects.size(); ++i) {
        // The offset is the output's length before the object, counting the header.
        objects[i]->byteOffset = static_cast<Integer>(out.size());
        out += objects[i]->dataStream();
        out += cr;
    }
    // startxref must give the byte where the keyword xref begins.
    xrefLocation = static_cast<Integer>(out.size());
    out += xref() + cr;
    out += trailer() + cr;
    return out;
}

std::string pdfFile::header() const {
    // The comment of four bytes above 127 tells file transfer tools that the file is binary.
    return std::string("%PDF-1.3") + cr + "%\xE2\xE3\xCF\xD3";
}

std::string pdfFile::xref() const {
    const size_t count = objects.size(); // the body objects and the free-list head
    // The count includes slot 0, so the object numbers run from 0 to size − 1.
    std::string text = std::string("xref") + cr + "0 " + std::to_string(count) + ' ' + cr;
    // Each entry is exactly 20 bytes, and the blank plus CR form its two-byte line end.
    text += std::string("0000000000 65535 f ") + cr;
    for (size_t i = 1; i < count; ++i)
        text += padLeft(objects[i]->byteOffset, 10) + " 00000 n " + cr;
    return text;
}

std::string pdfFile::trailer() const {
    std::string text =
        std::string("trailer") + cr + "<<" + cr + "/Size " + std::to_string(objects.size()) + cr;
    if (informationDictionary)
        text += "/Info " + informationDictionary->indirectReference() + cr;
    const std::string id = getUniqueIdentifier();
    text += "/Root " + catalogDictionary->indirectReference() + cr;
    text += "/ID[<" + id + "><" + id + ">]" + cr;
    // xrefLocation was set by data(), so the trailer is correct only inside a data() call.
    text += std::string(">>") + cr + "startxref" + cr + std::to_string(xrefLocation) + cr + "%%EOF";
    return text;
}

std::string pdfFile::padLeft(Integer value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return digits;
}

std::string pdfFile::getUniqueIdentifier() const {
    // Each half must be 16 decimal digits for the identifier to be 16 bytes of hexadecimal.
    static constexpr Integer kLargest = 9'999'999'999'999'999;
    const auto half = [](const std::function<Integer()>& source) {
        // A missing source counts as 0. Negative values become 0 and values above 16 digits are
        // capped. Example: 1234567890 gives "0000001234567890".
        return padLeft(std::clamp<Integer>(source ? source() : 0, 0, kLargest), 16);
    };
    // The two halves give 32 digits, used for both identifier strings.
    return half(clock.volumeCreated) + half(clock.now);
}

} // namespace ostrel
