#include "script/line_reader.h"

#include <string_view>

namespace vantorra::script {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::optional<Line> LineReader::next() {
  Line line;
  if (!std::getline(in_, line.text)) return std::nullopt;
  line.number = ++number_;
  // Only the first line may start with the mark; elsewhere it is a word like any other.
  if (line.number == 1 && line.text.starts_with(kByteOrderMark)) line.text.erase(0, kByteOrderMark.size());
  if (line.text.ends_with('\r')) line.text.pop_back();
  if (const auto hash = line.text.find('#'); hash != std::string::npos) line.text.erase(hash);
  return line;
}

}  // namespace vantorra::script
