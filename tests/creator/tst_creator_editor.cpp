// The module editor and the inspector as a member uses them: tools and clicks drop objects, the
// pointer drags and the handles resize them, keys copy, paste, delete, undo and redo, the inspector
// takes typed values and runs its dialogs, saving and opening go through "Moduly".

#include "creator_install.h"
#include "module_format.h"
#include "module_reader.h"
#include "module_samples.h"
#include "module_writer.h"
#include "object_view.h"
#include "t_button_dlg.h"
#include "t_edu_creator.h"
#include "t_obj_insp.h"
#include "t_test_dlg.h"
#include "tests/support/screenshots.h"
#include "tests/support/scripted_prompts.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/shell_pictures.h"
#include "shell/sound_player.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QFontDialog>
#include <QTextEdit>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace zorvan;
using namespace zorvan::creator;
using zorvan::test::ScriptedPrompts;

namespace {

// Each test builds its own fixture. ctx is constructed from prompts and dir's path and is declared
// after them, so it is destroyed before either of them goes away.
struct Fixture
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<ClientContext> ctx;
    QMdiArea area;

    // The data folder is the temporary dir, so saved modules and the default clip land there. The
    // area is sized and shown so that the editor's widgets have real geometry for the mouse
    // events.
    Fixture()
    {
        ProgramSettings settings;
        settings.dataDir = dir.path();
        ctx = std::make_unique<ClientContext>(settings, prompts);
        ctx->activities().setArea(&area);
        install(*ctx);
        area.resize(1400, 900);
        area.show();
    }
    ~Fixture()
    {
        // Leave without questions whatever the test left behind.
        if (auto* e = editor()) {
            // markSaved with the current header leaves the document unmodified, so close() raises
            // no SaveQuestion that would need a planned answer.
            e->document().markSaved(e->document().header());
            e->close();
        }
    }
    // Returns null once the editor window is gone, which the closing tests rely on.
    TEduCreator* editor() const { return ctx->activities().windowAs<TEduCreator>(ActivityId::Creator); }
    TEduCreator* open()
    {
        ctx->activities().open(ActivityId::Creator);
        return editor();
    }
};

// Button 0 is the pointer, so each class's button sits at its integer value plus one.
void tool(TEduCreator* e, ObjectClass cls)
{
    QTest::mouseClick(e->SpeedButtons[int(cls) + 1], Qt::LeftButton);
}

// A drop selects the new object, so the selection right after the click is the dropped object's
// id.
ObjectId drop(TEduCreator* e, ObjectClass cls, QPoint at)
{
    tool(e, cls);
    QTest::mouseClick(e->page(), Qt::LeftButton, {}, at);
    return e->selected();
}

// Names come back in the document's item order, which is the order the objects were added.
QStringList names(TEduCreator* e)
{
    QStringList out;
    for (const DocumentItem& it : e->document().items())
        out << it.object.name;
    return out;
}

// Built from the stored fields, not from the widget, so the tests can compare the model and the
// view separately.
QRect bounds(const ModuleObject* o)
{
    return QRect(o->left, o->top, o->width, o->height);
}

// The default modifier is Ctrl, which makes key(e, Qt::Key_Z) an undo. Plain keys such as Delete
// pass {}.
void key(TEduCreator* e, Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier)
{
    QTest::keyClick(e->page(), k, m);
}

// Press, one move, release: the object (or handle) is dragged by delta.
void drag(QWidget* w, QPoint from, QPoint delta)
{
    // from and from + delta are both in w's coordinates, and the release happens at the moved
    // point.
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    QTest::mouseMove(w, from + delta);
    QTest::mouseRelease(w, Qt::LeftButton, {}, from + delta);
}

} // namespace

// Each slot makes a fresh Fixture, so no editor, file or undo history carries over between slots.
class TestCreatorEditor : public QObject
{
    Q_OBJECT

private slots:
    void opensWithInspectorAndEmptyPage()
    {
        Fixture f;
        TEduCreator* e = f.open();
        QVERIFY(e);
        QCOMPARE(e->windowTitle(), QStringLiteral("Zorvan Creator"));
        QVERIFY(!e->SpeedSave->isEnabled());
        QCOMPARE(e->tool(), TEduCreator::kPointer);
        QVERIFY(e->inspector());
        QCOMPARE(e->inspector()->windowTitle(), QStringLiteral("Inšpektor"));
        // The inspector sits 300 pixels to the left of the editor but never at a negative x. With
        // the editor at x = 120, for example, it is placed at 0.
        QCOMPARE(e->inspector()->x(), qMax(0, e->x() - 300));
        QCOMPARE(e->inspector()->width(), 300);
        QCOMPARE(e->inspector()->ComboName->currentText(), QStringLiteral("EduCreator=TEduCreator"));
        // The disabled kinds have no object.
        QVERIFY(!e->SpeedButtons[2]->isEnabled() && !e->SpeedButtons[4]->isEnabled() && !e->SpeedButtons[6]->isEnabled());
        // The inspector stays while the editor is there; opening again gives the same editor.
        e->inspector()->close();
        // Closing the inspector does not remove it while the editor exists; it is still there and
        // still visible.
        QVERIFY(e->inspector() && e->inspector()->isVisible());
        QCOMPARE(f.open(), e);
    }

    // New names take the lowest unused number. After RiadkovyPopis2 is deleted, the next drop is
    // named 2 again but is added at the end of the item list.
    void droppingNamesByTheLowestFreeNumber()
    {
        Fixture f;
        TEduCreator* e = f.open();
        for (int i = 0; i < 3; ++i)
            drop(e, ObjectClass::Label, QPoint(10 + 120 * i, 40));
        QCOMPARE(names(e), QStringList({"RiadkovyPopis1", "RiadkovyPopis2", "RiadkovyPopis3"}));
        QCOMPARE(e->tool(), TEduCreator::kPointer); // the pointer is back after each drop
        QVERIFY(e->SpeedButtons[0]->isChecked());
        QVERIFY(e->SpeedSave->isEnabled());
        const ModuleObject* first = e->document().object(e->document().items()[0].id);
        // A dropped label is 100×200 with its top-left at the click, both in the model and in the
        // widget's geometry.
        QCOMPARE(bounds(first), QRect(10, 40, 100, 200));
        QCOMPARE(e->view(e->document().items()[0].id)->geometry(), QRect(10, 40, 100, 200));

        QTest::mouseClick(e->view(e->document().items()[1].id), Qt::LeftButton, {}, QPoint(5, 5));
        key(e, Qt::Key_Delete, {});
        // Deleting the selection hands the selection to the page and hides the resize handles.
        QCOMPARE(e->selected(), kPageId);
        QVERIFY(e->handle(TEduCreator::HandleLU)->isHidden());
        drop(e, ObjectClass::Label, QPoint(300, 300));
        QCOMPARE(names(e), QStringList({"RiadkovyPopis1", "RiadkovyPopis3", "RiadkovyPopis2"}));
        // The combo lists the page plus the three labels, four entries in all, and shows the new
        // label as name=class.
        QCOMPARE(e->inspector()->ComboName->count(), 4);
        QCOMPARE(e->inspector()->ComboName->currentText(), QStringLiteral("RiadkovyPopis2=TLabel"));
    }

    void droppingIntoASelectedPanelOnly()
    {
        Fixture f;
        TEduCreator* e = f.open();
        const ObjectId panel = drop(e, ObjectClass::Panel, QPoint(50, 60));
        QCOMPARE(e->selected(), panel);
        // The panel is selected: the label goes into it, at the click within the panel.
        tool(e, ObjectClass::Label);
        // With the panel selected, a click at (20, 30) inside the panel's view drops the label
        // into the panel at those panel coordinates, and its widget becomes a child of the panel's
        // view.
        QTest::mouseClick(e->view(panel), Qt::LeftButton, {}, QPoint(20, 30));
        const ObjectId inside = e->selected();
        QCOMPARE(e->document().parentOf(inside), panel);
        QCOMPARE(bounds(e->document().object(inside)).topLeft(), QPoint(20, 30));
        QCOMPARE(e->view(inside)->parentWidget(), e->view(panel));
        // The label is selected now, not the panel: the next one lands on the page at the same spot.
        tool(e, ObjectClass::Label);
        QTest::mouseClick(e->view(panel), Qt::LeftButton, {}, QPoint(20, 150));
        const ObjectId outside = e->selected();
        QCOMPARE(e->document().parentOf(outside), kPageId);
        // This click lands on the page because the panel is no longer selected. The panel's (50,
        // 60) plus the click's (20, 150) gives the page point (70, 210).
        QCOMPARE(bounds(e->document().object(outside)).topLeft(), QPoint(70, 210));
        // The handles sit in the selected object's parent.
        QTest::mouseClick(e->view(inside), Qt::LeftButton, {}, QPoint(2, 2));
        // Once the nested label is selected, the handles are reparented to the panel's view, not
        // the page.
        QCOMPARE(e->handle(TEduCreator::HandleRD)->parentWidget(), e->view(panel));
    }

    void draggingMovesAndIsOneUndoStep()
    {
        Fixture f;
        TEduCreator* e = f.open();
        const ObjectId id = drop(e, ObjectClass::Shape, QPoint(40, 40));
        // setClean records this state, so undoing back to it later disables the save button again.
        e->document().undoStack().setClean();
        const int steps = e->document().undoStack().count();
        // Pressing the selected object starts the drag.
        drag(e->view(id), QPoint(10, 10), QPoint(25, 15));
        // From (40, 40), the drag of (25, 15) gives (65, 55). The LU handle follows the new
        // top-left and the inspector's "Zľava" row shows 65.
        QCOMPARE(bounds(e->document().object(id)), QRect(65, 55, 100, 200));
        QCOMPARE(e->view(id)->pos(), QPoint(65, 55));
        QCOMPARE(e->handle(TEduCreator::HandleLU)->pos(), QPoint(65, 55));
        QCOMPARE(e->inspector()->valueText(QStringLiteral("Zľava")), QStringLiteral("65"));
        // The press, move and release together add exactly one undo step.
        QCOMPARE(e->document().undoStack().count(), steps + 1);
        QVERIFY(e->SpeedSave->isEnabled());
        // Moves of the mouse over the page during a drag move the object too.
        QTest::mousePress(e->view(id), Qt::LeftButton, {}, QPoint(10, 10));
        // The point 10,10 of the view is mapped to page coordinates and moved 5 to the left.
        // Events sent to the page still drag the object, so left goes from 65 to 60.
        QTest::mouseMove(e->page(), e->page()->mapFromGlobal(e->view(id)->mapToGlobal(QPoint(10, 10))) + QPoint(-5, 0));
        QTest::mouseRelease(e->page(), Qt::LeftButton);
        QCOMPARE(e->document().object(id)->left, 60);

        // The first undo reverts the second drag (60 back to 65). The second undo reverts the
        // first drag (back to 40, 40), which reaches the clean state, so save is disabled.
        key(e, Qt::Key_Z);
        QCOMPARE(e->document().object(id)->left, 65);
        key(e, Qt::Key_Z);
        QCOMPARE(bounds(e->document().object(id)).topLeft(), QPoint(40, 40));
        QCOMPARE(e->view(id)->pos(), QPoint(40, 40));
        QVERIFY(!e->SpeedSave->isEnabled());
        // Both redos reapply the drags. The second drag moved only x, so the result is (60, 55).
        key(e, Qt::Key_Y);
        key(e, Qt::Key_Y);
        QCOMPARE(bounds(e->document().object(id)).topLeft(), QPoint(60, 55));
    }

    void handlesResize_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<QRect>("expected");
        // From (100, 100, 100, 200), the handle dragged 10 right and 5 down.
        QTest::newRow("LU") << int(TEduCreator::HandleLU) << QRect(110, 105, 90, 195);
        QTest::newRow("U") << int(TEduCreator::HandleU) << QRect(100, 105, 100, 195);
        QTest::newRow("RU") << int(TEduCreator::HandleRU) << QRect(100, 105, 110, 195);
        QTest::newRow("L") << int(TEduCreator::HandleL) << QRect(110, 100, 90, 200);
        QTest::newRow("R") << int(TEduCreator::HandleR) << QRect(100, 100, 110, 200);
        QTest::newRow("LD") << int(TEduCreator::HandleLD) << QRect(110, 100, 90, 205);
        QTest::newRow("D") << int(TEduCreator::HandleD) << QRect(100, 100, 100, 205);
        QTest::newRow("RD") << int(TEduCreator::HandleRD) << QRect(100, 100, 110, 205);
    }
    void handlesResize()
    {
        QFETCH(int, handle);
        QFETCH(QRect, expected);
        Fixture f;
        TEduCreator* e = f.open();
        const ObjectId id = drop(e, ObjectClass::Memo, QPoint(100, 100));
        ResizeHandle* h = e->handle(TEduCreator::Handle(handle));
        QVERIFY(h->isVisible());
        // Handles are 6×6, so the drag below starts from a handle's middle at (3, 3).
        QCOMPARE(h->size(), QSize(6, 6));
        const int steps = e->document().undoStack().count();
        drag(h, QPoint(3, 3), QPoint(10, 5));
        QCOMPARE(bounds(e->document().object(id)), expected);
        QCOMPARE(e->view(id)->geometry(), expected);
        // The handles are placed around the new bounds.
        QCOMPARE(e->handle(TEduCreator::HandleRD)->geometry().bottomRight(), expected.bottomRight());
        // The resize adds one undo step, and undoing it restores the dropped 100×200 rectangle.
        QCOMPARE(e->document().undoStack().count(), steps + 1);
        key(e, Qt::Key_Z);
        QCOMPARE(bounds(e->document().object(id)), QRect(100, 100, 100, 200));
    }

    void copyPasteTwiceGivesTwoCopies()
    {
        Fixture f;
        TEduCreator* e = f.open();
        const ObjectId table = drop(e, ObjectClass::Table, QPoint(20, 20));
        key(e, Qt::Key_C);
        // clipboard() is called on the class rather than on this editor.
        QVERIFY(TEduCreator::clipboard().has_value());
        key(e, Qt::Key_V);
        const ObjectId a = e->selected();
        key(e, Qt::Key_V);
        const ObjectId b = e->selected();
        QVERIFY(a != table && b != table && a != b);
        QCOMPARE(names(e), QStringList({"Tabulka1", "Tabulka2", "Tabulka3"}));
        // Both pastes of the same clipboard land at (28, 28); a second paste does not shift any
        // further than the first.
        QCOMPARE(bounds(e->document().object(a)).topLeft(), QPoint(28, 28));
        QCOMPARE(bounds(e->document().object(b)).topLeft(), QPoint(28, 28));
        // The second copy is selected, so the typed column count changes only b. The first copy
        // keeps the 5 columns it was copied with.
        QCOMPARE(e->inspector()->TabValidate(e->inspector()->rowOf(QStringLiteral("Počet stĺpcov")), QStringLiteral("2")),
                 PropertyRow::Applied::Changed);
        QCOMPARE(e->document().object(b)->colCount, 2);
        QCOMPARE(e->document().object(a)->colCount, 5);

        // Cut takes the object off the page and out of the list; paste brings it back once.
        QTest::mouseClick(e->view(table), Qt::LeftButton, {}, QPoint(3, 3));
        key(e, Qt::Key_X);
        // Cut removes the table from the items and selects the page. The paste re-adds it at the
        // end of the list at (24, 24).
        QCOMPARE(names(e), QStringList({"Tabulka2", "Tabulka3"}));
        QCOMPARE(e->selected(), kPageId);
        key(e, Qt::Key_V);
        QCOMPARE(names(e), QStringList({"Tabulka2", "Tabulka3", "Tabulka1"}));
        QCOMPARE(bounds(e->document().object(e->selected())).topLeft(), QPoint(24, 24));
        // Undo of the paste and of the cut.
        key(e, Qt::Key_Z);
        key(e, Qt::Key_Z);
        QCOMPARE(names(e), QStringList({"Tabulka1", "Tabulka2", "Tabulka3"}));
        QVERIFY(e->view(table));
    }

    void pasteIntoASelectedPanel()
    {
        Fixture f;
        TEduCreator* e = f.open();
        drop(e, ObjectClass::Button, QPoint(500, 10));
        key(e, Qt::Key_C);
        const ObjectId panel = drop(e, ObjectClass::Panel, QPoint(10, 10));
        key(e, Qt::Key_V);
        const ObjectId pasted = e->selected();
        QCOMPARE(e->document().parentOf(pasted), panel);
        // Kept within the panel: at most its width - 20.
        QCOMPARE(e->document().object(pasted)->left, 80);
        // Deleting the panel takes what it holds; undo brings both back.
        QTest::mouseClick(e->view(panel), Qt::LeftButton, {}, QPoint(1, 190));
        QCOMPARE(e->selected(), panel);
        key(e, Qt::Key_Delete, {});
        // Deleting the panel removes the nested object from both the document and the views. The
        // single undo restores both, with the button's widget back inside the panel's view.
        QVERIFY(!e->view(pasted) && !e->document().object(pasted));
        key(e, Qt::Key_Z);
        QVERIFY(e->view(pasted));
        QCOMPARE(e->view(pasted)->parentWidget(), e->view(panel));
    }

    void closingAfterAMoveAsksToSave()
    {
        Fixture f;
        TEduCreator* e = f.open();
        const ObjectId id = drop(e, ObjectClass::Label, QPoint(10, 10));
        // markSaved disables saving. The 1-pixel drag is then enough to count as a change again.
        e->document().markSaved(e->document().header());
        QVERIFY(!e->SpeedSave->isEnabled());
        drag(e->view(id), QPoint(5, 5), QPoint(1, 0));
        QVERIFY(e->SpeedSave->isEnabled());

        // Cancel on SaveQuestion refuses the close, so the editor remains open.
        f.prompts.planDialog(QStringLiteral("SaveQuestion"), QMessageBox::Cancel);
        QVERIFY(!e->close());
        QVERIFY(f.editor());
        QVERIFY(f.prompts.dialogs().contains(QStringLiteral("SaveQuestion")));

        QPointer<TObjInsp> insp = e->inspector();
        // With No the close goes ahead without saving. The editor and its inspector disappear only
        // afterwards, which is why QTRY waits for them.
        f.prompts.planDialog(QStringLiteral("SaveQuestion"), QMessageBox::No);
        QVERIFY(e->close());
        QTRY_VERIFY(!f.editor());
        QTRY_VERIFY(!insp);
    }

    void closingWithYesSavesFirst()
    {
        Fixture f;
        TEduCreator* e = f.open();
        drop(e, ObjectClass::Label, QPoint(10, 10));
        // The page's rows are shown so that "Názov modulu" and the page size rows exist in the
        // sheet.
        e->inspector()->showObject(kPageId);
        e->inspector()->TabValidate(e->inspector()->rowOf(QStringLiteral("Názov modulu")), QStringLiteral("Zlomky"));
        QCOMPARE(e->windowTitle(), QStringLiteral("Zorvan Creator - Zlomky"));
        // The page's size is the size of the page area.
        e->inspector()->TabValidate(e->inspector()->rowOf(QStringLiteral("Šírka")), QStringLiteral("700"));
        e->inspector()->TabValidate(e->inspector()->rowOf(QStringLiteral("Výška")), QStringLiteral("420"));
        // Typing 700 and 420 into the page's width and height rows resizes the page area to the
        // same size.
        QCOMPARE(e->page()->size(), QSize(700, 420));
        f.prompts.planDialog(QStringLiteral("SaveQuestion"), QMessageBox::Yes);
        QVERIFY(e->close());
        // An empty author gives a file name made of the module name alone; with author Zuzka and
        // name Tvary the file is ZuzkaTvary.zmx.
        QVERIFY(QFile::exists(moduleFilePath(f.dir.path(), QString(), QStringLiteral("Zlomky"))));
        // Yes saves before the close and raises no further message.
        QVERIFY(f.prompts.shown().isEmpty());
    }

    void savingAsksBeforeOverwritingAndStamps()
    {
        Fixture f;
        f.ctx->MemberNumber = 0x12345;
        f.ctx->MemberRecord.setText(MemberRecord::Nick, "Zuzka");
        TEduCreator* e = f.open();
        drop(e, ObjectClass::Shape, QPoint(10, 10));
        e->inspector()->showObject(kPageId);
        e->inspector()->TabValidate(e->inspector()->rowOf(QStringLiteral("Názov modulu")), QStringLiteral("Tvary"));
        const QString path = moduleFilePath(f.dir.path(), QString(), QStringLiteral("Tvary"));
        QTest::mouseClick(e->SpeedSave, Qt::LeftButton);
        QVERIFY(QFile::exists(path));
        QVERIFY(!e->SpeedSave->isEnabled());
        QCOMPARE(e->document().header().author, QStringLiteral("Zuzka"));
        // The member number 0x12345 appears as 0x2345 in the header's 16-bit author number.
        QCOMPARE(e->document().header().authorNumber, qint16(0x2345));
        QVERIFY(e->document().header().archiveDate > 0);
        QVERIFY(!e->inspector()->valueText(QStringLiteral("Dátum archivácie")).isEmpty());
        QCOMPARE(e->inspector()->valueText(QStringLiteral("Autor")), QStringLiteral("Zuzka"));

        // The next save goes to the same file, without asking: one module, one file.
        drop(e, ObjectClass::Shape, QPoint(200, 10));
        // SpeedSaveClick returns whether the module was saved.
        QVERIFY(e->SpeedSaveClick());
        QVERIFY(f.prompts.shown().isEmpty());
        // Although the author is now Zuzka, the file name chosen at the first save is kept. The
        // folder holds exactly one file, Tvary.zmx.
        QVERIFY(!QFile::exists(moduleFilePath(f.dir.path(), QStringLiteral("Zuzka"), QStringLiteral("Tvary"))));
        QCOMPARE(QDir(modulesDir(f.dir.path())).entryList(QDir::Files), QStringList{"Tvary.zmx"});
        Module reread;
        QVERIFY(ModuleReader::readFile(path, reread, ModuleReadOptions{QString(), false}).ok);
        // The file read back holds both shapes, so the second save wrote the whole module into the
        // same file.
        QCOMPARE(reread.objects.size(), 2);

        // Renamed, it is another file; one already there is only replaced on Yes.
        e->inspector()->showObject(kPageId);
        e->inspector()->TabValidate(e->inspector()->rowOf(QStringLiteral("Názov modulu")), QStringLiteral("Kruhy"));
        const QString second = moduleFilePath(f.dir.path(), QString(), QStringLiteral("Kruhy"));
        QFile other(second);
        // A 3-byte file is put at the renamed module's path, so the save finds a file already
        // there.
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("old");
        other.close();
        // The overwrite question is answered No. Nothing is saved, the 3-byte file is left
        // untouched and the save button stays enabled.
        f.prompts.planAnswer(false);
        QVERIFY(!e->SpeedSaveClick());
        QCOMPARE(f.prompts.shown().last(),
                 QStringLiteral("Súbor ") + QDir::toNativeSeparators(second) + QStringLiteral(" už existuje. Prepísať ho ?"));
        QVERIFY(e->SpeedSave->isEnabled());
        QCOMPARE(QFileInfo(second).size(), 3);
        f.prompts.planAnswer(true);
        QVERIFY(e->SpeedSaveClick());
        QVERIFY(QFileInfo(second).size() > 3);
        QVERIFY(!e->SpeedSave->isEnabled());
        // From then on that file is the module's own.
        const int asked = int(f.prompts.shown().size());
        drop(e, ObjectClass::Shape, QPoint(300, 10));
        QVERIFY(e->SpeedSaveClick());
        QCOMPARE(f.prompts.shown().size(), asked);

        // A module opened from a file is saved back into it, whoever saves it.
        Fixture g;
        g.ctx->MemberRecord.setText(MemberRecord::Nick, "Jano");
        TEduCreator* opened = g.open();
        const QString zuzkas = moduleFilePath(g.dir.path(), QStringLiteral("Zuzka"), QStringLiteral("Tvary"));
        QDir().mkpath(modulesDir(g.dir.path()));
        QVERIFY(QFile::copy(path, zuzkas));
        opened->openModule(zuzkas);
        drop(opened, ObjectClass::Label, QPoint(10, 300));
        QVERIFY(opened->SpeedSaveClick());
        QVERIFY(g.prompts.shown().isEmpty());
        QCOMPARE(QDir(modulesDir(g.dir.path())).entryList(QDir::Files), QStringList{"ZuzkaTvary.zmx"});
    }

    void unnamedSaveAsksForAName()
    {
        Fixture f;
        TEduCreator* e = f.open();
        drop(e, ObjectClass::Label, QPoint(10, 10));
        // Cancelled: nothing is written, the module stays changed.
        QVERIFY(!e->SpeedSaveClick());
        QVERIFY(!QDir(modulesDir(f.dir.path())).exists() || QDir(modulesDir(f.dir.path())).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        QVERIFY(e->SpeedSave->isEnabled());
        // Blanks are no name.
        f.prompts.planText(QStringLiteral("   "));
        QVERIFY(!e->SpeedSaveClick());
        QCOMPARE(f.prompts.errors(), QStringList{"Modul bez názvu nie je možné uložiť"});
        QVERIFY(!QFile::exists(moduleFilePath(f.dir.path(), QString(), QString())));
        // A name given: the module takes it and is saved under it.
        f.prompts.planText(QStringLiteral("Zlomky"));
        QVERIFY(e->SpeedSaveClick());
        QVERIFY(QFile::exists(moduleFilePath(f.dir.path(), QString(), QStringLiteral("Zlomky"))));
        QCOMPARE(e->document().header().name, QStringLiteral("Zlomky"));
        QCOMPARE(e->windowTitle(), QStringLiteral("Zorvan Creator - Zlomky"));
        QVERIFY(!e->SpeedSave->isEnabled());
    }

    // A page with one object of every kind, built with the mouse and the inspector, saved and
    // opened into an empty editor, comes back the same.
    void everyKindRoundTripsThroughTheFile()
    {
        // The document's items follow this order, so index 1 is the memo, 4 the table, 6 the test
        // question and 9 the shape.
        QList<ObjectClass> kinds = {ObjectClass::Label,        ObjectClass::Memo,   ObjectClass::Picture,
                                    ObjectClass::Video,        ObjectClass::Table,  ObjectClass::Button,
                                    ObjectClass::TestQuestion, ObjectClass::Panel,  ObjectClass::TextLine,
                                    ObjectClass::Shape};
        Module saved;
        QString path;
        QTemporaryDir shared;
        {
            Fixture f;
            TEduCreator* e = f.open();
            // The clip is created beforehand at the data-folder path that a new video object uses,
            // with 3000 bytes of content.
            QFile video(QDir(f.dir.path()).filePath(QStringLiteral("Papkacik.AVI")));
            QVERIFY(video.open(QIODevice::WriteOnly));
            video.write(QByteArray(3000, 'v'));
            video.close();
            int i = 0;
            for (ObjectClass cls : kinds) {
                // Five objects per row: for i = 7, i % 5 = 2 gives x = 230 and i / 5 = 1 gives y =
                // 220.
                drop(e, cls, QPoint(10 + 110 * (i % 5), 10 + 210 * (i / 5)));
                ++i;
            }
            TObjInsp* insp = e->inspector();
            const auto type = [&](const char* key, const QString& value) {
                const int row = insp->rowOf(QString::fromUtf8(key));
                // rowOf returns a negative row for a key the shown object does not have, and
                // QVERIFY2 then reports the key.
                QVERIFY2(row >= 0, key);
                QCOMPARE(insp->TabValidate(row, value), PropertyRow::Applied::Changed);
            };
            // A few values on each kind, typed as a member types them.
            e->selectObject(e->document().items()[0].id);
            type("Popis", QStringLiteral("Nadpis"));
            type("Farba", QStringLiteral("$FF"));
            e->selectObject(e->document().items()[1].id);
            // The TextDlg callback fills the dialog's memo before it is accepted. The blank middle
            // line becomes an empty entry in lines.
            f.prompts.planDialog(QStringLiteral("TextDlg"), QDialog::Accepted, [](QDialog& d) {
                static_cast<TTestDlg&>(d).Memo1->setPlainText(QStringLiteral("prvý\n\ntretí"));
            });
            insp->TabDblClick(insp->rowOf(QStringLiteral("Text")));
            QCOMPARE(e->document().object(e->selected())->lines, QStringList({"prvý", "", "tretí"}));
            e->selectObject(e->document().items()[4].id);
            type("Počet stĺpcov", QStringLiteral("3"));
            type("Stála editácia", QStringLiteral("Áno"));
            e->selectObject(e->document().items()[6].id);
            type("Test", QStringLiteral("Koľko je 2 + 2 ?"));
            f.prompts.planDialog(QStringLiteral("TTestDlg"), QDialog::Accepted, [](QDialog& d) {
                static_cast<TTestDlg&>(d).Memo1->setPlainText(QStringLiteral("3\n4\n5"));
            });
            // The answers are entered through the TTestDlg opened by a double-click on "Odpovede",
            // one answer per line.
            insp->TabDblClick(insp->rowOf(QStringLiteral("Odpovede")));
            QCOMPARE(e->document().object(e->selected())->answers, QStringList({"3", "4", "5"}));
            type("Počet stĺpcov", QStringLiteral("3"));
            e->selectObject(e->document().items()[9].id);
            // With no dialog involved, the double-click moves the shape row to the next entry,
            // from the new shape's value to "Štvorec".
            insp->TabDblClick(insp->rowOf(QStringLiteral("Tvar")));
            QCOMPARE(insp->valueText(QStringLiteral("Tvar")), QStringLiteral("Štvorec"));
            e->selectPage();
            type("Názov modulu", QStringLiteral("Všetko"));
            type("Rubrika", QStringLiteral("Skúška"));
            QVERIFY(e->SpeedSaveClick());
            path = moduleFilePath(f.dir.path(), QString(), QStringLiteral("Všetko"));
            // The saved file is copied into shared, which outlives f and its data folder at the
            // end of this block.
            QVERIFY(QFile::copy(path, shared.filePath(QStringLiteral("v.zmx"))));
            // The module is taken from the document at save time, so it is what the reopened
            // document must equal.
            saved = e->document().toModule();
            QCOMPARE(saved.objects.size(), kinds.size());
            QVERIFY(!saved.objects[2].picture.isNull()); // a new picture shows the land
            QVERIFY(f.prompts.shown().isEmpty());
        }
        Fixture g;
        TEduCreator* e = g.open();
        g.prompts.planDialog(QStringLiteral("OpenDlg"), QDialog::Accepted, [&](QDialog& d) {
            // The planned OpenDlg selects the copied file, and SpeedOpenClick then opens it.
            static_cast<QFileDialog&>(d).selectFile(shared.filePath(QStringLiteral("v.zmx")));
        });
        e->SpeedOpenClick();
        QVERIFY2(g.prompts.shown().isEmpty(), qPrintable(g.prompts.shown().join(QLatin1Char('|'))));
        QCOMPARE(e->windowTitle(), QStringLiteral("Zorvan Creator - Všetko"));
        QVERIFY(!e->SpeedSave->isEnabled()); // opened into an empty page
        const Module opened = e->document().toModule();
        QCOMPARE(opened.header, saved.header);
        QCOMPARE(opened.page, saved.page);
        QCOMPARE(opened.objects.size(), saved.objects.size());
        for (qsizetype i = 0; i < saved.objects.size(); ++i) {
            ModuleObject expected = saved.objects[i];
            ModuleObject actual = opened.objects[i];
            // The video comes back as the file written out beside the module.
            QCOMPARE(actual.video.fileName.isEmpty(), expected.video.fileName.isEmpty());
            // Only whether the video name is empty is compared. The clip is written out under a
            // different path, so the expected video replaces the read one before the whole objects
            // are compared.
            actual.video = expected.video;
            QVERIFY2(actual == expected, qPrintable(expected.name));
            QVERIFY(e->view(e->document().items()[i].id));
        }
        // The combo holds the page plus one entry per object read.
        QCOMPARE(e->inspector()->ComboName->count(), int(kinds.size()) + 1);
    }

    void inspectorEdgeCases()
    {
        Fixture f;
        TEduCreator* e = f.open();
        drop(e, ObjectClass::Table, QPoint(300, 10));
        const ObjectId label = drop(e, ObjectClass::Label, QPoint(10, 10));
        TObjInsp* insp = e->inspector();
        QCOMPARE(insp->shownObject(), label);
        // Row 0 is the name key. Row 1 is the row that TabDblClick(1) leaves without a dialog, and
        // its value shows "...".
        QCOMPARE(insp->Tab->item(0, 0)->text(), QStringLiteral("Meno"));
        QCOMPARE(insp->Tab->item(1, 1)->text(), QStringLiteral("..."));

        // A non-number is refused. Both the row and the widget keep the x of 10.
        QCOMPARE(insp->TabValidate(insp->rowOf(QStringLiteral("Zľava")), QStringLiteral("abc")),
                 PropertyRow::Applied::Refused);
        QCOMPARE(insp->valueText(QStringLiteral("Zľava")), QStringLiteral("10"));
        QCOMPARE(e->view(label)->x(), 10);

        insp->TabValidate(insp->rowOf(QStringLiteral("Farba")), QStringLiteral("$FF"));
        // The row shows the value padded to six hex digits, and the view's background turns red.
        QCOMPARE(insp->valueText(QStringLiteral("Farba")), QStringLiteral("$0000FF"));
        QCOMPARE(e->view(label)->content()->palette().color(QPalette::Window), QColor(Qt::red));

        // "Ano" without the accent is not taken as yes, so the row still shows "Nie". Only "Áno"
        // switches it on.
        insp->TabValidate(insp->rowOf(QStringLiteral("Ukáž bublinu")), QStringLiteral("Ano"));
        QCOMPARE(insp->valueText(QStringLiteral("Ukáž bublinu")), QStringLiteral("Nie"));
        insp->TabValidate(insp->rowOf(QStringLiteral("Ukáž bublinu")), QStringLiteral("Áno"));
        QCOMPARE(insp->valueText(QStringLiteral("Ukáž bublinu")), QStringLiteral("Áno"));

        QVERIFY(f.prompts.shown().isEmpty());
        insp->TabValidate(0, QStringLiteral("Tabulka1"));
        // Renaming to an existing object's name shows this message and keeps the old name. A free
        // name is then taken and shown in the combo as name=class.
        QCOMPARE(f.prompts.shown(), QStringList({"Takto nazvaný objekt už existuje"}));
        QCOMPARE(insp->valueText(QStringLiteral("Meno")), QStringLiteral("RiadkovyPopis1"));
        insp->TabValidate(0, QStringLiteral("Nadpis"));
        QCOMPARE(insp->ComboName->currentText(), QStringLiteral("Nadpis=TLabel"));

        // The current row's key is kept when another object of the same rows is shown.
        insp->Tab->setCurrentCell(insp->rowOf(QStringLiteral("Farba")), 1);
        const ObjectId shape = drop(e, ObjectClass::Shape, QPoint(10, 300));
        QCOMPARE(insp->shownObject(), shape);
        // After "Kružnica" is typed, a double-click on the row moves it to the next entry,
        // "Obdĺžnik".
        insp->TabValidate(insp->rowOf(QStringLiteral("Tvar")), QStringLiteral("Kružnica"));
        insp->TabDblClick(insp->rowOf(QStringLiteral("Tvar")));
        QCOMPARE(insp->valueText(QStringLiteral("Tvar")), QStringLiteral("Obdĺžnik"));

        // Picking from the list selects on the page.
        insp->ComboName->setCurrentIndex(1);
        insp->ComboNameChange(1);
        QCOMPARE(e->selected(), e->document().items()[0].id);
        QVERIFY(e->handle(TEduCreator::HandleLU)->isVisible());
        insp->ComboName->setCurrentIndex(0);
        insp->ComboNameChange(0);
        QCOMPARE(e->selected(), kPageId);
        QVERIFY(e->handle(TEduCreator::HandleLU)->isHidden());

        // A glyph removed through "Zmena obrázku"; Esc keeps it.
        const ObjectId button = drop(e, ObjectClass::Button, QPoint(600, 10));
        // A dropped button has no glyph, so a green one is set through changeObject before the
        // dialog is tried.
        ModuleObject withGlyph = *e->document().object(button);
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::green);
        withGlyph.glyph = ModuleImage::fromImage(img, ModuleImage::Bitmap);
        e->document().changeObject(button, withGlyph, {});
        // Keep leaves the glyph in place, and Remove clears it to a null image.
        f.prompts.planDialog(QStringLiteral("TButtonDlg"), TButtonDlg::Keep);
        insp->TabDblClick(insp->rowOf(QStringLiteral("Obrázok")));
        QVERIFY(!e->document().object(button)->glyph.isNull());
        f.prompts.planDialog(QStringLiteral("TButtonDlg"), TButtonDlg::Remove);
        insp->TabDblClick(insp->rowOf(QStringLiteral("Obrázok")));
        QVERIFY(e->document().object(button)->glyph.isNull());
    }

    void inspectorDialogs()
    {
        Fixture f;
        TEduCreator* e = f.open();
        TObjInsp* insp = e->inspector();
        const ObjectId label = drop(e, ObjectClass::Label, QPoint(10, 10));

        // Enter on a colour row opens the colour dialog, preset with the colour.
        f.prompts.planDialog(QStringLiteral("ColorDialog1"), QDialog::Accepted, [](QDialog& d) {
            // The dialog opens preset with the label's colour (212, 208, 200). Choosing pure blue
            // (0, 0, 255) is stored as raw 0xFF0000, with blue in the high byte.
            QCOMPARE(static_cast<QColorDialog&>(d).currentColor(), QColor(212, 208, 200));
            static_cast<QColorDialog&>(d).setCurrentColor(QColor(0, 0, 255));
        });
        insp->Tab->setCurrentCell(insp->rowOf(QStringLiteral("Farba")), 1);
        QTest::keyClick(insp->Tab, Qt::Key_Return);
        QCOMPARE(f.prompts.dialogs(), QStringList{"ColorDialog1"});
        QCOMPARE(e->document().object(label)->color.raw(), 0xFF0000);
        QCOMPARE(insp->valueText(QStringLiteral("Farba")), QStringLiteral("$FF0000"));
        // Cancel leaves the colour.
        insp->TabDblClick(insp->rowOf(QStringLiteral("Farba")));
        QCOMPARE(e->document().object(label)->color.raw(), 0xFF0000);

        // The font dialog; afterwards the font rows show the new values.
        QFont chosen;
        f.prompts.planDialog(QStringLiteral("FontDialog1"), QDialog::Accepted, [&](QDialog& d) {
            QFont font = static_cast<QFontDialog&>(d).currentFont();
            font.setPointSize(14);
            font.setItalic(true);
            static_cast<QFontDialog&>(d).setCurrentFont(font);
            // chosen is captured inside the callback, so the checks below compare against what the
            // dialog really held after the change.
            chosen = static_cast<QFontDialog&>(d).currentFont(); // as far as the installed fonts allow
        });
        insp->TabDblClick(insp->rowOf(QStringLiteral("Písmo")));
        QCOMPARE(e->document().object(label)->font.size, 14);
        QCOMPARE(e->document().object(label)->font.name, chosen.family());
        QCOMPARE(insp->valueText(QStringLiteral("- veľkosť")), QStringLiteral("14"));
        QCOMPARE(insp->valueText(QStringLiteral("- šikmé")), chosen.italic() ? QStringLiteral("Áno") : QStringLiteral("Nie"));
        QCOMPARE(e->document().object(label)->font.color, colors::WindowText); // the colour is the row's own

        // A picture chosen in the picture dialog.
        QImage png(40, 30, QImage::Format_RGB32);
        png.fill(QColor(10, 120, 200));
        const QString pngPath = f.dir.filePath(QStringLiteral("obrazok.png"));
        QVERIFY(png.save(pngPath));
        const ObjectId picture = drop(e, ObjectClass::Picture, QPoint(200, 10));
        // PictOpenDlg answers with the saved 40×30 PNG, and the picture object then holds an image
        // of that size.
        f.prompts.planDialog(QStringLiteral("PictOpenDlg"), QDialog::Accepted,
                             [&](QDialog& d) { static_cast<QFileDialog&>(d).selectFile(pngPath); });
        insp->TabDblClick(insp->rowOf(QStringLiteral("Obrázok")));
        QCOMPARE(e->document().object(picture)->picture.toImage().size(), QSize(40, 30));
        // A file that is no picture is refused with a message and changes nothing.
        const QString bad = f.dir.filePath(QStringLiteral("zly.jpg"));
        QFile badFile(bad);
        QVERIFY(badFile.open(QIODevice::WriteOnly));
        badFile.write("nie je to obrazok");
        badFile.close();
        f.prompts.planDialog(QStringLiteral("PictOpenDlg"), QDialog::Accepted,
                             [&](QDialog& d) { static_cast<QFileDialog&>(d).selectFile(bad); });
        insp->TabDblClick(insp->rowOf(QStringLiteral("Obrázok")));
        // The file that is not a picture gives exactly one message and leaves the earlier 40×30
        // picture in place.
        QCOMPARE(f.prompts.shown().size(), 1);
        QCOMPARE(e->document().object(picture)->picture.toImage().size(), QSize(40, 30));

        // The video dialog.
        const ObjectId video = drop(e, ObjectClass::Video, QPoint(400, 10));
        const QString avi = f.dir.filePath(QStringLiteral("klip.avi"));
        QFile aviFile(avi);
        QVERIFY(aviFile.open(QIODevice::WriteOnly));
        // The 4-byte file is accepted, and the object's file name points to it.
        aviFile.write("RIFF");
        aviFile.close();
        f.prompts.planDialog(QStringLiteral("VideoOpenDlg"), QDialog::Accepted,
                             [&](QDialog& d) { static_cast<QFileDialog&>(d).selectFile(avi); });
        insp->TabDblClick(insp->rowOf(QStringLiteral("Video")));
        QCOMPARE(QFileInfo(e->document().object(video)->video.fileName), QFileInfo(avi));

        // The page's icon: "Nový" loads an icon file, "Odstrániť" gives the program's icon.
        e->selectPage();
        QImage ico(16, 16, QImage::Format_ARGB32);
        ico.fill(Qt::yellow);
        const QString icoPath = f.dir.filePath(QStringLiteral("ikona.ico"));
        QVERIFY(ico.save(icoPath, "ICO"));
        // The two planned dialogs answer in order: TButtonDlg chooses New, then the file dialog
        // picks the yellow icon.
        f.prompts.planDialog(QStringLiteral("TButtonDlg"), TButtonDlg::New);
        f.prompts.planDialog(QStringLiteral("GlyphOpenDlg"), QDialog::Accepted,
                             [&](QDialog& d) { static_cast<QFileDialog&>(d).selectFile(icoPath); });
        insp->TabDblClick(insp->rowOf(QStringLiteral("Ikona")));
        QCOMPARE(e->document().page().icon.kind(), quint8(ModuleImage::Icon));
        QCOMPARE(e->document().page().icon.toImage().pixelColor(3, 3), QColor(Qt::yellow));
        f.prompts.planDialog(QStringLiteral("TButtonDlg"), TButtonDlg::Remove);
        insp->TabDblClick(insp->rowOf(QStringLiteral("Ikona")));
        // Remove does not leave the page without an icon. The icon is not null and is no longer
        // yellow.
        QVERIFY(!e->document().page().icon.isNull());
        QVERIFY(e->document().page().icon.toImage().pixelColor(3, 3) != QColor(Qt::yellow));
        // "Aktivita" does nothing.
        const QStringList before = f.prompts.dialogs();
        insp->TabDblClick(1);
        QCOMPARE(f.prompts.dialogs(), before);
    }

    void memoTextTypedOnThePage()
    {
        Fixture f;
        TEduCreator* e = f.open();
        const ObjectId memo = drop(e, ObjectClass::Memo, QPoint(10, 10));
        // The double-click puts the memo's QTextEdit into editing.
        QTest::mouseDClick(e->view(memo), Qt::LeftButton, {}, QPoint(20, 20));
        auto* text = qobject_cast<QTextEdit*>(e->view(memo)->content());
        QVERIFY(text && !text->isReadOnly());
        QTest::keyClicks(text, QStringLiteral("Ahoj"));
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, QStringLiteral("svet"));
        // A synthetic FocusOut ends the typing. The text is stored as two lines and the editor
        // becomes read-only again.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(text, &out);
        QCOMPARE(e->document().object(memo)->lines, QStringList({"Ahoj", "svet"}));
        QVERIFY(text->isReadOnly());
        // The typed text is one undo step. Undoing it empties both the stored lines and the
        // editor.
        key(e, Qt::Key_Z);
        QCOMPARE(e->document().object(memo)->lines, QStringList());
        QCOMPARE(text->toPlainText(), QString());
    }

    void failedSaveKeepsTheModuleChanged()
    {
        Fixture f;
        TEduCreator* e = f.open();
        // Because a plain file takes the name the folder needs, the save fails with this error.
        QFile blocker(QDir(f.dir.path()).filePath(QStringLiteral("Moduly")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder must go
        blocker.close();
        drop(e, ObjectClass::Label, QPoint(10, 10));
        f.prompts.planText(QStringLiteral("Zlomky"));
        QVERIFY(!e->SpeedSaveClick());
        QCOMPARE(f.prompts.errors(), QStringList{"Na archivačné médium nie je možné data zapísať"});
        QVERIFY(e->SpeedSave->isEnabled());
        // The failed save leaves the module changed and does not stamp the archive date, which
        // stays 0.
        QCOMPARE(e->document().header().archiveDate, 0.0);
    }

    void typingIntoTheSheet()
    {
        Fixture f;
        TEduCreator* e = f.open();
        const ObjectId label = drop(e, ObjectClass::Label, QPoint(10, 10));
        TObjInsp* insp = e->inspector();
        const int row = insp->rowOf(QStringLiteral("Zhora"));
        insp->Tab->setCurrentCell(row, 1);
        // editItem opens the delegate's QLineEdit inside the sheet, where findChild finds it.
        insp->Tab->editItem(insp->Tab->item(row, 1));
        auto* line = insp->Tab->findChild<QLineEdit*>();
        QVERIFY(line);
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("77"));
        QTest::keyClick(line, Qt::Key_Return); // the delegate commits on its next pass
        QTRY_COMPARE(e->document().object(label)->top, 77);
        QCOMPARE(insp->valueText(QStringLiteral("Zhora")), QStringLiteral("77"));

        // A list row takes its entries from a list that can also be typed into.
        const int align = insp->rowOf(QStringLiteral("- zarovnanie"));
        insp->Tab->setCurrentCell(align, 1);
        insp->Tab->editItem(insp->Tab->item(align, 1));
        auto* combo = insp->Tab->findChild<QComboBox*>();
        QVERIFY(combo);
        // The alignment row's combo has three entries. Index 2 stores 2 and is shown as "Na
        // stred".
        QCOMPARE(combo->count(), 3);
        combo->setCurrentIndex(2);
        QTest::keyClick(combo, Qt::Key_Return);
        QTRY_COMPARE(e->document().object(label)->alignment, quint8(2));
        QCOMPARE(insp->valueText(QStringLiteral("- zarovnanie")), QStringLiteral("Na stred"));
    }

    void damagedModuleKeepsWhatWasRead()
    {
        Fixture f;
        TEduCreator* e = f.open();
        ModuleDocument doc;
        // The module is built in a separate document that is never shown, then written to a file.
        doc.dropObject(ObjectClass::Label, kPageId, {1, 1});
        doc.dropObject(ObjectClass::Shape, kPageId, {1, 1});
        const QString path = f.dir.filePath(QStringLiteral("poskodeny.zmx"));
        QVERIFY(ModuleWriter::writeFile(path, doc.toModule()).ok);
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        // One extra byte is appended after the valid file.
        file.write("\x03");
        file.close();
        e->openModule(path);
        // Opening shows only the damage message, with the path in native separators. The two
        // objects read before the damage are kept and have their views.
        QCOMPARE(f.prompts.shown(), QStringList({ModuleReader::damagedMessage(QDir::toNativeSeparators(path))}));
        QCOMPARE(e->document().items().size(), 2);
        QVERIFY(e->view(e->document().items()[1].id));
    }

    // Modules with damaged values open into the editor without harm: whatever reads is shown.
    void hostileModulesOpen()
    {
        Fixture f;
        TEduCreator* e = f.open();
        QTemporaryDir src;
        // A 500-byte clip keeps the module small.
        Module m = zorvan::creator::test::sampleModule(src.path(), 500);
        const QString path = f.dir.filePath(QStringLiteral("h.zmx"));
        QVERIFY(ModuleWriter::writeFile(path, m).ok);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray valid = file.readAll();
        file.close();
        // A fixed seed gives the same corruption every run: 40 rounds, each changing 6 bytes at
        // indices drawn from [0, size).
        QRandomGenerator random(4242);
        for (int round = 0; round < 40; ++round) {
            QByteArray bytes = valid;
            for (int n = 0; n < 6; ++n)
                bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
            out.close();
            e->openModule(path);
            // Pending events are processed first, so the views are checked after whatever work the
            // open queued.
            QApplication::processEvents();
            // Every object read has its widget; what a merge added undoes again.
            for (const DocumentItem& it : e->document().items())
                QVERIFY(e->view(it.id));
            // Each round undoes everything on the stack before the next file is opened.
            while (e->document().undoStack().canUndo())
                e->document().undoStack().undo();
        }
    }

    // Cells of a table whose options allow it are typed on the page: a double-click into the
    // cell, F2, or simply typing on the selected table; with "Stála editácia" the cell that
    // becomes current is in editing at once. Each typed cell is one undo step.
    void tableCellsTyped_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("double-click") << "dblclick";
        QTest::newRow("F2") << "F2";
        QTest::newRow("typing") << "type";
        QTest::newRow("Stála editácia") << "always";
    }

    void tableCellsTyped()
    {
        QFETCH(QString, how);
        Fixture f;
        // Waiting for the area to become active lets key focus, and the QApplication::focusWidget
        // checks below, work.
        QVERIFY(QTest::qWaitForWindowActive(&f.area));
        TEduCreator* e = f.open();
        const ObjectId table = drop(e, ObjectClass::Table, QPoint(20, 20));
        ObjectView* v = e->view(table);
        auto* grid = qobject_cast<QTableWidget*>(v->content());
        QVERIFY(grid);
        // A cell's centre is mapped from the grid's viewport into the ObjectView, so the mouse
        // events go to the view as they would on the page.
        const auto cellAt = [&](int column, int row) {
            return grid->viewport()->mapTo(v, grid->visualItemRect(grid->item(row, column)).center());
        };
        // Without the option a double-click types nothing.
        QTest::mouseDClick(v, Qt::LeftButton, {}, cellAt(1, 1));
        QVERIFY(!v->isEditingCells());
        QVERIFY(!grid->findChild<QLineEdit*>());
        TObjInsp* insp = e->inspector();
        // "Úprava textu buniek" is switched on after the first double-click has shown that no
        // editing starts without it.
        QCOMPARE(insp->TabValidate(insp->rowOf(QStringLiteral("Úprava textu buniek")), QStringLiteral("Áno")),
                 PropertyRow::Applied::Changed);
        if (how == QLatin1String("always"))
            QCOMPARE(insp->TabValidate(insp->rowOf(QStringLiteral("Stála editácia")), QStringLiteral("Áno")),
                     PropertyRow::Applied::Changed);
        // With focus on the page, F2 or a typed key reaches the selected table.
        e->page()->setFocus();
        const int steps = e->document().undoStack().count();
        if (how == QLatin1String("F2")) {
            QTest::keyClick(e->page(), Qt::Key_F2);
        } else if (how == QLatin1String("type")) {
            // Typing "4" starts editing with the 4 already in the cell, so adding "2" gives "42".
            // The other ways start empty and give "2".
            QTest::keyClick(e->page(), Qt::Key_4);
        } else {
            QTest::mouseDClick(v, Qt::LeftButton, {}, cellAt(1, 1));
        }
        QVERIFY(v->isEditingCells());
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(line && grid->isAncestorOf(line));
        QTest::keyClicks(line, QStringLiteral("2"));
        QTest::keyClick(line, Qt::Key_Return);
        const QString typed = how == QLatin1String("type") ? QStringLiteral("42") : QStringLiteral("2");
        // cell() takes column then row, while grid->item() takes row then column; both 1s name the
        // same cell.
        QTRY_COMPARE(e->document().object(table)->cell(1, 1), typed);
        QCOMPARE(e->document().undoStack().count(), steps + 1);
        QCOMPARE(grid->item(1, 1)->text(), typed);
        if (how == QLatin1String("always")) {
            // The next cell clicked is in editing at once.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, 3)).center());
            auto* next = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(next && grid->isAncestorOf(next));
            QTest::keyClicks(next, QStringLiteral("x"));
            QTest::keyClick(next, Qt::Key_Return);
            QTRY_COMPARE(e->document().object(table)->cell(3, 2), QStringLiteral("x"));
            QCOMPARE(e->document().undoStack().count(), steps + 2);
            // Undoing the "x" cell first means the undo further down takes back the (1, 1) cell.
            key(e, Qt::Key_Z);
        }
        // Heading cells stay as they are.
        QVERIFY(!(grid->item(0, 0)->flags() & Qt::ItemIsEditable));
        // The focus leaving the table ends the typing; Ctrl+Z takes the cell back.
        e->page()->setFocus();
        QTRY_VERIFY(!v->isEditingCells());
        // The undo clears both the model cell and the grid item, and the redo restores the typed
        // text.
        key(e, Qt::Key_Z);
        QCOMPARE(e->document().object(table)->cell(1, 1), QString());
        QCOMPARE(grid->item(1, 1)->text(), QString());
        key(e, Qt::Key_Y);
        QCOMPARE(e->document().object(table)->cell(1, 1), typed);
        // The table is picked and dragged again as any object.
        drag(v, QPoint(3, 3), QPoint(10, 0));
        // Dragging by (10, 0) moves the table from left 20 to left 30.
        QCOMPARE(e->document().object(table)->left, 30);
    }

    // Text the file holds in a string stops at 255 characters wherever it is typed, and the
    // place says so.
    void textStopsAt255WhereItIsTyped()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.area));
        TEduCreator* e = f.open();
        const QString tooLong(300, QLatin1Char('a'));
        const QString full(255, QLatin1Char('a'));
        // An inspector cell: the line stops, the counter under the rows says it is full.
        const ObjectId label = drop(e, ObjectClass::Label, QPoint(10, 10));
        TObjInsp* insp = e->inspector();
        const int row = insp->rowOf(QStringLiteral("Popis"));
        insp->Tab->setCurrentCell(row, 1);
        insp->Tab->editItem(insp->Tab->item(row, 1));
        auto* line = insp->Tab->findChild<QLineEdit*>();
        QVERIFY(line);
        line->clear();
        QTest::keyClicks(line, QStringLiteral("abc"));
        // While the cell is edited, a counter under the rows shows the length against 255.
        QVERIFY(insp->LimitInfo->isVisible());
        QCOMPARE(insp->LimitInfo->text(), QStringLiteral("Znaky: 3/255"));
        line->clear();
        QTest::keyClicks(line, tooLong);
        // Of the 300 typed characters the line keeps 255, and the counter changes to the limit
        // message.
        QCOMPARE(line->text(), full);
        QCOMPARE(insp->LimitInfo->text(), QStringLiteral("Riadok môže mať najviac 255 znakov"));
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_COMPARE(e->document().object(label)->caption, full);
        // The counter is hidden again once the edit is committed.
        QTRY_VERIFY(!insp->LimitInfo->isVisible());
        // Longer text that reaches the row another way is refused, not cut.
        QCOMPARE(insp->TabValidate(row, tooLong), PropertyRow::Applied::Refused);

        // A line of answers (and of a memo's text).
        TTestDlg dialog;
        QTest::keyClicks(dialog.Memo1, QStringLiteral("prva"));
        QCOMPARE(dialog.LimitInfo->text(), QStringLiteral("Znaky: 4/255"));
        QTest::keyClick(dialog.Memo1, Qt::Key_Return);
        QTest::keyClicks(dialog.Memo1, tooLong);
        // The first line stays "prva". The second line keeps 255 of the 300 characters.
        QCOMPARE(dialog.lines(), QStringList({QStringLiteral("prva"), full}));
        QCOMPARE(dialog.LimitInfo->text(), QStringLiteral("Riadok môže mať najviac 255 znakov"));
        // Pasted text is held to the limit line by line too.
        dialog.Memo1->clear();
        // Text inserted in one piece is split by line, and each line is cut on its own.
        dialog.Memo1->insertPlainText(tooLong + QStringLiteral("\nkrátka"));
        QCOMPARE(dialog.lines(), QStringList({full, QStringLiteral("krátka")}));

        // A memo typed on the page.
        const ObjectId memo = drop(e, ObjectClass::Memo, QPoint(200, 10));
        QTest::mouseDClick(e->view(memo), Qt::LeftButton, {}, QPoint(20, 20));
        auto* text = qobject_cast<QTextEdit*>(e->view(memo)->content());
        QVERIFY(text && !text->isReadOnly());
        QTest::keyClicks(text, tooLong);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(text, &out);
        // The memo typed on the page keeps one line of 255 characters.
        QCOMPARE(e->document().object(memo)->lines, QStringList{full});

        // A table cell.
        const ObjectId table = drop(e, ObjectClass::Table, QPoint(400, 10));
        insp->TabValidate(insp->rowOf(QStringLiteral("Úprava textu buniek")), QStringLiteral("Áno"));
        e->page()->setFocus();
        // F2 on the page puts cell (1, 1) of the selected table into editing, and that cell
        // receives the cut text.
        QTest::keyClick(e->page(), Qt::Key_F2);
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(cell);
        QTest::keyClicks(cell, tooLong);
        QCOMPARE(cell->text(), full);
        QTest::keyClick(cell, Qt::Key_Return);
        QTRY_COMPARE(e->document().object(table)->cell(1, 1), full);
    }

    // "$FF" typed into "Farba" and confirmed with Enter makes the label red; the colour dialog
    // does not open over the typed value. Enter on the row without typing opens the dialog.
    void colourTypedAndEntered()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.area));
        TEduCreator* e = f.open();
        const ObjectId label = drop(e, ObjectClass::Label, QPoint(10, 10));
        TObjInsp* insp = e->inspector();
        const int row = insp->rowOf(QStringLiteral("Farba"));
        insp->Tab->setFocus();
        insp->Tab->setCurrentCell(row, 1);
        // Typing "$" on the current row opens an editor already holding "$". Committing it with
        // Enter stores the colour without opening the colour dialog.
        QTest::keyClick(insp->Tab, Qt::Key_Dollar);
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(line && insp->Tab->isAncestorOf(line));
        QTest::keyClicks(line, QStringLiteral("FF"));
        QCOMPARE(line->text(), QStringLiteral("$FF"));
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_COMPARE(e->document().object(label)->color, ModuleColor(255));
        QCOMPARE(insp->valueText(QStringLiteral("Farba")), QStringLiteral("$0000FF"));
        QVERIFY(f.prompts.dialogs().isEmpty());
        QCOMPARE(e->view(label)->content()->palette().color(QPalette::Window), QColor(Qt::red));

        // The planned Rejected dialog checks its preset colour and leaves the stored colour
        // unchanged.
        f.prompts.planDialog(QStringLiteral("ColorDialog1"), QDialog::Rejected, [](QDialog& d) {
            // Preset with the colour in force.
            QCOMPARE(static_cast<QColorDialog&>(d).currentColor(), QColor(Qt::red));
        });
        insp->Tab->setFocus();
        // Enter on the row with no editor open brings up the colour dialog.
        QTest::keyClick(insp->Tab, Qt::Key_Return);
        QCOMPARE(f.prompts.dialogs(), QStringList{"ColorDialog1"});
        QCOMPARE(e->document().object(label)->color, ModuleColor(255));
    }

    // Ctrl+X on a panel takes it with what it holds; Ctrl+V brings all of it back, nested as it
    // was, and a second paste gives a second panel with its own copies.
    void cutAndPasteAPanelWithItsContents()
    {
        Fixture f;
        TEduCreator* e = f.open();
        const ObjectId panel = drop(e, ObjectClass::Panel, QPoint(10, 10));
        tool(e, ObjectClass::Label);
        QTest::mouseClick(e->view(panel), Qt::LeftButton, {}, QPoint(20, 30));
        const ObjectId label = e->selected();
        QCOMPARE(e->document().parentOf(label), panel);
        // The nested label's caption is changed directly, so the paste can show that the contents
        // travel with the panel.
        ModuleObject caption = *e->document().object(label);
        caption.caption = QStringLiteral("Vo vnútri");
        e->document().changeObject(label, caption, {});
        QTest::mouseClick(e->view(panel), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(e->selected(), panel);
        key(e, Qt::Key_X);
        QVERIFY(names(e).isEmpty());
        key(e, Qt::Key_V);
        // The cut freed both names, so the pasted panel and label take Panel1 and RiadkovyPopis1
        // again.
        QCOMPARE(names(e), QStringList({"Panel1", "RiadkovyPopis1"}));
        const ObjectId pasted = e->selected();
        const ObjectId inside = e->document().items()[1].id;
        QCOMPARE(e->document().parentOf(inside), pasted);
        QCOMPARE(e->document().object(inside)->caption, QStringLiteral("Vo vnútri"));
        // The nested label keeps its panel-relative (20, 30). Only the panel itself is shifted by
        // the paste.
        QCOMPARE(QPoint(e->document().object(inside)->left, e->document().object(inside)->top), QPoint(20, 30));
        QCOMPARE(bounds(e->document().object(pasted)).topLeft(), QPoint(14, 14)); // as any paste: 4 right and down
        QCOMPARE(e->view(inside)->parentWidget(), e->view(pasted));
        // The paste is one step.
        key(e, Qt::Key_Z);
        QVERIFY(names(e).isEmpty());
        key(e, Qt::Key_Y);
        QCOMPARE(names(e), QStringList({"Panel1", "RiadkovyPopis1"}));
        e->selectPage();
        // With the page selected, the second paste adds Panel2 with its own RiadkovyPopis2 nested
        // in it.
        key(e, Qt::Key_V);
        QCOMPARE(names(e), QStringList({"Panel1", "RiadkovyPopis1", "Panel2", "RiadkovyPopis2"}));
        QCOMPARE(e->document().parentOf(e->document().items()[3].id), e->document().items()[2].id);
        // Saved, the nested objects are in the file with the panel.
        f.prompts.planText(QStringLiteral("Panely"));
        QVERIFY(e->SpeedSaveClick());
        Module read;
        QVERIFY(ModuleReader::readFile(moduleFilePath(f.dir.path(), QString(), QStringLiteral("Panely")), read, ModuleReadOptions{QString(), false}).ok);
        // The file holds all four objects, the nested labels included.
        QCOMPARE(read.objects.size(), 4);
    }

    // A new video object plays the default clip, which the program puts beside itself, and
    // saving embeds it.
    void videoObjectSavedWithItsClip()
    {
        Fixture f;
        TEduCreator* e = f.open();
        const ObjectId video = drop(e, ObjectClass::Video, QPoint(10, 10));
        // Dropping a video object creates the default clip in the data folder.
        const QString clip = QDir(f.dir.path()).filePath(QStringLiteral("Papkacik.AVI"));
        QVERIFY(QFile::exists(clip));
        const qint64 size = QFileInfo(clip).size();
        QVERIFY(size > 1000);
        QFile check(clip);
        QVERIFY(check.open(QIODevice::ReadOnly));
        // Bytes 8 to 11 of a RIFF file name its form type, which here is "AVI ".
        QCOMPARE(check.read(12).mid(8), QByteArray("AVI "));
        check.close();
        QCOMPARE(e->document().object(video)->video.fileName, clip);
        QVERIFY(e->document().object(video)->active);
        // The frame is waited for, up to 20 seconds, only where playback is available.
        if (SoundPlayer::playbackAvailable())
            QTRY_VERIFY_WITH_TIMEOUT(e->view(video)->showsVideoFrame(), 20000);
        f.prompts.planText(QStringLiteral("Film"));
        QVERIFY(e->SpeedSaveClick());
        // Only the name was asked: no warning about the clip.
        QCOMPARE(f.prompts.shown(), QStringList{"Názov modulu"});
        // Read back elsewhere, the clip is written out whole.
        QTemporaryDir other;
        Module read;
        ModuleReadOptions options;
        // Reading with baseDir set to another folder writes the clip out there. Its size and
        // storedSize both equal the original file's size.
        options.baseDir = other.path();
        QVERIFY(ModuleReader::readFile(moduleFilePath(f.dir.path(), QString(), QStringLiteral("Film")), read, options).ok);
        QCOMPARE(read.objects.size(), 1);
        QCOMPARE(read.objects[0].video.storedSize, size);
        QCOMPARE(QFileInfo(read.objects[0].video.fileName).size(), size);
    }

    // Failures are shown with the error icon; the keys of the inspector are never cut; a fresh
    // button or test question is seen at once; the editor has the program's icon.
    void looksAndMessages()
    {
        Fixture f;
        TEduCreator* e = f.open();
        const ObjectId button = drop(e, ObjectClass::Button, QPoint(10, 10));
        // A fresh button's caption is its name, and the tool button shows that caption straight
        // away.
        QCOMPARE(e->document().object(button)->caption, QStringLiteral("Tlacidlo1"));
        auto* tb = qobject_cast<QToolButton*>(e->view(button)->content());
        QVERIFY(tb);
        QCOMPARE(tb->text(), QStringLiteral("Tlacidlo1"));
        const ObjectId test = drop(e, ObjectClass::TestQuestion, QPoint(200, 10));
        QCOMPARE(e->document().object(test)->caption, QStringLiteral("Test1"));
        drop(e, ObjectClass::Label, QPoint(400, 10));
        TObjInsp* insp = e->inspector();
        // Giving the label the test question's name returns Duplicate and shows the error as an
        // error message.
        QCOMPARE(insp->TabValidate(insp->rowOf(QStringLiteral("Meno")), QStringLiteral("Test1")),
                 PropertyRow::Applied::Duplicate);
        QCOMPARE(f.prompts.errors(), QStringList{"Takto nazvaný objekt už existuje"});

        // Every key of every class fits its column in the 300-pixel inspector.
        const ObjectId table = drop(e, ObjectClass::Table, QPoint(10, 300));
        e->selectObject(table);
        QApplication::processEvents();
        // The widest key is measured in the sheet's own font, and column 0 has to be wider than
        // that key.
        const QFontMetrics fm(insp->Tab->font());
        int widest = 0;
        for (int r = 0; r < insp->Tab->rowCount(); ++r)
            widest = qMax(widest, fm.horizontalAdvance(insp->Tab->item(r, 0)->text()));
        QVERIFY2(insp->Tab->columnWidth(0) > widest, qPrintable(QString::number(widest)));
        QVERIFY(insp->Tab->columnWidth(1) >= 60);
        // Nothing scrolls the keys out of sight, whatever cell is current.
        insp->Tab->setCurrentCell(insp->Tab->rowCount() - 1, 1);
        QApplication::processEvents();
        QCOMPARE(insp->Tab->horizontalHeader()->offset(), 0);
        // After the last row becomes current the header is not scrolled, and both columns fit in
        // the viewport.
        QVERIFY(insp->Tab->columnWidth(0) + insp->Tab->columnWidth(1) <= insp->Tab->viewport()->width());

        QVERIFY(!e->windowIcon().isNull());
        // The icons are compared as 32-pixel images, against the program's client icon.
        QCOMPARE(e->windowIcon().pixmap(32).toImage(), ClientIcon().pixmap(32).toImage());
        QCOMPARE(insp->windowIcon().pixmap(32).toImage(), ClientIcon().pixmap(32).toImage());
    }

    void screenshot()
    {
        // The screenshot folder has to be configured, otherwise this slot fails at once.
        QVERIFY2(!zorvan::test::screenshotFolder().isEmpty(), "scripts/screenshots names the folder");
        Fixture f;
        f.area.resize(1280, 820);
        TEduCreator* e = f.open();
        // Each object is dropped at its rectangle's top-left, and its size and class-specific
        // values are then set through changeObject.
        const QList<std::pair<ObjectClass, QRect>> layout = {
            {ObjectClass::Label, {10, 10, 300, 24}},        {ObjectClass::TextLine, {10, 40, 300, 22}},
            {ObjectClass::Memo, {10, 70, 300, 110}},         {ObjectClass::Picture, {320, 10, 300, 170}},
            {ObjectClass::Table, {10, 190, 300, 120}},       {ObjectClass::Button, {320, 190, 140, 34}},
            {ObjectClass::TestQuestion, {320, 232, 300, 80}}, {ObjectClass::Panel, {10, 320, 300, 130}},
            {ObjectClass::Shape, {470, 186, 150, 40}},       {ObjectClass::Video, {320, 320, 300, 130}}};
        for (const auto& [cls, r] : layout) {
            const ObjectId id = drop(e, cls, r.topLeft());
            ModuleObject o = *e->document().object(id);
            o.width = r.width();
            o.height = r.height();
            switch (cls) {
            case ObjectClass::Label:
                o.caption = QStringLiteral("Zlomky pre 5. ročník");
                o.font.size = 14;
                o.font.style = ModuleFont::Bold;
                o.transparent = true;
                break;
            case ObjectClass::TextLine:
                o.caption = QStringLiteral("Úloha 1: porovnaj zlomky");
                o.border = 0;
                o.bevelKind = 1;
                o.bevelOuter = 2;
                o.bevelInner = 1;
                break;
            case ObjectClass::Memo:
                o.lines = {QStringLiteral("Zlomok je časť celku."), QStringLiteral("Čitateľ je nad čiarou,"),
                           QStringLiteral("menovateľ pod ňou.")};
                break;
            case ObjectClass::Table:
                o.colCount = 3;
                o.rowCount = 4;
                o.colWidths.defaultSize = 90;
                o.rowHeights.defaultSize = 22;
                o.setCell(0, 0, QStringLiteral("Zlomok"));
                o.setCell(1, 0, QStringLiteral("Desatinne"));
                o.setCell(2, 0, QStringLiteral("Percentá"));
                o.setCell(0, 1, QStringLiteral("1/2"));
                o.setCell(1, 1, QStringLiteral("0,5"));
                o.setCell(2, 1, QStringLiteral("50 %"));
                o.setCell(0, 2, QStringLiteral("1/4"));
                o.setCell(1, 2, QStringLiteral("0,25"));
                o.setCell(2, 2, QStringLiteral("25 %"));
                o.fixedCols = 0;
                break;
            case ObjectClass::Button:
                o.caption = QStringLiteral("Ďalej");
                o.buttonKind = 1;
                break;
            case ObjectClass::TestQuestion:
                o.caption = QStringLiteral("Koľko je 1/2 + 1/4 ?");
                o.answers = {QStringLiteral("2/6"), QStringLiteral("3/4"), QStringLiteral("1")};
                o.answerColumns = 3;
                break;
            case ObjectClass::Panel:
                o.caption = QStringLiteral("Panel s výkladom");
                o.color = ModuleColor(0xFFF0E8); // a light blue (0x00BBGGRR)
                break;
            case ObjectClass::Shape:
                o.shape = 2;
                o.brush.color = ModuleColor(0x60C0FF);
                o.pen.width = 2;
                break;
            default:
                break;
            }
            e->document().changeObject(id, o, {});
        }
        // Index 7 of the layout is the panel, so items[7] is the panel. Table and video stay at 4
        // and 9, because the circle added next goes to the end of the list.
        const ObjectId panel = e->document().items()[7].id;
        e->selectObject(panel);
        // The panel is selected first, so the shape tool drops the circle inside it at (200, 40).
        tool(e, ObjectClass::Shape);
        QTest::mouseClick(e->view(panel), Qt::LeftButton, {}, QPoint(200, 40));
        ModuleObject circle = *e->document().object(e->selected());
        circle.width = 70;
        circle.height = 70;
        circle.shape = 5;
        circle.brush.color = ModuleColor(0x40A040);
        e->document().changeObject(e->selected(), circle, {});
        // The video plays where the media framework can: the picture shows one of its frames.
        if (SoundPlayer::playbackAvailable())
            QTRY_VERIFY_WITH_TIMEOUT(e->view(e->document().items()[9].id)->showsVideoFrame(), 20000);
        e->selectObject(e->document().items()[4].id);
        e->inspector()->Tab->setCurrentCell(e->inspector()->rowOf(QStringLiteral("Úprava textu buniek")), 1);
        // A short wait lets the widgets paint before both screenshots are saved.
        QTest::qWait(300);
        QVERIFY(zorvan::test::saveScreenshot(&f.area, QStringLiteral("creator_editor.png")));
        QVERIFY(zorvan::test::saveScreenshot(e->inspector(), QStringLiteral("creator_inspector.png")));
    }
};

ZORVAN_TEST_MAIN(TestCreatorEditor)
#include "tst_creator_editor.moc"
