// Qt's own texts in Slovak once the programs' translator is installed: the standard buttons of a
// message box, the colour and file dialogs, the edit menu of a text field.

#include "protocol/qt_translations.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace {

// Removes every '&' from a copy of the text, so a mnemonic marker such as "&Áno" compares equal to
// the plain "Áno" the rows expect.
QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Gathers the texts of every QLabel and then every QPushButton below the widget; findChildren
// searches recursively, so a caller can look for a text without knowing which nested widget shows
// it.
QStringList labelTexts(const QWidget& w)
{
    QStringList out;
    for (const QLabel* l : w.findChildren<QLabel*>())
        out << plain(l->text());
    for (const QPushButton* b : w.findChildren<QPushButton*>())
        out << plain(b->text());
    return out;
}

// Lists the menu's entries without separators; after the '&' is removed, everything from the first
// tab on is dropped, so "Kopírovať\tCtrl+C" becomes "Kopírovať".
QStringList menuTexts(QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            out << plain(a->text()).section(QLatin1Char('\t'), 0, 0);
    return out;
}

} // namespace

class TestQtTranslations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Every later check compares against Slovak texts, so if the translator cannot be
        // installed the whole case fails here with the hint instead of in each function.
        QVERIFY2(zorvan::InstallQtTranslations(*qApp), "Qt's translations are missing: install qt6-translations-l10n");
    }

    void standardButtons_data()
    {
        // The standard button is stored as an int and cast back to QMessageBox::StandardButton in
        // the test function.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << QStringLiteral("Áno");
        QTest::newRow("No") << int(QMessageBox::No) << QStringLiteral("Nie");
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << QStringLiteral("Zrušiť");
        QTest::newRow("Close") << int(QMessageBox::Close) << QStringLiteral("Zavrieť");
        QTest::newRow("Save") << int(QMessageBox::Save) << QStringLiteral("Uložiť");
    }

    void standardButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        // The box is built with just the one standard button from the row, so button() below finds
        // it.
        QMessageBox box(QMessageBox::Question, QStringLiteral("Zorvan"), QStringLiteral("Vzdávaš sa ?"),
                        QMessageBox::StandardButton(button));
        QCOMPARE(plain(box.button(QMessageBox::StandardButton(button))->text()), text);
    }

    void dialogs()
    {
        QColorDialog colour;
        QCOMPARE(colour.windowTitle(), QStringLiteral("Vybrať farbu"));
        QVERIFY(labelTexts(colour).contains(QStringLiteral("Základné farby")));

        QFileDialog files;
        // Without this option the platform could show its own dialog, whose texts are not Qt's
        // widgets and could not be found by labelTexts.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setFileMode(QFileDialog::ExistingFile);
        files.setAcceptMode(QFileDialog::AcceptOpen);
        // The texts are read once, after the mode and the accept mode are set, because those
        // options decide which labels and buttons the dialog shows.
        const QStringList texts = labelTexts(files);
        for (const QString& expected : {QStringLiteral("Hľadať v:"), QStringLiteral("Názov súboru:"),
                                        QStringLiteral("Súbory typu:"), QStringLiteral("Otvoriť"),
                                        QStringLiteral("Zrušiť")})
            QVERIFY2(texts.contains(expected), qPrintable(expected + QStringLiteral(" in ") + texts.join(u'|')));
    }

    void editMenus()
    {
        QLineEdit line(QStringLiteral("Ahoj"));
        // The caller owns the menu createStandardContextMenu returns, so the unique_ptr deletes it
        // when the function ends.
        std::unique_ptr<QMenu> lineMenu(line.createStandardContextMenu());
        QStringList texts = menuTexts(lineMenu.get());
        for (const QString& expected : {QStringLiteral("Späť"), QStringLiteral("Vystrihnúť"),
                                        QStringLiteral("Kopírovať"), QStringLiteral("Vložiť"),
                                        QStringLiteral("Vybrať všetko")})
            QVERIFY2(texts.contains(expected), qPrintable(texts.join(u'|')));

        QTextEdit memo(QStringLiteral("Ahoj"));
        std::unique_ptr<QMenu> memoMenu(memo.createStandardContextMenu());
        texts = menuTexts(memoMenu.get());
        // Only the paste entry is checked on the rich text editor's menu.
        QVERIFY2(texts.contains(QStringLiteral("Vložiť")), qPrintable(texts.join(u'|')));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qt_translations.moc"
