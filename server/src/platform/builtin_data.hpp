#pragma once

#include <string_view>

namespace tavrello::platform {

// The text of server/data/hsn_common.tsv, built into the program so the
// table travels with the executable wherever it is installed.
std::string_view builtinHsnTableText();

}  // namespace tavrello::platform
