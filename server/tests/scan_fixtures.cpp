/*
 * Builds input files for the scanning tests. assemblePdf is the shared back end: it numbers
 * objects from 1, always putting the catalog first and the page tree second, and writes the
 * cross-reference table from byte offsets it records. On top of it sit a one-page text PDF, a
 * one-page PDF holding a single grayscale image, and a PDF of blank pages. A hand-made PNG
 * declares whatever size it is given over a fixed block of zero data. ImageMagick's convert runs
 * in a forked child to render text to an image and read an image back as raw gray bytes; those
 * helpers report failure as an empty string or false.
 */
#include "scan_fixtures.hpp"

#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>

namespace scan_fixtures {
namespace {

// Objects numbered from 1; the cross-reference table is written from
// their byte offsets.
std::string assemblePdf(const std::vector<std::string>& objects) {
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The offset is recorded before the object is written, because each cross-reference entry must
    // point at the start of its "N 0 obj" line.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const auto xref = pdf.size();
  // The table has one more entry than there are objects. Entry 0 is the free-list head with
  // generation 65535.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const auto offset : offsets) {
    char entry[32];
    // Each entry comes to exactly 20 bytes: a 10-digit offset, a space, a 5-digit generation, a
    // space, "n", a space and a newline.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  // /Root 1 0 R is why callers must put the catalog first. startxref gives the byte offset of the
  // "xref" keyword recorded above.
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

std::string pdfEscaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // Parentheses and backslashes end or escape PDF literal strings, so each gets a backslash. For
    // example, "a(b)" becomes "a\(b\)".
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// PNG stores its integers as four bytes, most significant first.
std::string bigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

std::string pngChunk(const std::string& type, const std::string& data) {
  const auto crc_input = type + data;
  // The CRC covers the chunk type and data but not the length field.
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(crc_input.data()), static_cast<uInt>(crc_input.size()));
  return bigEndian(static_cast<std::uint32_t>(data.size())) + crc_input + bigEndian(static_cast<std::uint32_t>(crc));
}

}  // namespace

std::string textPdf(const std::vector<std::string>& lines) {
  std::ostringstream content;
  // The text object uses font F1 at size 10, starts at (40, 800) and sets a leading of 12. Each
  // line is shown with Tj, and T* then moves down one leading.
  content << "BT /F1 10 Tf 40 800 Td 12 TL\n";
  for (const auto& line : lines) content << "(" << pdfEscaped(line) << ") Tj T*\n";
  content << "ET";
  const auto stream = content.str();
  return assemblePdf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
  });
}

std::string picturePdf(const std::string& gray, int width, int height) {
  // compressBound gives the worst-case output size. compress2 then writes the real size into
  // packed_size, and the buffer is trimmed to it.
  uLongf packed_size = compressBound(static_cast<uLong>(gray.size()));
  std::string packed(packed_size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(gray.data()),
            static_cast<uLong>(gray.size()), 6);
  packed.resize(packed_size);
  // The cm matrix stretches the image's unit square over the whole 595 × 842 page.
  const std::string draw = "q 595 0 0 842 0 0 cm /Im1 Do Q";
  return assemblePdf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /XObject << /Im1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw + "\nendstream",
      "<< /Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " + std::to_string(height) +
          " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode /Length " + std::to_string(packed.size()) +
          " >>\nstream\n" + packed + "\nendstream",
  });
}

std::string grayPixels(const std::filesystem::path& picture) {
  // The raw output goes next to the picture with a ".gray" suffix. The "gray:" prefix makes
  // convert write plain 8-bit gray samples.
  const auto raw = picture.string() + ".gray";
  const pid_t child = fork();
  if (child == 0) {
    const std::string source = picture.string();
    const std::string target = "gray:" + raw;
    execlp("convert", "convert", source.c_str(), "-depth", "8", target.c_str(), static_cast<char*>(nullptr));
    // If exec fails, the child exits at once with 127, so it never continues into the parent's
    // code.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A failed launch or a non-zero exit both give an empty string.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
  std::ifstream in(raw, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string manyPagePdf(int pages) {
  // The page-tree slot is a placeholder until the kids are known. Pages are objects 3 onwards, so
  // 2 pages give the kids "3 0 R 4 0 R ".
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
  std::string kids;
  for (int i = 0; i < pages; ++i) {
    kids += std::to_string(i + 3) + " 0 R ";
    // The pages have no /Contents, so every page is blank.
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>");
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
  return assemblePdf(objects);
}

std::string bombPng(std::uint32_t width, std::uint32_t height) {
  // Enough zero rows to make the point; the header is what counts.
  const std::string raw(16u * 1024 * 1024, '\0');
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packed_size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  packed.resize(packed_size);
  // The IHDR data is the given width and height followed by five fixed bytes.
  const std::string header = bigEndian(width) + bigEndian(height) + std::string("\x08\x02\x00\x00\x00", 5);
  // The file is the PNG signature followed by IHDR, IDAT and IEND, in that order.
  return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", packed) +
         pngChunk("IEND", "");
}

bool renderTextPng(const std::vector<std::string>& lines, const std::filesystem::path& path) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  // ImageMagick reads "\n" in the annotation as a line break, and a
  // percent sign as an escape; the text is handed over as one argument.
  std::string escaped;
  // ImageMagick treats "%" in annotation text as an escape, so each one is doubled to print a
  // literal percent sign.
  for (const char c : text) escaped += c == '%' ? std::string("%%") : std::string(1, c);
  // The font is read from a fixed path, so the render fails unless that DejaVu font is installed
  // there.
  const std::vector<std::string> args = {"convert", "-size", "1654x2339", "xc:white", "-font",
                                         "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "-pointsize", "30",
                                         "-fill", "black", "-annotate", "+90+140", escaped, "-colorspace", "Gray",
                                         "-depth", "8", path.string()};
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    // execvp takes non-const char pointers; the strings in args stay alive because the child execs
    // straight away.
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp("convert", argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Success needs a clean zero exit and the output file actually present.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(path);
}

}  // namespace scan_fixtures
