/*
 * Inflates gzip data in a single zlib call into a buffer sized from the expected length, and
 * refuses anything that is not exactly that long.
 */
#include "platform/gzip.hpp"

#include <zlib.h>

namespace tavrello::platform {

std::optional<std::string> gunzip(const unsigned char* data, std::size_t size, std::size_t expected_size) {
  // One spare byte shows a stream longer than announced.
  std::string out(expected_size + 1, '\0');
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;  // 16: gzip wrapper
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  // With one Z_FINISH call, a stream longer than expected fills the spare byte and stops short of
  // Z_STREAM_END. A shorter stream ends early. Both fail the check below, so when 10 bytes are
  // expected, an 11-byte result is rejected.
  const int result = inflate(&stream, Z_FINISH);
  const std::size_t produced = stream.total_out;
  inflateEnd(&stream);
  if (result != Z_STREAM_END || produced != expected_size) return std::nullopt;
  out.resize(produced);
  return out;
}

}  // namespace tavrello::platform
