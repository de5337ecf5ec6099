#pragma once
// Zvuk: plays one sound file at a time; while looping it starts again at the end.
// Without Qt Multimedia it stays silent. Player errors are ignored.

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

private:
    void ensureBackend();

    struct Backend;
    Backend* m_backend = nullptr;
    QString m_file;
    bool m_looping = false;
};

} // namespace zorvan
