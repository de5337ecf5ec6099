#pragma once
// Prompts for tests: records every text and dialog a member would have seen and answers from a plan.

#include "shell/prompts.h"

#include <QHash>
#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>
#include <optional>

namespace zorvan::test {

class ScriptedPrompts : public Prompts
{
public:
    struct DialogPlan
    {
        // Fills fields or clicks buttons first (may call the dialog's done()).
        std::function<void(QDialog&)> fill;
        // Fixed result; without it the dialog's own result after fill() is returned.
        std::optional<int> result;
    };

    void message(const QString& text) override;
    // Recorded in shown() like a message, and in errors().
    void error(const QString& text) override;
    bool question(const QString& text) override;
    int exec(QDialog& dialog) override;
    bool textInput(const QString& title, const QString& label, QString& value) override;
    void beep() override { ++m_beeps; }

    // Answers for the next questions, in order; afterwards defaultAnswer.
    void planAnswer(bool yes) { m_answers.enqueue(yes); }
    bool defaultAnswer = false;
    // Plans for the next runs of the dialog with this objectName, in order. Without a plan a
    // dialog answers defaultDialogResult.
    void planDialog(const QString& objectName, int result, std::function<void(QDialog&)> fill = {});
    void planDialogFill(const QString& objectName, std::function<void(QDialog&)> fill);
    int defaultDialogResult = 0;
    // Answers for text prompts; a missing one cancels.
    void planText(const QString& value) { m_texts.enqueue(value); }

    // Every message and question text, in order.
    const QStringList& shown() const { return m_shown; }
    bool wasShown(const QString& text) const { return m_shown.contains(text); }
    // The texts shown with the error icon.
    const QStringList& errors() const { return m_errors; }
    // objectNames of the dialogs run, in order.
    const QStringList& dialogs() const { return m_dialogs; }
    int beeps() const { return m_beeps; }
    void clear();

private:
    QStringList m_shown;
    QStringList m_dialogs;
    QStringList m_errors;
    QQueue<bool> m_answers;
    QQueue<QString> m_texts;
    QHash<QString, QQueue<DialogPlan>> m_plans;
    int m_beeps = 0;
};

} // namespace zorvan::test
