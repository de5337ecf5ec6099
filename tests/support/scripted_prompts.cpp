/*
 * Implements the Prompts interface for tests without showing anything modal: each message, error,
 * question and text-prompt label is appended to a shown list, and answers come from queues filled
 * beforehand (booleans for questions, strings for text prompts, and dialog plans keyed by
 * objectName), falling back to the public defaults once a queue is empty.
 */
#include "scripted_prompts.h"

#include <QDialog>

namespace zorvan::test {

void ScriptedPrompts::message(const QString& text)
{
    m_shown.append(text);
}

void ScriptedPrompts::error(const QString& text)
{
    m_errors.append(text);
    m_shown.append(text);
}

bool ScriptedPrompts::question(const QString& text)
{
    m_shown.append(text);
    // An empty queue yields defaultAnswer, so a test that plans nothing gets false.
    return m_answers.isEmpty() ? defaultAnswer : m_answers.dequeue();
}

void ScriptedPrompts::planDialog(const QString& objectName, int result, std::function<void(QDialog&)> fill)
{
    m_plans[objectName].enqueue(DialogPlan{std::move(fill), result});
}

void ScriptedPrompts::planDialogFill(const QString& objectName, std::function<void(QDialog&)> fill)
{
    m_plans[objectName].enqueue(DialogPlan{std::move(fill), std::nullopt});
}

int ScriptedPrompts::exec(QDialog& dialog)
{
    m_dialogs.append(dialog.objectName());
    QQueue<DialogPlan>& plans = m_plans[dialog.objectName()];
    if (plans.isEmpty())
        return defaultDialogResult;
    const DialogPlan plan = plans.dequeue();
    // Reset first so that a fill that never calls done() reports 0 rather than a result left from
    // an earlier run of the same dialog.
    dialog.setResult(0);
    // Shown as a real run would show it, so default buttons and focus behave.
    dialog.show();
    if (plan.fill)
        plan.fill(dialog);
    dialog.hide();
    // A planned fixed result wins; otherwise whatever done() set inside fill, or the 0 set above.
    return plan.result ? *plan.result : dialog.result();
}

bool ScriptedPrompts::textInput(const QString& title, const QString& label, QString& value)
{
    // The label is recorded when there is one, the title only when the label is empty.
    m_shown.append(label.isEmpty() ? title : label);
    if (m_texts.isEmpty())
        return false;
    value = m_texts.dequeue();
    return true;
}

// Only what was recorded is reset; queued answers, texts and dialog plans stay for later prompts.
void ScriptedPrompts::clear()
{
    m_shown.clear();
    m_dialogs.clear();
    m_errors.clear();
    m_beeps = 0;
}

} // namespace zorvan::test
