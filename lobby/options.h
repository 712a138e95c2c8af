#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <variant>

namespace vantorra::lobby {

struct HostPort {
  QString host;
  std::uint16_t port = 0;
  QString text() const;  // "HOST:PORT", an IPv6 host in brackets
  bool operator==(const HostPort&) const = default;
};

// The lobby's command line:
//   --listen ADDR:PORT --turn HOST:PORT --turn-secret-file FILE [--redis HOST:PORT]
//   [--cert FILE --key FILE] [--silent-after SECONDS]
struct LobbyOptions {
  HostPort listen;
  HostPort turn;
  QString turnSecretFile;
  std::optional<HostPort> redis;
  QString certificateFile;
  QString keyFile;
  int silentAfterSeconds = 60;
};

// "HOST:PORT" or "[V6]:PORT"; nullopt when it is neither. With anyPort, port 0
// stands for any free port (the lobby then prints the one it got).
std::optional<HostPort> parseHostPort(const QString& text, bool anyPort = false);
// The arguments after the program's name; the message to print when they cannot be used.
std::variant<LobbyOptions, QString> parseLobbyOptions(const QStringList& arguments);

inline constexpr const char* kLobbyUsage =
    "usage: vantorra-lobby --listen ADDR:PORT --turn HOST:PORT --turn-secret-file FILE [--redis HOST:PORT] "
    "[--cert FILE --key FILE] [--silent-after SECONDS]";

}  // namespace vantorra::lobby
