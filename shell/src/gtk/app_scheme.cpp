#include "gtk/app_scheme.h"

#include <libsoup/soup.h>

#include <string>

#include "core/identity.h"
#include "core/url_policy.h"

namespace tavrello::shell::gtk {
namespace {

// A stream that inflates the stored gzip member as the web view reads it. WebKit ignores
// Content-Encoding on custom-scheme answers, so the bytes must leave here already inflated.
GInputStream* open_inflating_stream(const EmbeddedAsset& asset) {
  GInputStream* compressed =
      g_memory_input_stream_new_from_data(asset.gz_data, static_cast<gssize>(asset.gz_size), nullptr);
  GZlibDecompressor* inflater = g_zlib_decompressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP);
  GInputStream* inflating = g_converter_input_stream_new(compressed, G_CONVERTER(inflater));
  g_object_unref(inflater);
  g_object_unref(compressed);
  return inflating;
}

void finish_not_found(WebKitURISchemeRequest* request) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found");
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void on_app_request(WebKitURISchemeRequest* request, gpointer) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  // app:// answers only for the UI's own host; any other authority names nothing.
  if (uri == nullptr || !is_app_page(uri)) {
    finish_not_found(request);
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  const EmbeddedAsset* asset = resolve_asset(embedded_assets(), path ? path : "/");
  if (asset == nullptr) {
    finish_not_found(request);
    return;
  }

  GInputStream* body = open_inflating_stream(*asset);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(body, static_cast<gint64>(asset->raw_size));
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response, std::string(asset->mime).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // The UI changes with every shell update; never let a stale copy outlive one.
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(body);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context) {
  const std::string scheme(kAppScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_app_request, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Secure: the page gets a secure context (crypto.subtle and friends).
  // CORS-enabled: the page's fetches to the local server carry Origin: app://ui.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

GBytes* inflate_asset(const EmbeddedAsset& asset) {
  GInputStream* stream = open_inflating_stream(asset);
  gpointer buffer = g_malloc(asset.raw_size > 0 ? asset.raw_size : 1);
  gsize read = 0;
  GError* error = nullptr;
  gboolean ok = g_input_stream_read_all(stream, buffer, asset.raw_size, &read, nullptr, &error);
  g_object_unref(stream);
  if (!ok || read != asset.raw_size) {
    g_clear_error(&error);
    g_free(buffer);
    return nullptr;
  }
  return g_bytes_new_take(buffer, read);
}

}  // namespace tavrello::shell::gtk
