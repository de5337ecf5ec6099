#pragma once
// The voting panel: one tab per poll, the options to rank (first to fifth choice), the ranking
// sent once, then the results as a bar chart; the page of the poll or of the selected option
// beside the list.

#include "poll_list.h"
#include "shell/basic_child.h"

class QButtonGroup;
class QChart;
class QChartView;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;

namespace zorvan {

class PageView;

class THlasovak : public TBasicChild
{
    Q_OBJECT
public:
    explicit THlasovak(ClientContext& context);

    // A Hlasuj payload from the server; anything but a poll list changes nothing.
    void NacitajAnkety(QByteArrayView payload);
    void UkazStranku();

    void TabControl1Change();
    void BtnHlasujClick();
    void CheckListBox1ClickCheck(int row);
    void RadioGroup1Click();

    const QList<voting::Poll>& polls() const { return m_polls; }
    const voting::RankingList& ranking() const { return m_ranking; }
    int currentPoll() const;
    // The address the page view was last asked to show.
    QString shownAddress() const { return m_shownAddress; }

    QPushButton* BtnHlasuj = nullptr;
    QButtonGroup* RadioGroup1 = nullptr;
    QRadioButton* Hlasuj = nullptr;
    QRadioButton* Grafy = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QTabBar* TabControl1 = nullptr;
    PageView* web = nullptr;
    QChartView* Graf = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillList();
    void showPage(bool page);

    QList<voting::Poll> m_polls;
    voting::RankingList m_ranking;
    QStackedWidget* m_right = nullptr;
    QLabel* m_noPage = nullptr;
    QString m_shownAddress;
    bool m_filling = false;
    bool m_asked = false;
};

} // namespace zorvan
