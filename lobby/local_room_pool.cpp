/*
 * Keeps every room in this process's memory: rooms_ maps a code to its host and guest, and a
 * listed room also sits in listed_ under an ever-rising counter, with listedOrder_ mapping the
 * code back to that counter so it can be removed without a search. Joining unlists a room and
 * closing removes it entirely. Each callback is called before the method returns.
 */
#include "lobby/local_room_pool.h"

#include "lobby/room_code.h"

namespace vantorra::lobby {

void LocalRoomPool::openRoom(const PlayerId& host, bool listed, const QString& name,
                             std::function<void(const QString& code)> done) {
  // A drawn code that is taken is drawn again; with 890 million codes a few tries are plenty.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const QString code = drawRoomCode();
    if (rooms_.contains(code)) continue;
    // Only a code not yet in rooms_ reaches here, so an open room is never overwritten.
    rooms_.insert(code, Room{host, {}, listed, name});
    if (listed) {
      // The counter only rises, so iterating listed_ gives the rooms oldest first.
      listed_.emplace(++lastListed_, code);
      listedOrder_.insert(code, lastListed_);
    }
    done(code);
    return;
  }
  // An empty code tells the caller that 16 draws all hit taken codes.
  done({});
}

void LocalRoomPool::joinRoom(const PlayerId& guest, const QString& code, const QByteArray& key,
                             std::function<void(const JoinOutcome&)> done) {
  const auto found = rooms_.find(code);
  if (found == rooms_.end()) return done({JoinResult::UnknownRoom, {}});
  // A room holds one guest; a second joiner gets RoomFull.
  if (!found->guest.isEmpty()) return done({JoinResult::RoomFull, {}});
  found->guest = guest;
  // A room with a guest leaves the list but stays in rooms_ until it is closed.
  if (const auto order = listedOrder_.find(code); order != listedOrder_.end()) {
    listed_.erase(*order);
    listedOrder_.erase(order);
  }
  const PlayerId host = found->host;
  // The host hears of the match, with the same key the guest is given.
  deliver(host, PeerEvent{PeerEvent::Kind::Matched, guest, code, key, {}});
  done({JoinResult::Matched, host});
}

void LocalRoomPool::closeRoom(const QString& code, const PlayerId& by) {
  const auto found = rooms_.find(code);
  // Only the room's host or guest may close it; any other caller is ignored.
  if (found == rooms_.end() || (found->host != by && found->guest != by)) return;
  if (const auto order = listedOrder_.find(code); order != listedOrder_.end()) {
    listed_.erase(*order);
    listedOrder_.erase(order);
  }
  rooms_.erase(found);
}

void LocalRoomPool::listRooms(std::function<void(const QList<OpenRoom>&)> done) {
  QList<OpenRoom> open;
  for (const auto& [order, code] : listed_) {
    // At most kMostListed rooms are returned, the oldest first.
    if (open.size() >= kMostListed) break;
    open.append(OpenRoom{code, rooms_.value(code).name});
  }
  done(open);
}

}  // namespace vantorra::lobby
