#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vantorra::shell {

inline constexpr int kSmallestZoom = 1;
inline constexpr int kLargestZoom = 4;

// What the player asked for on the command line.
struct LaunchOptions {
  std::optional<int> zoom;  // --scale N; unset: the remembered zoom
  QString replay;           // --replay FILE: shows a recording instead of a game; empty: none
  QString dumpAtResult;     // --dump-at-result FILE: the state at every result; empty: none
};

// The outcome of reading the command line: either the game runs with the
// options, or the program ends at once with a status and text to print
// (the help, the version, or what was wrong).
struct CommandLine {
  std::optional<LaunchOptions> run;
  int exitStatus = 0;
  QString output;  // for standard output
  QString error;   // for standard error
};

// Reads the arguments, the program's name first. Needs no application object,
// so --help and --version work without a display.
CommandLine readCommandLine(const QStringList& arguments);

}  // namespace vantorra::shell
