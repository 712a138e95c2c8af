#include "net/ice_transport.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <functional>

// libnice is C with GLib, whose structs have members named "signals": Qt's keyword is set aside around it.
#undef signals
#include <nice/agent.h>
#define signals Q_SIGNALS

namespace vantorra::net {
namespace {

constexpr guint kComponent = 1;

// A name libnice's SDP reader knows for a stream that is neither sound nor picture.
constexpr const char* kStreamName = "application";

QString candidateText(const NiceCandidate* candidate) {
  gchar text[NICE_ADDRESS_STRING_LEN];
  nice_address_to_string(&candidate->addr, text);
  return QStringLiteral("%1:%2").arg(QString::fromLatin1(text)).arg(nice_address_get_port(&candidate->addr));
}

// A name is looked up once; an address is taken as it is. The IPv4 address where there are both.
void resolve(QObject* owner, const QString& host, std::function<void(const QString&)> done) {
  if (host.isEmpty() || !QHostAddress(host).isNull()) {
    QTimer::singleShot(0, owner, [done, host] { done(host); });
    return;
  }
  QHostInfo::lookupHost(host, owner, [done](const QHostInfo& info) {
    QString chosen;
    for (const QHostAddress& address : info.addresses()) {
      if (chosen.isEmpty() || address.protocol() == QAbstractSocket::IPv4Protocol) chosen = address.toString();
      if (address.protocol() == QAbstractSocket::IPv4Protocol) break;
    }
    done(chosen);
  });
}

}  // namespace

// libnice calls back in C: these pass each call to the transport it belongs to.
struct IceCallbacks {
  static void gatheringDone(NiceAgent*, guint, gpointer self) { static_cast<IceTransport*>(self)->gatheringDone(); }
  static void stateChanged(NiceAgent*, guint, guint, guint state, gpointer self) {
    static_cast<IceTransport*>(self)->stateChanged(state);
  }
  static void selectedPair(NiceAgent*, guint, guint, NiceCandidate* local, NiceCandidate* remote, gpointer self) {
    static_cast<IceTransport*>(self)->selectedPair(local, remote);
  }
  static void received(NiceAgent*, guint, guint, guint length, gchar* bytes, gpointer self) {
    auto* transport = static_cast<IceTransport*>(self);
    if (transport->failed_) return;
    emit transport->received(QByteArray(bytes, static_cast<qsizetype>(length)));
  }
};

IceTransport::IceTransport(bool controlling, QObject* parent) : QObject(parent), controlling_(controlling) {
  noPath_.setSingleShot(true);
  connect(&noPath_, &QTimer::timeout, this, [this] { fail(QStringLiteral("no path to the other player was found")); });
  settle_.setSingleShot(true);
  connect(&settle_, &QTimer::timeout, this, &IceTransport::choosePath);
  gathering_.setSingleShot(true);
  connect(&gathering_, &QTimer::timeout, this,
          [this] { fail(QStringLiteral("this side's addresses could not be gathered in time")); });
}

IceTransport::~IceTransport() { dropAgent(); }

// The agent's relay allocation is released on the server through the event loop: the agent
// lives until that is done (or the program ends first).
void IceTransport::dropAgent() {
  if (agent_ == nullptr) return;
  g_signal_handlers_disconnect_by_data(agent_, this);
  if (stream_ != 0) nice_agent_attach_recv(agent_, stream_, kComponent, g_main_context_default(), nullptr, nullptr);
  nice_agent_close_async(
      agent_, [](GObject* agent, GAsyncResult*, gpointer) { g_object_unref(agent); }, nullptr);
  agent_ = nullptr;
  stream_ = 0;
}

std::optional<std::string> IceTransport::start(const IceServers& servers, const IcePacing& pacing) {
  // The agent's sockets and timers are GLib sources of the default context: Qt must be running that one.
  const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr || !dispatcher->inherits("QEventDispatcherGlib"))
    return "ICE needs Qt's GLib event loop (is QT_NO_GLIB set?)";
  servers_ = servers;
  pacing_ = pacing;
  gathering_.start(kGatheringMs);
  // Both servers' names are looked up first: libnice takes addresses only.
  resolve(this, servers.stunHost, [this](const QString& stun) {
    if (!servers_.stunHost.isEmpty() && stun.isEmpty())
      return fail(QStringLiteral("cannot find the STUN server %1").arg(servers_.stunHost.left(64)));
    resolve(this, servers_.turnHost, [this, stun](const QString& turn) {
      if (!servers_.turnHost.isEmpty() && turn.isEmpty())
        return fail(QStringLiteral("cannot find the TURN server %1").arg(servers_.turnHost.left(64)));
      startWithAddresses(stun, turn);
    });
  });
  return std::nullopt;
}

void IceTransport::startWithAddresses(const QString& stunAddress, const QString& turnAddress) {
  if (failed_) return;
  stunAddress_ = stunAddress;
  turnAddress_ = turnAddress;
  stunSkipped_ = pacing_.mappedByRelay && !turnAddress.isEmpty() && turnAddress == stunAddress &&
                 servers_.turnPort == servers_.stunPort;
  makeAgent(!stunSkipped_, true);
}

void IceTransport::makeAgent(bool withStun, bool withTurn) {
  // Full ICE over UDP. Consent freshness (an option at construction) stays off: libnice's
  // timeout is shorter than a late reply allows, and the game's own silence decides when a peer is gone.
  agent_ = nice_agent_new_full(g_main_context_default(), NICE_COMPATIBILITY_RFC5245, NICE_AGENT_OPTION_NONE);
  g_object_set(G_OBJECT(agent_), "controlling-mode", controlling_ ? TRUE : FALSE, "ice-tcp", FALSE, "ice-udp", TRUE,
               "upnp", FALSE, nullptr);
  if (withStun && !stunAddress_.isEmpty()) {
    const QByteArray address = stunAddress_.toLatin1();
    g_object_set(G_OBJECT(agent_), "stun-server", address.constData(), "stun-server-port",
                 static_cast<guint>(servers_.stunPort), nullptr);
  }
  g_signal_connect(agent_, "candidate-gathering-done", G_CALLBACK(IceCallbacks::gatheringDone), this);
  g_signal_connect(agent_, "component-state-changed", G_CALLBACK(IceCallbacks::stateChanged), this);
  g_signal_connect(agent_, "new-selected-pair-full", G_CALLBACK(IceCallbacks::selectedPair), this);

  stream_ = nice_agent_add_stream(agent_, 1);
  if (stream_ == 0) return fail(QStringLiteral("ICE could not open a stream"));
  nice_agent_set_stream_name(agent_, stream_, kStreamName);
  if (withTurn && !turnAddress_.isEmpty()) {
    const QByteArray address = turnAddress_.toLatin1();
    const QByteArray username = servers_.turnUsername.toUtf8();
    const QByteArray password = servers_.turnPassword.toUtf8();
    nice_agent_set_relay_info(agent_, stream_, kComponent, address.constData(), servers_.turnPort, username.constData(),
                              password.constData(), NICE_RELAY_TYPE_TURN_UDP);
  }
  nice_agent_attach_recv(agent_, stream_, kComponent, g_main_context_default(), IceCallbacks::received, this);
  if (!nice_agent_gather_candidates(agent_, stream_))
    return fail(QStringLiteral("ICE could not gather this side's addresses"));
}

void IceTransport::gatheringDone() {
  if (failed_ || gathered_) return;
  gathered_ = true;
  gathering_.stop();
  GSList* candidates = nice_agent_get_local_candidates(agent_, stream_, kComponent);
  relayCandidates_ = 0;
  for (GSList* item = candidates; item != nullptr; item = item->next) {
    if (static_cast<NiceCandidate*>(item->data)->type == NICE_CANDIDATE_TYPE_RELAYED) ++relayCandidates_;
  }
  g_slist_free_full(candidates, reinterpret_cast<GDestroyNotify>(nice_candidate_free));
  if (relayCandidates_ == 0 && stunSkipped_) {
    // The relay refused or is silent, and with it went this side's outer address: ask the STUN server alone.
    stunSkipped_ = false;
    gathered_ = false;
    gathering_.start(kGatheringMs);
    dropAgent();
    return makeAgent(true, false);
  }
  gchar* sdp = nice_agent_generate_local_sdp(agent_);
  const QString signal = QString::fromUtf8(sdp);
  g_free(sdp);
  emit localSignal(signal);
  tryRemote();
}

void IceTransport::addRemoteSignal(const QString& signal) {
  if (failed_) return;
  if (remoteSignal_) return fail(QStringLiteral("the other player sent its addresses twice"));
  if (signal.toUtf8().size() > kMostSignalBytes)
    return fail(QStringLiteral("the other player's addresses are longer than %1 bytes").arg(kMostSignalBytes));
  // ICE's credentials are at most 256 characters; libnice would take longer ones cut short, to no path.
  for (const QStringView line : QStringView(signal).split(u'\n')) {
    for (const QLatin1StringView name : {QLatin1StringView("a=ice-ufrag:"), QLatin1StringView("a=ice-pwd:")}) {
      if (line.startsWith(name) && line.trimmed().size() - name.size() > kMostCredentialChars)
        return fail(
            QStringLiteral("the other player's credentials are longer than %1 characters").arg(kMostCredentialChars));
    }
  }
  remoteSignal_ = signal;
  tryRemote();
}

// Once both sides' candidates are here, the checks start.
void IceTransport::tryRemote() {
  if (!gathered_ || !remoteSignal_ || failed_ || noPath_.isActive() || pathChosen_) return;
  const QByteArray sdp = remoteSignal_->toUtf8();
  if (sdp.contains('\0') || nice_agent_parse_remote_sdp(agent_, sdp.constData()) <= 0)
    return fail(QStringLiteral("the other player's addresses cannot be read"));
  noPath_.start(kNoPathMs);
}

void IceTransport::stateChanged(unsigned state) {
  if (failed_) return;
  if (state == NICE_COMPONENT_STATE_READY && !pathChosen_) {
    NiceCandidate* local = nullptr;
    NiceCandidate* remote = nullptr;
    if (nice_agent_get_selected_pair(agent_, stream_, kComponent, &local, &remote)) selectedPair(local, remote);
    if (havePair_) choosePath();
  } else if (state == NICE_COMPONENT_STATE_FAILED && !pathChosen_) {
    // After a path was chosen a failure is left to the game: its own silence decides when the peer is lost.
    fail(QStringLiteral("no path to the other player was found"));
  }
}

void IceTransport::selectedPair(void* localCandidate, void* remoteCandidate) {
  if (failed_) return;
  const auto* local = static_cast<const NiceCandidate*>(localCandidate);
  const auto* remote = static_cast<const NiceCandidate*>(remoteCandidate);
  if (local == nullptr || remote == nullptr) return;
  relayed_ = local->type == NICE_CANDIDATE_TYPE_RELAYED || remote->type == NICE_CANDIDATE_TYPE_RELAYED;
  pathText_ = candidateText(local) + QStringLiteral(" -> ") + candidateText(remote);
  havePair_ = true;
  if (!pacing_.settleEarly || pathChosen_) return;
  // A direct pair is the best there is to say; a relayed one may yet give way to a direct one.
  if (!relayed_) return choosePath();
  settle_.start(kSettleMs);
}

void IceTransport::choosePath() {
  if (pathChosen_ || failed_) return;
  pathChosen_ = true;
  noPath_.stop();
  settle_.stop();
  emit pathChosen(relayed_);
}

void IceTransport::send(std::span<const std::uint8_t> bytes) {
  if (!havePair_ || failed_) return;
  nice_agent_send(agent_, stream_, kComponent, static_cast<guint>(bytes.size()),
                  reinterpret_cast<const gchar*>(bytes.data()));
}

void IceTransport::fail(const QString& why) {
  if (failed_) return;
  failed_ = true;
  noPath_.stop();
  gathering_.stop();
  settle_.stop();
  emit failed(why);
}

bool turnCredentialsExpired(const QString& username, std::int64_t nowSeconds) {
  bool ok = false;
  const qint64 expiry = username.section(QLatin1Char(':'), 0, 0).toLongLong(&ok);
  return ok && expiry < nowSeconds;
}

}  // namespace vantorra::net
