#pragma once
// The Grand Prix board: the players' standings with their running times and the countdown to
// the contest's start. The member cannot close it; closing only minimises it.

#include "grand_prix_board.h"
#include "shell/basic_child.h"

#include <QByteArrayView>
#include <QTimer>

class QPushButton;
class QTreeWidget;

namespace zorvan {

class TGrandPrix : public TBasicChild
{
    Q_OBJECT
public:
    explicit TGrandPrix(ClientContext& context, QWidget* parent = nullptr);

    // GrandPrixI (40) from the server: byte 0 = 0 carries a closing message, otherwise standings.
    void GrandPrixI(QByteArrayView payload);
    // The standings commands from offset 1 on.
    void ApplyStandings(QByteArrayView payload);
    // Once a second (Timer1 only calls this).
    void Timer1Timer();

    const GrandPrixBoard& board() const { return m_board; }
    QTreeWidget* Sutaz() const { return m_sutaz; }
    QTreeWidget* ListView1() const { return m_events; }
    QTreeWidget* Ulohy() const { return m_ulohy; }
    QTimer& Timer1() { return m_timer1; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillSutaz();

    GrandPrixBoard m_board;
    QTreeWidget* m_sutaz = nullptr;
    QTreeWidget* m_events = nullptr;
    QTreeWidget* m_ulohy = nullptr;
    QTimer m_timer1;
};

} // namespace zorvan
