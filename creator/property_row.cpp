/*
 * Defines the inspector's property rows and the tables that choose them. Each row has a numeric
 * code and a key, reads the text shown for an object or for the module header, and applies typed
 * text by changing a copy and handing it to the document as one undo step named after the key.
 * Typed text is checked before anything changes: bad input or a missing object gives Refused, a
 * name already used by another object gives Duplicate, and otherwise the document's answer gives
 * Changed or Unchanged. The registry builds every row once, keyed by code. inspectorRows gives,
 * for each object class, the ordered list of codes, and every list begins with the same common
 * rows. parseInspectorNumber reads the decimal or "$" hexadecimal text that number and color rows
 * accept, and colorText writes colors in that "$" form.
 */
#include "property_row.h"

#include "common/date_formats.h"
#include "module_format.h"

#include <QHash>

#include <functional>
#include <memory>

namespace zorvan::creator {

namespace {

using O = ModuleObject;
using K = PropertyRow::Kind;
using A = PropertyRow::Applied;

// The labels contain non-ASCII letters, so the literals are decoded as UTF-8 rather than Latin-1.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Yes/no rows store the index into this list: index 0 means false or a cleared bit, and index 1
// means true or a set bit.
const QStringList kNoYes = {u("Nie"), u("Áno")};

// Applies a changed copy of the object as one undo step named after the row.
A commit(ModuleDocument& doc, ObjectId id, const O& changed, const QString& key)
{
    // The document decides whether the copy differs from the object. Its true result becomes
    // Changed and its false result becomes Unchanged, so callers can tell a real edit from a
    // no-op.
    return doc.changeObject(id, changed, key) ? A::Changed : A::Unchanged;
}

// Edits one QString member through a member pointer, so one class serves any text field. Several
// codes may point at the same member, for example codes 2 and 50 both edit caption.
class TextProperty : public PropertyRow
{
public:
    TextProperty(int code, const char* key, QString O::*field) : PropertyRow(code, key, K::Text), m_field(field) {}
    QString text(const ModuleDocument& doc, ObjectId id) const override
    {
        const O* obj = doc.object(id);
        return obj ? obj->*m_field : QString();
    }
    Applied apply(ModuleDocument& doc, ObjectId id, const QString& typed) const override
    {
        const O* obj = doc.object(id);
        // An empty text is accepted. Only a missing object or text longer than kMaxTextLength is
        // refused, and then nothing is changed.
        if (!obj || typed.size() > kMaxTextLength)
            return A::Refused;
        // The whole object is copied and only the one field is replaced, so changeObject always
        // receives a complete object.
        O changed = *obj;
        changed.*m_field = typed;
        return commit(doc, id, changed, key());
    }

private:
    QString O::*m_field;
};

// Row 27 holds the object's name. Unlike TextProperty it trims the text and requires it to be
// non-empty and unique.
class NameProperty : public PropertyRow
{
public:
    NameProperty() : PropertyRow(27, "Meno", K::Name) {}
    QString text(const ModuleDocument& doc, ObjectId id) const override
    {
        const O* obj = doc.object(id);
        return obj ? obj->name : QString();
    }
    Applied apply(ModuleDocument& doc, ObjectId id, const QString& typed) const override
    {
        const O* obj = doc.object(id);
        if (!obj)
            return A::Refused;
        const QString name = typed.trimmed();
        // A name identifies the object in the list and in the file; an empty one cannot.
        if (name.isEmpty() || name.size() > kMaxTextLength)
            return A::Refused;
        // The object's own id is excluded, so retyping the current name (even with spaces around
        // it) is not a duplicate and goes on to commit.
        if (const auto other = doc.findByName(name); other && *other != id)
            return A::Duplicate;
        O changed = *obj;
        changed.name = name;
        return commit(doc, id, changed, key());
    }
};

// Reads a value as qint64 and writes it as qint32 through the getter and setter. Both bounds are
// inclusive and default to the full qint32 range.
class NumberProperty : public PropertyRow
{
public:
    using Get = std::function<qint64(const O&)>;
    using Set = std::function<void(O&, qint32)>;
    NumberProperty(int code, const char* key, Get get, Set set, qint64 min = INT32_MIN, qint64 max = INT32_MAX)
        : PropertyRow(code, key, K::Number), m_get(std::move(get)), m_set(std::move(set)), m_min(min), m_max(max)
    {
    }
    QString text(const ModuleDocument& doc, ObjectId id) const override
    {
        const O* obj = doc.object(id);
        return obj ? QString::number(m_get(*obj)) : QString();
    }
    Applied apply(ModuleDocument& doc, ObjectId id, const QString& typed) const override
    {
        const O* obj = doc.object(id);
        const std::optional<qint64> value = parseInspectorNumber(typed);
        // The range is checked on the 64-bit value before the qint32 cast, so the cast never
        // wraps. For example, "$FFFFFFFF" parses to 4294967295, which is above INT32_MAX, so a row
        // with default bounds refuses it.
        if (!obj || !value || *value < m_min || *value > m_max)
            return A::Refused;
        O changed = *obj;
        m_set(changed, qint32(*value));
        return commit(doc, id, changed, key());
    }

private:
    Get m_get;
    Set m_set;
    qint64 m_min;
    qint64 m_max;
};

// A color row accepts anything from INT32_MIN to UINT32_MAX, which is wider than a number row, so
// both a negative decimal and a full eight-digit "$" value are taken.
class ColorProperty : public PropertyRow
{
public:
    using Get = std::function<ModuleColor(const O&)>;
    using Set = std::function<void(O&, ModuleColor)>;
    ColorProperty(int code, const char* key, Get get, Set set)
        : PropertyRow(code, key, K::Color), m_get(std::move(get)), m_set(std::move(set))
    {
    }
    QString text(const ModuleDocument& doc, ObjectId id) const override
    {
        const O* obj = doc.object(id);
        return obj ? colorText(m_get(*obj)) : QString();
    }
    Applied apply(ModuleDocument& doc, ObjectId id, const QString& typed) const override
    {
        const O* obj = doc.object(id);
        const std::optional<qint64> value = parseInspectorNumber(typed);
        if (!obj || !value || *value < INT32_MIN || *value > UINT32_MAX)
            return A::Refused;
        O changed = *obj;
        // The value passes through quint32 before qint32 so that either form keeps its bit
        // pattern: "$FFFFFFFF" becomes 4294967295, then 0xFFFFFFFF, then -1, the same color as
        // typing -1.
        m_set(changed, ModuleColor(qint32(quint32(*value))));
        return commit(doc, id, changed, key());
    }
    // These give direct access to the color as a ModuleColor, without going through text or the
    // undo step.
    ModuleColor color(const O& obj) const { return m_get(obj); }
    void setColor(O& obj, ModuleColor color) const { m_set(obj, color); }

private:
    Get m_get;
    Set m_set;
};

// Stores the index of the chosen entry in the object. The text is the entry at that index, or
// empty when the stored index lies outside the list.
class ChoiceProperty : public PropertyRow
{
public:
    using Get = std::function<int(const O&)>;
    using Set = std::function<void(O&, int)>;
    ChoiceProperty(int code, const char* key, QStringList choices, Get get, Set set)
        : PropertyRow(code, key, K::Choice), m_choices(std::move(choices)), m_get(std::move(get)),
          m_set(std::move(set))
    {
    }
    QStringList choices() const override { return m_choices; }
    QString text(const ModuleDocument& doc, ObjectId id) const override
    {
        const O* obj = doc.object(id);
        return obj ? m_choices.value(m_get(*obj)) : QString();
    }
    Applied apply(ModuleDocument& doc, ObjectId id, const QString& typed) const override
    {
        const O* obj = doc.object(id);
        // The typed text must match an entry exactly, with no trimming and case-sensitive. Any
        // other text is refused.
        const qsizetype index = m_choices.indexOf(typed);
        if (!obj || index < 0)
            return A::Refused;
        O changed = *obj;
        m_set(changed, int(index));
        return commit(doc, id, changed, key());
    }

private:
    QStringList m_choices;
    Get m_get;
    Set m_set;
};

// Rows of the module header on the page.
class HeaderTextProperty : public PropertyRow
{
public:
    // Header rows ignore the object id and read or replace a field of the document's single
    // header.
    HeaderTextProperty(int code, const char* key, QString ModuleHeader::*field)
        : PropertyRow(code, key, K::Text), m_field(field)
    {
    }
    QString text(const ModuleDocument& doc, ObjectId) const override { return doc.header().*m_field; }
    Applied apply(ModuleDocument& doc, ObjectId, const QString& typed) const override
    {
        if (typed.size() > kMaxTextLength)
            return A::Refused;
        ModuleHeader changed = doc.header();
        changed.*m_field = typed;
        // The header change goes through changeHeader, so it is also one undo step named after the
        // row.
        return doc.changeHeader(changed, key()) ? A::Changed : A::Unchanged;
    }

private:
    QString ModuleHeader::*m_field;
};

// Row 103 stores the chosen index as quint8 in codeProtection. A stored value outside the three
// entries shows as empty text.
class ProtectionProperty : public PropertyRow
{
public:
    ProtectionProperty() : PropertyRow(103, "Ochrana kódu", K::Choice) {}
    QStringList choices() const override { return {u("Utajiť"), u("Zverejniť"), u("Pre zborovňu")}; }
    QString text(const ModuleDocument& doc, ObjectId) const override
    {
        return choices().value(doc.header().codeProtection);
    }
    Applied apply(ModuleDocument& doc, ObjectId, const QString& typed) const override
    {
        const qsizetype index = choices().indexOf(typed);
        if (index < 0)
            return A::Refused;
        ModuleHeader changed = doc.header();
        changed.codeProtection = quint8(index);
        return doc.changeHeader(changed, key()) ? A::Changed : A::Unchanged;
    }
};

// The text is computed from the whole document. Typed text is always refused, so the row can never
// change anything.
class ReadOnlyProperty : public PropertyRow
{
public:
    using Get = std::function<QString(const ModuleDocument&)>;
    ReadOnlyProperty(int code, const char* key, Get get) : PropertyRow(code, key, K::ReadOnly), m_get(std::move(get)) {}
    QString text(const ModuleDocument& doc, ObjectId) const override { return m_get(doc); }
    Applied apply(ModuleDocument&, ObjectId, const QString&) const override { return A::Refused; }

private:
    Get m_get;
};

// The row only shows a fixed "..." marker and refuses every typed text.
class DialogProperty : public PropertyRow
{
public:
    DialogProperty(int code, const char* key) : PropertyRow(code, key, K::Dialog) {}
    QString text(const ModuleDocument&, ObjectId) const override { return QStringLiteral("..."); }
    Applied apply(ModuleDocument&, ObjectId, const QString&) const override { return A::Refused; }
};

// "Prichytenie": an object aligned to a side of its parent takes that side's full length there.
class AlignProperty : public PropertyRow
{
public:
    AlignProperty() : PropertyRow(1, "Prichytenie", K::Choice) {}
    QStringList choices() const override
    {
        return {u("Žiadne"), u("Nahor"), u("Nadol"), u("Naľavo"), u("Napravo"), u("Rozprestrieť"), u("Užívateľské")};
    }
    QString text(const ModuleDocument& doc, ObjectId id) const override
    {
        const O* obj = doc.object(id);
        return obj ? choices().value(obj->align) : QString();
    }
    // Changing the alignment also moves and resizes the object within its parent in the same
    // commit, so one undo step restores both.
    Applied apply(ModuleDocument& doc, ObjectId id, const QString& typed) const override
    {
        const O* obj = doc.object(id);
        const qsizetype index = choices().indexOf(typed);
        if (!obj || index < 0)
            return A::Refused;
        O changed = *obj;
        changed.align = quint8(index);
        // The page itself keeps its bounds; only objects inside it are aligned.
        if (id != kPageId)
            alignWithin(changed, doc.parentSize(id));
        return commit(doc, id, changed, key());
    }
    // Sets the bounds from the parent's size according to the align index. Each side keeps the
    // object's own size across it: for a parent of 400x300 and an object 50 high, bottom (2) gives
    // left 0, top 250, width 400, height 50. Index 0 and index 6 leave the bounds as they are.
    static void alignWithin(O& o, const QSize& parent)
    {
        switch (o.align) {
        case 1: // top
            o.left = 0;
            o.top = 0;
            o.width = parent.width();
            break;
        case 2: // bottom
            o.left = 0;
            o.top = parent.height() - o.height;
            o.width = parent.width();
            break;
        case 3: // left
            o.left = 0;
            o.top = 0;
            o.height = parent.height();
            break;
        case 4: // right
            o.left = parent.width() - o.width;
            o.top = 0;
            o.height = parent.height();
            break;
        case 5: // fill
            o.left = 0;
            o.top = 0;
            o.width = parent.width();
            o.height = parent.height();
            break;
        default:
            break;
        }
    }
};

// Builders for the common shapes of rows.
template <typename T> std::unique_ptr<PropertyRow> number(int code, const char* key, T O::*field, qint64 min = INT32_MIN, qint64 max = INT32_MAX)
{
    // Builds a number row for any integral member: it widens the member to qint64 to read it and
    // casts the qint32 back to the member's type to write it.
    return std::make_unique<NumberProperty>(
        code, key, [field](const O& o) { return qint64(o.*field); }, [field](O& o, qint32 v) { o.*field = T(v); }, min,
        max);
}

// Builds a choice row whose stored value is the entry index cast to the member's type.
template <typename T> std::unique_ptr<PropertyRow> choice(int code, const char* key, QStringList list, T O::*field)
{
    return std::make_unique<ChoiceProperty>(
        code, key, std::move(list), [field](const O& o) { return int(o.*field); },
        [field](O& o, int v) { o.*field = T(v); });
}

// Builds a yes/no row for a bool member, where any non-zero index stores true.
std::unique_ptr<PropertyRow> flag(int code, const char* key, bool O::*field)
{
    return std::make_unique<ChoiceProperty>(
        code, key, kNoYes, [field](const O& o) { return o.*field ? 1 : 0; }, [field](O& o, int v) { o.*field = v != 0; });
}

// Builds a yes/no row that sets or clears only the bits of mask in the member and keeps all other
// bits.
template <typename T> std::unique_ptr<PropertyRow> bit(int code, const char* key, T O::*field, unsigned mask)
{
    return std::make_unique<ChoiceProperty>(
        code, key, kNoYes, [field, mask](const O& o) { return (o.*field & mask) ? 1 : 0; },
        [field, mask](O& o, int v) { o.*field = T(v ? (o.*field | mask) : (o.*field & ~mask)); });
}

// Same as bit, applied to the font style byte.
std::unique_ptr<PropertyRow> fontBit(int code, const char* key, quint8 mask)
{
    return std::make_unique<ChoiceProperty>(
        code, key, kNoYes, [mask](const O& o) { return (o.font.style & mask) ? 1 : 0; },
        [mask](O& o, int v) { o.font.style = quint8(v ? (o.font.style | mask) : (o.font.style & ~mask)); });
}

// Wraps a getter and setter into a ColorProperty.
std::unique_ptr<PropertyRow> color(int code, const char* key, ColorProperty::Get get, ColorProperty::Set set)
{
    return std::make_unique<ColorProperty>(code, key, std::move(get), std::move(set));
}

// A table larger than this is refused: every cell is a string in the file and a widget row on the page.
constexpr qint64 kMaxTableCount = 1000;

// Built on the first call and kept for the program's life; the static local's initialization runs
// once. QHash::insert replaces an existing key, so each code must be added at most once or the
// later row wins.
const QHash<int, std::shared_ptr<PropertyRow>>& registry()
{
    static const QHash<int, std::shared_ptr<PropertyRow>> all = [] {
        QHash<int, std::shared_ptr<PropertyRow>> m;
        const auto add = [&m](std::unique_ptr<PropertyRow> p) {
            const int code = p->code();
            m.insert(code, std::shared_ptr<PropertyRow>(std::move(p)));
        };
        // Lists used by several rows. The stored index is the position in the list, so the order
        // of the entries must not change.
        const QStringList textAlign = {u("Naľavo"), u("Napravo"), u("Na stred")};
        const QStringList border2 = {u("Žiadny"), u("Jednoduchý")};
        const QStringList bevel = {u("Žiadny"), u("Znížený"), u("Vystúpený"), u("Posunutý")};
        const QStringList scroll = {u("Žiadny"), u("Vodorovný"), u("Zvislý"), u("Oba")};

        add(color(0, "Farba", [](const O& o) { return o.color; }, [](O& o, ModuleColor c) { o.color = c; }));
        add(std::make_unique<AlignProperty>());
        add(std::make_unique<TextProperty>(2, "Popis", &O::caption));
        add(std::make_unique<DialogProperty>(3, "Text"));
        add(choice(4, "- zarovnanie", textAlign, &O::alignment));
        // Codes 5, 6, 58 and 66 all edit border. Only code 5 offers the third entry, and the
        // class's row list decides which one an object gets.
        add(choice(5, "Vonkajší rám", {u("Žiadny"), u("Jednoduchý"), u("Priestorový")}, &O::border));
        add(choice(6, "Vonkajší rám", border2, &O::border));
        add(choice(7, "Vnútorný rám", {u("Žiadny"), u("Výrazný"), u("Stredný"), u("Jemný")}, &O::bevelKind));
        add(choice(8, "- vnútro", bevel, &O::bevelInner));
        add(choice(9, "- vonkajšok", bevel, &O::bevelOuter));
        add(flag(11, "3D zobrazenie", &O::ctl3D));
        add(bit(12, "- vľavo", &O::bevelEdges, 1));
        add(bit(13, "- hore", &O::bevelEdges, 2));
        add(bit(14, "- vpravo", &O::bevelEdges, 4));
        add(bit(15, "- dole", &O::bevelEdges, 8));
        add(std::make_unique<DialogProperty>(16, "Písmo"));
        add(color(17, "- farba", [](const O& o) { return o.font.color; }, [](O& o, ModuleColor c) { o.font.color = c; }));
        add(fontBit(18, "- tučné", ModuleFont::Bold));
        add(fontBit(19, "- šikmé", ModuleFont::Italic));
        add(fontBit(20, "- podčiarknuté", ModuleFont::Underline));
        add(fontBit(21, "- preškrtnuté", ModuleFont::StrikeOut));
        // Font size is limited to 1 through 500, unlike most number rows, which use the full
        // qint32 range.
        add(std::make_unique<NumberProperty>(
            22, "- veľkosť", [](const O& o) { return qint64(o.font.size); }, [](O& o, qint32 v) { o.font.size = v; }, 1,
            500));
        add(choice(23, "Posuvníky", scroll, &O::scrollBars));
        add(flag(25, "Zalomenie riadku", &O::wordWrap));
        add(choice(26, "- zarovnanie", textAlign, &O::alignment));
        add(std::make_unique<NameProperty>());
        add(std::make_unique<DialogProperty>(28, "Aktivita"));
        add(number(29, "Zľava", &O::left));
        add(number(30, "Zhora", &O::top));
        add(number(31, "Šírka", &O::width));
        add(number(32, "Výška", &O::height));
        add(number(33, "Parameter", &O::parameter));
        add(flag(34, "Centrovanie", &O::center));
        add(std::make_unique<DialogProperty>(35, "Obrázok"));
        add(flag(36, "Zachovať proporcie", &O::proportional));
        add(flag(37, "Prispôsobiť", &O::stretch));
        add(flag(38, "Priesvitnosť", &O::transparent));
        add(number(39, "- medzera", &O::spacing));
        add(flag(40, "Povolenie", &O::enabled));
        add(flag(41, "Predvoľba", &O::isDefault));
        add(std::make_unique<DialogProperty>(42, "Obrázok"));
        add(choice(43, "Druh",
                   {u("Špeciálny"), u("OK"), u("Zrušiť"), u("Pomoc"), u("Áno"), u("Nie"), u("Zavrieť"), u("Prerušiť"),
                    u("Znova"), u("Ignorovať"), u("Všetko")},
                   &O::buttonKind));
        add(choice(44, "Rozloženie", {u("Obrázok vľavo"), u("Obrázok vpravo"), u("Obrázok hore"), u("Obrázok dole")},
                   &O::glyphLayout));
        add(std::make_unique<TextProperty>(45, "Bublinová nápoveda", &O::hint));
        add(flag(46, "Ukáž bublinu", &O::showHint));
        add(number(47, "- okraj", &O::margin));
        // The count is stored as its low byte, while the range check allows the full qint32 range:
        // typing 300 stores 300 & 0xFF = 44.
        add(std::make_unique<NumberProperty>(
            49, "- počet", [](const O& o) { return qint64(o.numGlyphs); }, [](O& o, qint32 v) { o.numGlyphs = v & 0xFF; }));
        add(std::make_unique<TextProperty>(50, "Test", &O::caption));
        add(std::make_unique<DialogProperty>(51, "Odpovede"));
        // The answer column count is limited to 1 through 100.
        add(number(52, "Počet stĺpcov", &O::answerColumns, 1, 100));
        add(choice(53, "Poloha zvislo", {u("Hore"), u("V strede"), u("Dole")}, &O::layout));
        add(flag(54, "Priesvitnosť", &O::transparent));
        add(choice(55, "- zarovnanie", textAlign, &O::alignment));
        add(flag(56, "Zalomenie riadku", &O::wordWrap));
        add(choice(57, "- zarovnanie", textAlign, &O::alignment));
        add(choice(58, "Vonkajší rám", border2, &O::border));
        add(number(59, "Rám - šírka", &O::borderWidth));
        add(flag(60, "Viditeľnosť", &O::visible));
        add(choice(61, "Rám - vnútro", bevel, &O::bevelInner));
        add(choice(62, "Rám - vonkajšok", bevel, &O::bevelOuter));
        add(number(63, "Rám - hĺbka", &O::bevelWidth));
        // The table counts are limited to 0 through kMaxTableCount. trimCells runs on the copy
        // before commit, so the committed object already reflects the new count.
        add(std::make_unique<NumberProperty>(
            64, "Počet stĺpcov", [](const O& o) { return qint64(o.colCount); },
            [](O& o, qint32 v) {
                o.colCount = v;
                o.trimCells();
            },
            0, kMaxTableCount));
        add(std::make_unique<NumberProperty>(
            65, "Počet riadkov", [](const O& o) { return qint64(o.rowCount); },
            [](O& o, qint32 v) {
                o.rowCount = v;
                o.trimCells();
            },
            0, kMaxTableCount));
        add(choice(66, "Vonkajší rám", border2, &O::border));
        add(std::make_unique<NumberProperty>(
            67, "Šírka stĺpcov", [](const O& o) { return qint64(o.colWidths.defaultSize); },
            [](O& o, qint32 v) { o.colWidths.defaultSize = v; }, 0, 10000));
        add(std::make_unique<NumberProperty>(
            68, "Výška riadkov", [](const O& o) { return qint64(o.rowHeights.defaultSize); },
            [](O& o, qint32 v) { o.rowHeights.defaultSize = v; }, 0, 10000));
        add(number(69, "Stĺpcov hlavičky", &O::fixedCols, 0, kMaxTableCount));
        add(number(70, "Riadkov hlavičky", &O::fixedRows, 0, kMaxTableCount));
        add(color(71, "Farba hlavičky", [](const O& o) { return o.fixedColor; }, [](O& o, ModuleColor c) { o.fixedColor = c; }));
        add(number(72, "Hrúbka čiar", &O::gridLineWidth));
        // Maps bits of the options field to labels. The loop gives them codes 73 through 81 in
        // this order, so "Úprava textu buniek" becomes code 79 with mask 1 << 10 = 1024. The
        // table's row list refers to these codes, so adding or reordering entries shifts them.
        const std::pair<int, const char*> options[] = {
            {0, "Zvislé čiary hlavičky"}, {1, "Vodorovné čiary hlavičky"}, {2, "Stĺpcové čiary"},
            {3, "Riadkové čiary"},        {6, "Rozťažnosť riadkov"},       {7, "Rozťažnosť stĺpcov"},
            {10, "Úprava textu buniek"},  {12, "Výber riadku"},            {13, "Stála editácia"}};
        int code = 73;
        for (const auto& [bitIndex, key] : options)
            add(bit(code++, key, &O::options, 1u << bitIndex));
        add(choice(82, "Posuvníky", scroll, &O::scrollBars));
        add(std::make_unique<DialogProperty>(83, "Video"));
        add(flag(84, "Beží", &O::active));
        add(number(85, "Počet opakovaní", &O::repetitions));
        // Frame numbers keep only their low 16 bits: typing 70000 stores 70000 & 0xFFFF = 4464.
        add(std::make_unique<NumberProperty>(
            86, "Prvý snímok", [](const O& o) { return qint64(o.startFrame); },
            [](O& o, qint32 v) { o.startFrame = v & 0xFFFF; }));
        add(std::make_unique<NumberProperty>(
            87, "Posledný snímok", [](const O& o) { return qint64(o.stopFrame); },
            [](O& o, qint32 v) { o.stopFrame = v & 0xFFFF; }));
        add(flag(88, "Centrovanie", &O::center));
        add(number(89, "Rám - šírka", &O::borderWidth));
        add(flag(90, "Priesvitnosť", &O::transparent));
        add(std::make_unique<DialogProperty>(92, "Ikona"));
        add(color(93, "Farba výplne", [](const O& o) { return o.brush.color; }, [](O& o, ModuleColor c) { o.brush.color = c; }));
        // Brush, pen and shape rows store the index as quint8, so each list's order is the stored
        // encoding.
        add(std::make_unique<ChoiceProperty>(
            94, "Štýl výplne",
            QStringList{u("Súvislá"), u("Žiadna"), u("Šrafovaná -"), u("Šrafovaná |"), u("Šrafovaná \\"),
                        u("Šrafovaná /"), u("Šrafovaná +"), u("Šrafovaná X")},
            [](const O& o) { return int(o.brush.style); }, [](O& o, int v) { o.brush.style = quint8(v); }));
        add(color(95, "Farba čiary", [](const O& o) { return o.pen.color; }, [](O& o, ModuleColor c) { o.pen.color = c; }));
        add(std::make_unique<ChoiceProperty>(
            96, "Spôsob prekrytia",
            QStringList{u("Začierniť"), u("Vybieliť"), u("Bez zmeny"), u("Opak podkladu"), u("Farba pera"),
                        u("Opak farby pera"), u("Pero+OpakPodkl"), u("Pero.OpakPodkl"), u("OpakPera+Podklad"),
                        u("OpakPera.Podklad"), u("Pero+Podklad"), u("Opak(Pero+Podkl)"), u("Pero.Podklad"),
                        u("Opak(Pero.Podkl)"), u("Opak(Pero==Podk)"), u("Pero==Podklad")},
            [](const O& o) { return int(o.pen.mode); }, [](O& o, int v) { o.pen.mode = quint8(v); }));
        add(std::make_unique<ChoiceProperty>(
            97, "Druh čiary",
            QStringList{u("Plná"), u("Čiarkovaná"), u("Bodkovaná"), u("Bodkočiarkovaná"), u("2bodkočiarkovaná"),
                        u("Prázdna"), u("Orámovaná")},
            [](const O& o) { return int(o.pen.style); }, [](O& o, int v) { o.pen.style = quint8(v); }));
        add(std::make_unique<NumberProperty>(
            98, "Hrúbka čiary", [](const O& o) { return qint64(o.pen.width); }, [](O& o, qint32 v) { o.pen.width = v; }, 0,
            1000));
        add(choice(99, "Tvar",
                   {u("Obdĺžnik"), u("Štvorec"), u("Oblý obdĺžnik"), u("Oblý štvorec"), u("Elipsa"), u("Kružnica")},
                   &O::shape));
        add(std::make_unique<HeaderTextProperty>(100, "Názov modulu", &ModuleHeader::name));
        add(std::make_unique<HeaderTextProperty>(101, "Rubrika", &ModuleHeader::section));
        add(std::make_unique<HeaderTextProperty>(102, "Reklama", &ModuleHeader::advertisement));
        add(std::make_unique<ProtectionProperty>());
        // An invalid archive date shows as empty text instead of a formatted value.
        add(std::make_unique<ReadOnlyProperty>(104, "Dátum archivácie", [](const ModuleDocument& doc) {
            const QDateTime at = doc.header().archiveDateTime();
            return at.isValid() ? at.toString(QLatin1String(kDateTimeFormat)) : QString();
        }));
        add(std::make_unique<ReadOnlyProperty>(105, "Autor", [](const ModuleDocument& doc) { return doc.header().author; }));
        return m;
    }();
    return all;
}

// Every class list starts with these common codes: name (27), 28, parameter (33), the four bounds
// (29 to 32), and the hint rows (45, 46). The class-specific codes follow.
QList<int> rows(std::initializer_list<int> rest)
{
    QList<int> out = {27, 28, 33, 29, 30, 31, 32, 45, 46};
    out.append(QList<int>(rest));
    return out;
}

} // namespace

// Returns null for a code that has no row. The row is owned by the registry and lives as long as
// the program.
const PropertyRow* inspectorProperty(int code)
{
    const auto it = registry().constFind(code);
    return it == registry().constEnd() ? nullptr : it->get();
}

// Each list is built once, on the first call. The order of codes is the order of the rows shown
// for that class.
const QList<int>& inspectorRows(ObjectClass cls)
{
    static const QList<int> label = rows({2, 55, 0, 1, 53, 54, 56, 16, 17, 18, 19, 20, 21, 22});
    static const QList<int> textLine = rows({2, 4, 0, 1, 5, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22});
    static const QList<int> memo =
        rows({3, 26, 0, 1, 6, 7, 8, 9, 12, 13, 14, 15, 11, 23, 25, 16, 17, 18, 19, 20, 21, 22});
    static const QList<int> picture = rows({35, 1, 34, 36, 37, 38});
    static const QList<int> button = rows({2, 42, 49, 43, 44, 47, 39, 41, 40, 16, 17, 18, 19, 20, 21, 22});
    static const QList<int> test = rows({50, 51, 52, 0, 1, 11, 16, 17, 18, 19, 20, 21, 22});
    static const QList<int> panel = rows({2, 57, 0, 1, 58, 61, 62, 63, 59, 11, 60, 16, 17, 18, 19, 20, 21, 22});
    // The table list includes codes 73 through 81, the option bits generated in the registry loop.
    static const QList<int> table = rows({64, 65, 0, 1, 66, 11, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80,
                                          81, 82, 16, 17, 18, 19, 20, 21, 22});
    static const QList<int> video = rows({83, 84, 85, 86, 87, 1, 88, 0, 89, 90});
    static const QList<int> page = rows({105, 100, 101, 102, 103, 104, 0, 92, 16, 17, 18, 19, 20, 21, 22});
    static const QList<int> shape = rows({99, 1, 95, 96, 97, 98, 93, 94});
    switch (cls) {
    case ObjectClass::Label:
        return label;
    case ObjectClass::TextLine:
        return textLine;
    case ObjectClass::Memo:
        return memo;
    case ObjectClass::Picture:
        return picture;
    case ObjectClass::Button:
        return button;
    case ObjectClass::TestQuestion:
        return test;
    case ObjectClass::Panel:
        return panel;
    case ObjectClass::Table:
        return table;
    case ObjectClass::Video:
        return video;
    case ObjectClass::Shape:
        return shape;
    case ObjectClass::Page:
        break;
    }
    // Page and any class value not handled in the switch get the page list, which holds the module
    // header rows.
    return page;
}

// System colors are written with eight hex digits and other colors with six, always upper case; a
// raw value of 255 that is not a system color gives "$0000FF". The width is a minimum, so longer
// values are not cut off.
QString colorText(ModuleColor color)
{
    if (color.isSystem())
        return QStringLiteral("$%1").arg(quint32(color.raw()), 8, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("$%1").arg(quint32(color.raw()), 6, 16, QLatin1Char('0')).toUpper();
}

std::optional<qint64> parseInspectorNumber(const QString& text)
{
    // Surrounding spaces are ignored for both the hexadecimal and the decimal form.
    const QString t = text.trimmed();
    bool ok = false;
    qint64 value = 0;
    if (t.startsWith(QLatin1Char('$'))) {
        const QString digits = t.mid(1);
        // Only plain hexadecimal digits: no sign or prefix may hide behind the "$".
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        for (QChar ch : digits)
            if (!ch.isDigit() && !QStringLiteral("abcdefABCDEF").contains(ch))
                return std::nullopt;
        value = qint64(digits.toULongLong(&ok, 16));
    } else {
        // Without "$" the text is read as a signed decimal. An empty text, other characters, or a
        // value outside qint64 leaves ok false.
        value = t.toLongLong(&ok, 10);
    }
    // Any failed conversion gives nullopt, which every caller turns into Refused.
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace zorvan::creator
