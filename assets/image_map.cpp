/*
 * Holds the eleven clickable places of the land picture as a table in reference coordinates,
 * together with their control names, hints and outline kinds. Each accessor checks the index with
 * valid and returns an empty or default value when it is out of range. placeRect scales a
 * reference rectangle onto the picture size using the integer round-half-even of scaleRounded,
 * then shifts it by the offset that centres the picture in the given area.
 */
#include "assets/image_map.h"

#include <array>
#include <cstdlib>

namespace zorvan {

namespace {

// control is read as Latin-1 and hint as UTF-8 by the accessors below.
struct PlaceData
{
    const char* control;
    const char* hint;
    QRect rect;
    ImageMap::Outline outline;
};

using O = ImageMap::Outline;

const std::array<PlaceData, ImageMap::kPlaceCount>& places()
{
    // Entries are indexed by the Place enum value, so their order must follow that enum. The table
    // is built on first use.
    static const std::array<PlaceData, ImageMap::kPlaceCount> table{{
        {"ShapeArt", "ART Klub", QRect(220, 148, 61, 37), O::Rectangle},
        {"ShapeNaboj", "Náboj", QRect(136, 192, 81, 53), O::Ellipse},
        {"ShapeTab", "Výsledky, tabuľky, rekordy", QRect(452, 76, 89, 61), O::Rectangle},
        {"ShapeGrp", "Grand Prix", QRect(412, 204, 53, 49), O::Ellipse},
        {"ShapeChat", "Chat", QRect(508, 164, 61, 53), O::Rectangle},
        {"ShapePosta", "Pošta", QRect(320, 124, 57, 45), O::Rounded},
        {"ShapeBilar", "Bilariáda", QRect(332, 248, 77, 69), O::Rectangle},
        {"ShapeMatB", "Matboj", QRect(488, 236, 93, 53), O::Rectangle},
        {"ShapeSkola", "Deraviraz", QRect(184, 308, 81, 45), O::Rectangle},
        {"ShapeZVN", "ZeVeeN noviny", QRect(248, 364, 65, 49), O::Rectangle},
        {"ShapeSpol", "Spoločenské hry", QRect(252, 204, 77, 49), O::Rectangle},
    }};
    return table;
}

bool valid(int place)
{
    return place >= 0 && place < ImageMap::kPlaceCount;
}

} // namespace

QString ImageMap::controlName(int place)
{
    return valid(place) ? QString::fromLatin1(places()[place].control) : QString();
}

QString ImageMap::hint(int place)
{
    return valid(place) ? QString::fromUtf8(places()[place].hint) : QString();
}

ImageMap::Outline ImageMap::outline(int place)
{
    // Out of range falls back to Rectangle, just as the text accessors give an empty string.
    return valid(place) ? places()[place].outline : Outline::Rectangle;
}

QRect ImageMap::referenceRect(int place)
{
    return valid(place) ? places()[place].rect : QRect();
}

int ImageMap::scaleRounded(int value, int numerator, int denominator)
{
    // The product is formed in 64 bits, so value × numerator cannot overflow int. Example: 220 ×
    // 1020 / 708 gives 316 with remainder 672; twice that is 1344 > 708, so the result is 317. For
    // an exact half, 1/2 stays 0 and 3/2 becomes 2.
    const long long product = static_cast<long long>(value) * numerator;
    long long quotient = product / denominator;
    const long long twiceRest = 2 * std::llabs(product % denominator);
    // The correction moves away from zero: −3/2 truncates to −1, which is odd, so the result is
    // −2.
    const int sign = product < 0 ? -1 : 1;
    if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0))
        quotient += sign;
    return static_cast<int>(quotient);
}

QRect ImageMap::placeRect(int place, QSize pictureArea)
{
    if (!valid(place))
        return {};
    const QRect r = places()[place].rect;
    const int pw = kPictureSize.width(), ph = kPictureSize.height();
    const int rw = kReferenceSize.width(), rh = kReferenceSize.height();
    // C++ division truncates toward zero, which is the halving the layout wants when the
    // area is narrower than the picture.
    const int left = scaleRounded(r.x(), pw, rw) + (pictureArea.width() - pw) / 2;
    const int top = scaleRounded(r.y(), ph, rh) + (pictureArea.height() - ph) / 2;
    // Width example: 61 × 1020 / 708 gives 87 with remainder 624, which rounds up to 88.
    return QRect(left, top, scaleRounded(r.width(), pw, rw), scaleRounded(r.height(), ph, rh));
}

} // namespace zorvan
