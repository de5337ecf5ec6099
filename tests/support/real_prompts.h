#pragma once
// Real modal loops in tests. RealPrompts records every text like ScriptedPrompts, and once `real`
// is set shows the client's own WidgetPrompts: real message boxes and real QDialog::exec runs.
// ModalDriver acts on each modal window from inside its own loop and then closes it.

#include "shell/widget_prompts.h"
#include "tests/support/scripted_prompts.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariant>
#include <functional>

namespace zorvan::test {

class RealPrompts : public ScriptedPrompts
{
public:
    bool real = false;
    // Dialogs (by objectName) that run for real once `real` is set; empty: every dialog.
    QSet<QString> realDialogs;

    void setParentWidget(QWidget* parent) { m_widgets.setParentWidget(parent); }

    void message(const QString& text) override
    {
        ScriptedPrompts::message(text);
        if (real)
            m_widgets.message(text);
    }
    void error(const QString& text) override
    {
        ScriptedPrompts::error(text);
        if (real)
            m_widgets.error(text);
    }
    bool question(const QString& text) override
    {
        if (!real)
            return ScriptedPrompts::question(text);
        ScriptedPrompts::message(text);
        return m_widgets.question(text);
    }
    int exec(QDialog& dialog) override
    {
        if (!real || (!realDialogs.isEmpty() && !realDialogs.contains(dialog.objectName())))
            return ScriptedPrompts::exec(dialog);
        ++m_realRuns;
        return m_widgets.exec(dialog);
    }
    int realRuns() const { return m_realRuns; }

private:
    WidgetPrompts m_widgets;
    int m_realRuns = 0;
};

// Watches for modal windows. For each new one, `act` runs inside that window's own modal loop
// (from the event queue, so timers keep firing and further modal windows are handled too); when
// it answers true the window is closed with reject() afterwards.
class ModalDriver : public QObject
{
public:
    std::function<bool(QWidget* modal, int index)> act;

    ModalDriver()
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start();
    }
    int handled() const { return m_count; }
    int finished() const { return m_finished; }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // Marked rather than remembered by address: a later box may reuse a freed one's.
        if (!modal || modal->property("zorvanDriven").toBool() || !modal->isVisible())
            return;
        modal->setProperty("zorvanDriven", true);
        const int index = m_count++;
        QPointer<QWidget> guard(modal);
        QMetaObject::invokeMethod(
            this,
            [this, guard, index] {
                if (!guard)
                    return;
                const bool close = !act || act(guard, index);
                if (close && guard)
                    if (auto* dialog = qobject_cast<QDialog*>(guard.data()))
                        dialog->reject();
                ++m_finished;
            },
            Qt::QueuedConnection);
    }

    QTimer m_poll;
    int m_count = 0;
    int m_finished = 0;
};

} // namespace zorvan::test
