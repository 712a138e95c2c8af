/*
 * Keeps rooms in Redis so that several lobby processes share them. Two connections are used:
 * commands_ runs the Lua scripts and PUBLISH, and messages_ is subscribed to this process's own
 * channel. Every player id starts with this process's random name, so sendTo publishes an event on
 * the channel of the process holding the recipient, and that process's heard decodes it and
 * delivers it locally. A failed connection, an error reply or a lost link goes through fail, which
 * reports lost once and stops further commands. whenReady waits until the subscription is
 * confirmed.
 */
#include "lobby/redis_room_pool.h"

#include <hiredis/async.h>
#include <hiredis/hiredis.h>
#include <sodium.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include "lobby/random_source.h"
#include "lobby/room_code.h"

namespace vantorra::lobby {
namespace {

// kListScript rebuilds the name key from this same prefix itself, so the two must stay in step.
QByteArray roomKey(const QString& code) { return "vantorra:room:" + code.toLatin1(); }
QByteArray guestKey(const QString& code) { return roomKey(code) + ":guest"; }
QByteArray nameKey(const QString& code) { return roomKey(code) + ":name"; }
const QByteArray kOpenRooms = "vantorra:open";
// Each process listens on the channel named by its own process_ value.
QByteArray channelOf(const QByteArray& process) { return "vantorra:lobby:" + process; }

// Reserves the code for the host, and lists it when asked, in one step.
// KEYS: room, name, open list. ARGV: host, lifetime, listed, name, expiry, code.
const QByteArray kOpenScript = R"(
if not redis.call('SET', KEYS[1], ARGV[1], 'NX', 'EX', ARGV[2]) then return 0 end
if ARGV[3] == '1' then
  redis.call('SET', KEYS[2], ARGV[4], 'EX', ARGV[2])
  redis.call('ZADD', KEYS[3], ARGV[5], ARGV[6])
end
return 1
)";

// Takes the room's second place: 0 no such room, 1 full, else the host.
// KEYS: room, guest, open list. ARGV: guest, lifetime, code.
const QByteArray kJoinScript = R"(
local host = redis.call('GET', KEYS[1])
if not host then return 0 end
if not redis.call('SET', KEYS[2], ARGV[1], 'NX', 'EX', ARGV[2]) then return 1 end
redis.call('ZREM', KEYS[3], ARGV[3])
return host
)";

// Frees the code, when asked by its host or its guest.
// KEYS: room, guest, name, open list. ARGV: player, code.
const QByteArray kCloseScript = R"(
if redis.call('GET', KEYS[1]) == ARGV[1] or redis.call('GET', KEYS[2]) == ARGV[1] then
  redis.call('DEL', KEYS[1], KEYS[2], KEYS[3])
  redis.call('ZREM', KEYS[4], ARGV[2])
end
return 0
)";

// The listed rooms still open, oldest first, as code and name in turn.
// KEYS: open list. ARGV: now, most listed.
const QByteArray kListScript = R"(
redis.call('ZREMRANGEBYSCORE', KEYS[1], '-inf', ARGV[1])
local codes = redis.call('ZRANGE', KEYS[1], 0, tonumber(ARGV[2]) - 1)
local rooms = {}
for _, code in ipairs(codes) do
  rooms[#rooms + 1] = code
  rooms[#rooms + 1] = redis.call('GET', 'vantorra:room:' .. code .. ':name') or ''
end
return rooms
)";

QByteArray number(std::int64_t n) { return QByteArray::number(static_cast<qlonglong>(n)); }

// For an id from newPlayerId, the part before the first '/' is the owning process's name.
QByteArray processOfPlayer(const PlayerId& id) { return id.section('/', 0, 0).toLatin1(); }

// These names must match the ones heard compares against.
const char* kindName(PeerEvent::Kind kind) {
  switch (kind) {
    case PeerEvent::Kind::Matched: return "matched";
    case PeerEvent::Kind::Signal: return "signal";
    case PeerEvent::Kind::PeerLeft: return "peer-left";
  }
  // Only reached for a value outside the three kinds.
  return "";
}

// Returns null or a context with err set when the connection cannot start; the constructor checks
// both.
redisAsyncContext* connectTo(const HostPort& redis) {
  return redisAsyncConnect(redis.host.toUtf8().constData(), redis.port);
}

}  // namespace

RedisRoomPool::RedisRoomPool(const HostPort& redis) {
  readyRandomSource();
  unsigned char name[8];
  // Eight random bytes become a sixteen-character hex name for this process.
  randombytes_buf(name, sizeof name);
  process_ = QByteArray(reinterpret_cast<const char*>(name), sizeof name).toHex();

  commands_ = connectTo(redis);
  messages_ = connectTo(redis);
  for (redisAsyncContext* context : {commands_, messages_}) {
    // A failure marks the pool failed and skips the rest of its setup, the callbacks included.
    if (context == nullptr || context->err != 0) {
      failed_ = true;
      continue;
    }
    context->data = this;
    redisAsyncSetConnectCallback(context, &RedisRoomPool::onConnected);
    redisAsyncSetDisconnectCallback(context, &RedisRoomPool::onDisconnected);
  }
  if (failed_) return;
  // Each RedisLink takes over its context's event hooks, so it is made once, on a fresh context.
  commandLink_ = std::make_unique<RedisLink>(commands_);
  messageLink_ = std::make_unique<RedisLink>(messages_);
  const QByteArray channel = channelOf(process_);
  // %b passes the channel with its length. Both the subscribe confirmation and every later message
  // arrive at onMessage.
  redisAsyncCommand(messages_, &RedisRoomPool::onMessage, this, "SUBSCRIBE %b", channel.constData(),
                    static_cast<std::size_t>(channel.size()));
}

RedisRoomPool::~RedisRoomPool() {
  closing_ = true;
  // Freeing a context answers its pending commands with nothing; closing_ keeps those answers from the lobby.
  for (redisAsyncContext* context : {commands_, messages_})
    if (context != nullptr) redisAsyncFree(context);
}

void RedisRoomPool::whenReady(std::function<void()> ready) {
  if (failed_) return fail(QStringLiteral("cannot reach Redis"));
  if (subscribed_) return ready();
  ready_ = std::move(ready);
}

// lost is reported once, and never while the pool is being destroyed.
void RedisRoomPool::fail(const QString& why) {
  if (closing_ || failed_) return;
  failed_ = true;
  lost(why);
}

void RedisRoomPool::onConnected(const redisAsyncContext* context, int status) {
  auto* pool = static_cast<RedisRoomPool*>(context->data);
  // On success there is nothing to do; readiness waits for the subscribe confirmation.
  if (status == REDIS_OK) return;
  // hiredis frees a context that could not connect.
  if (context == pool->commands_) pool->commands_ = nullptr;
  if (context == pool->messages_) pool->messages_ = nullptr;
  pool->fail(QStringLiteral("cannot reach Redis: ") + QString::fromUtf8(context->errstr));
}

void RedisRoomPool::onDisconnected(const redisAsyncContext* context, int) {
  auto* pool = static_cast<RedisRoomPool*>(context->data);
  // Clearing the pointer keeps the destructor from freeing the context again and keeps command
  // from using it.
  if (context == pool->commands_) pool->commands_ = nullptr;
  if (context == pool->messages_) pool->messages_ = nullptr;
  pool->fail(QStringLiteral("Redis closed the connection"));
}

PlayerId RedisRoomPool::newPlayerId() { return QString::fromLatin1(process_) + '/' + QString::number(++lastPlayer_); }

void RedisRoomPool::onReply(redisAsyncContext* context, void* reply, void* done) {
  // The callback is owned here, so it is freed on every path out.
  std::unique_ptr<Reply> answer(static_cast<Reply*>(done));
  auto* pool = static_cast<RedisRoomPool*>(context->data);
  if (pool->closing_) return;
  auto* r = static_cast<redisReply*>(reply);
  // A null reply means the context went away before answering.
  if (r == nullptr) return pool->fail(QStringLiteral("Redis went away"));
  if (r->type == REDIS_REPLY_ERROR)
    return pool->fail(QStringLiteral("Redis: ") + QString::fromUtf8(r->str, static_cast<qsizetype>(r->len)));
  (*answer)(r);
}

void RedisRoomPool::command(const std::vector<QByteArray>& words, Reply done) {
  // Once failed, a command is dropped and its callback never runs.
  if (failed_ || commands_ == nullptr) return;
  // argv and lengths run in parallel, so binary words such as the match key and the scripts pass
  // intact.
  std::vector<const char*> argv;
  std::vector<std::size_t> lengths;
  for (const QByteArray& word : words) {
    argv.push_back(word.constData());
    lengths.push_back(static_cast<std::size_t>(word.size()));
  }
  // On success onReply takes ownership of the callback; on refusal it is deleted here.
  auto* answer = new Reply(std::move(done));
  if (redisAsyncCommandArgv(commands_, &RedisRoomPool::onReply, answer, static_cast<int>(argv.size()), argv.data(),
                            lengths.data()) != REDIS_OK) {
    delete answer;
    fail(QStringLiteral("Redis refused a command"));
  }
}

void RedisRoomPool::openRoom(const PlayerId& host, bool listed, const QString& name,
                             std::function<void(const QString& code)> done) {
  tryOpen(host, listed, name, 0, std::move(done));
}

void RedisRoomPool::tryOpen(const PlayerId& host, bool listed, const QString& name, int attempt,
                            std::function<void(const QString& code)> done) {
  // A drawn code that is taken is drawn again; with 890 million codes a few tries are plenty.
  if (attempt >= 16) return done({});
  const QString code = drawRoomCode();
  // The expiry is the room's score in the open list, and kListScript drops scores up to now: a
  // room opened at T stays listed until T plus kRoomLifetimeSeconds.
  const std::int64_t expiry = QDateTime::currentSecsSinceEpoch() + kRoomLifetimeSeconds;
  // "3" tells EVAL that the first three words after it are keys and the rest are arguments.
  command({"EVAL", kOpenScript, "3", roomKey(code), nameKey(code), kOpenRooms, host.toLatin1(),
           number(kRoomLifetimeSeconds), listed ? "1" : "0", name.toUtf8(), number(expiry), code.toLatin1()},
          [this, host, listed, name, attempt, code, done](redisReply* reply) {
            // 1 means the code is now this host's; a taken code starts the next attempt from
            // inside the reply, so at most 16 commands go out one after another.
            if (reply->type == REDIS_REPLY_INTEGER && reply->integer == 1) return done(code);
            tryOpen(host, listed, name, attempt + 1, done);
          });
}

void RedisRoomPool::joinRoom(const PlayerId& guest, const QString& code, const QByteArray& key,
                             std::function<void(const JoinOutcome&)> done) {
  command({"EVAL", kJoinScript, "3", roomKey(code), guestKey(code), kOpenRooms, guest.toLatin1(),
           number(kRoomLifetimeSeconds), code.toLatin1()},
          [this, guest, code, key, done](redisReply* reply) {
            // An integer answer is 0 for no such room or 1 for a full one; otherwise the script
            // returned the host's id as a string.
            if (reply->type == REDIS_REPLY_INTEGER)
              return done({reply->integer == 0 ? JoinResult::UnknownRoom : JoinResult::RoomFull, {}});
            const PlayerId host = QString::fromLatin1(reply->str, static_cast<qsizetype>(reply->len));
            // The host may be held by another process, so the event travels by Redis.
            sendTo(host, PeerEvent{PeerEvent::Kind::Matched, guest, code, key, {}});
            done({JoinResult::Matched, host});
          });
}

void RedisRoomPool::closeRoom(const QString& code, const PlayerId& by) {
  // The script itself checks that the caller is the host or guest; its reply is ignored.
  command({"EVAL", kCloseScript, "4", roomKey(code), guestKey(code), nameKey(code), kOpenRooms, by.toLatin1(),
           code.toLatin1()},
          [](redisReply*) {});
}

void RedisRoomPool::listRooms(std::function<void(const QList<OpenRoom>&)> done) {
  // Now is passed so the script drops expired listings before reading; ZRANGE's end index is
  // inclusive, hence kMostListed minus one.
  command({"EVAL", kListScript, "1", kOpenRooms, number(QDateTime::currentSecsSinceEpoch()), number(kMostListed)},
          [done](redisReply* reply) {
            QList<OpenRoom> rooms;
            // The reply alternates code and name; a non-array reply gives an empty list, and an
            // odd trailing element is ignored.
            if (reply->type == REDIS_REPLY_ARRAY)
              for (std::size_t i = 0; i + 1 < reply->elements; i += 2)
                rooms.append(OpenRoom{
                    QString::fromUtf8(reply->element[i]->str, static_cast<qsizetype>(reply->element[i]->len)),
                    QString::fromUtf8(reply->element[i + 1]->str, static_cast<qsizetype>(reply->element[i + 1]->len))});
            done(rooms);
          });
}

void RedisRoomPool::sendTo(const PlayerId& to, const PeerEvent& event) {
  // The key is binary, so it travels as Base64 inside the JSON.
  const QJsonObject message{{QStringLiteral("to"), to},
                            {QStringLiteral("kind"), QString::fromLatin1(kindName(event.kind))},
                            {QStringLiteral("from"), event.from},
                            {QStringLiteral("code"), event.code},
                            {QStringLiteral("key"), QString::fromLatin1(event.key.toBase64())},
                            {QStringLiteral("data"), event.data}};
  // Even an event for a player of this process goes through Redis and comes back through heard.
  command({"PUBLISH", channelOf(processOfPlayer(to)), QJsonDocument(message).toJson(QJsonDocument::Compact)},
          [](redisReply*) {});
}

void RedisRoomPool::onMessage(redisAsyncContext*, void* reply, void* self) {
  auto* pool = static_cast<RedisRoomPool*>(self);
  if (pool->closing_) return;
  auto* r = static_cast<redisReply*>(reply);
  if (r == nullptr) return pool->fail(QStringLiteral("Redis went away"));
  pool->heard(r);
}

void RedisRoomPool::heard(redisReply* reply) {
  // A pub/sub reply is a three-element array: its kind, the channel, then the subscription count
  // or the payload.
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 3 || reply->element[0]->type != REDIS_REPLY_STRING) return;
  const QByteArray what(reply->element[0]->str, static_cast<qsizetype>(reply->element[0]->len));
  if (what == "subscribe") {
    subscribed_ = true;
    // ready_ is cleared before it is called, so it runs at most once.
    if (ready_) std::exchange(ready_, nullptr)();
    return;
  }
  if (what != "message" || reply->element[2]->type != REDIS_REPLY_STRING) return;
  const QJsonObject message =
      QJsonDocument::fromJson(QByteArray(reply->element[2]->str, static_cast<qsizetype>(reply->element[2]->len)))
          .object();
  const QString kind = message.value(QStringLiteral("kind")).toString();
  PeerEvent event;
  if (kind == QLatin1String("matched"))
    event.kind = PeerEvent::Kind::Matched;
  else if (kind == QLatin1String("signal"))
    event.kind = PeerEvent::Kind::Signal;
  else if (kind == QLatin1String("peer-left"))
    event.kind = PeerEvent::Kind::PeerLeft;
  else
    return;  // only lobby processes write on these channels; anything else is not ours
  event.from = message.value(QStringLiteral("from")).toString();
  event.code = message.value(QStringLiteral("code")).toString();
  // The Base64 key decodes back to the bytes sendTo encoded.
  event.key = QByteArray::fromBase64(message.value(QStringLiteral("key")).toString().toLatin1());
  event.data = message.value(QStringLiteral("data")).toString();
  // The recipient id comes from the message itself, so events for any player are handed to
  // deliver.
  deliver(message.value(QStringLiteral("to")).toString(), event);
}

}  // namespace vantorra::lobby
