/*
 * Runs fuzz bytes through the lobby's client message reader and returns the first rule the result
 * breaks as a short text, or an empty string when none does. A refusal is checked only for its
 * reason's prefix and length. A taken message is checked against the input's overall size limit,
 * then by checkTaken against the limits of its kind. Any std::exception from the reader is caught
 * and returned as a breach instead of escaping to the fuzzer.
 */
#include "tests/fuzz/lobby_messages.h"

#include <exception>

#include "lobby/client_message.h"
#include "lobby/limits.h"

namespace vantorra::fuzz {

using namespace vantorra::lobby;

namespace {

// Only host and signal requests carry limited fields, so every other kind passes with an empty
// result.
std::string checkTaken(const ClientMessage& message) {
  if (const auto* host = std::get_if<HostRequest>(&message)) {
    if (host->name.size() > kMaxRoomNameChars) return "a room name longer than the limit was taken";
    for (const QChar c : host->name)
      if (!c.isPrint()) return "a room name with a character that cannot be shown was taken";
  }
  // The limit is on the UTF-8 size, so data of multibyte characters reaches it with fewer
  // characters than bytes.
  if (const auto* signal = std::get_if<SignalRequest>(&message))
    if (static_cast<std::size_t>(signal->data.toUtf8().size()) > kMaxSignalBytes)
      return "a signal over 16 KiB was taken";
  return {};
}

}  // namespace

std::string readLobbyMessageAndCheck(std::span<const std::uint8_t> bytes) {
  try {
    const QByteArrayView text(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const auto read = readClientMessage(text);
    if (const auto* malformed = std::get_if<Malformed>(&read)) {
      if (!malformed->reason.startsWith(QLatin1String("malformed: "))) return "a refusal without \"malformed: \"";
      // The reason goes in the close frame too, which holds at most 123 bytes.
      if (malformed->reason.toUtf8().size() > 123) return "a refusal's reason longer than a close frame holds";
      return {};
    }
    // Reached only for a message the reader took, so an oversized input that was refused passes
    // here.
    if (bytes.size() > kMaxMessageBytes) return "a message larger than 64 KiB was taken";
    return checkTaken(std::get<ClientMessage>(read));
  } catch (const std::exception& thrown) {
    return std::string("the reader threw: ") + thrown.what();
  }
}

}  // namespace vantorra::fuzz
