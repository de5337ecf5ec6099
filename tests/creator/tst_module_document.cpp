// The edited module without windows: every edit is one undo step that undoes and redoes exactly,
// the naming rule, the clipboard's copy, opening (merging) and the inspector's typed values.

#include "property_row.h"
#include "module_document.h"
#include "module_samples.h"
#include "module_test_util.h"
#include "module_writer.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace zorvan::creator;
using namespace zorvan::creator::test;

namespace {

// Names in the document's item order, which the naming and merging tests compare.
QStringList names(const ModuleDocument& doc)
{
    QStringList out;
    for (const DocumentItem& it : doc.items())
        out << it.object.name;
    return out;
}

} // namespace

class TestModuleDocument : public QObject
{
    Q_OBJECT

private slots:
    // Three labels get 1 to 3; after RiadkovyPopis2 is deleted the next drop takes 2 again and is
    // appended at the end of the items.
    void namingReusesTheLowestFreeNumber()
    {
        ModuleDocument doc;
        for (int i = 0; i < 3; ++i)
            doc.dropObject(ObjectClass::Label, kPageId, {10, 10 * i});
        QCOMPARE(names(doc), QStringList({"RiadkovyPopis1", "RiadkovyPopis2", "RiadkovyPopis3"}));
        doc.deleteObject(doc.items()[1].id);
        doc.dropObject(ObjectClass::Label, kPageId, {0, 0});
        QCOMPARE(names(doc), QStringList({"RiadkovyPopis1", "RiadkovyPopis3", "RiadkovyPopis2"}));
        // Names are compared as the page compares them: a renamed object blocks its number too.
        ModuleObject renamed = doc.items()[0].object;
        // The lower-case "tabulka1" still blocks number 1 for tables because names are compared
        // without regard to case, while the label's number 1 is freed by the rename.
        renamed.name = QStringLiteral("tabulka1");
        QVERIFY(doc.changeObject(doc.items()[0].id, renamed, {}));
        QCOMPARE(doc.newObjectName(ObjectClass::Table), QStringLiteral("Tabulka2"));
        QCOMPARE(doc.newObjectName(ObjectClass::Label), QStringLiteral("RiadkovyPopis1"));
    }

    // A dropped object keeps the drop point as its top-left and gets its class's default size,
    // caption, border or stretch.
    void dropGivesTheEditorsDefaults()
    {
        ModuleDocument doc;
        const ObjectId label = doc.dropObject(ObjectClass::Label, kPageId, {30, 40});
        const ObjectId line = doc.dropObject(ObjectClass::TextLine, kPageId, {0, 0});
        const ModuleObject* l = doc.object(label);
        QCOMPARE(QRect(l->left, l->top, l->width, l->height), QRect(30, 40, 100, 200));
        QCOMPARE(l->caption, QStringLiteral("Riadkový popis"));
        QCOMPARE(doc.object(line)->caption, QStringLiteral("Textový riadok"));
        QCOMPARE(doc.object(line)->border, quint8(2));
        QVERIFY(doc.object(doc.dropObject(ObjectClass::Picture, kPageId, {}))->stretch);
        // A page cannot be dropped, and dropping into an unknown parent id fails; both return the
        // null id 0.
        QCOMPARE(doc.dropObject(ObjectClass::Page, kPageId, {}), ObjectId(0));
        QCOMPARE(doc.dropObject(ObjectClass::Label, 999, {}), ObjectId(0)); // no such panel
    }

    // Each kind of edit, done, undone and redone: the state after undo equals the state before.
    void everyEditUndoesAndRedoes_data()
    {
        QTest::addColumn<QString>("edit");
        for (const char* e : {"drop", "move", "resize", "property", "rename", "header", "paste", "delete",
                              "deletePanel", "page"})
            QTest::newRow(e) << QString::fromLatin1(e);
    }
    // Starts from a panel with a label inside and a shape beside it, then does one edit chosen by
    // the data row.
    void everyEditUndoesAndRedoes()
    {
        QFETCH(QString, edit);
        ModuleDocument doc;
        const ObjectId panel = doc.dropObject(ObjectClass::Panel, kPageId, {10, 10});
        const ObjectId inPanel = doc.dropObject(ObjectClass::Label, panel, {5, 5});
        const ObjectId shape = doc.dropObject(ObjectClass::Shape, kPageId, {200, 10});
        // Marking the stack clean here makes isModified false again after the edit is undone.
        doc.undoStack().setClean();
        const DocumentState before = doc.state();
        // Every edit below must add exactly one step to this count.
        const int steps = doc.undoStack().count();

        ModuleObject obj = *doc.object(shape);
        if (edit == "drop")
            doc.dropObject(ObjectClass::Table, kPageId, {1, 2});
        else if (edit == "move" || edit == "resize") {
            // A drag is many small steps merged into one.
            const int key = doc.nextMergeKey();
            for (int i = 1; i <= 5; ++i) {
                if (edit == "move")
                    obj.left += 1;
                else
                    obj.width += 2;
                doc.changeObject(shape, obj, QStringLiteral("drag"), key);
            }
        } else if (edit == "property") {
            // Code 99 is the row that the typed-values data uses for a shape's "Kružnica" and is
            // applied through the inspector as a user would type it.
            QCOMPARE(inspectorProperty(99)->apply(doc, shape, QStringLiteral("Elipsa")), PropertyRow::Applied::Changed);
        } else if (edit == "rename") {
            QCOMPARE(inspectorProperty(27)->apply(doc, shape, QStringLiteral("Kruh")), PropertyRow::Applied::Changed);
        } else if (edit == "header") {
            QCOMPARE(inspectorProperty(100)->apply(doc, kPageId, QStringLiteral("Zlomky")),
                     PropertyRow::Applied::Changed);
        } else if (edit == "paste") {
            // Pastes a copy of the shape into the panel under the next free shape name.
            doc.pasteObject(ModuleDocument::copyProperties(obj, doc.newObjectName(obj.objectClass)), panel);
        } else if (edit == "delete") {
            QVERIFY(doc.deleteObject(shape));
        } else if (edit == "deletePanel") {
            QVERIFY(doc.deleteObject(panel));
            // Deleting the panel also removes the label inside it, and the single undo step must
            // bring back both.
            QVERIFY(!doc.object(inPanel)); // what sits in a panel goes with it
        } else if (edit == "page") {
            QCOMPARE(inspectorProperty(31)->apply(doc, kPageId, QStringLiteral("800")), PropertyRow::Applied::Changed);
        }
        QCOMPARE(doc.undoStack().count(), steps + 1);
        QVERIFY(doc.isModified());
        const DocumentState after = doc.state();
        // The edit must change at least one of items, page or header; otherwise the undo check
        // below would prove nothing.
        QVERIFY(!(after.items == before.items && after.page == before.page && after.header == before.header));

        doc.undoStack().undo();
        QCOMPARE(doc.state().items, before.items);
        QCOMPARE(doc.state().page, before.page);
        QCOMPARE(doc.state().header, before.header);
        // Undo returns to the clean mark set before the edit.
        QVERIFY(!doc.isModified());
        doc.undoStack().redo();
        QCOMPARE(doc.state().items, after.items);
        QCOMPARE(doc.state().page, after.page);
        QCOMPARE(doc.state().header, after.header);
    }

    // A copy is moved 4 right and 4 down: (10, 300) becomes (14, 304).
    void copyMovesByFourWithinTheParent()
    {
        ModuleObject src = ModuleObject::create(ObjectClass::Memo, QStringLiteral("TextovyBlok1"));
        src.left = 10;
        src.top = 300;
        src.lines = {QStringLiteral("a")};
        const ModuleObject free = ModuleDocument::copyProperties(src, QStringLiteral("TextovyBlok2"));
        QCOMPARE(QPoint(free.left, free.top), QPoint(14, 304));
        QCOMPARE(free.lines, src.lines);
        QCOMPARE(free.name, QStringLiteral("TextovyBlok2"));
        // With a parent size given, the copy is kept inside it: left still moves to 14, but top
        // ends at 290 instead of 304.
        const ModuleObject kept = ModuleDocument::copyProperties(src, QStringLiteral("X"), QSize(100, 310));
        QCOMPARE(QPoint(kept.left, kept.top), QPoint(14, 290));
    }

    // One held copy pasted twice gives two objects with their own names and their own cell data.
    void twoPastesAreIndependentCopies()
    {
        ModuleDocument doc;
        const ObjectId table = doc.dropObject(ObjectClass::Table, kPageId, {20, 20});
        ModuleObject t = *doc.object(table);
        t.setCell(1, 1, QStringLiteral("x"));
        doc.changeObject(table, t, {});
        const ModuleObject held = ModuleDocument::copyProperties(t, doc.newObjectName(ObjectClass::Table));
        const ObjectId a = doc.pasteObject(held, kPageId);
        const ObjectId b = doc.pasteObject(held, kPageId);
        QVERIFY(a && b && a != b);
        // Although held was named Tabulka2, each paste takes the next free name, so the second
        // gets Tabulka3.
        QCOMPARE(doc.object(a)->name, QStringLiteral("Tabulka2"));
        QCOMPARE(doc.object(b)->name, QStringLiteral("Tabulka3"));
        QCOMPARE(doc.object(a)->cell(1, 1), QStringLiteral("x"));
        ModuleObject changed = *doc.object(a);
        changed.setCell(1, 1, QStringLiteral("y"));
        doc.changeObject(a, changed, {});
        // Changing a cell in the first paste leaves the second as it was.
        QCOMPARE(doc.object(b)->cell(1, 1), QStringLiteral("x"));
    }

    // toModule adds the panel's position to its children: the button at (5, 7) in the panel at
    // (50, 60) is saved at (55, 67).
    void savedModuleHoldsPagePositions()
    {
        ModuleDocument doc;
        const ObjectId panel = doc.dropObject(ObjectClass::Panel, kPageId, {50, 60});
        doc.dropObject(ObjectClass::Button, panel, {5, 7});
        const Module m = doc.toModule();
        QCOMPARE(m.objects.size(), 2);
        QCOMPARE(QPoint(m.objects[1].left, m.objects[1].top), QPoint(55, 67));
        QCOMPARE(doc.object(doc.items()[1].id)->left, 5); // within the panel while editing
    }

    // Opening into an empty document leaves it unmodified; opening into one with objects merges
    // the file as a single undo step.
    void openingIntoEmptyPageIsUnchangedAndMergingIsOneStep()
    {
        QTemporaryDir dir;
        const Module sample = sampleModule(dir.filePath(QStringLiteral("src")), 1000);
        const QString path = dir.filePath(QStringLiteral("a.zmx"));
        QVERIFY(ModuleWriter::writeFile(path, sample).ok);

        ModuleDocument empty;
        const auto r = empty.openFile(path, dir.path());
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(!empty.isModified());
        QCOMPARE(empty.items().size(), sample.objects.size());
        QCOMPARE(empty.header(), sample.header);

        ModuleDocument busy;
        busy.dropObject(ObjectClass::Label, kPageId, {1, 1});
        busy.undoStack().setClean();
        QVERIFY(busy.openFile(path, dir.path()).ok);
        // The merge counts as an edit, unlike opening into an empty document.
        QVERIFY(busy.isModified());
        QCOMPARE(busy.items().size(), sample.objects.size() + 1);
        // Names stay unique on the page even when the file brings one that is taken.
        QStringList all = names(busy);
        all.removeDuplicates();
        QCOMPARE(all.size(), busy.items().size());
        // One undo removes the whole merge and leaves only the label dropped before it.
        busy.undoStack().undo();
        QCOMPARE(busy.items().size(), 1);
    }

    // A failed open returns the error text and leaves the existing objects as they were.
    void openingAMissingFileChangesNothing()
    {
        ModuleDocument doc;
        doc.dropObject(ObjectClass::Label, kPageId, {1, 1});
        const auto r = doc.openFile(QStringLiteral("/nonexistent/x.zmx"), QString());
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("Modul nie je možné otvoriť"));
        QCOMPARE(doc.items().size(), 1);
    }

    // Typed values: what the cell shows afterwards and whether the object changed.
    void inspectorTypedValues_data()
    {
        // The class whose object is edited, the inspector row code, the typed text, the expected
        // Applied value as an int, and the text the row shows afterwards.
        QTest::addColumn<int>("cls");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("applied");
        QTest::addColumn<QString>("shown");
        using A = PropertyRow::Applied;
        const int label = int(ObjectClass::Label), shape = int(ObjectClass::Shape), page = int(ObjectClass::Page),
                  table = int(ObjectClass::Table);
        QTest::newRow("letters into Zľava") << label << 29 << "abc" << int(A::Refused) << "10";
        QTest::newRow("number into Zľava") << label << 29 << "25" << int(A::Changed) << "25";
        // A leading $ marks hex: $1A is 26.
        QTest::newRow("hex into Zhora") << label << 30 << "$1A" << int(A::Changed) << "26";
        QTest::newRow("half a number") << label << 31 << "12x" << int(A::Refused) << "100";
        // A colour shows as $ with six hex digits: $FF shows as $0000FF, and 65280 (0xFF00) shows
        // as $00FF00.
        QTest::newRow("$FF into Farba") << label << 0 << "$FF" << int(A::Changed) << "$0000FF";
        QTest::newRow("decimal colour") << label << 0 << "65280" << int(A::Changed) << "$00FF00";
        QTest::newRow("word as colour") << label << 0 << "red" << int(A::Refused) << "$FF00000F";
        QTest::newRow("$ alone") << label << 0 << "$" << int(A::Refused) << "$FF00000F";
        QTest::newRow("Ano without accent") << label << 46 << "Ano" << int(A::Refused) << "Nie";
        QTest::newRow("Áno") << label << 46 << "Áno" << int(A::Changed) << "Áno";
        QTest::newRow("pick list entry") << label << 55 << "Na stred" << int(A::Changed) << "Na stred";
        QTest::newRow("not in the pick list") << label << 55 << "stred" << int(A::Refused) << "Naľavo";
        QTest::newRow("same value") << label << 29 << "10" << int(A::Unchanged) << "10";
        QTest::newRow("caption as typed") << label << 2 << " Ahoj " << int(A::Changed) << " Ahoj ";
        QTest::newRow("bold bit") << label << 18 << "Áno" << int(A::Changed) << "Áno";
        QTest::newRow("font size") << label << 22 << "12" << int(A::Changed) << "12";
        QTest::newRow("font size zero") << label << 22 << "0" << int(A::Refused) << "8";
        QTest::newRow("shape") << shape << 99 << "Kružnica" << int(A::Changed) << "Kružnica";
        QTest::newRow("pen mode") << shape << 96 << "Pero==Podklad" << int(A::Changed) << "Pero==Podklad";
        QTest::newRow("hatch") << shape << 94 << "Šrafovaná X" << int(A::Changed) << "Šrafovaná X";
        QTest::newRow("table option bit") << table << 80 << "Áno" << int(A::Changed) << "Áno";
        QTest::newRow("negative column count") << table << 64 << "-1" << int(A::Refused) << "5";
        QTest::newRow("huge row count") << table << 65 << "100000000" << int(A::Refused) << "5";
        QTest::newRow("author cannot change") << page << 105 << "Ja" << int(A::Refused) << "";
        QTest::newRow("date cannot change") << page << 104 << "01.01.2020" << int(A::Refused) << "";
        QTest::newRow("module name") << page << 100 << "Zlomky" << int(A::Changed) << "Zlomky";
        QTest::newRow("protection") << page << 103 << "Pre zborovňu" << int(A::Changed) << "Pre zborovňu";
        // Blank text is refused and the old name stays.
        QTest::newRow("empty name") << label << 27 << "  " << int(A::Refused) << "RiadkovyPopis1";
        // The table dropped at the start of every row is named Tabulka1, so "TABULKA1" clashes
        // because case is ignored; a change of case of the object's own name is allowed.
        QTest::newRow("name of a table") << label << 27 << "TABULKA1" << int(A::Duplicate) << "RiadkovyPopis1";
        QTest::newRow("own name in other case") << label << 27 << "riadkovypopis1" << int(A::Changed) << "riadkovypopis1";
        QTest::newRow("Aktivita") << label << 28 << "x" << int(A::Refused) << "...";
    }
    void inspectorTypedValues()
    {
        QFETCH(int, cls);
        QFETCH(int, code);
        QFETCH(QString, typed);
        QFETCH(int, applied);
        QFETCH(QString, shown);
        // A table is always dropped first, so table rows edit it and name rows have a name to
        // clash with.
        ModuleDocument doc;
        doc.dropObject(ObjectClass::Table, kPageId, {0, 0});
        const ObjectClass objectClass = ObjectClass(quint8(cls));
        const ObjectId id = objectClass == ObjectClass::Page
                                ? kPageId
                                : (objectClass == ObjectClass::Table ? doc.items()[0].id
                                                                    : doc.dropObject(objectClass, kPageId, {10, 20}));
        // A code must be one of the class's inspector rows, so each data row is checked against
        // that class's list.
        QVERIFY(inspectorRows(objectClass).contains(code));
        const PropertyRow* p = inspectorProperty(code);
        QVERIFY(p);
        const DocumentState before = doc.state();
        QCOMPARE(int(p->apply(doc, id, typed)), applied);
        QCOMPARE(p->text(doc, id), shown);
        // Every result but Changed must leave items and page exactly as they were.
        if (applied != int(PropertyRow::Applied::Changed)) {
            QCOMPARE(doc.state().items, before.items);
            QCOMPARE(doc.state().page, before.page);
        }
    }

    // In the 300 x 250 panel: Nadol keeps the height 200 and sets top to 250 - 200 = 50; Napravo
    // keeps width 100 and sets left to 300 - 100 = 200.
    void aligningTakesTheParentsSide_data()
    {
        QTest::addColumn<QString>("align");
        QTest::addColumn<QRect>("expected");
        // A 100 x 200 object at (30, 40) in a 300 x 250 panel.
        QTest::newRow("Nahor") << "Nahor" << QRect(0, 0, 300, 200);
        QTest::newRow("Nadol") << "Nadol" << QRect(0, 50, 300, 200);
        QTest::newRow("Naľavo") << "Naľavo" << QRect(0, 0, 100, 250);
        QTest::newRow("Napravo") << "Napravo" << QRect(200, 0, 100, 250);
        QTest::newRow("Rozprestrieť") << "Rozprestrieť" << QRect(0, 0, 300, 250);
        QTest::newRow("Užívateľské") << "Užívateľské" << QRect(30, 40, 100, 200);
    }
    void aligningTakesTheParentsSide()
    {
        QFETCH(QString, align);
        QFETCH(QRect, expected);
        ModuleDocument doc;
        // The panel is widened to 300 x 250 before the shape is dropped at (30, 40), the default
        // 100 x 200 size that the rows expect.
        const ObjectId panel = doc.dropObject(ObjectClass::Panel, kPageId, {5, 5});
        ModuleObject p = *doc.object(panel);
        p.width = 300;
        p.height = 250;
        doc.changeObject(panel, p, {});
        const ObjectId id = doc.dropObject(ObjectClass::Shape, panel, {30, 40});
        // Row code 1 is the alignment row; it must read back the same word that was applied.
        QCOMPARE(inspectorProperty(1)->apply(doc, id, align), PropertyRow::Applied::Changed);
        const ModuleObject* o = doc.object(id);
        QCOMPARE(QRect(o->left, o->top, o->width, o->height), expected);
        QCOMPARE(inspectorProperty(1)->text(doc, id), align);
    }

    // The raw value 255 must give Qt's pure red.
    void typedRedIsTheColour255()
    {
        ModuleDocument doc;
        const ObjectId id = doc.dropObject(ObjectClass::Label, kPageId, {});
        inspectorProperty(0)->apply(doc, id, QStringLiteral("$FF"));
        QCOMPARE(doc.object(id)->color.raw(), 255);
        QCOMPARE(doc.object(id)->color.toQColor(), QColor(Qt::red));
    }

    void everyRowHasItsObjectAndKey_data()
    {
        QTest::addColumn<int>("cls");
        for (ObjectClass cls : allClasses())
            QTest::newRow(qPrintable(className(cls))) << int(cls);
    }
    void everyRowHasItsObjectAndKey()
    {
        QFETCH(int, cls);
        const QList<int>& rows = inspectorRows(ObjectClass(quint8(cls)));
        // The first nine rows are the same codes in the same order for every class.
        QCOMPARE(rows.mid(0, 9), QList<int>({27, 28, 33, 29, 30, 31, 32, 45, 46}));
        QStringList keys;
        for (int code : rows) {
            const PropertyRow* p = inspectorProperty(code);
            QVERIFY2(p, qPrintable(QString::number(code)));
            keys << p->key();
        }
        QStringList unique = keys;
        unique.removeDuplicates();
        // Comparing the de-duplicated list with the original fails on any repeated key and shows
        // which one.
        QCOMPARE(unique, keys); // keys are unique within an object's rows
    }
};

QTEST_GUILESS_MAIN(TestModuleDocument)
#include "tst_module_document.moc"
