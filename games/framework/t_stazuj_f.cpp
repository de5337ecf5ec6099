/*
 * Builds the complaint form. A read-only text area shows the state of the match, followed by two
 * notices on what a complaint risks and a one-line comment field. The two buttons end the modal
 * run: "Odošli sťažnosť" accepts, so the caller sends the complaint, and "Návrat do hry" rejects,
 * so nothing is sent. setup() must run before each showing, because it replaces the shown lines
 * and empties the comment.
 */
#include "t_stazuj_f.h"

#include "complaint.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvan {

TStazujF::TStazujF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TStazujF"));
    setWindowTitle(QStringLiteral("Formulár sťažnosti"));
    auto* layout = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A fixed-width font with wrapping off keeps lines of equal length lined up as columns, for
    // example the rows of a board dump.
    m_memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_memo->setMinimumSize(420, 240);
    layout->addWidget(m_memo);
    // The notices are UTF-8 literals with Slovak diacritics, hence the conversion with fromUtf8
    // rather than from Latin-1.
    for (const char* text : {"Ak máš pocit, že súper nehrá korektne, doplň aktuálny stav hry o stručný "
                             "komentár a odošli sťažnosť",
                             "Ak tvoja sťažnosť bude uznaná ako oprávnená, vyhráš tento súboj, ak ju "
                             "neuznáme, vyhrá tvoj súper"}) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    // The field takes no more than Complaint::kCommentLength characters, so the comment fits its
    // place in the complaint.
    m_edit->setMaxLength(Complaint::kCommentLength);
    layout->addWidget(m_edit);
    auto* row = new QHBoxLayout;
    m_send = new QPushButton(QStringLiteral("Odošli sťažnosť"), this);
    m_send->setObjectName(QStringLiteral("OdosliBtn"));
    m_back = new QPushButton(QStringLiteral("Návrat do hry"), this);
    m_back->setObjectName(QStringLiteral("NavratBtn"));
    connect(m_send, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);
    row->addStretch();
    row->addWidget(m_send);
    row->addWidget(m_back);
    layout->addLayout(row);
}

void TStazujF::setup(const QStringList& lines)
{
    m_memo->clear();
    for (const QString& line : lines)
        m_memo->appendPlainText(line);
    // The comment from an earlier complaint in this window does not carry over to the next one.
    m_edit->clear();
}

} // namespace zorvan
