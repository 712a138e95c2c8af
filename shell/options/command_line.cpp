#include "shell/options/command_line.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace vantorra::shell {
namespace {

constexpr int kUsageError = 2;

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
  parser.addOption(replay);
  parser.addOption(dumpAtResult);

  if (!parser.parse(arguments)) return usageError(parser.errorText());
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
  if (!parser.positionalArguments().isEmpty()) {
    return usageError(QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().first()));
  }
  LaunchOptions options;
  if (parser.isSet(scale)) {
    const QString text = parser.value(scale);
    bool number = false;
    const int zoom = text.toInt(&number);
    if (!number || zoom < kSmallestZoom || zoom > kLargestZoom) {
      return usageError(QStringLiteral("--scale takes a whole number from %1 to %2, not '%3'.")
                            .arg(kSmallestZoom)
                            .arg(kLargestZoom)
                            .arg(text));
    }
    options.zoom = zoom;
  }
  options.replay = parser.value(replay);
  options.dumpAtResult = parser.value(dumpAtResult);
  CommandLine result;
  result.run = options;
  return result;
}

}  // namespace vantorra::shell
