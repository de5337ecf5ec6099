#pragma once
// The real prompts: Qt message boxes and dialogs, parented to the main window.

#include "shell/prompts.h"

#include <QPointer>
#include <QWidget>

namespace zorvan {

class WidgetPrompts : public Prompts
{
public:
    void setParentWidget(QWidget* parent) { m_parent = parent; }

    void message(const QString& text) override;
    void error(const QString& text) override;
    bool question(const QString& text) override;
    int exec(QDialog& dialog) override;
    bool textInput(const QString& title, const QString& label, QString& value) override;
    void beep() override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace zorvan
