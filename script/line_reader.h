#pragma once

#include <istream>
#include <optional>
#include <string>

namespace vantorra::script {

// One line of a script: its number, counted from 1, and its text without the
// line end and without its comment.
struct Line {
  int number = 0;
  std::string text;
};

// Reads a script line by line. A script saved by a Windows editor plays as it
// is: the byte-order mark before its first line and the carriage return ending
// each line are dropped. A '#' starts a comment that runs to the line's end.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in) {}

  // The next line, or nothing at the end of the script.
  std::optional<Line> next();

 private:
  std::istream& in_;
  int number_ = 0;
};

}  // namespace vantorra::script
