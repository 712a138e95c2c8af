#pragma once

#include <QSocketNotifier>
#include <memory>

struct redisAsyncContext;

namespace vantorra::lobby {

// Drives one hiredis asynchronous connection from Qt's event loop: hiredis
// asks to watch its socket for reading or writing, and Qt's notifiers call it
// back. (hiredis's own Qt adapter connects to a signal that Qt 6 no longer
// has, so the lobby carries this small one.)
class RedisLink {
 public:
  // Takes over the context's event hooks; the context must be fresh.
  explicit RedisLink(redisAsyncContext* context);
  ~RedisLink();
  RedisLink(const RedisLink&) = delete;
  RedisLink& operator=(const RedisLink&) = delete;

 private:
  static void addRead(void* self);
  static void delRead(void* self);
  static void addWrite(void* self);
  static void delWrite(void* self);
  static void cleanup(void* self);

  redisAsyncContext* context_;
  std::unique_ptr<QSocketNotifier> read_;
  std::unique_ptr<QSocketNotifier> write_;
};

}  // namespace vantorra::lobby
