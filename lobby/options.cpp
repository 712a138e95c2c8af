/*
 * Turns the lobby's command line into LobbyOptions, or into the one message to print. Options may
 * come in any order and each takes a value; a repeated option keeps its last value. The checks
 * that need all the options, such as the required ones and the cert and key pair, run after the
 * loop.
 */
#include "lobby/options.h"

#include <QHostAddress>

namespace vantorra::lobby {

// A host with a colon is IPv6 and gets brackets: host "::1", port 80 gives "[::1]:80".
QString HostPort::text() const { return (host.contains(':') ? '[' + host + ']' : host) + ':' + QString::number(port); }

std::optional<HostPort> parseHostPort(const QString& text, bool anyPort) {
  // The last colon is taken, so the colons inside a bracketed IPv6 host stay in the host.
  const qsizetype colon = text.lastIndexOf(':');
  // No colon, or an empty host as in ":80", is rejected.
  if (colon <= 0) return std::nullopt;
  QString host = text.left(colon);
  if (host.startsWith('[')) {
    // "[]" is too short: at least one character must sit inside the brackets.
    if (!host.endsWith(']') || host.size() < 3) return std::nullopt;
    host = host.mid(1, host.size() - 2);
  } else if (host.contains(':') || host.contains('[') || host.contains(']')) {
    return std::nullopt;  // an IPv6 address needs its brackets
  }
  if (host.contains(' ')) return std::nullopt;
  const QString portText = text.mid(colon + 1);
  bool number = false;
  const uint port = portText.toUInt(&number);
  // An empty or non-numeric port fails toUInt; a leading '+' is refused separately; port 0 passes
  // only with anyPort.
  if (!number || (port == 0 && !anyPort) || port > 65535 || portText.startsWith('+')) return std::nullopt;
  return HostPort{host, static_cast<std::uint16_t>(port)};
}

std::variant<LobbyOptions, QString> parseLobbyOptions(const QStringList& arguments) {
  LobbyOptions options;
  bool haveListen = false, haveTurn = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& option = arguments[i];
    static const QStringList known{"--listen", "--turn", "--redis",       "--turn-secret-file",
                                   "--cert",   "--key",  "--silent-after"};
    // Every known option takes a value, so a flag with none is an error.
    if (!known.contains(option)) return QStringLiteral("unknown option '") + option + '\'';
    if (i + 1 >= arguments.size()) return option + QStringLiteral(" needs a value");
    const QString& value = arguments[++i];
    const auto hostPort = [&](std::optional<HostPort>& into) -> std::optional<QString> {
      // Only --listen may ask for port 0.
      into = parseHostPort(value, option == QLatin1String("--listen"));
      if (!into) return option + QStringLiteral(" takes HOST:PORT, not '") + value + '\'';
      return std::nullopt;
    };
    std::optional<HostPort> parsed;
    if (option == QLatin1String("--listen") || option == QLatin1String("--turn") ||
        option == QLatin1String("--redis")) {
      if (auto why = hostPort(parsed)) return *why;
      if (option == QLatin1String("--listen"))
        options.listen = *parsed, haveListen = true;
      else if (option == QLatin1String("--turn"))
        options.turn = *parsed, haveTurn = true;
      else
        options.redis = parsed;
    } else if (option == QLatin1String("--turn-secret-file")) {
      options.turnSecretFile = value;
    } else if (option == QLatin1String("--cert")) {
      options.certificateFile = value;
    } else if (option == QLatin1String("--key")) {
      options.keyFile = value;
    } else {  // --silent-after
      bool number = false;
      // toInt fails on a non-number, and the range check then keeps 1 through 3600.
      options.silentAfterSeconds = value.toInt(&number);
      if (!number || options.silentAfterSeconds < 1 || options.silentAfterSeconds > 3600)
        return QStringLiteral("--silent-after takes 1 to 3600 seconds, not '") + value + '\'';
    }
  }
  if (!haveListen) return QStringLiteral("--listen ADDR:PORT is needed");
  // The listen host must be an IP literal, while the TURN host may be a name.
  if (QHostAddress(options.listen.host).isNull())
    return QStringLiteral("--listen takes an IP address, not '") + options.listen.host + '\'';
  if (!haveTurn) return QStringLiteral("--turn HOST:PORT is needed");
  if (options.turnSecretFile.isEmpty()) return QStringLiteral("--turn-secret-file FILE is needed");
  // One without the other is refused: both are given or neither.
  if (options.certificateFile.isEmpty() != options.keyFile.isEmpty())
    return QStringLiteral("--cert and --key go together");
  return options;
}

}  // namespace vantorra::lobby
