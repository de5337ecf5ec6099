/*
 * Turns a module into a JSON object. dumpModule writes the header fields, then calls dumpObject
 * for the page and for each object. dumpObject walks the codes that storedProperties gives the
 * object's class and looks each one up with findProperty. It then asks valueJson to render the
 * field that property points at. valueJson renders colours as hex text through hexColor, pictures
 * as a summary through imageJson and table sizes as a list through sizesJson; tables also get
 * their cells.
 */
#include "module_dump.h"

#include "module_format.h"
#include "module_property.h"
#include "protocol/payload.h"

#include <QJsonArray>

namespace zorvan::creator {

namespace {
// Gives "$" followed by the raw value as eight upper-case hex digits, zero-padded, so a raw value
// of 255 becomes "$000000FF".
QString hexColor(ModuleColor c)
{
    return QStringLiteral("$%1").arg(quint32(c.raw()), 8, 16, QLatin1Char('0')).toUpper();
}

// A null image becomes JSON null. Otherwise the result holds the kind and the stored byte count,
// plus width and height only when toImage decodes it, so metafiles never carry a size.
QJsonValue imageJson(const ModuleImage& image)
{
    if (image.isNull())
        return QJsonValue::Null;
    QJsonObject o{{QStringLiteral("kind"), image.kind()}, {QStringLiteral("bytes"), image.data().size()}};
    const QImage decoded = image.toImage();
    if (!decoded.isNull()) {
        o.insert(QStringLiteral("width"), decoded.width());
        o.insert(QStringLiteral("height"), decoded.height());
    }
    return o;
}

// The default size followed by the per-entry sizes in stored order.
QJsonValue sizesJson(const TableSizes& sizes)
{
    QJsonArray list;
    for (qint16 s : sizes.sizes)
        list.append(s);
    return QJsonObject{{QStringLiteral("default"), sizes.defaultSize}, {QStringLiteral("sizes"), list}};
}

QJsonValue valueJson(const ModuleObject& obj, const ModuleProperty& p)
{
    // field holds a pointer to member, and dereferencing it on obj picks the value. if constexpr
    // then picks the rendering for its type at compile time, with the three integer types widened
    // to qint64 for QJsonValue. The final else serves every remaining member type, which must have
    // color, style, mode and width.
    return std::visit(
        [&](auto member) -> QJsonValue {
            const auto& v = obj.*member;
            using T = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<T, qint32> || std::is_same_v<T, quint8> ||
                          std::is_same_v<T, quint16>)
                return qint64(v);
            else if constexpr (std::is_same_v<T, bool>)
                return v;
            else if constexpr (std::is_same_v<T, QString>)
                return v;
            else if constexpr (std::is_same_v<T, QStringList>)
                return QJsonArray::fromStringList(v);
            else if constexpr (std::is_same_v<T, ModuleColor>)
                return hexColor(v);
            else if constexpr (std::is_same_v<T, ModuleFont>)
                return QJsonObject{{QStringLiteral("charset"), v.charset},
                                   {QStringLiteral("name"), v.name},
                                   {QStringLiteral("color"), hexColor(v.color)},
                                   {QStringLiteral("style"), v.style},
                                   {QStringLiteral("size"), v.size}};
            else if constexpr (std::is_same_v<T, ModuleImage>)
                return imageJson(v);
            else if constexpr (std::is_same_v<T, TableSizes>)
                return sizesJson(v);
            else if constexpr (std::is_same_v<T, ModuleVideo>)
                return QJsonObject{{QStringLiteral("file"), bareFileName(v.fileName)},
                                   {QStringLiteral("size"), v.storedSize}};
            else if constexpr (std::is_same_v<T, ModuleBrush>)
                return QJsonObject{{QStringLiteral("color"), hexColor(v.color)},
                                   {QStringLiteral("style"), v.style}};
            else
                return QJsonObject{{QStringLiteral("color"), hexColor(v.color)},
                                   {QStringLiteral("style"), v.style},
                                   {QStringLiteral("mode"), v.mode},
                                   {QStringLiteral("width"), v.width}};
        },
        p.field);
}
} // namespace

QJsonObject dumpObject(const ModuleObject& obj)
{
    QJsonArray properties;
    // Properties appear in the order of the class's code list.
    for (int code : storedProperties(obj.objectClass)) {
        const ModuleProperty* p = findProperty(code);
        properties.append(QJsonObject{{QStringLiteral("code"), code},
                                      {QStringLiteral("label"), p->labelText()},
                                      {QStringLiteral("value"), valueJson(obj, *p)}});
    }
    QJsonObject out{{QStringLiteral("class"), int(obj.objectClass)},
                    {QStringLiteral("className"), className(obj.objectClass)},
                    {QStringLiteral("properties"), properties}};
    // Only tables carry cells. QMap keeps its keys sorted by (column, row), so cells are listed
    // column by column: (0,1) comes before (1,0).
    if (obj.objectClass == ObjectClass::Table) {
        QJsonArray cells;
        for (auto it = obj.cells().begin(); it != obj.cells().end(); ++it)
            cells.append(QJsonObject{{QStringLiteral("column"), it.key().first},
                                     {QStringLiteral("row"), it.key().second},
                                     {QStringLiteral("text"), it.value()}});
        out.insert(QStringLiteral("cells"), cells);
    }
    return out;
}

QJsonObject dumpModule(const Module& module)
{
    const ModuleHeader& h = module.header;
    // archiveDateText is left empty when archiveDate is 0 instead of formatting a zero date.
    QJsonObject header{
        {QStringLiteral("format"), h.format},
        {QStringLiteral("author"), h.author},
        {QStringLiteral("authorNumber"), h.authorNumber},
        {QStringLiteral("name"), h.name},
        {QStringLiteral("section"), h.section},
        {QStringLiteral("advertisement"), h.advertisement},
        {QStringLiteral("archiveDate"), h.archiveDate},
        {QStringLiteral("archiveDateText"), h.archiveDate == 0 ? QString() : dateTimeText(h.archiveDate)},
        {QStringLiteral("codeProtection"), h.codeProtection}};
    // The page is always the first entry, ahead of the module's objects in their list order.
    QJsonArray objects{dumpObject(module.page)};
    for (const ModuleObject& obj : module.objects)
        objects.append(dumpObject(obj));
    return QJsonObject{{QStringLiteral("header"), header}, {QStringLiteral("objects"), objects}};
}

} // namespace zorvan::creator
