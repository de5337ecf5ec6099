#pragma once
// Zvuk: plays one sound file at a time; while looping it starts again at the end.
// Without Qt Multimedia, or where the media backend cannot play (no GStreamer plugins), it stays
// silent and says so once. Player errors are ignored.

#include <QObject>
#include <QString>

namespace zorvan {

class SoundPlayer : public QObject
{
    Q_OBJECT
public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    void play(const QString& path);
    void stop();
    bool isOpen() const { return !m_file.isEmpty(); }
    QString file() const { return m_file; }
    void setLooping(bool looping) { m_looping = looping; }
    bool looping() const { return m_looping; }
    // The end of the sound was reached: rewinds while looping, otherwise closes.
    void finished();
    // Whether a player can be built and heard here; checked once, before any player exists.
    static bool playbackAvailable();
    static QString unavailableText();
    bool hasBackend() const { return m_backend != nullptr; }

Q_SIGNALS:
    // The first sound that cannot be played: a note for the status line.
    void unavailable(const QString& text);
    // A sound played without looping came to its end, or could not be played after all.
    void ended();

private:
    bool ensureBackend();

    struct Backend;
    Backend* m_backend = nullptr;
    QString m_file;
    bool m_looping = false;
    bool m_toldUnavailable = false;
};

} // namespace zorvan
