#pragma once

#include <httplib.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace tavrello::http {

// The largest request body the server reads at all (a backup upload);
// larger ones are refused by the HTTP library itself (413). Each route has
// its own, smaller limit below this one.
inline constexpr std::size_t kRequestSizeLimit = 512u * 1024 * 1024;

// The body of one request. The library reads a body only when asked, so a
// call can refuse an oversized one before holding it in memory. Whatever is
// not read must still be drained, or its bytes would be taken for the next
// request on the same keep-alive connection.
class RequestBody {
 public:
  // `reader` is null for methods without a body (GET, OPTIONS).
  RequestBody(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader* reader)
      : request_(request), response_(response), reader_(reader) {}

  // The whole body, at most `limit` bytes. Throws ApiError: 413 when it is
  // larger (decided from Content-Length when given, the body is then only
  // drained), 400 when it cannot be read.
  std::string read(std::size_t limit);

  // Streams the multipart part named `field` into the file `destination`
  // without holding it in memory; other parts are skipped. At most `limit`
  // bytes of body. Returns false when no such part came. Throws ApiError:
  // 413 when too large, 400 when the body cannot be read.
  bool saveMultipartFile(const std::string& field, std::size_t limit, const std::filesystem::path& destination);

  // Reads and discards whatever is left.
  void drain();

 private:
  bool pending() const;

  const httplib::Request& request_;
  httplib::Response& response_;
  const httplib::ContentReader* reader_;
  bool consumed_ = false;
};

}  // namespace tavrello::http
