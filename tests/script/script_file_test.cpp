/*
 * Checks that readScriptFile returns a regular file's bytes unchanged as a string. Any other path
 * gives an Unreadable whose message equals cannotRead(path, reason), where the reason comes from
 * the file's kind or from the system's error wording. Scratch paths carry the process id, so
 * concurrent runs do not collide.
 */
#include "script/script_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace vantorra::script {
namespace {

// A path of this test process alone: other builds may run the same tests at once.
std::string scratch(const std::string& name) {
  return ::testing::TempDir() + "vantorra_script_" + std::to_string(getpid()) + "_" + name;
}

TEST(ScriptFile, OnlyARegularFileIsReadAndTheRestIsRefusedInOneLine) {
  const std::string directory = scratch("d");
  const std::string fifo = scratch("f");
  const std::string file = scratch("s.sim");
  ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
  // A fifo has to be refused by its kind, because opening one for reading waits until a writer
  // appears.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Read as it is: the mark, the carriage returns and a last line without its end.
  const std::string text =
      "\xEF\xBB\xBF"
      "frames 3\r\nkey 39\r\nframes 2";
  std::ofstream(file, std::ios::binary) << text;

  const auto read = readScriptFile(file);
  ASSERT_TRUE(std::holds_alternative<std::string>(read));
  // The byte-order mark, the carriage returns and the unterminated last line all come back as
  // written.
  EXPECT_EQ(std::get<std::string>(read), text);

  // /dev/null is a device, so it is refused like the fifo. The last two rows use the system's
  // wording for a missing directory and for a path that runs through a regular file.
  const std::vector<std::pair<std::string, std::string>> refused{
      {directory, "it is a directory, not a script"},
      {fifo, "not a regular file"},
      {"/dev/null", "not a regular file"},
      {"/nonexistent/no_such_script.sim", "No such file or directory"},
      {file + "/below", "Not a directory"},
  };
  for (const auto& [path, why] : refused) {
    SCOPED_TRACE(path);
    const auto result = readScriptFile(path);
    ASSERT_TRUE(std::holds_alternative<Unreadable>(result));
    EXPECT_EQ(std::get<Unreadable>(result).message, cannotRead(path, why));
  }
  EXPECT_EQ(cannotRead("/dev/null", "not a regular file"), "line 0: cannot read /dev/null: not a regular file");
  // Here cannotRead cuts a long path to 40 bytes and counts its full length: 45 'p's plus the
  // newline make 46 bytes.
  EXPECT_EQ(cannotRead(std::string(45, 'p') + "\n", "x"),
            "line 0: cannot read " + std::string(40, 'p') + "... (46 bytes): x");
  std::remove(file.c_str());
  std::remove(fifo.c_str());
  rmdir(directory.c_str());
}

}  // namespace
}  // namespace vantorra::script
