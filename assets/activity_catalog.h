#pragma once

#include <QString>
#include <QStringList>

namespace zorvan {

// Member picture numbers with a fixed meaning; board games and selectors address them by number.
inline constexpr int kTraxTileFirst = 58;
inline constexpr int kTraxTileCount = 6;
inline constexpr int kChessPieceFirst = 132;
inline constexpr int kChessPieceCount = 12;
inline constexpr int kActivityFirst = 144;
inline constexpr int kActivityCount = 20;
inline constexpr int kMemberPictureCount = kActivityFirst + kActivityCount;
inline constexpr int kFacePictureCount = 152;
inline constexpr int kFaceGoodFood = 130;
inline constexpr int kFaceWormyApple = 131;

// Activity icons in member-picture order (index = kActivityFirst + position).
enum class Activity
{
    Gomoku,
    Trax,
    Chess,
    Pentamino,
    Formule,
    Reversi,
    Klobasky,
    Hexamino,
    TypingTest,
    Mind,
    Zezurudo,
    GuessThought,
    Hangman,
    Zorboj,
    ResultTables,
    DerawirazWeb,
    Milionar,
    Creator,
    RoreZizaz,
    Voting
};

// Member picture number for a selector caption or menu text ("&" accelerators and case ignored);
// -1 when the caption names no known activity.
int activityPictureIndex(const QString& caption);

// The captions the selector dialogs show, one per activity, in picture order.
QStringList activityCaptions();

} // namespace zorvan
