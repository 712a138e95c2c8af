/*
 * Turns the program's arguments into either options for a game or an immediate exit with text and
 * a status, using a QCommandLineParser that is built afresh on each call. The help and the version
 * are answered first. The remaining options are then checked against each other, and the port,
 * destination, frame and zoom are each checked for range. Every refusal goes through usageError,
 * so main only prints output and error and returns exitStatus whenever run is unset.
 */
#include "shell/options/command_line.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <variant>

namespace vantorra::shell {
namespace {

// Usage errors end with status 2, the same status main gives a recording it refuses.
constexpr int kUsageError = 2;

// A result with run unset, so main prints the error and exits; for example, what = "unexpected
// argument 'x'." prints that text after "vantorra: ", followed by the hint to --help.
CommandLine usageError(const QString& what) {
  CommandLine result;
  result.exitStatus = kUsageError;
  result.error = QStringLiteral("vantorra: %1\nTry 'vantorra --help' for the options.\n").arg(what);
  return result;
}

}  // namespace

CommandLine readCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("A two-player martial-arts fighting game with stick-figure fighters."));
  // Help and version are declared as ordinary options and tested below with isSet, because parse()
  // is used rather than process(), which would print and exit on its own.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version."));
  const QCommandLineOption scale(
      QStringLiteral("scale"),
      QStringLiteral("Zoom both screens N times, N from %1 to %2 (remembered otherwise; Ctrl+Plus, "
                     "Ctrl+Minus and Ctrl+0 change it while playing).")
          .arg(kSmallestZoom)
          .arg(kLargestZoom),
      QStringLiteral("N"));
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(scale);
  const QCommandLineOption replay(
      QStringLiteral("replay"),
      QStringLiteral("Show a recorded round (a runner script) at real speed; the keyboard does nothing."),
      QStringLiteral("FILE"));
  const QCommandLineOption dumpAtResult(QStringLiteral("dump-at-result"),
                                        QStringLiteral("Write the state at every result to FILE, as the "
                                                       "runner's dump prints it."),
                                        QStringLiteral("FILE"));
  const QCommandLineOption mute(QStringLiteral("mute"),
                                QStringLiteral("Play without sound: no sound device is opened (M mutes and "
                                               "unmutes while playing, and is remembered)."));
  const QCommandLineOption training(QStringLiteral("training"),
                                    QStringLiteral("Open the training room at once: Player 2 is a dummy, the round "
                                                   "clock stands still (T on the title screen opens it too)."));
  parser.addOption(replay);
  parser.addOption(dumpAtResult);
  parser.addOption(mute);
  parser.addOption(training);
  // Each player may use either key set (or a controller) for the fighter the machine plays.
  const QCommandLineOption host(QStringLiteral("host"),
                                QStringLiteral("Wait for a player to join over the network (UDP port PORT, %1 "
                                               "unless given after the option) and play Player 1 against them. "
                                               "Either key set or a controller plays your fighter.")
                                    .arg(net::kDefaultPort));
  const QCommandLineOption join(QStringLiteral("join"),
                                QStringLiteral("Join the player who hosts at HOST (a name or an address; port "
                                               "%1 unless given) and play Player 2. Either key set or a "
                                               "controller plays your fighter.")
                                    .arg(net::kDefaultPort),
                                QStringLiteral("HOST[:PORT]"));
  const QCommandLineOption noPortMapping(
      QStringLiteral("no-port-mapping"),
      QStringLiteral("With --host: do not ask the router to forward the port (UPnP). Without this the host "
                     "asks, shows the address the other player types, and gives the port back when the match "
                     "ends."));
  const QCommandLineOption holdAt(
      QStringLiteral("hold-at"),
      QStringLiteral("With --host or --join: the match stands still at frame FRAME (60 a second from its start) "
                     "once both machines have confirmed it, so that the two windows show the same picture; close "
                     "the window to end it."),
      QStringLiteral("FRAME"));
  parser.addOption(host);
  parser.addOption(join);
  parser.addOption(noPortMapping);
  parser.addOption(holdAt);
  // The parser does not tie this positional to --host; only the --host branch below takes it, and
  // any left over is refused as unexpected.
  parser.addPositionalArgument(QStringLiteral("PORT"), QStringLiteral("With --host: the port to wait on."),
                               QStringLiteral("[PORT]"));

  // parse() reports unknown options and missing values without exiting; for example, "--scale"
  // with no N ends here with the parser's own errorText.
  if (!parser.parse(arguments)) return usageError(parser.errorText());
  // Help is checked before any cross-checks, so "--help --host --join" still prints the help and
  // exits with 0.
  if (parser.isSet(help)) {
    CommandLine result;
    // Named as installed, whatever path started it (and Qt knows none before the application object).
    result.output = parser.helpText().replace(QRegularExpression(QStringLiteral("^Usage: \\S+")),
                                              QStringLiteral("Usage: vantorra"));
    return result;
  }
  if (parser.isSet(version)) {
    CommandLine result;
    result.output = QStringLiteral("vantorra %1\n").arg(QStringLiteral(VANTORRA_VERSION));
    return result;
  }
  LaunchOptions options;
  // This is a copy, so that --host can take its port off the front and whatever remains can be
  // reported as stray at the end.
  QStringList positional = parser.positionalArguments();
  // The checks run in this order, so with several faults the first one here is the one reported:
  // "--host --join --replay f" names the exclusion, not the replay.
  if (parser.isSet(host) && parser.isSet(join))
    return usageError(QStringLiteral("--host and --join exclude each other."));
  if ((parser.isSet(host) || parser.isSet(join)) && parser.isSet(replay))
    return usageError(QStringLiteral("a replay plays no online match: --replay goes without --host and --join."));
  std::optional<std::int64_t> holdAtFrame;
  if (parser.isSet(holdAt)) {
    if (!parser.isSet(host) && !parser.isSet(join))
      return usageError(QStringLiteral("--hold-at goes with --host or --join: it holds an online match."));
    bool number = false;
    const qlonglong frame = parser.value(holdAt).toLongLong(&number);
    // A frame of 0, a negative number or a non-numeric text such as "ten" is refused; the limit
    // fits easily in the int64 field.
    if (!number || frame < 1 || frame > 2'000'000'000)
      return usageError(
          QStringLiteral("--hold-at takes a frame from 1 to 2000000000, not '%1'.").arg(parser.value(holdAt)));
    holdAtFrame = frame;
  }
  if (parser.isSet(noPortMapping) && !parser.isSet(host))
    return usageError(QStringLiteral("--no-port-mapping goes with --host: only the host asks its router."));
  if (parser.isSet(host)) {
    OnlineOptions online;
    online.portMapping = !parser.isSet(noPortMapping);
    // "--host 7000" sets port 7000 from the first positional, while "--host" alone keeps the
    // default port.
    if (!positional.isEmpty()) {
      const auto port = net::parsePort(positional.takeFirst().toStdString());
      if (!port) return usageError(QStringLiteral("--host takes a port from 1 to 65535."));
      online.port = *port;
    }
    options.online = online;
  } else if (parser.isSet(join)) {
    // The error alternative of the variant becomes the message, so a reason R is shown as "--join:
    // R.".
    auto destination = net::parseDestination(parser.value(join).toStdString(), false);
    if (const auto* why = std::get_if<std::string>(&destination))
      return usageError(QStringLiteral("--join: %1.").arg(QString::fromStdString(*why)));
    // The fields are filled in order: hosting, port and destination; portMapping keeps its
    // default, and holdAtFrame is set just below for either role.
    options.online = OnlineOptions{false, net::kDefaultPort, std::get<net::Destination>(destination)};
  }
  // holdAtFrame can only be set when host or join was given, because of the check above, so
  // nothing is lost when online stays unset.
  if (options.online) options.online->holdAtFrame = holdAtFrame;
  // For example, "vantorra 7000" without --host, or "--host 1 2", ends here naming '7000' or '2'
  // respectively.
  if (!positional.isEmpty()) {
    return usageError(QStringLiteral("unexpected argument '%1'.").arg(positional.first()));
  }
  if (parser.isSet(scale)) {
    const QString text = parser.value(scale);
    bool number = false;
    // toInt refuses "2.5" and "x"; "5" passes as a number but fails the range of 1 to 4.
    const int zoom = text.toInt(&number);
    if (!number || zoom < kSmallestZoom || zoom > kLargestZoom) {
      return usageError(QStringLiteral("--scale takes a whole number from %1 to %2, not '%3'.")
                            .arg(kSmallestZoom)
                            .arg(kLargestZoom)
                            .arg(text));
    }
    options.zoom = zoom;
  }
  // value() gives an empty string for an option that was not given, which the launch options read
  // as "none".
  options.replay = parser.value(replay);
  options.dumpAtResult = parser.value(dumpAtResult);
  options.mute = parser.isSet(mute);
  options.training = parser.isSet(training);
  CommandLine result;
  result.run = options;
  return result;
}

}  // namespace vantorra::shell
