#pragma once

#include <QString>
#include <string>

namespace vantorra::shell {

// Where the window keeps its recordings: replays/ in the user's data folder.
QString defaultRecordingFolder();

// Keeps the recordings of the last rounds in one folder, the oldest going first.
class RecordingFolder {
 public:
  static constexpr int kKept = 50;

  explicit RecordingFolder(QString path, int kept = kKept) : path_(std::move(path)), kept_(kept) {}

  // Writes a new recording, named by the time, and drops the oldest beyond
  // the number kept. The file's path, or an empty string and the reason in error.
  QString save(const std::string& script, QString& error) const;

  const QString& path() const { return path_; }

 private:
  QString path_;
  int kept_;
};

}  // namespace vantorra::shell
