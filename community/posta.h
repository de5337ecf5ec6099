#pragma once
// TPosta, "Pošta ZorMail": the four mail folders over MailStore.

#include "mail_store.h"
#include "zvn_window.h"

#include <memory>

class QPlainTextEdit;
class QToolButton;
class QTreeWidget;

namespace zorvan {

class TPosta : public TZVN
{
    Q_OBJECT
public:
    explicit TPosta(ClientContext& context, QWidget* parent = nullptr);

    ZvnCache& cache() override { return *m_store; }
    MailStore& store() { return *m_store; }

    // Posta from the server: the update, then UzavriSpravu and the folder refresh.
    void PrijmiZmeny(PayloadReader& reader) override;
    // PostaSukr from the server (fromServer) or the own copy of a message just sent.
    void UlozSukromnu(const QList<QByteArray>& lines, bool fromServer);

    void SanonChange();
    void PostaSelectItem();
    void PostaColumnClick(int column);
    void SpeedNewClick();
    void SpeedOdpClick();
    void SpeedDelClick();
    // After a return the public folders' news is asked for again.
    void connectionResumed() override;

    QTreeWidget* list(int folder) const { return m_lists[folder]; }
    QPlainTextEdit* Memo1() const { return m_memo; }
    QToolButton* SpeedNew() const { return m_new; }
    QToolButton* SpeedOdp() const { return m_odp; }
    QToolButton* SpeedDel() const { return m_del; }

    static QString deleteFailedText();
    static QString saveFailedText();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void memberChanged();
    void fillList(int folder);
    void fillLists();
    // refill: the list is rebuilt from the store first (not while the member clicks in it).
    void showMessage(bool refill);
    void send(const QList<QByteArray>& lines);
    // Acts as a press of the main window's mail button, without a new request.
    void mailSeen();

    std::unique_ptr<MailStore> m_store;
    QTreeWidget* m_lists[MailStore::kFolders] = {};
    QPlainTextEdit* m_memo = nullptr;
    QToolButton* m_new = nullptr;
    QToolButton* m_odp = nullptr;
    QToolButton* m_del = nullptr;
    bool m_created = false;
    bool m_filling = false;
};

} // namespace zorvan
