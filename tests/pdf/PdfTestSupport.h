#pragma once
// Shared helpers of the PDF writer tests: documents with a fixed clock, the text of one object,
// the pieces of a page's content stream, and running the outside PDF tools.

#include "pdf/PdfContentStream.h"
#include "pdf/PdfFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrel::pdftest {

// A document whose identifier is always 0000000000000001 0000000000000002.
inline std::unique_ptr<pdfFile> FixedClockDocument(float width, float height) {
    auto pdf = std::make_unique<pdfFile>(width, height);
    pdf->clock = {[] { return Integer{1}; }, [] { return Integer{2}; }};
    return pdf;
}

// "n 0 obj ... endobj" followed by a carriage return, as the file holds it.
inline std::string ObjectText(pdfFile& pdf, size_t number) {
    pdf.data(); // numbers the objects
    return pdf.bodyObjects().at(number)->dataStream();
}

template <class T> std::vector<T*> ObjectsOf(const pdfFile& pdf) {
    std::vector<T*> found;
    for (const auto& object : pdf.bodyObjects())
        if (auto* typed = dynamic_cast<T*>(object.get()))
            found.push_back(typed);
    return found;
}

// All pieces of the content stream of the page with that index (0 for the first page).
inline std::string PageContent(const pdfFile& pdf, size_t page = 0) {
    std::string text;
    for (const std::string& piece : ObjectsOf<pdfContentsObject>(pdf).at(page)->pieces())
        text += piece;
    return text;
}

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a shell command line in dir, capturing its standard output and error. A tool that is not
// installed gives exit code 127, which the calling test reports as a failure.
ToolRun RunTool(const std::string& dir, const std::string& commandLine);

// Writes the bytes to dir/name and returns the path.
std::string WriteFile(const std::string& dir, const std::string& name, const std::string& bytes);

} // namespace ostrel::pdftest
