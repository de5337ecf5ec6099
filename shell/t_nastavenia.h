#pragma once
// "Nastavenia" under "&Servis": where the server and the portal are, the alert switches and the
// list of ignored members. Everything but the list goes to the data directory's "zorvan.ini";
// the list to the member's nick folder.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace zorvan {

class ClientContext;

class TNastavenia : public QDialog
{
    Q_OBJECT
public:
    explicit TNastavenia(ClientContext& context, QWidget* parent = nullptr);

    // Runs the dialog and keeps what the member confirmed; true when something was saved.
    static bool Show(ClientContext& context, QWidget* parent);
    // Reads the alert switches from the settings file into the context (program start).
    static void loadAlertSwitches(ClientContext& context);
    // Whether a match clock under ten seconds ticks audibly (with the sound alert on); kept in
    // the settings file, on unless switched off.
    static bool clockTick(const ClientContext& context);

    // Fills the fields from the context.
    void load();
    // The first problem with the fields, empty when they can be kept.
    QString problem() const;
    // Writes the fields to the settings file, the mute list and the context. False when a file
    // could not be written (the message says which).
    bool store(QString* error);

    QLineEdit* EdiAdresa() const { return m_address; }
    QLineEdit* EdiServer() const { return m_host; }
    QSpinBox* SpinPort() const { return m_port; }
    QLineEdit* EdiPortal() const { return m_portal; }
    QCheckBox* ChkBlikat() const { return m_flash; }
    QCheckBox* ChkZvuk() const { return m_sound; }
    QCheckBox* ChkTikanie() const { return m_tick; }
    QListWidget* ListIgnor() const { return m_mute; }
    QLineEdit* EdiIgnor() const { return m_muteEdit; }
    QPushButton* BtnPridat() const { return m_add; }
    QPushButton* BtnOdstranit() const { return m_remove; }

private:
    void addMuted();
    void removeMuted();

    ClientContext& m_context;
    QLineEdit* m_address;
    QLineEdit* m_host;
    QSpinBox* m_port;
    QLineEdit* m_portal;
    QCheckBox* m_flash;
    QCheckBox* m_sound;
    QCheckBox* m_tick;
    QListWidget* m_mute;
    QLineEdit* m_muteEdit;
    QPushButton* m_add;
    QPushButton* m_remove;
};

} // namespace zorvan
