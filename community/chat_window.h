#pragma once
// TChatD, "Klábosy": the main room and the member's groups and private talks, one tab each.
// Lines are shown only when they come back from the server.

#include "chat_model.h"
#include "shell/basic_child.h"

#include <QList>
#include <QStringList>

class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace zorvan {

class PayloadReader;

class TChatD : public TBasicChild
{
    Q_OBJECT
public:
    explicit TChatD(ClientContext& context, QWidget* parent = nullptr);

    // A received line (Chat: isPrivate false, ICQ: true). Reads its three fields whether the
    // line is shown or dropped.
    virtual void DoChatu(PayloadReader& reader, bool isPrivate);
    // ICQChannel from the server: codes 1..3 add a tab, 4 removes one.
    void ICQChannel(int code, const QString& name);
    void ZavriKanal(const QString& caption);
    void VytvorSkupinu(const QString& name, int kind);
    // Enter in the input line.
    void Edit1KeyDown();
    void PosliKlabos(const QByteArray& line);

    // Menu items.
    void AllSkupClick();
    void Utajenskupina1Click();
    void Skromnpokec1Click();
    void VypniKanalClick();

    // After a return: asks the server to take the member into every open group again (and
    // into the private talks whose partner is known); the server's answers add no second tab.
    void connectionResumed() override;
    // The code (1 public, 2 secret, 3 private) the server opened the tab with; 0 for tab 0.
    int tabKind(int index) const { return m_tabs.at(index).kind; }

    int tabCount() const { return int(m_tabs.size()); }
    QString tabCaption(int index) const { return m_tabs.at(index).caption; }
    ChatModel* model(int index) const { return m_tabs.at(index).model; }
    QTreeView* list(int index) const { return m_tabs.at(index).view; }
    QTabWidget* PageControl1() const { return m_pages; }
    QLineEdit* Edit1() const { return m_edit; }
    QToolButton* AutoPosun() const { return m_autoPosun; }
    QMenu* MenuKec() const { return m_menu; }
    // The menu a right-click on a list offers: MenuKec, plus "Ignorovať" and the writer's nick
    // when the click hit someone else's line.
    QMenu* lineMenu(QTreeView* view, const QPoint& at);
    // Stops showing this member's lines, those already shown included, and keeps the choice.
    bool Ignorovat(const QByteArray& nick);
    bool descending() const { return m_order.descending; }
    // What the input line holds until the member types.
    static QString invitationText();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tab
    {
        QString caption;
        int kind = 0;
        ChatModel* model = nullptr;
        QTreeView* view = nullptr;
    };
    void addTab(const QString& caption, int kind = 0);
    // The partner of a private talk with this caption, empty when it is not known.
    QByteArray partnerOf(const QString& caption) const;
    void askGroup(int kind);
    void popupLineMenu(QTreeView* view, const QPoint& at);

    ChatOrder m_order;
    QList<Tab> m_tabs;
    QTabWidget* m_pages = nullptr;
    QLineEdit* m_edit = nullptr;
    QToolButton* m_autoPosun = nullptr;
    QMenu* m_menu = nullptr;
    QMenu* m_lineMenu = nullptr;
    // Captions asked for again after a return, not answered yet.
    QStringList m_rejoining;
    // Nicks this member asked for a private talk with.
    QList<QByteArray> m_partners;
};

} // namespace zorvan
