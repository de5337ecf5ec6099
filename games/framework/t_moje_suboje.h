#pragma once
// "Moje súboje": the member's finished matches, newest first, filtered by game and opponent; the
// chosen one replays on the game's own board: step by step, to the start or the end, or by itself.

#include "games/framework/match_record.h"
#include "shell/basic_child.h"

#include <QList>
#include <QTimer>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QHBoxLayout;

namespace zorvan {

class TPiskvor;

class TMojeSuboje : public TBasicChild
{
    Q_OBJECT
public:
    static constexpr int kAutoplayMs = 1000;

    explicit TMojeSuboje(ClientContext& context, QWidget* parent = nullptr);
    ~TMojeSuboje() override;

    // Reads the record file again.
    void Nacitaj();
    // The records the filters let through, in the list's order.
    const QList<MatchRecord>& shown() const { return m_shown; }
    // Chooses the listed match at this row and shows its end position.
    void vyber(int row);
    // Moves shown of the chosen match.
    int position() const { return m_position; }
    void showMove(int count);
    void Dalej() { showMove(m_position + 1); }
    void Spat() { showMove(m_position - 1); }
    void NaZaciatok() { showMove(0); }
    void NaKoniec();
    void Prehravat();
    bool autoplaying() const { return m_autoplay.isActive(); }
    // The chosen chess match to a file the member picks, or to the clipboard.
    void UlozPgn();
    void KopirujPgn();
    // The game window that draws the chosen match's board (hidden; its body sits in this one).
    TPiskvor* boardWindow() const { return m_view.get(); }

    QComboBox* HraCombo() const { return m_game; }
    QComboBox* SuperCombo() const { return m_opponent; }
    QTreeWidget* Zoznam() const { return m_list; }
    QLabel* TahLabel() const { return m_moveLabel; }
    QPushButton* PrehravatBtn() const { return m_play; }
    QPushButton* UlozPgnBtn() const { return m_pgnSave; }
    QPushButton* KopirujPgnBtn() const { return m_pgnCopy; }

private:
    void filter();
    void fillOpponents();
    void dropView();
    void enablePgn();

    QList<MatchRecord> m_records;
    QList<MatchRecord> m_shown;
    int m_chosen = -1;
    int m_position = 0;
    QComboBox* m_game = nullptr;
    QComboBox* m_opponent = nullptr;
    QTreeWidget* m_list = nullptr;
    QLabel* m_moveLabel = nullptr;
    QLabel* m_empty = nullptr;
    QPushButton* m_play = nullptr;
    QPushButton* m_pgnSave = nullptr;
    QPushButton* m_pgnCopy = nullptr;
    QList<QPushButton*> m_steps;
    QWidget* m_host = nullptr;
    QHBoxLayout* m_boardHost = nullptr;
    QWidget* m_viewBody = nullptr;
    std::unique_ptr<TPiskvor> m_view;
    QTimer m_autoplay;
};

} // namespace zorvan
