#pragma once

#include <QHash>
#include <cstdint>
#include <map>

#include "lobby/room_pool.h"

namespace vantorra::lobby {

// Rooms held in this process: one lobby serves them all.
class LocalRoomPool : public RoomPool {
 public:
  void whenReady(std::function<void()> ready) override { ready(); }
  PlayerId newPlayerId() override { return QStringLiteral("here/") + QString::number(++lastPlayer_); }
  void openRoom(const PlayerId& host, bool listed, const QString& name,
                std::function<void(const QString& code)> done) override;
  void joinRoom(const PlayerId& guest, const QString& code, const QByteArray& key,
                std::function<void(const JoinOutcome&)> done) override;
  void closeRoom(const QString& code, const PlayerId& by) override;
  void listRooms(std::function<void(const QList<OpenRoom>&)> done) override;
  void sendTo(const PlayerId& to, const PeerEvent& event) override { deliver(to, event); }

 private:
  struct Room {
    PlayerId host;
    PlayerId guest;
    bool listed = false;
    QString name;
  };
  QHash<QString, Room> rooms_;
  // Listed rooms in the order they opened, so that the list is stable.
  std::map<std::uint64_t, QString> listed_;
  QHash<QString, std::uint64_t> listedOrder_;
  std::uint64_t lastPlayer_ = 0;
  std::uint64_t lastListed_ = 0;
};

}  // namespace vantorra::lobby
