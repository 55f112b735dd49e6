// Platform helpers for files: zip archives, work folders, publishing files,
// folder listings, the data path pointer and password hashes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/crypto.hpp"
#include "platform/data_dir.hpp"
#include "platform/file_ops.hpp"
#include "platform/folders.hpp"
#include "platform/password_hash.hpp"
#include "platform/zip_archive.hpp"
#include "test_folder.hpp"

using namespace tavrello::platform;

TEST(ZipArchive, WritesAndReadsEntriesWithTheirRawNamesAndAByteLimit) {
  TestFolder folder;
  // 100,000 identical bytes compress very well, which is what the compressed-size check below
  // depends on.
  std::ofstream(folder / "source.bin", std::ios::binary) << std::string(100000, 'q');
  // Each entry gives a name, an optional source file and inline text. The first entry has no
  // source and stores its text. The second has empty text and is filled from source.bin, as its
  // 100,000-byte size shows.
  writeZip(folder / "a.zip", {{"manifest.json", std::nullopt, R"({"x":1})"},
                              {"../escape.db", folder / "source.bin", ""}});
  EXPECT_THROW(writeZip(folder / "a.zip", {}), std::runtime_error);  // never over an existing file

  const auto zip = ZipReader::open(folder / "a.zip");
  ASSERT_TRUE(zip);
  ASSERT_EQ(zip->entries().size(), 2u);
  EXPECT_EQ(zip->entries()[1].name, "../escape.db");  // checking names is the caller's job
  EXPECT_EQ(zip->entries()[1].size, 100000u);
  EXPECT_LT(zip->entries()[1].compressed_size, 1000u);

  std::string content;
  // read takes an entry index, a byte limit and a callback that gets the data in pieces and
  // returns true to go on. A limit of exactly the entry size succeeds, while one byte less makes
  // read return false.
  EXPECT_TRUE(zip->read(1, 100000, [&](std::string_view piece) {
    content.append(piece);
    return true;
  }));
  EXPECT_EQ(content, std::string(100000, 'q'));
  EXPECT_FALSE(zip->read(1, 99999, [](std::string_view) { return true; }));  // over the limit: stopped

  std::ofstream(folder / "not.zip") << "plain text";
  // A file that is not a zip gives an empty result from open rather than throwing.
  EXPECT_FALSE(ZipReader::open(folder / "not.zip"));
}

TEST(FileOps, WorkFoldersVanishAndPublishingNeverReplaces) {
  TestFolder folder;
  std::filesystem::path made;
  {
    // The scratch folder is made inside the test folder with the given name prefix. When it goes
    // out of scope it is removed together with its file and subfolder, as the exists check after
    // the block shows.
    const ScratchFolder work(folder.path(), ".work-");
    made = work.path();
    EXPECT_TRUE(std::filesystem::is_directory(made));
    std::ofstream(work / "inside.txt") << "x";
    std::filesystem::create_directory(work / "sub");
  }
  EXPECT_FALSE(std::filesystem::exists(made));

  std::ofstream(folder / "first") << "first";
  std::ofstream(folder / "second") << "second";
  // linkIntoPlace publishes only when the target name is free. The second call returns false and
  // leaves "published" holding the first file's contents.
  EXPECT_TRUE(linkIntoPlace(folder / "first", folder / "published"));
  EXPECT_FALSE(linkIntoPlace(folder / "second", folder / "published"));
  std::ifstream in(folder / "published");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first");

  // Writing twice checks that replacement works over an existing file, and that the result ends up
  // with mode 0600 either way.
  replaceFileAtomically(folder / "config.json", "one");
  replaceFileAtomically(folder / "config.json", "two");
  struct stat info {};
  ASSERT_EQ(::stat((folder / "config.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(sha256OfFile(folder / "config.json"),
            "3fc4ccfe745870e2c0d99f71f30ff0656c8dedd41cc1d7d3d376b0dbe685e2f3");  // sha256("two")
}

TEST(Folders, ListsVisibleFoldersAndChecksWritability) {
  TestFolder folder;
  // The dot-prefixed folder and the plain file must not appear in the listing, and the names come
  // back sorted with "A" before "b".
  for (const char* name : {"b", "A", ".hidden"}) std::filesystem::create_directory(folder / name);
  std::ofstream(folder / "file.txt") << "x";
  EXPECT_EQ(visibleSubfolders(folder.path()), (std::vector<std::string>{"A", "b"}));
  // A missing folder yields an empty result, which is distinct from an empty list.
  EXPECT_FALSE(visibleSubfolders(folder / "missing"));

  // An empty string means success: the missing parents are created and a probe file is written and
  // removed. Any other string is the error text, as with the path under a regular file below.
  EXPECT_EQ(prepareWritableFolder(folder / "new" / "deeper"), "");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "new" / "deeper"));
  EXPECT_TRUE(std::filesystem::is_empty(folder / "new" / "deeper"));  // the probe file is gone
  EXPECT_NE(prepareWritableFolder(folder / "file.txt" / "x"), "");

  // The list starts with the root folder, followed by the folder passed in.
  const auto starts = startingFolders(folder.path());
  ASSERT_GE(starts.size(), 2u);
  EXPECT_EQ(starts[0], "/");
  EXPECT_EQ(starts[1], folder.path().string());
}

TEST(DataPathPointer, RemembersTheChosenFolder) {
  TestFolder folder;
  const auto defaults = folder / "Tavrello";
  // Before any pointer is written, reading returns nothing rather than throwing.
  EXPECT_FALSE(readDataPathPointer(defaults));
  writeDataPathPointer(defaults, "/srv/books");
  EXPECT_EQ(readDataPathPointer(defaults), std::filesystem::path("/srv/books"));
  // A pointer file with a relative data_path is refused with an exception instead of being used.
  std::ofstream(dataPathPointerFile(defaults)) << R"({"data_path":"relative/books"})";
  EXPECT_THROW(readDataPathPointer(defaults), std::runtime_error);
}

TEST(PasswordHash, VerifiesOnlyTheRightSecret) {
  // The crypto library is initialised before any hashing or random digits.
  initialiseCrypto();
  const std::string hash = hashSecret("secret-1");
  // rfind with start position 0 can only match at the beginning, so this is a starts-with check
  // for the argon2id prefix.
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
  EXPECT_NE(hashSecret("secret-1"), hash);  // salted
  EXPECT_TRUE(verifySecret(hash, "secret-1"));
  EXPECT_FALSE(verifySecret(hash, "secret-2"));
  // Malformed or empty stored hashes fail verification by returning false, with no exception.
  EXPECT_FALSE(verifySecret("not a hash", "secret-1"));
  EXPECT_FALSE(verifySecret("", ""));
  const std::string pin = randomDigits(6);
  EXPECT_EQ(pin.size(), 6u);
  EXPECT_EQ(pin.find_first_not_of("0123456789"), std::string::npos);
}
