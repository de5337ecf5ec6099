#pragma once
// "Náboj - Úlohy": the puzzle tasks of the season. Text tasks in four sections, picture
// crosswords solved on screen and the chess miniatures; every task line is kept in the task file,
// so the server sends only what this copy lacks.

#include "contests/naboj/naboj_files.h"
#include "common/naboj_tasks.h"
#include "shell/basic_child.h"

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QTimer>

class QLineEdit;
class QSpinBox;
class QTabWidget;
class QTextEdit;

namespace zorvan {

class Malovanka;
class SachMinPage;

class TNaboj : public TBasicChild
{
    Q_OBJECT
public:
    explicit TNaboj(ClientContext& context, QWidget* parent = nullptr);
    ~TNaboj() override;

    // Naboj (32) from the server: the lines this copy lacks, or all of them.
    void Receive(QByteArrayView payload);
    // Naboj (32) to the server: the request word and the checksum. Not while an earlier request
    // waits for its answer; with fresh set, it is sent once that answer has come.
    void RequestTasks(bool fresh = false);

    void SpinEdit1Change();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void Timer1Timer();

    NabojTasks& tasks() { return m_tasks; }
    NabojFiles& files() { return m_files; }
    QTabWidget* NabojPage() const { return m_pages; }
    Malovanka* malovanka() const { return m_malovanka; }
    QSpinBox* SpinEdit1() const { return m_spin; }
    QLineEdit* Edit1() const { return m_remark; }
    QTextEdit* memo(NabojTasks::Section section) const { return m_memos[section]; }
    SachMinPage* sachMin() const { return m_sachMin; }

    static QString notCorrectText();
    static QString alreadySolvedText();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void ShowCurrentTasks();
    void fillMemos();
    void saveCells();

    NabojTasks m_tasks;
    NabojFiles m_files;
    QTimer m_timer1;
    bool m_closePending = false;
    QElapsedTimer m_requestSent;
    bool m_requestAgain = false;

    QTabWidget* m_pages = nullptr;
    Malovanka* m_malovanka = nullptr;
    QSpinBox* m_spin = nullptr;
    QLineEdit* m_remark = nullptr;
    QTextEdit* m_memos[NabojTasks::SectionCount] = {};
    SachMinPage* m_sachMin = nullptr;
};

} // namespace zorvan
