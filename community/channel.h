#pragma once
// TChannel: picks one name from a list, for a private talk (mode 3) or the channel to switch
// off (mode 4), and queues the ICQChannel request for it.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace zorvan {

class ClientContext;

class TChannel : public QDialog
{
    Q_OBJECT
public:
    explicit TChannel(QWidget* parent = nullptr);

    // True when confirmed; the request (mode character, then the name) is queued by then and the
    // chosen name is in chosen.
    static bool VyberKanal(ClientContext& context, QWidget* parent, int mode, const QStringList& names,
                           QString* chosen = nullptr);

    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

} // namespace zorvan
