#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "lobby/lobby_message.h"

namespace vantorra::lobby {

// A player connected to some lobby process: "<process>/<number>", so that a
// shared pool knows which process to hand a message to.
using PlayerId = QString;

// What one player's side sends the other through the pool.
struct PeerEvent {
  enum class Kind { Matched, Signal, PeerLeft };
  Kind kind = Kind::Signal;
  PlayerId from;
  QString code;    // Matched, PeerLeft: the room
  QByteArray key;  // Matched: the match's key, the same for both
  QString data;    // Signal
};

enum class JoinResult { Matched, UnknownRoom, RoomFull };
struct JoinOutcome {
  JoinResult result = JoinResult::UnknownRoom;
  PlayerId host;
};

// Where the rooms live, and how a message reaches the other player of a room:
// in this process, or in a store that several lobby processes share. Every
// answer comes through a callback, at once or later; a pool that loses its
// store says so through onLost and answers nothing more.
class RoomPool {
 public:
  using Deliver = std::function<void(const PlayerId& to, const PeerEvent& event)>;

  virtual ~RoomPool() = default;

  // Where events for this process's players go (set once by the lobby).
  void onEvent(Deliver deliver) { deliver_ = std::move(deliver); }
  void onLost(std::function<void(const QString& why)> lost) { lost_ = std::move(lost); }
  // Called once the pool can take players (at once for a pool in the process).
  virtual void whenReady(std::function<void()> ready) = 0;

  virtual PlayerId newPlayerId() = 0;
  // Reserves a fresh code for the host; done("") when no code could be had.
  virtual void openRoom(const PlayerId& host, bool listed, const QString& name,
                        std::function<void(const QString& code)> done) = 0;
  // Takes the room's second place. When it is taken, the host has been sent
  // a Matched event with the key before done() is called.
  virtual void joinRoom(const PlayerId& guest, const QString& code, const QByteArray& key,
                        std::function<void(const JoinOutcome&)> done) = 0;
  // The room's code is free again, if `by` is its host or guest.
  virtual void closeRoom(const QString& code, const PlayerId& by) = 0;
  virtual void listRooms(std::function<void(const QList<OpenRoom>&)> done) = 0;
  virtual void sendTo(const PlayerId& to, const PeerEvent& event) = 0;

  // The open-rooms list shows at most this many.
  static constexpr int kMostListed = 100;

 protected:
  void deliver(const PlayerId& to, const PeerEvent& event) const {
    if (deliver_) deliver_(to, event);
  }
  void lost(const QString& why) const {
    if (lost_) lost_(why);
  }

 private:
  Deliver deliver_;
  std::function<void(const QString&)> lost_;
};

}  // namespace vantorra::lobby
