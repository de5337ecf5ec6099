#include "sound_player.h"

#include <QAudioOutput>
#include <QLibrary>
#include <QMediaPlayer>
#include <QUrl>

namespace zorvan {

struct SoundPlayer::Backend
{
    QMediaPlayer player;
    QAudioOutput output;
};

namespace {

// Qt's GStreamer media backend builds its pipeline from these elements when a player is made, and
// crashes inside that construction when one is missing (a machine without the GStreamer plugins).
// "wavparse" is what the server's ".wav" sounds need to be heard at all.
constexpr const char* kElements[] = {
    "uridecodebin", "input-selector", "queue",         "identity", "tee",    "fakesink", "videoconvert",
    "videoscale",   "audioconvert",   "audioresample", "volume",   "autoaudiosink",      "wavparse",
};

bool probeGStreamer()
{
    QLibrary gst(QStringLiteral("gstreamer-1.0"), 0);
    if (!gst.load())
        return false;
    using InitCheck = int (*)(int*, char***, void**);
    using FactoryFind = void* (*)(const char*);
    using Unref = void (*)(void*);
    const auto init = reinterpret_cast<InitCheck>(gst.resolve("gst_init_check"));
    const auto find = reinterpret_cast<FactoryFind>(gst.resolve("gst_element_factory_find"));
    const auto unref = reinterpret_cast<Unref>(gst.resolve("gst_object_unref"));
    if (!init || !find || !unref || !init(nullptr, nullptr, nullptr))
        return false;
    for (const char* name : kElements) {
        void* factory = find(name);
        if (!factory)
            return false;
        unref(factory);
    }
    return true; // the library stays loaded: Qt's backend uses it from here on
}

} // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

bool SoundPlayer::playbackAvailable()
{
    static const bool available = probeGStreamer();
    return available;
}

QString SoundPlayer::unavailableText()
{
    return QStringLiteral("Zvuk sa nedá prehrať: v systéme chýbajú moduly na prehrávanie zvuku.");
}

// The audio backend is started on the first sound only: most runs never play one.
bool SoundPlayer::ensureBackend()
{
    if (m_backend)
        return true;
    if (!playbackAvailable()) {
        if (!m_toldUnavailable) {
            m_toldUnavailable = true;
            Q_EMIT unavailable(unavailableText());
        }
        return false;
    }
    m_backend = new Backend;
    m_backend->player.setAudioOutput(&m_backend->output);
    connect(&m_backend->player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia)
            finished();
        else if (s == QMediaPlayer::InvalidMedia && !m_looping)
            Q_EMIT ended();
    });
    return true;
}

SoundPlayer::~SoundPlayer()
{
    delete m_backend;
}

void SoundPlayer::play(const QString& path)
{
    m_file = path;
    if (!ensureBackend())
        return;
    m_backend->player.setSource(QUrl::fromLocalFile(path));
    m_backend->player.play();
}

void SoundPlayer::stop()
{
    m_file.clear();
    if (!m_backend)
        return;
    m_backend->player.stop();
    m_backend->player.setSource(QUrl());
}

void SoundPlayer::finished()
{
    if (!m_looping) {
        stop();
        Q_EMIT ended();
        return;
    }
    if (!m_backend)
        return;
    m_backend->player.setPosition(0);
    m_backend->player.play();
}

} // namespace zorvan
