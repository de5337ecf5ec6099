#pragma once
// "Varizarer - panel moderátora": one tab per player of a moderated game; every answer shows up
// as soon as the player gives it.

#include "shell/basic_child.h"

#include <QByteArray>
#include <QList>
#include <QPointer>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace zorvan {

class TMilionMod : public TBasicChild
{
    Q_OBJECT
public:
    TMilionMod(ClientContext& context, int number, const QByteArray& request);

    int number() const { return m_number; }
    QByteArray request() const { return m_request; }

    // MilionRun from the server for this panel.
    void PrijmiPriebeh(QByteArrayView payload);
    // Sends the stored game again to one player.
    void ZadajZnova(const QByteArray& player);
    void BtnZnovaClick();

    QTreeWidget* tabOf(const QString& player) const;

    QTabWidget* PageControl1 = nullptr;
    QTreeWidget* ListView1 = nullptr; // the template each new tab copies
    QPlainTextEdit* Udalosti = nullptr;
    QPushButton* BtnZnova = nullptr;
    QCheckBox* CheckZnova = nullptr;
    QPushButton* BtnTlac = nullptr;

private:
    QTreeWidget* newList();

    int m_number;
    QByteArray m_request;
};

// The moderator's panels of this run. A panel's number is its place in the list, never reused;
// 255 means a game played alone, so at most 255 panels.
class QuizPanels
{
public:
    static constexpr int kMaxPanels = 255;
    // The number the next panel gets; -1 when no more can be made.
    int nextNumber() const { return m_panels.size() < kMaxPanels ? int(m_panels.size()) : -1; }
    void add(TMilionMod* panel) { m_panels.append(panel); }
    // The open panel of this number; null once it was closed.
    TMilionMod* panel(int number) const
    {
        TMilionMod* p = number >= 0 && number < m_panels.size() ? m_panels.at(number).data() : nullptr;
        return p && !p->isClosing() ? p : nullptr;
    }
    int count() const { return int(m_panels.size()); }

private:
    QList<QPointer<TMilionMod>> m_panels;
};

} // namespace zorvan
