/*
 * Edits a list of lines as one unwrapped plain-text memo, joining them with newlines on the way in
 * and splitting them on the way out. A label under the memo counts the characters of the caret's
 * line, and limitDocumentLines replaces that count with limitReachedText through its callback.
 */
#include "t_test_dlg.h"

#include "text_limit.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvan::creator {

TTestDlg::TTestDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TTestDlg"));
    setWindowTitle(QStringLiteral("Odpovede k otázke testu"));
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo1);
    LimitInfo = new QLabel(this);
    LimitInfo->setObjectName(QStringLiteral("LimitInfo"));
    layout->addWidget(LimitInfo);
    const auto count = [this] {
        // A block's length includes its line separator, hence the minus one: the line "abc" has
        // length 4 and shows 3.
        LimitInfo->setText(limitCounterText(Memo1->textCursor().block().length() - 1));
    };
    // Both signals refresh the count, so it follows caret moves between lines as well as typing.
    connect(Memo1, &QPlainTextEdit::cursorPositionChanged, this, count);
    connect(Memo1, &QPlainTextEdit::textChanged, this, count);
    limitDocumentLines(Memo1->document(), this, [this] { LimitInfo->setText(limitReachedText()); });
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(320, 240);
}

void TTestDlg::setLines(const QStringList& lines)
{
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList TTestDlg::lines() const
{
    const QString text = Memo1->toPlainText();
    // An empty memo gives no lines rather than one empty line; otherwise every line counts, so
    // "a\n" gives "a" and "".
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

} // namespace zorvan::creator
