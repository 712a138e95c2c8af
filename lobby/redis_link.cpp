#include "lobby/redis_link.h"

#include <hiredis/async.h>

namespace vantorra::lobby {

RedisLink::RedisLink(redisAsyncContext* context) : context_(context) {
  context_->ev.data = this;
  context_->ev.addRead = &RedisLink::addRead;
  context_->ev.delRead = &RedisLink::delRead;
  context_->ev.addWrite = &RedisLink::addWrite;
  context_->ev.delWrite = &RedisLink::delWrite;
  context_->ev.cleanup = &RedisLink::cleanup;
}

// The context may be freed already (hiredis frees it once disconnected): it is not touched here.
RedisLink::~RedisLink() {
  if (read_) read_->setEnabled(false);
  if (write_) write_->setEnabled(false);
}

// The notifiers are made once and only switched on and off: hiredis asks to
// watch for writing at every command, and a notifier made and deleted each
// time cost more than the command.
void RedisLink::addRead(void* self) {
  auto* link = static_cast<RedisLink*>(self);
  if (!link->context_) return;
  if (!link->read_) {
    link->read_ = std::make_unique<QSocketNotifier>(link->context_->c.fd, QSocketNotifier::Read);
    QObject::connect(link->read_.get(), &QSocketNotifier::activated, [link] {
      if (link->context_) redisAsyncHandleRead(link->context_);
    });
  }
  link->read_->setEnabled(true);
}

void RedisLink::delRead(void* self) {
  auto* link = static_cast<RedisLink*>(self);
  if (link->read_) link->read_->setEnabled(false);
}

void RedisLink::addWrite(void* self) {
  auto* link = static_cast<RedisLink*>(self);
  if (!link->context_) return;
  if (!link->write_) {
    link->write_ = std::make_unique<QSocketNotifier>(link->context_->c.fd, QSocketNotifier::Write);
    QObject::connect(link->write_.get(), &QSocketNotifier::activated, [link] {
      if (link->context_) redisAsyncHandleWrite(link->context_);
    });
  }
  link->write_->setEnabled(true);
}

void RedisLink::delWrite(void* self) {
  auto* link = static_cast<RedisLink*>(self);
  if (link->write_) link->write_->setEnabled(false);
}

namespace {

// Once the connection is gone: hiredis may end it from inside the notifier's
// own call, so the notifier is silenced at once and deleted once that call is over.
void drop(std::unique_ptr<QSocketNotifier>& notifier) {
  if (!notifier) return;
  notifier->setEnabled(false);
  notifier.release()->deleteLater();
}

}  // namespace

void RedisLink::cleanup(void* self) {
  auto* link = static_cast<RedisLink*>(self);
  drop(link->read_);
  drop(link->write_);
  link->context_ = nullptr;
}

}  // namespace vantorra::lobby
