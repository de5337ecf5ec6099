/*
 * Builds the picture-change dialog as a label above a row of three buttons. Each button ends the
 * dialog through done() with its own Choice value, so exec() returns New, Remove or Keep. Esc
 * rejects with 0, which is Keep.
 */
#include "t_button_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvan::creator {

TButtonDlg::TButtonDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TButtonDlg"));
    setWindowTitle(QStringLiteral("Zmena obrázku"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Chceš obrázok ..."), this));
    auto* row = new QHBoxLayout;
    // Auto-default is off on every button, so Enter triggers only the button that is made default
    // below and not whichever button has focus.
    const auto button = [&](const QString& text, const char* name, int result) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        row->addWidget(b);
        return b;
    };
    button(QStringLiteral("Nový"), "Novy", New)->setDefault(true);
    button(QStringLiteral("Odstrániť"), "Odstranit", Remove);
    button(QStringLiteral("Ponechať"), "Ponechat", Keep);
    layout->addLayout(row);
}

} // namespace zorvan::creator
