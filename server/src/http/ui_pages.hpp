#pragma once

#include <string_view>

#include "embedded_ui/assets.h"
#include "http/envelope.hpp"

namespace tavrello::http {

// The built UI for browsers on other PCs, under /app/: the same table the
// desktop shell embeds, sent as stored (gzip) to browsers that take it.
//
// Files whose names carry Vite's content hash (/app/assets/...) may be kept
// by a cache for a year; the page and the unhashed images are revalidated
// every time by their ETag (a hash of the content). A path that names no
// file of the table answers 404; only a path that cannot be a file (no dot
// in its last segment, outside /app/assets/) shows the page, because the
// page routes such paths itself (the shared catalogue).

struct UiPageRequest {
  std::string_view method;
  std::string_view path;             // decoded, as the HTTP library hands it over
  std::string_view accept_encoding;  // "" when the header is absent
  std::string_view if_none_match;
};

inline constexpr std::string_view kUiPagePrefix = "/app";

// "/app" and everything below "/app/".
bool isUiPagePath(std::string_view path);

// The table's file for a path below /app/ ("/app/" itself is the page), or
// nullptr when the path names no file and is no page route.
const embedded_ui::EmbeddedAsset* uiAssetFor(embedded_ui::AssetTable table, std::string_view path);

// Whether an Accept-Encoding value admits gzip (a q of 0 refuses it).
bool acceptsGzip(std::string_view accept_encoding);

// The header set of an application page: scripts only from the server
// itself, calls only to it (and to the two bank directories the ledger
// master looks IFSC codes up in), no framing by any page.
inline constexpr std::string_view kUiContentSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
    "font-src 'self' data:; connect-src 'self' https://ifsc.razorpay.com https://ifsc-directory.tavrello.in; "
    "manifest-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

Reply answerUiPage(embedded_ui::AssetTable table, const UiPageRequest& request);

}  // namespace tavrello::http
