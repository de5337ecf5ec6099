#pragma once
// "Premena pešiaka": the member's pawn reached the last row; four pieces to choose from.

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace zorvan {

class Prompts;

class TPremena : public QDialog
{
    Q_OBJECT
public:
    // exec() answers kChosen + the choice (0 Jazdec, 1 Strelec, 2 Veža, 3 Dáma); the close box
    // answers Rejected, which counts as Strelec.
    static constexpr int kChosen = 10;

    explicit TPremena(QWidget* parent = nullptr);

    // Shows the dialog through prompts with the pictures of the side's pieces; the choice 0..3.
    // run, when given, runs the dialog instead (the board's window runs it as its own dialog,
    // shell/local_dialog.h).
    int ChoosePromotion(Prompts& prompts, int side, const std::function<int(QDialog&)>& run = {});
    // The pictures shown for the side: Jazdec, Strelec, Veža, Dáma.
    static QList<int> PictureNumbers(int side);

    QPushButton* button(int choice) const { return m_buttons[choice & 3]; }

private:
    void setSide(int side);

    QLabel* m_pictures[4] = {};
    QPushButton* m_buttons[4] = {};
};

} // namespace zorvan
