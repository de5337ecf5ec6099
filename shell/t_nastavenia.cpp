/*
 * Builds the settings dialog from the context and writes it back only once problem() finds
 * nothing. Show loops over the dialog, storing each confirmed round or showing why it failed.
 * Server and alert values go to the ini file named by the program settings and then into the
 * context; the nick list goes through the context's mute list. The static helpers read the alert
 * switches straight from that file.
 */
#include "t_nastavenia.h"

#include "client_context.h"
#include "prompts.h"
#include "protocol/cp1250.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace zorvan {

namespace {

// The three alert keys are shared by store and both static readers; a missing key reads as on.
const QString kFlashKey = QStringLiteral("alerts/flash");
const QString kSoundKey = QStringLiteral("alerts/sound");
const QString kTickKey = QStringLiteral("alerts/clockTick");

} // namespace

TNastavenia::TNastavenia(ClientContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TNastavenia"));
    setWindowTitle(QStringLiteral("Nastavenia"));
    auto* layout = new QVBoxLayout(this);

    auto* server = new QGroupBox(QStringLiteral("Server Zorvanu"), this);
    auto* form = new QFormLayout(server);
    m_address = new QLineEdit(server);
    m_address->setObjectName(QStringLiteral("EdiAdresa"));
    m_host = new QLineEdit(server);
    m_host->setObjectName(QStringLiteral("EdiServer"));
    m_port = new QSpinBox(server);
    m_port->setObjectName(QStringLiteral("SpinPort"));
    // The spin box keeps the port between 1 and 65535, so store writes a port in that range.
    m_port->setRange(1, 65535);
    m_portal = new QLineEdit(server);
    m_portal->setObjectName(QStringLiteral("EdiPortal"));
    form->addRow(QStringLiteral("Adresa servera :"), m_address);
    form->addRow(QStringLiteral("Náhradný server :"), m_host);
    form->addRow(QStringLiteral("Port :"), m_port);
    form->addRow(QStringLiteral("Adresa portálu :"), m_portal);
    auto* note = new QLabel(QStringLiteral("Zmena servera platí od ďalšieho pripojenia."), server);
    form->addRow(note);
    layout->addWidget(server);

    auto* alerts = new QGroupBox(QStringLiteral("Upozornenia"), this);
    auto* alertsLayout = new QVBoxLayout(alerts);
    auto* when = new QLabel(QStringLiteral("Keď Zorvan nie je aktívne okno a príde súkromný odkaz, začne sa súboj, "
                                           "príde dôležitá správa, nová pošta alebo úloha moderátora:"),
                            alerts);
    when->setWordWrap(true);
    m_flash = new QCheckBox(QStringLiteral("&Blikať na paneli úloh"), alerts);
    m_flash->setObjectName(QStringLiteral("ChkBlikat"));
    m_sound = new QCheckBox(QStringLiteral("&Zahrať krátky zvuk"), alerts);
    m_sound->setObjectName(QStringLiteral("ChkZvuk"));
    // The clock's tick is a sound of its own: it needs the sound on, and can be silenced alone.
    m_tick = new QCheckBox(QStringLiteral("&Tikať, keď na hodinách súboja zostáva menej ako 10 sekúnd"), alerts);
    m_tick->setObjectName(QStringLiteral("ChkTikanie"));
    // Unticking the sound greys out the tick switch; its checked state is kept and still saved.
    connect(m_sound, &QCheckBox::toggled, m_tick, &QCheckBox::setEnabled);
    alertsLayout->addWidget(when);
    alertsLayout->addWidget(m_flash);
    alertsLayout->addWidget(m_sound);
    alertsLayout->addWidget(m_tick);
    layout->addWidget(alerts);

    auto* mute = new QGroupBox(QStringLiteral("Ignorovaní členovia"), this);
    mute->setObjectName(QStringLiteral("GrpIgnor"));
    auto* muteLayout = new QVBoxLayout(mute);
    m_mute = new QListWidget(mute);
    m_mute->setObjectName(QStringLiteral("ListIgnor"));
    muteLayout->addWidget(m_mute);
    auto* row = new QHBoxLayout;
    m_muteEdit = new QLineEdit(mute);
    m_muteEdit->setObjectName(QStringLiteral("EdiIgnor"));
    // Nicks typed here are capped at the mute list's nick length.
    m_muteEdit->setMaxLength(MuteList::kNickLength);
    m_muteEdit->setPlaceholderText(QStringLiteral("Nick"));
    m_add = new QPushButton(QStringLiteral("&Pridať"), mute);
    m_add->setObjectName(QStringLiteral("BtnPridat"));
    m_remove = new QPushButton(QStringLiteral("&Odstrániť"), mute);
    m_remove->setObjectName(QStringLiteral("BtnOdstranit"));
    row->addWidget(m_muteEdit, 1);
    row->addWidget(m_add);
    row->addWidget(m_remove);
    muteLayout->addLayout(row);
    layout->addWidget(mute);
    connect(m_add, &QPushButton::clicked, this, &TNastavenia::addMuted);
    connect(m_muteEdit, &QLineEdit::returnPressed, this, &TNastavenia::addMuted);
    connect(m_remove, &QPushButton::clicked, this, &TNastavenia::removeMuted);
    // Ignored members are kept for the member who is logged in.
    mute->setEnabled(!m_context.muteList().path().isEmpty());
    if (!mute->isEnabled())
        mute->setToolTip(QStringLiteral("Zoznam sa vedie pre prihláseného člena."));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Späť"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Add and Remove do not become the dialog's default button when they have focus, so Enter does
    // not press them by accident.
    m_add->setAutoDefault(false);
    m_remove->setAutoDefault(false);
    // The fields start from the current context and settings file.
    load();
}

void TNastavenia::load()
{
    const ProgramSettings& s = m_context.settings();
    m_address->setText(s.server.address);
    m_host->setText(s.server.hostName);
    m_port->setValue(s.server.port);
    m_portal->setText(s.portalBase);
    m_flash->setChecked(m_context.alertFlash);
    m_sound->setChecked(m_context.alertSound);
    m_tick->setChecked(clockTick(m_context));
    // Set directly because setChecked emits toggled only on a change: with the sound already
    // unchecked, the tick switch would otherwise stay enabled.
    m_tick->setEnabled(m_sound->isChecked());
    m_mute->clear();
    // Nicks are held as CP1250 bytes and shown decoded.
    for (const QByteArray& nick : m_context.muteList().nicks())
        m_mute->addItem(fromCp1250(nick));
}

void TNastavenia::addMuted()
{
    const QString nick = m_muteEdit->text().trimmed();
    // Blank input does nothing; a nick already listed, compared without case ("Jano" against
    // "jano"), is refused and stays in the field.
    if (nick.isEmpty())
        return;
    for (int i = 0; i < m_mute->count(); ++i)
        if (m_mute->item(i)->text().compare(nick, Qt::CaseInsensitive) == 0)
            return;
    m_mute->addItem(nick);
    m_muteEdit->clear();
}

void TNastavenia::removeMuted()
{
    // Deleting the item removes it from the list widget; with no current item this deletes null
    // and nothing happens.
    delete m_mute->currentItem();
}

QString TNastavenia::problem() const
{
    // The port is bounded by its spin box and the fallback server may be empty, so only the
    // address and the portal are checked.
    if (m_address->text().trimmed().isEmpty())
        return QStringLiteral("Adresa servera musí byť zadaná");
    const QUrl portal(m_portal->text().trimmed());
    if (!portal.isValid() || (portal.scheme() != QLatin1String("http") && portal.scheme() != QLatin1String("https")) ||
        portal.host().isEmpty())
        return QStringLiteral("Adresa portálu musí začínať http:// alebo https://");
    return {};
}

bool TNastavenia::store(QString* error)
{
    ProgramSettings s = m_context.settings();
    s.server.address = m_address->text().trimmed();
    // An empty fallback server takes the main address.
    s.server.hostName = m_host->text().trimmed().isEmpty() ? s.server.address : m_host->text().trimmed();
    s.server.port = quint16(m_port->value());
    s.portalBase = m_portal->text().trimmed();
    if (!s.portalBase.endsWith(QLatin1Char('/')))
        s.portalBase += QLatin1Char('/');

    QSettings file(s.settingsFile(), QSettings::IniFormat);
    file.setValue(QStringLiteral("server/address"), s.server.address);
    file.setValue(QStringLiteral("server/host"), s.server.hostName);
    file.setValue(QStringLiteral("server/port"), int(s.server.port));
    file.setValue(QStringLiteral("portal/base"), s.portalBase);
    file.setValue(kFlashKey, m_flash->isChecked());
    file.setValue(kSoundKey, m_sound->isChecked());
    file.setValue(kTickKey, m_tick->isChecked());
    file.sync();
    // The file is written and checked before the context changes, so a failed write leaves the
    // running program on its old settings.
    if (file.status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("Nastavenia sa nepodarilo uložiť do súboru \"zorvan.ini\"");
        return false;
    }
    // The tick switch is not copied into the context; clockTick reads it from the file each time.
    m_context.updateSettings(s);
    m_context.alertFlash = m_flash->isChecked();
    m_context.alertSound = m_sound->isChecked();

    MuteList& mute = m_context.muteList();
    if (!mute.path().isEmpty()) {
        QList<QByteArray> nicks;
        for (int i = 0; i < m_mute->count(); ++i)
            nicks.append(toCp1250(m_mute->item(i)->text()));
        // The previous nicks are kept so a failed save can put them back in memory; by then the
        // ini file and the context already hold the new settings.
        const QList<QByteArray> before = mute.nicks();
        mute.setNicks(nicks);
        if (!mute.save()) {
            mute.setNicks(before);
            if (error)
                *error = QStringLiteral("Zoznam ignorovaných členov sa nepodarilo uložiť");
            return false;
        }
    }
    return true;
}

bool TNastavenia::Show(ClientContext& context, QWidget* parent)
{
    TNastavenia dialog(context, parent);
    // The same dialog is reopened after each failed check or save, so the member's entries
    // survive; Cancel or closing returns false.
    for (;;) {
        if (context.prompts().exec(dialog) != QDialog::Accepted)
            return false;
        QString text = dialog.problem();
        // store runs only when problem() found nothing, and on failure fills text with its own
        // message.
        if (text.isEmpty() && dialog.store(&text))
            return true;
        context.prompts().message(text);
    }
}

void TNastavenia::loadAlertSwitches(ClientContext& context)
{
    const QSettings file(context.settings().settingsFile(), QSettings::IniFormat);
    // Both switches default to on when the file or the key is missing.
    context.alertFlash = file.value(kFlashKey, true).toBool();
    context.alertSound = file.value(kSoundKey, true).toBool();
}

bool TNastavenia::clockTick(const ClientContext& context)
{
    const QSettings file(context.settings().settingsFile(), QSettings::IniFormat);
    return file.value(kTickKey, true).toBool();
}

} // namespace zorvan
