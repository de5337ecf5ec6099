#pragma once
// Šibenička, both roles in one window class: opened from the menu it is the setter's (a puzzle
// to everyone on line, then a table of guessers with a small gallows each); opened by the server
// it is the guessing window, one tab per puzzle with the figure beside it.

#include "hangman_game.h"
#include "hangman_picture.h"
#include "shell/basic_child.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QFrame;
class QLineEdit;
class QMovie;
class QPushButton;
class QTabBar;
class QTableWidget;
class QTextEdit;

namespace zorvan {

class PayloadReader;

// The gallows scene of the current puzzle, with the animated pictures where their files exist.
class THangmanScene : public QWidget
{
    Q_OBJECT
public:
    explicit THangmanScene(const QString& programDir, QWidget* parent = nullptr);
    void setState(int misses, int allowed);
    int misses() const { return m_misses; }
    int allowed() const { return m_allowed; }
    QSize sizeHint() const override { return {190, 248}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMovie* movie(const QString& programDir, const char* file);
    int m_misses = 0;
    int m_allowed = 9;
    QMovie* m_crow = nullptr;
    QMovie* m_eyes = nullptr;
    QMovie* m_mouth = nullptr;
    QMovie* m_handL = nullptr;
    QMovie* m_handR = nullptr;
    QMovie* m_footL = nullptr;
    QMovie* m_footR = nullptr;
};

class TSibenicka : public TBasicChild
{
    Q_OBJECT
public:
    enum class Role { Setter, Guesser };
    TSibenicka(ClientContext& context, Role role);

    Role role() const { return m_role; }

    // Empty text: the setter's mode. Text starting with character 0: that setter left.
    // Otherwise a new puzzle tab for the guesser.
    void NovaUloha(const QByteArray& text, const QByteArray& answer, int allowed);
    // A SibenicaIni payload (message, or the bytes behind remote command 52); ignored when it does
    // not fit.
    void TakePuzzle(PayloadReader& reader);
    void SkusPismeno(char c);
    // The setter's side of a Sibenica report; reads one string.
    void PrijmiTip(PayloadReader& reader);
    void KresliObesenca();

    void StartBtnClick();
    void OdosliClick();

    const hangman::GuessBoard& board() const { return m_board; }
    const hangman::SetterTable& table() const { return m_table; }
    int currentPuzzle() const;

    // Controls under their layout names.
    QFrame* Panel1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QButtonGroup* Omyly = nullptr;
    QPushButton* StartBtn = nullptr;
    QTableWidget* Sibenici = nullptr;
    QWidget* TabPage = nullptr;
    QTabBar* Taby = nullptr;
    QTextEdit* Dotaz = nullptr;
    QTextEdit* Hadaj = nullptr;
    QLineEdit* EditH = nullptr;
    QPushButton* Odosli = nullptr;
    THangmanScene* Panel2 = nullptr;

    static QString noPlayersText();
    static QString emptyFieldsText();
    static QString savedText();
    static QString lostText();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void TabyChange();
    void EditHEdited(const QString& text);
    void setRowTexts(int row);
    void showMask(const QByteArray& mask);
    void fitHeight(int clientHeight);

    Role m_role;
    hangman::GuessBoard m_board;
    hangman::SetterTable m_table;
    bool m_reported = false;
};

} // namespace zorvan
