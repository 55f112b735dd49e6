// Document reading for a build without the reading libraries
// (TAVRELLO_DOCUMENT_READING=OFF): every PDF or photo is answered as not
// readable here; CSV statements need none of this and are still read.

#include "platform/document_text.hpp"

namespace tavrello::platform {

namespace {
[[noreturn]] void unavailable() { throw DocumentRefused("Reading PDFs and photos is not available in this installation."); }
}  // namespace

bool documentReadingAvailable() { return false; }
int pdfPageCount(const std::string&) { unavailable(); }
std::vector<std::string> pdfPageTexts(const std::string&, const ReadingLimits&) { unavailable(); }
std::string recognisePdfPages(const std::string&, const ReadingLimits&) { unavailable(); }
std::string recogniseImage(const std::string&, const ReadingLimits&) { unavailable(); }

}  // namespace tavrello::platform
