#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "net/address.h"

namespace vantorra::shell {

inline constexpr int kSmallestZoom = 1;
inline constexpr int kLargestZoom = 4;

// An online match: the host waits on its port, the guest joins a host.
struct OnlineOptions {
  bool hosting = true;
  std::uint16_t port = net::kDefaultPort;  // the host's port
  net::Destination destination;            // the guest's host
  bool portMapping = true;                 // the host asks the router to forward its port
  // --hold-at FRAME: the match stands still at the start of that frame once
  // both machines have confirmed it, so two machines' pictures can be compared.
  std::optional<std::int64_t> holdAtFrame;
  bool operator==(const OnlineOptions&) const = default;
};

// What the player asked for on the command line.
struct LaunchOptions {
  std::optional<int> zoom;              // --scale N; unset: the remembered zoom
  QString replay;                       // --replay FILE: shows a recording instead of a game; empty: none
  QString dumpAtResult;                 // --dump-at-result FILE: the state at every result; empty: none
  std::optional<OnlineOptions> online;  // --host [PORT] or --join HOST[:PORT]; unset: a local game
  bool mute = false;                    // --mute: no sound, no sound device opened
  bool training = false;                // --training: the training room from the start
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
