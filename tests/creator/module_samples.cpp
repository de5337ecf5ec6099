/*
 * Builds sample data for the module tests. sampleImage makes a colour gradient. sampleObject
 * creates an object of the given class and sets class-specific properties on it, with numbers
 * offset by the class's integer value. sampleModule fills the header, makes the page from the Page
 * class and appends one object for each other class in allClasses order. A Video object also
 * writes its clip into videoDir, so that folder has to exist and keep the file until the module
 * has been written.
 */
#include "module_samples.h"

#include <QDir>
#include <QFile>

namespace zorvan::creator::test {

// Red rises with x from 0 to 255 and green rises with y, while blue stays at 128. For width 6, x =
// 2 gives 2*255/5 = 102 and x = 5 gives 255. qMax(1, …) keeps a 1-pixel side from dividing by
// zero: the divisor becomes 1 and the channel stays 0.
QImage sampleImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / qMax(1, width - 1), y * 255 / qMax(1, height - 1), 128));
    return image;
}

// Eleven classes with Page last. sampleModule skips Page while iterating this list, because the
// page is held separately from the objects.
QList<ObjectClass> allClasses()
{
    return {ObjectClass::Label,    ObjectClass::Memo,   ObjectClass::Picture,      ObjectClass::Video,
            ObjectClass::Table,    ObjectClass::Button, ObjectClass::TestQuestion, ObjectClass::Panel,
            ObjectClass::TextLine, ObjectClass::Shape,  ObjectClass::Page};
}

ModuleObject sampleObject(ObjectClass cls, const QString& videoDir, qint64 videoBytes)
{
    ModuleObject o = ModuleObject::create(cls);
    // n shifts every numeric property so that objects of different classes differ. For n = 3 the
    // code gives parameter 1003, left 13, top -6, width 126 and height 48. top is negative for
    // every class, so a negative coordinate is always stored.
    const int n = int(cls);
    o.name = cls == ObjectClass::Page ? QStringLiteral("Stránka") : baseName(cls) + QStringLiteral("7");
    o.parameter = 1000 + n;
    o.left = 10 + n;
    o.top = -3 - n;
    o.width = 123 + n;
    o.height = 45 + n;
    // The hint and captions carry non-ASCII letters, so the string encoding takes part in any
    // round trip of these samples.
    o.hint = QStringLiteral("Bublina ľščťžýáíé %1").arg(n);
    o.showHint = true;
    o.color = ModuleColor(0x00123456 + n);
    o.align = 6;
    o.font = ModuleFont{238, QStringLiteral("Times New Roman"), ModuleColor(0x0000FF), 5, 14};
    o.ctl3D = false;
    switch (cls) {
    case ObjectClass::Label:
        o.caption = QStringLiteral("Riadkový popis");
        o.alignment = 2;
        o.layout = 1;
        o.transparent = true;
        o.wordWrap = true;
        break;
    case ObjectClass::Memo:
        o.lines = {QStringLiteral("Prvý riadok"), QString(), QStringLiteral("Tretí – koniec")};
        o.alignment = 1;
        o.border = 0;
        o.bevelKind = 2;
        o.bevelInner = 1;
        o.bevelOuter = 3;
        o.bevelEdges = 5;
        o.scrollBars = 3;
        o.wordWrap = true;
        break;
    case ObjectClass::Picture:
        o.picture = ModuleImage::fromImage(sampleImage(40, 30), ModuleImage::Jpeg);
        o.center = true;
        o.proportional = true;
        o.stretch = true;
        o.transparent = true;
        break;
    // The braces give the locals of this case their own scope, which a jump to a later case label
    // requires.
    case ObjectClass::Video: {
        QDir().mkpath(videoDir);
        o.video.fileName = QDir(videoDir).filePath(QStringLiteral("Papkáčik.avi"));
        QFile file(o.video.fileName);
        if (file.open(QIODevice::WriteOnly)) {
            // Byte i of the clip is (7i + i/251) & 0xFF. For example, i = 300 gives 2100 + 1 =
            // 2101, which is 53 after the mask, so the content is not a constant fill.
            QByteArray content(videoBytes, Qt::Uninitialized);
            for (qint64 i = 0; i < videoBytes; ++i)
                content[i] = char((i * 7 + i / 251) & 0xFF);
            file.write(content);
        }
        // storedSize is set to videoBytes, the same length that was written to the file above.
        o.video.storedSize = videoBytes;
        o.active = true;
        o.repetitions = 3;
        o.startFrame = 2;
        o.stopFrame = 40;
        o.center = true;
        o.borderWidth = 2;
        o.transparent = true;
        break;
    }
    case ObjectClass::Table:
        o.colCount = 3;
        o.rowCount = 3;
        o.border = 0;
        o.colWidths = TableSizes{50, {50, 80, 50}};
        o.rowHeights = TableSizes{30, {}};
        o.fixedCols = 0;
        o.fixedRows = 2;
        o.fixedColor = ModuleColor(0x00ABCDEF);
        o.gridLineWidth = 2;
        o.options = 0x3456;
        o.scrollBars = 1;
        // Every cell of the 3×3 grid gets "bunka c,r" first. Cell (1, 1) is then cleared, so one
        // empty cell sits among filled ones.
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                o.setCell(c, r, QStringLiteral("bunka %1,%2").arg(c).arg(r));
        o.setCell(1, 1, QString());
        break;
    case ObjectClass::Button:
        o.caption = QStringLiteral("Ďalej");
        o.glyph = ModuleImage::fromImage(sampleImage(16, 16), ModuleImage::Bitmap);
        o.numGlyphs = 2;
        o.buttonKind = 3;
        o.glyphLayout = 2;
        o.margin = 5;
        o.spacing = 7;
        o.isDefault = true;
        o.enabled = false;
        break;
    case ObjectClass::TestQuestion:
        o.caption = QStringLiteral("Koľko je 2 + 2 ?");
        o.answers = {QStringLiteral("tri"), QStringLiteral("štyri"), QStringLiteral("päť")};
        o.answerColumns = 2;
        break;
    case ObjectClass::Panel:
        o.caption = QStringLiteral("Panel s textom");
        o.alignment = 1;
        o.border = 1;
        o.bevelInner = 2;
        o.bevelOuter = 1;
        o.bevelWidth = 3;
        o.borderWidth = 4;
        o.visible = false;
        break;
    case ObjectClass::TextLine:
        o.caption = QStringLiteral("Textový riadok");
        o.alignment = 2;
        o.border = 1;
        o.bevelKind = 3;
        o.bevelInner = 2;
        o.bevelOuter = 2;
        o.bevelEdges = 9;
        break;
    case ObjectClass::Shape:
        o.shape = 5;
        o.pen = ModulePen{ModuleColor(0x0000FF00), 2, 7, 3};
        o.brush = ModuleBrush{ModuleColor(0x00FF0000), 4};
        break;
    case ObjectClass::Page:
        o.icon = ModuleImage::fromImage(sampleImage(32, 32), ModuleImage::Icon);
        break;
    }
    return o;
}

// The header gets a value in every field set here, including a fractional archive date and a
// nonzero code protection.
Module sampleModule(const QString& videoDir, qint64 videoBytes)
{
    Module m;
    m.header.author = QStringLiteral("Žiačik");
    m.header.authorNumber = 1234;
    m.header.name = QStringLiteral("Môj modul");
    m.header.section = QStringLiteral("Fyzika");
    m.header.advertisement = QStringLiteral("Reklama na modul");
    m.header.archiveDate = 45000.5;
    m.header.codeProtection = 2;
    // Every object receives the same videoDir and clip name, so the Video object rewrites the same
    // file with the same bytes.
    m.page = sampleObject(ObjectClass::Page, videoDir, videoBytes);
    // With Page skipped, objects ends up with ten entries in allClasses order.
    for (ObjectClass cls : allClasses())
        if (cls != ObjectClass::Page)
            m.objects.append(sampleObject(cls, videoDir, videoBytes));
    return m;
}

} // namespace zorvan::creator::test
