#include "embedded_ui/assets.h"

#include <algorithm>

namespace tavrello::embedded_ui {

const EmbeddedAsset* find_asset(AssetTable table, std::string_view path) {
  // A UI build holds a few dozen files; a linear scan costs nothing next to sending one.
  auto it = std::find_if(table.begin(), table.end(),
                         [path](const EmbeddedAsset& a) { return a.path == path; });
  return it == table.end() ? nullptr : &*it;
}

}  // namespace tavrello::embedded_ui
