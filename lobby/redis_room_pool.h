#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "lobby/options.h"
#include "lobby/redis_link.h"
#include "lobby/room_pool.h"

struct redisAsyncContext;
struct redisReply;

namespace vantorra::lobby {

// Rooms kept in Redis, so that several lobby processes behind one name serve
// one pool of rooms: a code is reserved with SET NX and an expiry, a join
// takes the room's second place in one script, and a message for a player
// goes on the channel of the process that holds it. Each process has its own
// random name, and its players' ids start with it.
class RedisRoomPool : public RoomPool {
 public:
  // A room nobody closes (its process stopped) is forgotten after an hour.
  static constexpr int kRoomLifetimeSeconds = 3600;

  explicit RedisRoomPool(const HostPort& redis);
  ~RedisRoomPool() override;

  void whenReady(std::function<void()> ready) override;
  PlayerId newPlayerId() override;
  void openRoom(const PlayerId& host, bool listed, const QString& name,
                std::function<void(const QString& code)> done) override;
  void joinRoom(const PlayerId& guest, const QString& code, const QByteArray& key,
                std::function<void(const JoinOutcome&)> done) override;
  void closeRoom(const QString& code, const PlayerId& by) override;
  void listRooms(std::function<void(const QList<OpenRoom>&)> done) override;
  void sendTo(const PlayerId& to, const PeerEvent& event) override;

 private:
  using Reply = std::function<void(redisReply* reply)>;
  void command(const std::vector<QByteArray>& words, Reply done);
  void tryOpen(const PlayerId& host, bool listed, const QString& name, int attempt,
               std::function<void(const QString& code)> done);
  void heard(redisReply* reply);
  void fail(const QString& why);
  static void onReply(redisAsyncContext* context, void* reply, void* done);
  static void onMessage(redisAsyncContext* context, void* reply, void* self);
  static void onConnected(const redisAsyncContext* context, int status);
  static void onDisconnected(const redisAsyncContext* context, int status);

  QByteArray process_;  // this process's name in the pool
  std::uint64_t lastPlayer_ = 0;
  redisAsyncContext* commands_ = nullptr;
  redisAsyncContext* messages_ = nullptr;  // subscribed to this process's channel
  std::unique_ptr<RedisLink> commandLink_;
  std::unique_ptr<RedisLink> messageLink_;
  bool subscribed_ = false;
  bool failed_ = false;
  bool closing_ = false;
  std::function<void()> ready_;
};

}  // namespace vantorra::lobby
