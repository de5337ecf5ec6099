/*
 * Shows prompts as Qt message boxes and an input dialog, titled with the application name and
 * parented to the widget given to setParentWidget.
 */
#include "widget_prompts.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace zorvan {

void WidgetPrompts::message(const QString& text)
{
    QMessageBox::information(m_parent, QApplication::applicationName(), text);
}

void WidgetPrompts::error(const QString& text)
{
    QMessageBox::critical(m_parent, QApplication::applicationName(), text);
}

bool WidgetPrompts::question(const QString& text)
{
    // Only Yes answers true; No or closing the box gives false.
    return QMessageBox::question(m_parent, QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

int WidgetPrompts::exec(QDialog& dialog)
{
    return dialog.exec();
}

bool WidgetPrompts::textInput(const QString& title, const QString& label, QString& value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, title, label, QLineEdit::Normal, value, &ok);
    // value is the text shown at first and is replaced only on OK.
    if (ok)
        value = text;
    return ok;
}

void WidgetPrompts::beep()
{
    QApplication::beep();
}

} // namespace zorvan
