/*
 * Serves the embedded browser UI below /app: a request path is mapped to a file of the embedded
 * table, or to index.html for paths that cannot name a file, and the answer carries either the
 * stored gzip bytes or those bytes inflated. answerUiPage is the entry point. It checks the
 * method, redirects bare /app, finds the file through uiAssetFor, and sets the security and
 * caching headers. It then answers 304 on a matching ETag, and only after that chooses between
 * sending gzip and inflating. The header parsers walk comma and semicolon lists as string_views
 * without building strings.
 */
#include "http/ui_pages.hpp"

#include <cctype>
#include <string>

#include "platform/gzip.hpp"

namespace tavrello::http {
namespace {

using embedded_ui::AssetTable;
using embedded_ui::EmbeddedAsset;

constexpr std::string_view kIndexPage = "/index.html";
constexpr std::string_view kHashedFolder = "/assets/";
// One year in seconds (365 × 86400), for files under /assets/ whose names change whenever their
// content does.
constexpr std::string_view kHashedCaching = "public, max-age=31536000, immutable";
constexpr std::string_view kRevalidate = "no-cache";

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// "q=0", "q=0.0", "q=0.000": the coding is refused.
bool refusedByWeight(std::string_view parameters) {
  // Only the first q= parameter decides: "q=0.000" holds nothing but zeros and dots, so it
  // refuses; "q=0.5" holds a 5, so it does not; an empty "q=" also counts as refused.
  while (!parameters.empty()) {
    const auto semicolon = parameters.find(';');
    const std::string_view parameter = trimmed(parameters.substr(0, semicolon));
    parameters = semicolon == std::string_view::npos ? std::string_view{} : parameters.substr(semicolon + 1);
    if (parameter.size() < 2 || std::tolower(static_cast<unsigned char>(parameter[0])) != 'q' || parameter[1] != '=') {
      continue;
    }
    const std::string_view weight = trimmed(parameter.substr(2));
    return weight.find_first_not_of("0.") == std::string_view::npos;
  }
  return false;
}

// A path that may only name a file of the table: one that looks like a file
// name, lies in the hashed folder, or steps through "." or "..".
bool mustNameAFile(std::string_view relative) {
  // Both "/assets/..." and "/assets" itself, the folder name without its trailing slash, must name
  // a file.
  if (relative.starts_with(kHashedFolder) || relative == kHashedFolder.substr(0, kHashedFolder.size() - 1)) return true;
  // relative always begins with '/' when it comes from uiAssetFor, so this is the last segment.
  // For "/reports/sales.csv" that is "sales.csv", whose dot makes it a file name.
  const std::string_view last = relative.substr(relative.rfind('/') + 1);
  if (last.find('.') != std::string_view::npos) return true;
  // Segments are walked from just after the leading slash, so "/a/../b" is caught at its ".."
  // segment.
  std::size_t start = 1;
  while (start <= relative.size()) {
    const auto end = relative.find('/', start);
    const std::string_view segment = relative.substr(start, end == std::string_view::npos ? end : end - start);
    if (segment == "." || segment == "..") return true;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return relative.find('\\') != std::string_view::npos;
}

// Each comma-separated tag is compared after dropping a weak W/ prefix, and "*" matches any ETag.
bool etagMatches(std::string_view if_none_match, std::string_view etag) {
  while (!if_none_match.empty()) {
    const auto comma = if_none_match.find(',');
    std::string_view candidate = trimmed(if_none_match.substr(0, comma));
    if (candidate.starts_with("W/")) candidate.remove_prefix(2);
    if (candidate == "*" || candidate == etag) return true;
    if (comma == std::string_view::npos) break;
    if_none_match.remove_prefix(comma + 1);
  }
  return false;
}

void addPageHeaders(Reply& reply) {
  reply.headers.emplace_back("Content-Security-Policy", std::string(kUiContentSecurityPolicy));
  reply.headers.emplace_back("X-Frame-Options", "DENY");
}

Reply pageFailure(std::string_view message, int status) {
  Reply reply = fail(message, status);
  addPageHeaders(reply);
  return reply;
}

}  // namespace

bool isUiPagePath(std::string_view path) {
  // The check on the character after the prefix keeps "/apple" out while letting "/app/x" in.
  return path == kUiPagePrefix || (path.starts_with(kUiPagePrefix) && path.size() > kUiPagePrefix.size() &&
                                   path[kUiPagePrefix.size()] == '/');
}

const EmbeddedAsset* uiAssetFor(AssetTable table, std::string_view path) {
  if (!isUiPagePath(path) || path == kUiPagePrefix) return nullptr;
  const std::string_view relative = path.substr(kUiPagePrefix.size());
  if (relative.find('\0') != std::string_view::npos) return nullptr;
  if (relative == "/") return embedded_ui::find_asset(table, kIndexPage);
  // A real file of the table always wins. Only when none matches does the path's shape choose
  // between 404 and index.html: "/reports/sales" gets the page, and a missing "/logo2.png" gets a
  // 404.
  if (const EmbeddedAsset* exact = embedded_ui::find_asset(table, relative)) return exact;
  if (mustNameAFile(relative)) return nullptr;
  return embedded_ui::find_asset(table, kIndexPage);
}

bool acceptsGzip(std::string_view accept_encoding) {
  while (!accept_encoding.empty()) {
    const auto comma = accept_encoding.find(',');
    const std::string_view entry = accept_encoding.substr(0, comma);
    const auto semicolon = entry.find(';');
    const std::string_view coding = trimmed(entry.substr(0, semicolon));
    // Any gzip or "*" entry that its q does not refuse is enough: "gzip;q=0, *" refuses the first
    // entry but accepts the second. An absent header, passed as "", gives false.
    if ((equalsIgnoringCase(coding, "gzip") || coding == "*") &&
        !(semicolon != std::string_view::npos && refusedByWeight(entry.substr(semicolon + 1)))) {
      return true;
    }
    if (comma == std::string_view::npos) break;
    accept_encoding.remove_prefix(comma + 1);
  }
  return false;
}

Reply answerUiPage(AssetTable table, const UiPageRequest& request) {
  const std::string what = std::string(request.method) + " " + std::string(request.path);
  if (request.method != "GET" && request.method != "HEAD") {
    Reply reply = pageFailure("Method not allowed: " + what, 405);
    reply.headers.emplace_back("Allow", "GET, HEAD");
    return reply;
  }
  if (request.path == kUiPagePrefix) {
    // "/app" and "/app/" are one page; the page names its files relative to "/app/".
    Reply reply = pageFailure("The page is at /app/", 301);
    reply.headers.emplace_back("Location", "/app/");
    return reply;
  }
  const EmbeddedAsset* asset = uiAssetFor(table, request.path);
  if (asset == nullptr) {
    return pageFailure(table.empty() ? "This server was built without its browser page." : "Nothing is served at " + what,
                       404);
  }

  Reply reply;
  reply.as_is = true;
  addPageHeaders(reply);
  const std::string etag = "\"" + std::string(asset->hash) + "\"";
  // Caching follows the served file's path, not the request's, so a page route answered with
  // index.html is revalidated like the page.
  const bool hashed_name = asset->path.starts_with(kHashedFolder);
  reply.headers.emplace_back("ETag", etag);
  reply.headers.emplace_back("Cache-Control", std::string(hashed_name ? kHashedCaching : kRevalidate));
  // The body differs with Accept-Encoding, so caches must key on that header as well.
  reply.headers.emplace_back("Vary", "Accept-Encoding");
  reply.content_type = std::string(asset->mime);
  // A matching ETag gets status 304 with the headers already set, before any body is chosen.
  if (etagMatches(request.if_none_match, etag)) {
    reply.status = 304;
    return reply;
  }
  if (acceptsGzip(request.accept_encoding)) {
    reply.headers.emplace_back("Content-Encoding", "gzip");
    reply.static_body = {reinterpret_cast<const char*>(asset->gz_data), asset->gz_size};
    return reply;
  }
  // Clients that refuse gzip get the content inflated to raw_size; a failed inflation becomes a
  // 500 that names the file.
  std::optional<std::string> inflated = platform::gunzip(asset->gz_data, asset->gz_size, asset->raw_size);
  if (!inflated) return pageFailure("The page's file " + std::string(asset->path) + " is damaged.", 500);
  reply.body = std::move(*inflated);
  return reply;
}

}  // namespace tavrello::http
