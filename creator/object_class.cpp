/*
 * Converts object classes to and from their stored byte, and gives each class its class name and
 * its base name.
 */
#include "object_class.h"

namespace zorvan::creator {

std::optional<ObjectClass> objectClassFromByte(quint8 byte)
{
    // Only these byte values name a class; for any other byte the reader treats the record as
    // damaged.
    switch (byte) {
    case 0:
    case 2:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 255:
        return ObjectClass(byte);
    default:
        return std::nullopt;
    }
}

QString className(ObjectClass cls)
{
    switch (cls) {
    case ObjectClass::Label:
        return QStringLiteral("TLabel");
    case ObjectClass::Memo:
        return QStringLiteral("TMemo");
    case ObjectClass::Picture:
        return QStringLiteral("TImage");
    case ObjectClass::Video:
        return QStringLiteral("TAnimate");
    case ObjectClass::Table:
        return QStringLiteral("TStringGrid");
    case ObjectClass::Button:
        return QStringLiteral("TBitBtn");
    case ObjectClass::TestQuestion:
        return QStringLiteral("TRadioGroup");
    case ObjectClass::Panel:
        return QStringLiteral("TPanel");
    case ObjectClass::TextLine:
        return QStringLiteral("TStaticText");
    case ObjectClass::Shape:
        return QStringLiteral("TShape");
    case ObjectClass::Page:
        return QStringLiteral("TEduCreator");
    }
    // Reached only by a value outside the enumerators, which objectClassFromByte never produces.
    return {};
}

QString baseName(ObjectClass cls)
{
    switch (cls) {
    case ObjectClass::Label:
        return QStringLiteral("RiadkovyPopis");
    case ObjectClass::Memo:
        return QStringLiteral("TextovyBlok");
    case ObjectClass::Picture:
        return QStringLiteral("Obrazok");
    case ObjectClass::Video:
        return QStringLiteral("Video");
    case ObjectClass::Table:
        return QStringLiteral("Tabulka");
    case ObjectClass::Button:
        return QStringLiteral("Tlacidlo");
    case ObjectClass::TestQuestion:
        return QStringLiteral("Test");
    case ObjectClass::Panel:
        return QStringLiteral("Panel");
    case ObjectClass::TextLine:
        return QStringLiteral("TextovyRiadok");
    case ObjectClass::Shape:
        return QStringLiteral("Obrazec");
    // The page has no base name, so an empty string is returned.
    case ObjectClass::Page:
        return {};
    }
    return {};
}

} // namespace zorvan::creator
