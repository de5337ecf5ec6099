#pragma once
// The clickable places of the land picture. Geometry only: the places are kept in the
// coordinates of a 708 x 460 reference drawing and scaled onto the 1020 x 797 picture,
// which is centred in whatever area the main window gives it.

#include <QRect>
#include <QSize>
#include <QString>

namespace zorvan {

class ImageMap
{
public:
    enum Place
    {
        Art,
        Naboj,
        Tab,
        Grp,
        Chat,
        Posta,
        Bilar,
        MatB,
        Skola,
        ZVN,
        Spol,
    };
    enum class Outline
    {
        Rectangle,
        Ellipse,
        Rounded
    };

    static constexpr int kPlaceCount = 11;
    static constexpr QSize kReferenceSize{708, 460};
    static constexpr QSize kPictureSize{1020, 797};

    // Control name of the place ("ShapeArt", ...).
    static QString controlName(int place);
    // Hint shown while the mouse rests on the place.
    static QString hint(int place);
    static Outline outline(int place);
    // The place in reference coordinates.
    static QRect referenceRect(int place);
    // The place over a picture centred in an area of the given size.
    static QRect placeRect(int place, QSize pictureArea);

    // numerator * value / denominator rounded to the nearest integer, an exact half to the even
    // neighbour; done in integers so that a half is recognised exactly.
    static int scaleRounded(int value, int numerator, int denominator);
};

} // namespace zorvan
