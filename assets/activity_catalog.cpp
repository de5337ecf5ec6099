#include "assets/activity_catalog.h"

#include <array>
#include <utility>

namespace zorvan {

namespace {

struct CaptionEntry
{
    const char* caption;
    Activity activity;
};

// Selector captions first (these are what activityCaptions() returns), then menu wordings of the same place.
constexpr std::array kCaptions{
    CaptionEntry{"Piškvorky", Activity::Gomoku},
    CaptionEntry{"Trax", Activity::Trax},
    CaptionEntry{"Šach", Activity::Chess},
    CaptionEntry{"Pentamino", Activity::Pentamino},
    CaptionEntry{"Formule", Activity::Formule},
    CaptionEntry{"Reversi", Activity::Reversi},
    CaptionEntry{"Klobásky", Activity::Klobasky},
    CaptionEntry{"Hexamína", Activity::Hexamino},
    CaptionEntry{"Ďatľotest", Activity::TypingTest},
    CaptionEntry{"Mind", Activity::Mind},
    CaptionEntry{"Zezurudo", Activity::Zezurudo},
    CaptionEntry{"Hádaj, na čo myslím", Activity::GuessThought},
    CaptionEntry{"Šibenička", Activity::Hangman},
    CaptionEntry{"Zorboj", Activity::Zorboj},
    CaptionEntry{"Tabuľky súťaží", Activity::ResultTables},
    CaptionEntry{"Deraviraz na portáli", Activity::DerawirazWeb},
    CaptionEntry{"Milionár", Activity::Milionar},
    CaptionEntry{"Zorvan Creator", Activity::Creator},
    CaptionEntry{"Rorezizaz", Activity::RoreZizaz},
    CaptionEntry{"Hlasovací panel", Activity::Voting},
    CaptionEntry{"Zorboj o letný tábor", Activity::Zorboj},
    CaptionEntry{"Tabuľky, výsledky, rekordy", Activity::ResultTables},
    CaptionEntry{"Deraviraz na webe", Activity::DerawirazWeb},
    CaptionEntry{"Deraviraz", Activity::DerawirazWeb},
    CaptionEntry{"Ďatľo test", Activity::TypingTest},
};

QString normalized(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char('&'));
    return s.trimmed().toCaseFolded();
}

} // namespace

int activityPictureIndex(const QString& caption)
{
    const QString wanted = normalized(caption);
    if (wanted.isEmpty())
        return -1;
    for (const auto& entry : kCaptions) {
        if (normalized(QString::fromUtf8(entry.caption)) == wanted)
            return kActivityFirst + static_cast<int>(entry.activity);
    }
    return -1;
}

QStringList activityCaptions()
{
    QStringList out;
    for (int i = 0; i < kActivityCount; ++i)
        out << QString::fromUtf8(kCaptions[static_cast<size_t>(i)].caption);
    return out;
}

} // namespace zorvan
