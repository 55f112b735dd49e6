/*
 * Checks every folder path a client sends before the server browses, writes to or remembers it. A
 * path first passes checkedText, which applies the domain's rules to the text. It then passes
 * checkedResolved, which applies the same rules to where its symbolic links lead, and only after
 * both do the platform folder calls run. browse lists subfolders, checkedWritableFolder also
 * creates and prepares a folder for writing, and choose builds on checkedWritableFolder to store
 * the folder in the pointer directory. Refusals go through refuseInput or UserError.
 */
#include "app/data_path_service.hpp"

#include "app/user_error.hpp"
#include "domain/client_path.hpp"
#include "platform/data_dir.hpp"
#include "platform/folders.hpp"
#include "platform/log.hpp"

namespace tavrello::app {
namespace {

// The caller gets back the path text as the domain check returned it; a refusal's own message goes
// to the user.
std::string checkedText(const std::string& text) {
  const auto checked = domain::checkClientFolderPath(text);
  if (const auto* refusal = std::get_if<domain::PathRefusal>(&checked)) refuseInput(refusal->message);
  return std::get<std::string>(checked);
}

// The same rules for where a path really leads: a link in /tmp pointing
// into /proc is refused like /proc itself.
std::filesystem::path checkedResolved(const std::filesystem::path& path) {
  const auto resolved = platform::resolvedExistingPath(path);
  if (!resolved) refuseInput("This folder was not found.");
  return checkedText(resolved->string());
}

}  // namespace

DataPathService::Listing DataPathService::browse(const std::string& path) const {
  if (path.empty()) return {platform::startingFolders(home_), ""};
  // The listing uses the checked text, not the resolved path: resolution only decides whether the
  // folder may be opened.
  const std::filesystem::path folder = checkedText(path);
  checkedResolved(folder);
  const auto names = platform::visibleSubfolders(folder);
  if (!names) refuseInput("This folder cannot be opened.");
  return {*names, folder.string()};
}

std::filesystem::path DataPathService::checkedWritableFolder(const std::string& path) const {
  const std::filesystem::path folder = checkedText(path);
  // Resolve the deepest part that exists; the rest will be created inside it.
  std::filesystem::path existing = folder;
  std::error_code ec;
  while (!std::filesystem::exists(existing, ec) && existing.has_relative_path()) existing = existing.parent_path();
  checkedResolved(existing);
  // prepareWritableFolder returns empty text on success; its problem text goes only to the log,
  // and the user sees a general message.
  if (const auto problem = platform::prepareWritableFolder(folder); !problem.empty()) {
    platform::logWarning("folder refused: " + problem);
    refuseInput("Tavrello cannot save data in this folder. Please choose a folder you can write to.");
  }
  return folder;
}

std::string DataPathService::choose(const std::string& path) const {
  if (!pointer_dir_) {
    // The path is still checked, so a bad path gets its own message before the one about the
    // missing home folder.
    checkedText(path);
    refuseInput("This computer has no home folder to remember the data path in.");
  }
  const std::filesystem::path folder = checkedWritableFolder(path);
  try {
    // Any exception while writing the pointer becomes Unavailable, not an input refusal, because
    // the folder itself has passed every check.
    platform::writeDataPathPointer(*pointer_dir_, folder);
  } catch (const std::exception& e) {
    platform::logError(std::string("the data path could not be remembered: ") + e.what());
    throw UserError(UserError::Kind::Unavailable, "The data path could not be saved.");
  }
  platform::logInfo("data path for the next start: " + folder.string());
  return folder.string();
}

}  // namespace tavrello::app
