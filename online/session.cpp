#include "online/session.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "online/frame_input.h"

namespace vantorra::online {

Session::Session(Settings settings, Link& link)
    : settings_(std::move(settings)),
      game_(std::make_unique<game::Game>(platform_)),
      endpoint_(settings_, link, counters_, events_),
      timeline_(localPlayer()),
      watch_(events_),
      timeSync_(events_) {
  settings_.inputDelay = std::clamp(settings_.inputDelay, 0, 4);
}

Session::~Session() = default;

void Session::start() {
  game_->launch();
  ring_.save(0, game_->stage());
  timeSync_.start(endpoint_.nowMs());
}

void Session::end(EndReason reason) { endpoint_.close(reason); }

// ---- receiving -----------------------------------------------------------

void Session::datagram(std::span<const std::uint8_t> bytes) {
  const Endpoint::Arrival arrival = endpoint_.receive(bytes);
  if (arrival.opened) start();
  if (arrival.packet != nullptr) receive(*arrival.packet);
}

void Session::receive(const Packet& packet) {
  if (const auto* inputs = std::get_if<Inputs>(&packet)) {
    endpoint_.heard(inputs->ack, inputs->senderFrame, timeline_.localScheduled());
    if (!timeline_.receive(inputs->firstFrame, inputs->inputs, current_)) end(EndReason::PeerExit);
  } else if (const auto* keepAlive = std::get_if<KeepAlive>(&packet)) {
    endpoint_.heard(keepAlive->ack, keepAlive->senderFrame, timeline_.localScheduled());
  } else if (const auto* quality = std::get_if<Quality>(&packet)) {
    endpoint_.send(QualityReply{endpoint_.nextHeader(), quality->sentAtMs});
    timeSync_.reported(*quality);
  } else if (const auto* reply = std::get_if<QualityReply>(&packet)) {
    timeSync_.echoed(*reply, endpoint_.nowMs());
  } else if (const auto* checksum = std::get_if<Checksum>(&packet)) {
    if (!watch_.remote(checksum->frame, checksum->checksum)) return;
    if (const auto mismatch = watch_.compare(checksum->frame)) reportDesync(*mismatch);
  } else if (std::holds_alternative<Goodbye>(packet)) {
    end(EndReason::PeerExit);
  } else if (const auto* desync = std::get_if<Desync>(&packet)) {
    reportDesync(
        {desync->frame, watch_.local(desync->frame).value_or(desync->receivedChecksum), desync->senderChecksum});
  }
}

// ---- checksums -----------------------------------------------------------

void Session::reportDesync(const DesyncWatch::Mismatch& mismatch) {
  if (state() == State::Ended) return;
  desync_ = watch_.report(mismatch);
  for (int i = 0; i < 3; ++i) {
    endpoint_.send(
        Desync{endpoint_.nextHeader(), static_cast<std::uint32_t>(mismatch.frame), mismatch.local, mismatch.remote});
  }
  end(EndReason::Desync);
}

void Session::sendChecksumAgain() {
  if (const auto newest = watch_.newestUnagreed()) {
    endpoint_.send(Checksum{endpoint_.nextHeader(), static_cast<std::uint32_t>(newest->first), newest->second});
  }
}

// ---- time ----------------------------------------------------------------

void Session::poll(std::int64_t nowMs) {
  if (endpoint_.poll(nowMs)) {
    endpoint_.sendInputs(timeline_, current_);
    sendChecksumAgain();
  }
  if (playing() && timeSync_.reportDue(nowMs)) {
    endpoint_.send(
        timeSync_.report(endpoint_.nextHeader(), nowMs, current_, endpoint_.peerFrame(), counters_.packetsLost));
  }
}

// ---- frames --------------------------------------------------------------

void Session::simulate(std::int64_t f) {
  timeline_.played(f, applyFrameInput(*game_, timeline_.player1(f), timeline_.player2(f)));
}

void Session::rollBack() {
  const std::int64_t from = timeline_.takeMispredicted();
  if (from < 0 || from >= current_ || !RollbackRing::holds(from, current_)) return;
  ring_.restore(from, game_->stage());
  for (std::int64_t f = from; f < current_; ++f) {
    simulate(f);
    ring_.save(f + 1, game_->stage());
  }
  const std::int64_t depth = current_ - from;
  ++counters_.rollbacks;
  counters_.rolledBackFrames += depth;
  counters_.largestRollback = std::max(counters_.largestRollback, depth);
}

void Session::confirmFrames() {
  const std::int64_t upTo = confirmedFrame();
  for (; confirmedReported_ < upTo; ++confirmedReported_) confirmed_.push_back(timeline_.confirmed(confirmedReported_));
  while (state() != State::Ended) {
    const auto due = watch_.due(upTo);
    if (!due) break;
    const std::uint64_t sum = watch_.take(ring_.at(*due));
    endpoint_.send(Checksum{endpoint_.nextHeader(), static_cast<std::uint32_t>(*due), sum});
    if (const auto mismatch = watch_.compare(*due)) reportDesync(*mismatch);
  }
}

void Session::frame(const Input& local) {
  if (!playing()) return;
  counters_.droppedEvents += local.dropped;
  if (local.clicked(Button::Exit)) {
    endpoint_.sendGoodbye();
    end(EndReason::LocalExit);
    return;
  }
  stage::Stage& stage = game_->stage();
  if (local.acknowledged && stage.messageWaiting()) localAcknowledgementGiven_ = true;
  // What the player did waits with the side, and plays in the next frame it can.
  counters_.droppedEvents += timeline_.hold(local);

  rollBack();
  confirmFrames();
  if (state() == State::Ended) return;

  waitingForPeer_ = current_ >= timeline_.remoteReceived() + kMostPredictedFrames;
  timeSync_.sample(current_, endpoint_.peerFrame());
  if (framesToSkip_ == 0) framesToSkip_ = timeSync_.recommendWait(endpoint_.nowMs());
  if (waitingForPeer_ || framesToSkip_ > 0) {
    if (!waitingForPeer_) --framesToSkip_;
    ++counters_.framesWaited;
    endpoint_.sendInputs(timeline_, current_);
    return;
  }
  timeline_.schedule(current_, settings_.inputDelay);
  simulate(current_);
  ++current_;
  ring_.save(current_, stage);
  confirmFrames();
  if (!stage.messageWaiting()) localAcknowledgementGiven_ = false;
  if (state() != State::Ended) endpoint_.sendInputs(timeline_, current_);
}

void Session::standStill() {
  if (!playing()) return;
  rollBack();
  confirmFrames();
}

void Session::leave() {
  if (playing()) endpoint_.sendGoodbye();
  end(EndReason::LocalExit);
}

std::int64_t Session::confirmedFrame() const { return std::min(timeline_.remoteReceived(), current_); }

std::int64_t Session::confirmedByBoth() const {
  return std::min({confirmedFrame(), endpoint_.peerAck(), endpoint_.peerFrame()});
}

bool Session::waitingForPeerAcknowledgement() const {
  if (!game_->stage().messageWaiting()) return false;
  const int local = localPlayer() == Player::One ? 0 : 1;
  return localAcknowledgementGiven_ || game_->acknowledgements().given[static_cast<std::size_t>(local)];
}

std::vector<ConfirmedFrame> Session::takeConfirmed() { return std::exchange(confirmed_, {}); }

std::optional<std::uint64_t> Session::checksumAt(std::int64_t frame) const {
  if (frame < 0 || frame > confirmedFrame() || !RollbackRing::holds(frame, current_)) return std::nullopt;
  return stage::checksum(ring_.at(frame));
}

}  // namespace vantorra::online
