#pragma once
// "Moderované stretávky": the member's dialog of a moderated round. It lives for the whole run,
// hidden, and is shown modally by the first Moderator (57) message; the session keeps running
// inside its loop, so later messages of the round reach it while it is open. It also plays the
// moderator's jingles: a picture with a caption and a sound.

#include "moder_round.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

class QAbstractButton;
class QButtonGroup;
class QChart;
class QChartView;
class QLabel;
class QLineEdit;
class QListWidget;
class QMovie;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace zorvan {

class ClientContext;
class SoundPlayer;

class TModer : public QDialog
{
    Q_OBJECT
public:
    explicit TModer(ClientContext& context, QWidget* parent = nullptr);
    ~TModer() override;

    // One Moderator payload; false (and nothing changed) when it does not fit.
    bool SpracujModeratora(QByteArrayView payload);
    void NastavStav(const QString& text);
    void UkazObrazok(const QString& baseName);

    void ResultClick();
    void SpeedClick(int button, bool down);
    void Timer1Timer();
    // The jingle's sound came to its end (or could not be played).
    void ZvukNotify();
    void LabTxPomClick();

    // What tests and the round's route look at.
    const moderation::ModerTask& task() const { return m_task; }
    qint32 creditSum() const { return m_sum; }
    QString statusText() const;
    QTextEdit* Zadanie() const { return m_zadanie; }
    QWidget* Riesenie() const { return m_riesenie; }
    QLabel* LabCas() const { return m_labCas; }
    QLabel* LabKredit() const { return m_labKredit; }
    QPushButton* LabTxPom() const { return m_labTxPom; }
    QLabel* Imgtx() const { return m_imgtx; }
    QLabel* Image1() const { return m_image; }
    QChartView* Graf() const { return m_graf; }
    QPushButton* sendButton() const { return m_send; }
    QList<QAbstractButton*> radioButtons() const;
    QListWidget* checkList() const { return m_checks; }
    QList<QToolButton*> orderButtons() const { return m_orderButtons; }
    QLineEdit* answerField() const { return m_field; }
    bool jinglePlaying() const { return m_jingleOn; }

protected:
    void closeEvent(QCloseEvent* event) override;

public Q_SLOTS:
    // Escape and a window close obey the same rule: only at "0 s".
    void reject() override;

private:
    void newTask(const moderation::ModerTask& task);
    void credit(int points, const QString& text);
    void jingle(int picture, const QString& caption);
    void evaluation(QByteArrayView payload, int offset);
    void rightAnswer(QByteArrayView payload, int offset);
    void clearRiesenie();
    void endJingle();
    void refreshOrderCaptions();
    bool mayClose() const;

    ClientContext& m_context;
    moderation::ModerTask m_task;
    moderation::OrderState m_order;
    qint32 m_sum = 0;
    int m_repeats = 0;
    QString m_sound;
    bool m_chartWasVisible = false;
    bool m_jingleOn = false;

    QTextEdit* m_zadanie = nullptr;
    QWidget* m_riesenie = nullptr;
    QLabel* m_imgtx = nullptr;
    QLabel* m_image = nullptr;
    QLabel* m_hint = nullptr;
    QMovie* m_movie = nullptr;
    QChartView* m_graf = nullptr;
    QChart* m_chart = nullptr;
    SoundPlayer* m_zvuk = nullptr;
    QLabel* m_labKredit = nullptr;
    QLabel* m_labPom = nullptr;
    QPushButton* m_labTxPom = nullptr;
    QLabel* m_labCas = nullptr;
    QTimer m_timer1;
    QTimer m_silentJingle;

    // Controls made for the current task.
    QButtonGroup* m_radios = nullptr;
    QListWidget* m_checks = nullptr;
    QList<QToolButton*> m_orderButtons;
    QLineEdit* m_field = nullptr;
    QPushButton* m_send = nullptr;
    QPointer<QLabel> m_status;
};

} // namespace zorvan
