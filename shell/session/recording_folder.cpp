#include "shell/session/recording_folder.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

namespace vantorra::shell {

namespace {

constexpr qsizetype kStemLength = 25;  // "round-" and yyyyMMdd-HHmmss-zzz

// Recordings in the order they were made: by time, then by the number a
// second recording within the same millisecond gets ("-2" sorts before ".sim"
// by name, so the name alone would put it first).
std::pair<QString, int> age(const QString& name) {
  const QString stem = name.left(kStemLength);
  const QString rest = name.mid(kStemLength);
  bool numbered = false;
  const int number = rest.startsWith(u'-') ? rest.mid(1).chopped(4).toInt(&numbered) : 1;
  return {stem, numbered ? number : 1};
}

}  // namespace

QString defaultRecordingFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/replays");
}

QString RecordingFolder::save(const std::string& script, QString& error) const {
  QDir folder(path_);
  if (!folder.mkpath(QStringLiteral("."))) {
    error = QStringLiteral("cannot make the folder %1").arg(path_);
    return {};
  }
  // Names sort by time; a second recording within one millisecond gets a number.
  const QString stem =
      QStringLiteral("round-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  QString name = stem + QStringLiteral(".sim");
  for (int n = 2; folder.exists(name); ++n) name = stem + QStringLiteral("-%1.sim").arg(n);
  QSaveFile file(folder.filePath(name));
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(script.data(), static_cast<qint64>(script.size())) != static_cast<qint64>(script.size()) ||
      !file.commit()) {
    error = QStringLiteral("cannot write %1: %2").arg(folder.filePath(name), file.errorString());
    return {};
  }
  QStringList all = folder.entryList({QStringLiteral("round-*.sim")}, QDir::Files);
  std::sort(all.begin(), all.end(), [](const QString& a, const QString& b) { return age(a) < age(b); });
  for (qsizetype i = 0; i + kept_ < all.size(); ++i) folder.remove(all[i]);
  return folder.filePath(name);
}

}  // namespace vantorra::shell
