/*
 * Sends a chess match's notation to a file or to the clipboard. Both take the text from
 * MatchPgn::Text. Write stores it through QSaveFile, so the target file is replaced only after a
 * complete write. Save wraps Write in a file dialog and tells the member when the write fails.
 */
#include "pgn_export.h"

#include "match_pgn.h"
#include "shell/client_context.h"
#include "shell/local_dialog.h"
#include "shell/prompts.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

namespace zorvan {

bool PgnExport::Write(const QString& path, const MatchRecord& record)
{
    const QByteArray text = MatchPgn::Text(record);
    if (text.isEmpty())
        return false;
    // QSaveFile writes beside the target and replaces it on commit. cancelWriting discards a
    // partial write and leaves any existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool PgnExport::Save(QWidget& owner, ClientContext& context, const MatchRecord& shown)
{
    // The owner's list may be read again while the dialog runs.
    const MatchRecord record = shown;
    if (!MatchPgn::Exportable(record))
        return false;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when no existing documents folder is known.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    LocalDialog<QFileDialog> dialog(owner, nullptr, saveTitle(), QDir(folder).filePath(MatchPgn::FileName(record)),
                                    QStringLiteral("Šachové partie PGN (*.pgn);;Všetky súbory (*)"));
    dialog->setObjectName(QStringLiteral("UlozPgnDlg"));
    // The label texts set below take effect only in Qt's own dialog, not in a native one.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("pgn"));
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Priečinok:"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Názov súboru:"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Typ súboru:"));
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Uložiť"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Zrušiť"));
    // Nothing is written when the dialog is cancelled or its owner was closed while it ran.
    if (dialog.exec(context.prompts()) != QDialog::Accepted || dialog.ownerClosed())
        return false;
    const QString path = dialog->selectedFiles().value(0);
    if (path.isEmpty())
        return false;
    if (!Write(path, record)) {
        context.prompts().error(failedText(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

void PgnExport::Copy(const MatchRecord& record)
{
    const QByteArray text = MatchPgn::Text(record);
    if (text.isEmpty())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromUtf8(text));
}

} // namespace zorvan
