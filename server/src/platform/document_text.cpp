// Document reading on Debian: poppler's C++ interface for PDFs, leptonica to
// decode photos and tesseract (with the eng and hin data packages) to
// recognise text.

#include "platform/document_text.hpp"

#include <allheaders.h>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <limits>
#include <memory>
#include <mutex>

namespace tavrello::platform {
namespace {

// Recognition takes a core and a few hundred megabytes while it runs; on
// the small machines this program serves, documents take turns.
std::mutex& recognitionTurn() {
  static std::mutex turn;
  return turn;
}

// Poppler writes the faults of damaged files to standard error; they are
// expected and say nothing the refusal does not.
void quietLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
    setMsgSeverity(L_SEVERITY_NONE);
  });
}

std::unique_ptr<poppler::document> openPdf(const std::string& bytes) {
  quietLibraries();
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw DocumentRefused("The PDF is too large.");
  }
  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
  if (!document) throw DocumentRefused("The file is not a readable PDF.");
  if (document->is_locked()) throw DocumentRefused("The PDF is protected by a password; upload an unprotected copy.");
  return document;
}

void requirePageLimit(const poppler::document& document, const ReadingLimits& limits) {
  const int pages = document.pages();
  if (pages < 1) throw DocumentRefused("The PDF has no pages.");
  if (pages > limits.max_pages) {
    throw DocumentRefused("The PDF has " + std::to_string(pages) + " pages; at most " +
                          std::to_string(limits.max_pages) + " are read.");
  }
}

std::string utf8(const poppler::ustring& text) {
  const auto bytes = text.to_utf8();
  return std::string(bytes.begin(), bytes.end());
}

struct PixDeleter {
  void operator()(PIX* pix) const { pixDestroy(&pix); }
};

// Runs the recogniser over an 8-bit grey or 32-bit picture held in memory.
class Recogniser {
 public:
  explicit Recogniser(const ReadingLimits& limits) : limits_(limits) {
    // Debian's data files sit where the library was built to look; the
    // Hindi model reads Devanagari names and labels beside the English.
    if (api_.Init(nullptr, "eng+hin") != 0 && api_.Init(nullptr, "eng") != 0) {
      throw std::runtime_error("the text recogniser has no language data (tesseract-ocr-eng)");
    }
    api_.SetPageSegMode(tesseract::PSM_SINGLE_COLUMN);
    // A bill is read as one column of lines: automatic layout analysis
    // takes a table apart into blocks of one column each, and the figures
    // then no longer stand on the line of their label. Blanks between
    // columns are kept, so the figures stay apart on their line.
    api_.SetVariable("preserve_interword_spaces", "1");
    api_.SetVariable("user_defined_dpi", "300");
  }
  ~Recogniser() { api_.End(); }

  std::string read(PIX* pix) {
    api_.SetImage(pix);
    tesseract::ETEXT_DESC monitor;
    monitor.set_deadline_msecs(limits_.recognition_ms);
    if (api_.Recognize(&monitor) != 0) throw DocumentRefused("The picture could not be read in time.");
    std::unique_ptr<char[]> text(api_.GetUTF8Text());
    return text ? std::string(text.get()) : std::string();
  }

 private:
  const ReadingLimits& limits_;
  tesseract::TessBaseAPI api_;
};

}  // namespace

bool documentReadingAvailable() { return true; }

int pdfPageCount(const std::string& bytes) { return openPdf(bytes)->pages(); }

std::vector<std::string> pdfPageTexts(const std::string& bytes, const ReadingLimits& limits) {
  const auto document = openPdf(bytes);
  requirePageLimit(*document, limits);
  std::vector<std::string> pages;
  for (int i = 0; i < document->pages(); ++i) {
    std::unique_ptr<poppler::page> page(document->create_page(i));
    pages.push_back(page ? utf8(page->text(poppler::rectf(), poppler::page::physical_layout)) : std::string());
  }
  return pages;
}

std::string recognisePdfPages(const std::string& bytes, const ReadingLimits& limits) {
  const auto document = openPdf(bytes);
  requirePageLimit(*document, limits);
  std::lock_guard turn(recognitionTurn());
  Recogniser recogniser(limits);
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_gray8);
  std::string text;
  for (int i = 0; i < document->pages(); ++i) {
    std::unique_ptr<poppler::page> page(document->create_page(i));
    if (!page) continue;
    // The size it would render to, checked before rendering.
    const auto box = page->page_rect();
    const double scale = limits.render_dpi / 72.0;
    const double pixels = box.width() * scale * box.height() * scale;
    if (!(pixels > 0) || pixels > static_cast<double>(limits.max_pixels)) {
      throw DocumentRefused("A page of the PDF is too large to read.");
    }
    const auto image = renderer.render_page(page.get(), limits.render_dpi, limits.render_dpi);
    if (!image.is_valid()) continue;
    std::unique_ptr<PIX, PixDeleter> pix(pixCreate(image.width(), image.height(), 8));
    if (!pix) throw DocumentRefused("A page of the PDF is too large to read.");
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const unsigned char*>(image.const_data()) + y * image.bytes_per_row();
      l_uint32* line = pixGetData(pix.get()) + y * pixGetWpl(pix.get());
      for (int x = 0; x < image.width(); ++x) SET_DATA_BYTE(line, x, row[x]);
    }
    pixSetResolution(pix.get(), limits.render_dpi, limits.render_dpi);
    text += recogniser.read(pix.get());
    text += '\n';
  }
  return text;
}

std::string recogniseImage(const std::string& bytes, const ReadingLimits& limits) {
  // The header again, as the decoder itself reads it: the caller's check
  // and the decoder must agree before a pixel is unpacked.
  quietLibraries();
  l_int32 width = 0, height = 0, bps = 0, spp = 0, format = 0;
  if (pixReadHeaderMem(reinterpret_cast<const l_uint8*>(bytes.data()), bytes.size(), &format, &width, &height, &bps,
                       &spp, nullptr) != 0) {
    throw DocumentRefused("The picture could not be read.");
  }
  if (width <= 0 || height <= 0 ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > limits.max_pixels) {
    throw DocumentRefused("The picture is too large to read.");
  }
  std::unique_ptr<PIX, PixDeleter> pix(pixReadMem(reinterpret_cast<const l_uint8*>(bytes.data()), bytes.size()));
  if (!pix) throw DocumentRefused("The picture could not be read.");
  std::lock_guard turn(recognitionTurn());
  Recogniser recogniser(limits);
  return recogniser.read(pix.get());
}

}  // namespace tavrello::platform
