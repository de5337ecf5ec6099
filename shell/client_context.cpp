#include "client_context.h"

#include "activity_registry.h"
#include "basic_child.h"
#include "dispatcher.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"

#include <QDir>

namespace zorvan {

ClientContext::ClientContext(const ProgramSettings& settings, Prompts& prompts, QObject* parent)
    : QObject(parent), m_settings(settings), m_prompts(&prompts), m_dispatcher(new Dispatcher(m_session, [this] { return MemberNumber; })),
      m_activities(new ActivityRegistry(*this))
{
    m_dispatcher->setParent(this);
    m_activities->setParent(this);
    m_session.setEndpoint(settings.server);
    m_sequence.reset(1);
    connect(this, &ClientContext::memberChanged, this, [this] {
        const QString dir = loggedIn() ? nickDir() : QString();
        const QString path = dir.isEmpty() ? QString() : QDir(dir).filePath(QString::fromLatin1(MuteList::kFileName));
        if (path != m_muteList.path())
            m_muteList.load(path);
    });
}

void ClientContext::updateSettings(const ProgramSettings& settings)
{
    m_settings = settings;
    m_session.setEndpoint(settings.server);
}

ClientContext::~ClientContext() = default;

QString ClientContext::nickDir() const
{
    const QString name = fromCp1250(nick());
    // The nick names one folder directly inside the data directory, nothing else.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(0)))
        return {};
    return SafePathInside(ProgramDir(), name);
}

void ClientContext::QueuePacket(qint16 type, const QByteArray& payload)
{
    QueuePacketAs(type, MemberNumber, payload);
}

void ClientContext::QueuePacketAs(qint16 type, qint32 memberField, const QByteArray& payload)
{
    m_session.QueuePacket(type, memberField, 0, NextSequence(), payload);
}

void ClientContext::QueueIntPair(qint16 type, qint32 a, qint32 b)
{
    PayloadWriter w;
    w.WriteInt32(a).WriteInt32(b);
    QueuePacket(type, w.take());
}

void ClientContext::pruneGameWindows()
{
    GameWindows.removeIf([](const QPointer<TBasicChild>& w) { return !w || w->isClosing(); });
}

} // namespace zorvan
