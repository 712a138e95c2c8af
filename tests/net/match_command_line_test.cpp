/*
 * Runs the simulator program at VANTORRA_SIM_PATH through the shell with bad match arguments. Each
 * run must exit with status 2, name the problem on standard error, and print nothing on standard
 * output. Output and errors go to scratch files whose names carry the process id.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string scratch(const std::string& name) {
  // TempDir ends in a path separator, and the process id keeps concurrent test processes from
  // sharing files.
  return ::testing::TempDir() + "vantorra_match_" + std::to_string(getpid()) + "_" + name;
}

std::string contents(const std::string& path) {
  // A missing or unreadable file reads as an empty string.
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A bad match command line ends with status 2 and says why, before anything
// goes on the network: no router is asked, so nothing is said of one.
TEST(MatchCommandLine, ABadOneGetsStatusTwoAndAsksNoRouter) {
  const std::string script = scratch("script.sim");
  // The script is valid, so each case fails on its arguments alone, except the two that add
  // ".none" to name a file that does not exist.
  std::ofstream(script) << "frames 1\n";
  const struct {
    std::string arguments;
    const char* saying;  // found in the error output
  } cases[] = {
      {"--host 7500", "--host takes PORT and SCRIPT"},
      {"--host 0 " + script, "--host takes a port from 1 to 65535: 0"},
      {"--host 7500 " + script + " --no-port-mapping --no-port-mapping", "--host takes PORT and SCRIPT"},
      {"--join 192.0.2.1:7500 " + script + " --no-port-mapping", "--no-port-mapping goes with --host"},
      {"--no-port-mapping --host 7500 " + script, "usage:"},
      {"--host 7500 " + script + ".none", "cannot read"},
      {"--host 7500 --no-port-mapping " + script + ".none", "cannot read"},
  };
  const std::string out = scratch("out");
  const std::string err = scratch("err");
  for (const auto& c : cases) {
    // The shell redirects both streams to the scratch files, which are read back after each run.
    const std::string command = std::string(VANTORRA_SIM_PATH) + " " + c.arguments + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    // WIFEXITED is false when the program is ended by a signal, and WEXITSTATUS is only meaningful
    // when it is true.
    ASSERT_TRUE(WIFEXITED(status)) << c.arguments;
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.arguments;
    EXPECT_NE(contents(err).find(c.saying), std::string::npos) << c.arguments << ": " << contents(err);
    EXPECT_EQ(contents(out), "") << c.arguments;
  }
  std::remove(script.c_str());
  std::remove(out.c_str());
  std::remove(err.c_str());
}

}  // namespace
