#pragma once
// Calls the member back to the client when something needs them and the client is not the active
// window: a private line, a match start, an important message, new mail, a moderated task. The
// taskbar entry flashes (QApplication::alert) and a short sound plays; each is a setting.

#include <QObject>
#include <functional>

class QSoundEffect;
class QWidget;

namespace zorvan {

class ClientContext;

class Alerts : public QObject
{
    Q_OBJECT
public:
    Alerts(ClientContext& context, QWidget& window);
    ~Alerts() override;

    // Hooks the alert in ahead of the owners of the messages that call for one.
    void install();
    // Raises an alert now, unless the client is active or both kinds are switched off.
    void raise();

    // Whether the client is the active application; tests replace it.
    std::function<bool()> isActive;
    int flashes() const { return m_flashes; }
    int sounds() const { return m_sounds; }

private:
    void playSound();

    ClientContext& m_context;
    QWidget& m_window;
    QSoundEffect* m_effect = nullptr;
    int m_flashes = 0;
    int m_sounds = 0;
};

} // namespace zorvan
