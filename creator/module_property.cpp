/*
 * Maps each stored property code to a label and a pointer to the ModuleObject field it reads and
 * writes. Several codes share one field, as 5, 6, 58 and 66 do with border. findProperty finds a
 * code's entry, and value and setValue move that field in and out of a QVariant through
 * std::visit. storedProperties gives, per object class, the codes it stores and their order,
 * always starting with the common ones.
 */
#include "module_property.h"

namespace zorvan::creator {

namespace {
using O = ModuleObject;

// findProperty scans this array front to back and returns the first entry with a matching code.
const ModuleProperty kProperties[] = {
    {0, "Farba", &O::color},
    {1, "Prichytenie", &O::align},
    {2, "Popis", &O::caption},
    {3, "Text", &O::lines},
    {4, "- zarovnanie", &O::alignment},
    {5, "Vonkajší rám", &O::border},
    {6, "Vonkajší rám", &O::border},
    {7, "Vnútorný rám", &O::bevelKind},
    {8, "- vnútro", &O::bevelInner},
    {9, "- vonkajšok", &O::bevelOuter},
    {11, "3D zobrazenie", &O::ctl3D},
    {12, "- vľavo", &O::bevelEdges},
    {16, "Písmo", &O::font},
    {23, "Posuvníky", &O::scrollBars},
    {25, "Zalomenie riadku", &O::wordWrap},
    {26, "- zarovnanie", &O::alignment},
    {27, "Meno", &O::name},
    {29, "Zľava", &O::left},
    {30, "Zhora", &O::top},
    {31, "Šírka", &O::width},
    {32, "Výška", &O::height},
    {33, "Parameter", &O::parameter},
    {34, "Centrovanie", &O::center},
    {35, "Obrázok", &O::picture},
    {36, "Zachovať proporcie", &O::proportional},
    {37, "Prispôsobiť", &O::stretch},
    {38, "Priesvitnosť", &O::transparent},
    {39, "- medzera", &O::spacing},
    {40, "Povolenie", &O::enabled},
    {41, "Predvoľba", &O::isDefault},
    {42, "Obrázok", &O::glyph},
    {43, "Druh", &O::buttonKind},
    {44, "Rozloženie", &O::glyphLayout},
    {45, "Bublinová nápoveda", &O::hint},
    {46, "Ukáž bublinu", &O::showHint},
    {47, "- okraj", &O::margin},
    {49, "- počet", &O::numGlyphs},
    {50, "Test", &O::caption},
    {51, "Odpovede", &O::answers},
    {52, "Počet stĺpcov", &O::answerColumns},
    {53, "Poloha zvislo", &O::layout},
    {54, "Priesvitnosť", &O::transparent},
    {55, "- zarovnanie", &O::alignment},
    {56, "Zalomenie riadku", &O::wordWrap},
    {57, "- zarovnanie", &O::alignment},
    {58, "Vonkajší rám", &O::border},
    {59, "Rám - šírka", &O::borderWidth},
    {60, "Viditeľnosť", &O::visible},
    {61, "Rám - vnútro", &O::bevelInner},
    {62, "Rám - vonkajšok", &O::bevelOuter},
    {63, "Rám - hĺbka", &O::bevelWidth},
    {64, "Počet stĺpcov", &O::colCount},
    {65, "Počet riadkov", &O::rowCount},
    {66, "Vonkajší rám", &O::border},
    {67, "Šírka stĺpcov", &O::colWidths},
    {68, "Výška riadkov", &O::rowHeights},
    {69, "Stĺpcov hlavičky", &O::fixedCols},
    {70, "Riadkov hlavičky", &O::fixedRows},
    {71, "Farba hlavičky", &O::fixedColor},
    {72, "Hrúbka čiar", &O::gridLineWidth},
    {73, "Zvislé čiary hlavičky", &O::options},
    {82, "Posuvníky", &O::scrollBars},
    {83, "Video", &O::video},
    {84, "Beží", &O::active},
    {85, "Počet opakovaní", &O::repetitions},
    {86, "Prvý snímok", &O::startFrame},
    {87, "Posledný snímok", &O::stopFrame},
    {88, "Centrovanie", &O::center},
    {89, "Rám - šírka", &O::borderWidth},
    {90, "Priesvitnosť", &O::transparent},
    {92, "Ikona", &O::icon},
    {93, "Farba výplne", &O::brush},
    {95, "Farba čiary", &O::pen},
    {99, "Tvar", &O::shape},
};

// Name, parameter, left, top, width, height, hint and hint flag, in the order every class list
// begins with.
const QList<int> kCommon = {27, 33, 29, 30, 31, 32, 45, 46};

QList<int> withCommon(std::initializer_list<int> rest)
{
    // The common codes come first and the class's own codes follow: withCommon({99, 1, 95, 93})
    // gives 27, 33, 29, 30, 31, 32, 45, 46, 99, 1, 95, 93.
    QList<int> out = kCommon;
    out.append(QList<int>(rest));
    return out;
}
} // namespace

QVariant ModuleProperty::value(const ModuleObject& obj) const
{
    // Wraps the field in a QVariant of the field's own type. ModuleFont and ModuleImage are
    // registered for this with Q_DECLARE_METATYPE.
    return std::visit([&](auto member) { return QVariant::fromValue(obj.*member); }, field);
}

bool ModuleProperty::setValue(ModuleObject& obj, const QVariant& value) const
{
    return std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(obj.*member)>;
            // A value that cannot convert to the field's type leaves the object untouched and
            // returns false. Otherwise the converted value is assigned and true is returned.
            if (!value.canConvert<T>())
                return false;
            obj.*member = value.value<T>();
            return true;
        },
        field);
}

const ModuleProperty* findProperty(int code)
{
    for (const ModuleProperty& p : kProperties)
        if (p.code == code)
            return &p;
    // Unknown codes give nullptr.
    return nullptr;
}

const QList<int>& storedProperties(ObjectClass cls)
{
    // The lists are function-local statics built on the first call, so the returned references
    // stay valid for the rest of the program.
    static const QList<int> label = withCommon({2, 55, 0, 1, 53, 54, 56, 16});
    static const QList<int> memo = withCommon({3, 26, 0, 1, 6, 7, 8, 9, 12, 11, 23, 25, 16});
    static const QList<int> picture = withCommon({35, 1, 34, 36, 37, 38});
    static const QList<int> video = withCommon({83, 84, 85, 86, 87, 1, 88, 0, 89, 90});
    static const QList<int> table = withCommon({64, 65, 0, 1, 66, 11, 67, 68, 69, 70, 71, 72, 73, 82, 16});
    static const QList<int> button = withCommon({2, 42, 49, 43, 44, 47, 39, 41, 40, 16});
    static const QList<int> test = withCommon({50, 51, 52, 0, 1, 11, 16});
    static const QList<int> panel = withCommon({2, 57, 0, 1, 58, 61, 62, 63, 59, 11, 60, 16});
    static const QList<int> textLine = withCommon({2, 4, 0, 1, 5, 7, 8, 9, 12, 16});
    static const QList<int> shape = withCommon({99, 1, 95, 93});
    static const QList<int> page = withCommon({0, 92, 16});
    switch (cls) {
    case ObjectClass::Label:
        return label;
    case ObjectClass::Memo:
        return memo;
    case ObjectClass::Picture:
        return picture;
    case ObjectClass::Video:
        return video;
    case ObjectClass::Table:
        return table;
    case ObjectClass::Button:
        return button;
    case ObjectClass::TestQuestion:
        return test;
    case ObjectClass::Panel:
        return panel;
    case ObjectClass::TextLine:
        return textLine;
    case ObjectClass::Shape:
        return shape;
    case ObjectClass::Page:
        break;
    }
    // Page, and any class value the switch does not name, falls through to the page list.
    return page;
}

} // namespace zorvan::creator
