#include "gtk/test_report.h"

#include <cstdio>

namespace tavrello::shell::gtk {
namespace {

constexpr guint kPollIntervalMs = 50;
constexpr int kMostPolls = 600;  // 30 s: the UI normally draws within a second or two

// The body of an async function: null until #root has visible content, then, once two
// animation frames have passed (the content has been painted), what the test needs to see.
constexpr char kProbeFunction[] = R"JS(
  const root = document.getElementById('root');
  if (!root || !root.innerText.trim()) return null;
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  const host = window.tavrelloHost;
  const open = host && host.shell && host.shell.open;
  const frozen = !!host && Object.isFrozen(host) && Object.isFrozen(host.shell);
  return { href: location.href, text: document.body.innerText, width: String(window.innerWidth),
           bridge: typeof open + (frozen ? ' frozen' : ' not-frozen') };
)JS";

struct ReportState {
  WebKitWebView* view;  // weak
  std::string path;
  gint64 started_us;
  int polls = 0;
  bool armed = false;
  bool done = false;
  bool in_flight = false;
};

std::string string_field(JSCValue* object, const char* name) {
  JSCValue* value = jsc_value_object_get_property(object, name);
  char* raw = jsc_value_to_string(value);
  std::string text = raw ? raw : "";
  g_free(raw);
  g_object_unref(value);
  return text;
}

void write_report(ReportState& state, JSCValue* page) {
  gint64 since_main_ms = (g_get_monotonic_time() - state.started_us) / 1000;
  gint64 rendered_unix_ms = g_get_real_time() / 1000;
  std::string text = "href=" + string_field(page, "href") + "\n" +
                     "bridge=" + string_field(page, "bridge") + "\n" +
                     "width=" + string_field(page, "width") + "\n" +
                     "rendered_unix_ms=" + std::to_string(rendered_unix_ms) + "\n" +
                     "since_main_ms=" + std::to_string(since_main_ms) + "\n" +
                     "---\n" + string_field(page, "text") + "\n";
  GError* error = nullptr;
  // Written whole and renamed into place, so a reader never sees half a report.
  if (!g_file_set_contents(state.path.c_str(), text.data(), static_cast<gssize>(text.size()), &error)) {
    std::fprintf(stderr, "tavrello: cannot write the test report: %s\n", error->message);
    g_clear_error(&error);
  }
  state.done = true;
}

void on_probe_result(GObject* source, GAsyncResult* result, gpointer data) {
  auto* state = static_cast<ReportState*>(data);
  state->in_flight = false;
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (value == nullptr) {
    g_clear_error(&error);  // e.g. a navigation was under way; the next poll retries
    return;
  }
  if (jsc_value_is_object(value) && !state->done) write_report(*state, value);
  g_object_unref(value);
}

gboolean poll_page(gpointer data) {
  auto* state = static_cast<ReportState*>(data);
  if (state->done || state->view == nullptr || ++state->polls > kMostPolls) return G_SOURCE_REMOVE;
  if (!state->in_flight) {
    state->in_flight = true;
    webkit_web_view_call_async_javascript_function(state->view, kProbeFunction, -1, nullptr, nullptr,
                                                   nullptr, nullptr, on_probe_result, state);
  }
  return G_SOURCE_CONTINUE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* state = static_cast<ReportState*>(data);
  if (event != WEBKIT_LOAD_FINISHED || state->armed) return;
  state->armed = true;
  g_timeout_add(kPollIntervalMs, poll_page, state);
}

}  // namespace

void arm_test_report(WebKitWebView* view, const std::string& report_path, gint64 started_us) {
  // Lives for the whole run: the poll timer may still hold it when the window closes.
  auto* state = new ReportState{view, report_path, started_us};
  g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&state->view));
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), state);
}

}  // namespace tavrello::shell::gtk
