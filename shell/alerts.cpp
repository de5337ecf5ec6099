#include "alerts.h"

#include "client_context.h"
#include "dispatcher.h"
#include "mute_list.h"
#include "common/kinds.h"
#include "protocol/messages.h"
#include "protocol/payload.h"

#include <QApplication>
#include <QWidget>

#include <QSoundEffect>
#include <QUrl>

// The chime lives in the shell's static library; its resources must be pulled in by name.
static void initShellSounds()
{
    Q_INIT_RESOURCE(shell_sounds);
}

namespace zorvan {

Alerts::Alerts(ClientContext& context, QWidget& window) : QObject(&window), m_context(context), m_window(window)
{
    initShellSounds();
    isActive = [] { return QApplication::activeWindow() != nullptr; };
}

Alerts::~Alerts() = default;

void Alerts::install()
{
    Dispatcher& d = m_context.dispatcher();
    // Raised before the owner runs: an owner may hold a box open until the member comes back,
    // and the alert is what calls them back.
    const auto alert = [this](const Packet&, PayloadReader&) { raise(); };
    // A private line from someone this member ignores is not news.
    d.before(Msg::ICQ, [this](const Packet&, PayloadReader& r) {
        QByteArray line;
        if (r.ReadStr(line) && m_context.muteList().mutes(line))
            return;
        raise();
    });
    d.before(Msg::Message, alert);
    d.before(Msg::PostaSukr, alert);
    d.before(Msg::NovaPosta, alert);
    d.before(Msg::Moderator, alert);
    for (int kind = 0; kind < kGameKindCount; ++kind)
        d.before(qint16(gameIniMessage(kind)), alert);
}

void Alerts::raise()
{
    if (isActive && isActive())
        return;
    if (m_context.alertFlash) {
        ++m_flashes;
        QApplication::alert(&m_window);
    }
    if (m_context.alertSound) {
        ++m_sounds;
        playSound();
    }
}

void Alerts::playSound()
{
    // Played straight to the audio output; no media pipeline is needed for a short chime.
    if (!m_effect) {
        m_effect = new QSoundEffect(this);
        m_effect->setSource(QUrl(QStringLiteral("qrc:/zorvan/sounds/alert.wav")));
        m_effect->setVolume(0.6f);
    }
    if (!m_effect->isPlaying())
        m_effect->play();
}

} // namespace zorvan
