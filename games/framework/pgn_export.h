#pragma once
// A finished chess match leaves the land as a portable game file or through the clipboard, from
// "Moje súboje" and from the match window itself.

#include "games/framework/match_record.h"

class QWidget;

namespace zorvan {

class ClientContext;

class PgnExport
{
public:
    static QString saveTitle() { return QStringLiteral("Uložiť partiu v PGN"); }
    static QString failedText(const QString& path)
    {
        return QStringLiteral("Partiu sa nepodarilo uložiť do súboru %1").arg(path);
    }

    // Asks for a file (the save dialog, "UlozPgnDlg") and writes the game there whole or not at
    // all; false when the member cancelled or the file could not be written (the member was told).
    static bool Save(QWidget& owner, ClientContext& context, const MatchRecord& record);
    // Writes the game to the path; false when it could not be written whole.
    static bool Write(const QString& path, const MatchRecord& record);
    // Puts the game's text on the clipboard.
    static void Copy(const MatchRecord& record);
};

} // namespace zorvan
