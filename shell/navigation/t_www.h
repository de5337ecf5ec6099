#pragma once
// The portal: the system's web pages inside the client, with a row of buttons for the browser
// steps and the site's main sections. The browser engine starts only when a portal is created.

#include "shell/basic_child.h"

#include <QUrl>

class QAbstractButton;

namespace zorvan {

class WebView;

class Twww : public TBasicChild
{
    Q_OBJECT
public:
    enum Tag
    {
        Stop,
        Back,
        Forward,
        Reload,
        Home,
        Zeveen,
        Kominar,
        Caroskola,
        Rubyskola,
        Tabory,
        Manual
    };
    static constexpr int kButtonCount = 11;

    // The base address of the site comes from the settings.
    explicit Twww(ClientContext& context, QWidget* parent = nullptr);
    Twww(ClientContext& context, const QString& portalBase, QWidget* parent = nullptr);

    WebView* web() const { return m_web; }
    QAbstractButton* button(int tag) const;
    QUrl portalBase() const { return m_base; }

    // Navigates to a page: a path is taken under the portal's base address, a full address must
    // be a web (http/https) address; anything else is refused and false returned.
    bool ShowPage(const QString& address);
    // The action of the button with this tag.
    void ButtonClick(int tag);

    // Path of the site section behind a button tag (Home and later), empty for the browser steps.
    static QString sectionPath(int tag);

private:
    QUrl m_base;
    WebView* m_web = nullptr;
    QVector<QAbstractButton*> m_buttons;
};

} // namespace zorvan
