/*
 * Builds the modal registration dialog and moves data between it and a MemberRecord. loadFrom
 * turns the record's CP1250 texts, day count, school-year number and picture index into widget
 * contents, and storeInto turns them back. The highlighted group holds login, password, nick and
 * picture, and the other group holds optional personal details. Odošli ends the dialog with 1, and
 * input() hands the login, nick and both passwords to the rule checks. An event filter on the
 * postcode field, together with a deferred caret step, keeps the caret inside the digits already
 * typed.
 */
#include "regist.h"

#include "common/date_formats.h"
#include "protocol/cp1250.h"
#include "shell/shell_pictures.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zorvan {

namespace {

// Day zero of the record's birth-date count: loadFrom adds the stored days to it and storeInto
// counts days from it, so a stored 2 shows as 1 January 1900.
const QDate kDayZero(1899, 12, 30);

// A line edit with an object name, capped at maxLength characters and parented to the dialog.
QLineEdit* makeEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

QString text(const MemberRecord& r, MemberRecord::Offset field)
{
    return fromCp1250(r.text(field));
}

} // namespace

// The combo box rows in order, where a row's index is the school-year number the record stores: 0
// is preschool, 1 to 9 are the basic-school years and 10 is the first gymnasium year, 30 entries
// in all.
QStringList TRegist::schoolYears()
{
    QStringList years{QStringLiteral("predškolák")};
    for (int i = 1; i <= 9; ++i)
        years << QStringLiteral("%1.ročník ZŠ").arg(i);
    years << QStringLiteral("príma 8rG") << QStringLiteral("sekunda 8rG") << QStringLiteral("tercia 8rG")
          << QStringLiteral("kvarta 8rG") << QStringLiteral("kvinta 8rG") << QStringLiteral("hexta 8rG")
          << QStringLiteral("septima 8rG") << QStringLiteral("oktáva 8rG");
    for (int i = 1; i <= 4; ++i)
        years << QStringLiteral("%1.ročník SŠ").arg(i);
    for (int i = 1; i <= 5; ++i)
        years << QStringLiteral("%1.ročník VŠ").arg(i);
    years << QStringLiteral("absolvent ZŠ") << QStringLiteral("absolvent SŠ") << QStringLiteral("absolvent VŠ");
    return years;
}

TRegist::TRegist(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TRegist"));
    setWindowTitle(QStringLiteral("Registračný formulár"));
    setModal(true);

    auto* main = new QHBoxLayout(this);
    // The leading empty string puts a blank line above the text once the list is joined with
    // newlines.
    const QStringList notice{QString(),
                             QStringLiteral("Zorvan je"),
                             QStringLiteral("miestom pre relax,"),
                             QStringLiteral("zábavu, ale najmä"),
                             QStringLiteral("pestovanie"),
                             QStringLiteral("mozgových závitov"),
                             QStringLiteral("bez ohľadu na vek."),
                             QStringLiteral("Stačí, ak odošleš "),
                             QStringLiteral("vyplnený"),
                             QStringLiteral("registračný formulár"),
                             QStringLiteral("a staneš sa"),
                             QStringLiteral("čestným občanom"),
                             QStringLiteral("Zorvanu."),
                             QStringLiteral("Reprezentuješ školu, "),
                             QStringLiteral("máš záujem o zimné"),
                             QStringLiteral("či letné živé"),
                             QStringLiteral("návštevy Zorvanu"),
                             QStringLiteral("alebo chceš nám na"),
                             QStringLiteral("Zorvane pomáhať ?"),
                             QStringLiteral("Vyplň všetky údaje."),
                             QStringLiteral("Kto chce ostať"),
                             QStringLiteral("anonymný, stačí ak"),
                             QStringLiteral("vyplní zvýraznené"),
                             QStringLiteral("položky.")};
    auto* memo = new QLabel(notice.join(QLatin1Char('\n')), this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    memo->setFrameShape(QFrame::StyledPanel);
    memo->setAutoFillBackground(true);
    main->addWidget(memo);

    auto* right = new QVBoxLayout;
    main->addLayout(right, 1);

    // The data a member who wants to stay anonymous must give, highlighted.
    auto* needed = new QGroupBox(QStringLiteral("Osobné údaje nevyhnutné pre Zorvan :"), this);
    needed->setObjectName(QStringLiteral("PanelNutne"));
    // The selector matches only the group box by its object name, so the background does not reach
    // the line edits inside it.
    needed->setStyleSheet(QStringLiteral("QGroupBox#PanelNutne { background: #fff2c0; }"));
    auto* neededForm = new QFormLayout(needed);
    m_login = makeEdit(this, "EdiLogin", kLoginMaxLength);
    m_heslo = makeEdit(this, "EdiHeslo", kPasswordMaxLength);
    m_heslo->setEchoMode(QLineEdit::Password);
    m_checkHeslo = makeEdit(this, "EdiCheckHeslo", kPasswordMaxLength);
    m_checkHeslo->setEchoMode(QLineEdit::Password);
    m_nick = makeEdit(this, "EdiNick", kNickMaxLength);
    // The validator rejects the same four characters as NickCharAllowed: double quote, hyphen,
    // colon and greater-than sign.
    m_nick->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\"\\-:>]*")), m_nick));
    neededForm->addRow(QStringLiteral("Prihlasovacie meno :"), m_login);
    neededForm->addRow(QStringLiteral("Heslo :"), m_heslo);
    neededForm->addRow(new QLabel(QStringLiteral("! ! ! ! ! ! Toto si dobre zapamätaj  ! ! ! ! ! !"), this));
    neededForm->addRow(QStringLiteral("Kontrola hesla :"), m_checkHeslo);
    neededForm->addRow(QStringLiteral("Nick(prezývka na Zorvane):"), m_nick);
    m_imgView = new QListWidget(this);
    m_imgView->setObjectName(QStringLiteral("ImgView"));
    m_imgView->setViewMode(QListView::IconMode);
    m_imgView->setIconSize(QSize(64, 64));
    m_imgView->setGridSize(QSize(72, 72));
    m_imgView->setMovement(QListView::Static);
    m_imgView->setResizeMode(QListView::Adjust);
    m_imgView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_imgView->setMinimumHeight(160);
    // Items are added in picture order and each keeps its index in UserRole. Row and picture index
    // therefore coincide for setCurrentRow in loadFrom, while selectedPicture reads the stored
    // index.
    for (int i = 0; i < MemberPictureCount(); ++i) {
        auto* item = new QListWidgetItem(QIcon(MemberPicture(i, 64)), QString(), m_imgView);
        item->setData(Qt::UserRole, i);
    }
    neededForm->addRow(QStringLiteral("Tvoja značka :"), m_imgView);
    right->addWidget(needed);

    auto* other = new QGroupBox(QStringLiteral("Ostatné osobné údaje"), this);
    auto* otherForm = new QFormLayout(other);
    m_meno = makeEdit(this, "EdiMeno", kTextFieldMaxLength);
    m_email = makeEdit(this, "EdiEmail", kTextFieldMaxLength);
    m_skola = makeEdit(this, "EdiSkola", kTextFieldMaxLength);
    m_rocnik = new QComboBox(this);
    m_rocnik->setObjectName(QStringLiteral("CmbRocnik"));
    m_rocnik->addItems(schoolYears());
    m_datum = new QDateEdit(this);
    m_datum->setObjectName(QStringLiteral("DatNarod"));
    m_datum->setDisplayFormat(QLatin1String(kDateFormat));
    m_datum->setCalendarPopup(true);
    // Dates before day zero can't be picked, so the day count storeInto writes is never negative.
    m_datum->setMinimumDate(kDayZero);
    m_ulica = makeEdit(this, "EdiUlica", kTextFieldMaxLength);
    m_mesto = makeEdit(this, "EdiMesto", kTextFieldMaxLength);
    m_psc = new QLineEdit(this);
    m_psc->setObjectName(QStringLiteral("EdiPSC"));
    // Three digits, a separator space and two digits, with a space shown for each blank. The
    // filter installed next moves the caret.
    m_psc->setInputMask(QStringLiteral("000 00; "));
    m_psc->installEventFilter(this);
    m_team = new QLabel(this);
    m_team->setObjectName(QStringLiteral("TeamText"));
    otherForm->addRow(QStringLiteral("Meno a priezvisko :"), m_meno);
    otherForm->addRow(QStringLiteral("E-mailová adresa :"), m_email);
    otherForm->addRow(QStringLiteral("Škola/Povolanie :"), m_skola);
    otherForm->addRow(QStringLiteral("Ročník :"), m_rocnik);
    otherForm->addRow(QStringLiteral("Dátum narodenia :"), m_datum);
    otherForm->addRow(new QLabel(QStringLiteral("Adresa bydliska :"), this));
    otherForm->addRow(QStringLiteral("Ulica a číslo domu :"), m_ulica);
    otherForm->addRow(QStringLiteral("Mesto, Obec :"), m_mesto);
    otherForm->addRow(QStringLiteral("PSČ :"), m_psc);
    otherForm->addRow(QStringLiteral("Zaradený v tíme :"), m_team);
    right->addWidget(other);

    m_send = new QPushButton(QStringLiteral("Odošli"), this);
    m_send->setObjectName(QStringLiteral("BtnOdosli"));
    m_send->setDefault(true);
    right->addWidget(m_send, 0, Qt::AlignRight);
    // Odošli ends the dialog with 1; closing the window or pressing Escape goes through reject and
    // ends it with 2.
    connect(m_send, &QPushButton::clicked, this, [this] { done(1); });
}

void TRegist::loadFrom(const MemberRecord& record)
{
    m_datum->setDate(kDayZero.addDays(record.birthDate()));
    int year = record.schoolYear();
    // Example: a stored -3 becomes row 1 and -2 becomes row 0. A stored -1 and values from 0 up
    // pass unchanged.
    if (year < -1)
        year = -year - 2; // the server marks a new school year this way
    // Any value outside 0 to count-1, including -1, leaves no row selected.
    m_rocnik->setCurrentIndex(year >= 0 && year < m_rocnik->count() ? year : -1);
    m_meno->setText(text(record, MemberRecord::FullName));
    m_ulica->setText(text(record, MemberRecord::Street));
    m_mesto->setText(text(record, MemberRecord::Town));
    // With the caret at 0, the next focus-in selects the typed digits instead of leaving the caret
    // after them.
    m_psc->setText(text(record, MemberRecord::Postcode));
    m_psc->setCursorPosition(0);
    m_skola->setText(text(record, MemberRecord::School));
    m_email->setText(text(record, MemberRecord::Email));
    m_login->setText(text(record, MemberRecord::LoginName));
    m_nick->setText(text(record, MemberRecord::Nick));
    m_heslo->setText(text(record, MemberRecord::Password));
    // Both password boxes get the stored password, so an unchanged form passes the match rule.
    m_checkHeslo->setText(text(record, MemberRecord::Password));
    const QString team = text(record, MemberRecord::Team);
    // The team is only shown; storeInto does not write it back.
    m_team->setText(team.isEmpty() ? QStringLiteral(" Zatiaľ nezaradený ") : team);

    int picture = record.picture();
    // An out-of-range index is replaced by a random row. When the list is empty, no row is
    // selected.
    if (picture < 0 || picture >= m_imgView->count())
        picture = m_imgView->count() > 0 ? int(QRandomGenerator::global()->bounded(m_imgView->count())) : -1;
    if (picture >= 0)
        m_imgView->setCurrentRow(picture);
    // The scroll is deferred by 10 ms so the icon view has laid out its items before the selected
    // item's rectangle is measured.
    QTimer::singleShot(10, this, &TRegist::scrollToSelected);
}

void TRegist::scrollToSelected()
{
    QListWidgetItem* item = m_imgView->currentItem();
    if (!item)
        return;
    const QRect r = m_imgView->visualItemRect(item);
    QScrollBar* bar = m_imgView->verticalScrollBar();
    // The item rectangle is relative to the viewport, so adding its top to the current value puts
    // the selected icon 28 pixels below the top of the visible area.
    bar->setValue(bar->value() + r.top() - 28);
}

int TRegist::selectedPicture() const
{
    QListWidgetItem* item = m_imgView->currentItem();
    // Returns -1 when no icon is selected; otherwise the index stored in UserRole, not the row.
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

RegistrationInput TRegist::input() const
{
    return {m_login->text(), m_nick->text(), m_heslo->text(), m_checkHeslo->text()};
}

void TRegist::storeInto(MemberRecord& record, const QByteArray& version) const
{
    // The inverse of loadFrom's addDays: 1 January 1900 is written as 2.
    record.setBirthDate(qint32(kDayZero.daysTo(m_datum->date())));
    // The row index is stored as it is, so the new-year marking loadFrom undid is not written
    // back, and no selection is written as -1.
    record.setSchoolYear(qint8(m_rocnik->currentIndex()));
    // The version bytes go in unconverted; every other text is encoded to CP1250.
    record.setText(MemberRecord::Version, version);
    record.setText(MemberRecord::FullName, toCp1250(m_meno->text()));
    record.setText(MemberRecord::Street, toCp1250(m_ulica->text()));
    record.setText(MemberRecord::Town, toCp1250(m_mesto->text()));
    // Only the digits are kept, so "912 50" is stored as "91250".
    record.setText(MemberRecord::Postcode, toCp1250(PostcodeDigits(m_psc->text())));
    record.setText(MemberRecord::School, toCp1250(m_skola->text()));
    record.setText(MemberRecord::Email, toCp1250(m_email->text()));
    // Login and password are stored upper-cased after CP1250 encoding, the same folding
    // RegistrationProblem applies when it compares the passwords.
    record.setText(MemberRecord::LoginName, upperCp1250(toCp1250(m_login->text())));
    record.setText(MemberRecord::Nick, toCp1250(m_nick->text()));
    record.setText(MemberRecord::Password, upperCp1250(toCp1250(m_heslo->text())));
    // Writes -1 when no picture is selected, narrowed to 16 bits.
    record.setPicture(qint16(selectedPicture()));
}

// Keeps the caret within the typed digits. A caret at 0 selects them all so typing replaces them,
// a caret beyond them is pulled back to their end, and a caret in between stays. Example: with
// "12" typed, end is 2; with "1234" typed, end is 5, because index 3 holds the separator space.
void TRegist::placePostcodeCaret()
{
    const int digits = int(PostcodeDigits(m_psc->text()).size());
    const int end = digits <= 3 ? digits : digits + 1; // the blank after the third digit
    const int pos = m_psc->cursorPosition();
    if (pos == 0)
        m_psc->setSelection(0, end);
    else if (pos > end)
        m_psc->setCursorPosition(end);
}

// Focus-out resets the caret to 0 so that the next focus-in selects the digits. Other events and
// other watched objects go to the base filter, whose result is returned.
bool TRegist::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_psc) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonRelease:
            // After the line edit has placed its own caret.
            QTimer::singleShot(0, this, &TRegist::placePostcodeCaret);
            break;
        case QEvent::FocusOut:
            m_psc->setCursorPosition(0);
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zorvan
