#pragma once
// For the smoke test and the start-up benchmark only: when TAVRELLO_SHELL_TEST_REPORT names
// a file, the shell writes what the page shows there once the UI has drawn itself. Reading
// the page is the only thing it does; the shell behaves the same with or without it.

#include <glib.h>
#include <webkit2/webkit2.h>

#include <string>

namespace tavrello::shell::gtk {

// `started_us` is g_get_monotonic_time() at the top of main().
void arm_test_report(WebKitWebView* view, const std::string& report_path, gint64 started_us);

}  // namespace tavrello::shell::gtk
