#pragma once
// The local server on a throw-away database and the member clients a test connects to it, for
// the server tests that drive it on real bytes over loopback. A test class derives from it and
// calls initServer() and cleanupServer() from its own init() and cleanup().

#include "member_client.h"
#include "server/local_server.h"
#include "test_database.h"

#include <QHostAddress>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace zorvan::test {

class ServerFixture : public QObject
{
protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<server::LocalServer> m_server;
    QList<MemberClient*> m_clients;
    quint16 m_port = 0;

    // Every limit off, so a test switches on only the one it is about.
    static server::ServerOptions quiet()
    {
        server::ServerOptions o;
        o.passwordIterations = 1000;
        o.limits.loginDeadlineMs = 0;
        o.limits.failuresBeforeBackoff = 0;
        o.limits.addressFailuresBeforeBackoff = 0;
        o.limits.maxPendingPerAddress = 0;
        o.limits.maxMatchesPerMember = 0;
        for (server::RateLimit* l :
             {&o.limits.chat, &o.limits.groups, &o.limits.complaints, &o.limits.mail, &o.limits.results,
              &o.limits.hangman, &o.limits.boardTakes, &o.limits.relays, &o.limits.votes, &o.limits.quizWrites,
              &o.limits.reads, &o.limits.pages})
            *l = {};
        return o;
    }

    void initServer() { m_dir = std::make_unique<QTemporaryDir>(); }

    void cleanupServer()
    {
        qDeleteAll(m_clients);
        m_clients.clear();
        m_server.reset();
        m_dir.reset();
    }

    void start(const server::ServerOptions& options)
    {
        m_server = std::make_unique<server::LocalServer>(options);
        QString error;
        QVERIFY2(
            m_server->openDatabase(test::testDatabase(m_dir->filePath(QStringLiteral("members.db"))), &error),
            qPrintable(error));
        m_port = m_server->listen(QHostAddress::LocalHost, 0);
        QVERIFY(m_port != 0);
    }

    MemberClient* connectClient(const QHostAddress& from = QHostAddress::LocalHost)
    {
        auto* c = new MemberClient(this);
        m_clients.append(c);
        if (!(from == QHostAddress::LocalHost ? c->connectTo(m_port) : c->connectFrom(from, m_port)))
            qWarning("cannot connect");
        return c;
    }

    // A member registered under nick (login "L" + nick), logged in on a connection of its own.
    MemberClient* member(const QByteArray& nick, const QHostAddress& from = QHostAddress::LocalHost)
    {
        MemberClient* c = connectClient(from);
        if (!c->registerAs("L" + nick, "heslo" + nick, nick))
            qWarning("registration of %s failed", nick.constData());
        return c;
    }
};

} // namespace zorvan::test
