#pragma once
// What the shell is called and how its window looks. Shared by every platform variant.

#include <string_view>

namespace tavrello::shell {

inline constexpr std::string_view kProductName = "Tavrello";
inline constexpr std::string_view kApplicationId = "com.tavrello.erp";
inline constexpr std::string_view kWindowTitle = "Tavrello ERP";
inline constexpr int kWindowWidth = 800;
inline constexpr int kWindowHeight = 600;

// The UI is served from this origin. A fixed custom origin (unlike a loopback port) keeps
// local storage stable across launches, and the server's CORS list names it.
inline constexpr std::string_view kAppScheme = "app";
inline constexpr std::string_view kAppOrigin = "app://ui";
inline constexpr std::string_view kAppHomeUri = "app://ui/";

// The embedded image used as the window icon, when the UI ships one.
inline constexpr std::string_view kWindowIconAsset = "/logo.png";

}  // namespace tavrello::shell
