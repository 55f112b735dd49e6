/*
 * Connects WebKit downloads to the user's download folder. handle_downloads hooks each new
 * download, and on_download_started forbids overwriting and attaches three handlers: one picks a
 * cleaned, unused file name, one logs a save and one logs a failure. A data mark set on failure
 * keeps the finished handler from also logging a save.
 */
#include "gtk/downloads.h"

#include <cstdio>
#include <string>

#include "core/download_names.h"

namespace tavrello::shell::gtk {
namespace {

std::string downloads_folder() {
  const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  // Without a configured download directory, files go to the home folder.
  std::string folder = special ? special : g_get_home_dir();
  g_mkdir_with_parents(folder.c_str(), 0755);
  return folder;
}

gboolean on_decide_destination(WebKitDownload* download, const char* suggested, gpointer) {
  std::string name = safe_download_name(suggested ? suggested : "");
  // exists is asked about each candidate in turn, so "report.csv" becomes "report (1).csv" when
  // the first name is taken.
  std::string path = unique_download_path(downloads_folder(), name, [](const std::string& candidate) {
    return g_file_test(candidate.c_str(), G_FILE_TEST_EXISTS) != FALSE;
  });
  char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  // A path that cannot become a file URI cancels the download. Returning TRUE tells WebKit the
  // destination has been decided here.
  if (uri == nullptr) {
    webkit_download_cancel(download);
    return TRUE;
  }
  webkit_download_set_destination(download, uri);
  g_free(uri);
  return TRUE;
}

// Key for the object data that marks a download as failed.
constexpr char kFailedMark[] = "tavrello-download-failed";

void on_finished(WebKitDownload* download, gpointer) {
  // WebKit also sends "finished" after "failed"; that case was reported there.
  if (g_object_get_data(G_OBJECT(download), kFailedMark) != nullptr) return;
  const char* destination = webkit_download_get_destination(download);
  // No destination means none was set, so there is nothing to report.
  if (destination == nullptr) return;
  char* path = g_filename_from_uri(destination, nullptr, nullptr);
  std::fprintf(stderr, "tavrello: saved download %s\n", path ? path : destination);
  g_free(path);
}

void on_failed(WebKitDownload* download, GError* error, gpointer) {
  // Set before logging so that the later "finished" signal sees it.
  g_object_set_data(G_OBJECT(download), kFailedMark, GINT_TO_POINTER(1));
  std::fprintf(stderr, "tavrello: a download failed: %s\n", error ? error->message : "unknown error");
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  // The unique name is the protection; refusing to overwrite turns a lost race into a
  // failed download instead of a replaced file.
  webkit_download_set_allow_overwrite(download, FALSE);
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(on_finished), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
}

}  // namespace

void handle_downloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace tavrello::shell::gtk
