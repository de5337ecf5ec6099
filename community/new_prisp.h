#pragma once
// TNewPrisp, "Nový príspevok": writes a new message or a reply for one of the four folders.

#include <QByteArray>
#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zorvan {

class ClientContext;

class TNewPrisp : public QDialog
{
    Q_OBJECT
public:
    explicit TNewPrisp(QWidget* parent = nullptr);

    // buffer holds the text to start with; on "Odošli" it is replaced by the built message
    // (header line, then body lines) and true is returned. On "Zabudni" it stays as it was.
    static bool NapisPrispevok(ClientContext& context, QWidget* parent, const QByteArray& recipient,
                               const QByteArray& subject, QList<QByteArray>& buffer, char letter);

    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace zorvan
