#include "sound_player.h"

#ifdef ZORVAN_HAVE_MULTIMEDIA
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#endif

namespace zorvan {

struct SoundPlayer::Backend
{
#ifdef ZORVAN_HAVE_MULTIMEDIA
    QMediaPlayer player;
    QAudioOutput output;
#endif
};

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

// The audio backend is started on the first sound only: most runs never play one.
void SoundPlayer::ensureBackend()
{
#ifdef ZORVAN_HAVE_MULTIMEDIA
    if (m_backend)
        return;
    m_backend = new Backend;
    m_backend->player.setAudioOutput(&m_backend->output);
    connect(&m_backend->player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia)
            finished();
    });
#endif
}

SoundPlayer::~SoundPlayer()
{
    delete m_backend;
}

void SoundPlayer::play(const QString& path)
{
    m_file = path;
    ensureBackend();
#ifdef ZORVAN_HAVE_MULTIMEDIA
    m_backend->player.setSource(QUrl::fromLocalFile(path));
    m_backend->player.play();
#endif
}

void SoundPlayer::stop()
{
    m_file.clear();
#ifdef ZORVAN_HAVE_MULTIMEDIA
    if (!m_backend)
        return;
    m_backend->player.stop();
    m_backend->player.setSource(QUrl());
#endif
}

void SoundPlayer::finished()
{
    if (!m_looping) {
        stop();
        return;
    }
#ifdef ZORVAN_HAVE_MULTIMEDIA
    if (!m_backend)
        return;
    m_backend->player.setPosition(0);
    m_backend->player.play();
#endif
}

} // namespace zorvan
