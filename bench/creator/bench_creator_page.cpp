// A module page of many objects in the editor: opening it (views and inspector list), dragging one
// object (each mouse move is one merged undo step and a repaint), one inspector edit, undoing
// everything. Run: QT_QPA_PLATFORM=offscreen bench/bench_creator_page [objects]

#include "creator/module_writer.h"
#include "creator/object_view.h"
#include "creator/t_edu_creator.h"
#include "creator/t_obj_insp.h"
#include "protocol/program_settings.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTemporaryDir>
#include <cstdio>

using namespace zorvan;
using namespace zorvan::creator;

namespace {

// Every prompt is answered at once without showing anything: questions get yes, dialogs return 0
// and text input is refused, so no editor step can stop the run to wait for a person.
class SilentPrompts : public Prompts
{
public:
    void message(const QString&) override {}
    bool question(const QString&) override { return true; }
    int exec(QDialog&) override { return 0; }
    bool textInput(const QString&, const QString&, QString&) override { return false; }
    void beep() override {}
};

// Returns the milliseconds since the timer last started or restarted, then restarts it, so
// consecutive calls time back-to-back stages with nothing lost between them.
double ms(QElapsedTimer& t)
{
    const double out = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    return out;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    QTemporaryDir dir;
    ProgramSettings settings;
    // The data directory is the temporary one, which QTemporaryDir removes when dir goes out of
    // scope.
    settings.dataDir = dir.path();
    SilentPrompts prompts;
    ClientContext ctx(settings, prompts);
    QMdiArea area;
    area.resize(1400, 900);
    area.show();

    // A module of count objects of every kind but pictures and videos, spread over the page.
    Module module;
    const ObjectClass kinds[] = {ObjectClass::Label, ObjectClass::Memo,  ObjectClass::Table, ObjectClass::Button,
                                 ObjectClass::TestQuestion, ObjectClass::Panel, ObjectClass::TextLine,
                                 ObjectClass::Shape};
    for (int i = 0; i < count; ++i) {
        // kinds[i % 8] cycles through the eight kinds, so every index divisible by 8 is a Label.
        ModuleObject o = ModuleObject::create(kinds[i % 8], QStringLiteral("O%1").arg(i));
        // Positions spread by multiplying and wrapping: i = 10 gives left 370 and top 530 % 420 =
        // 110.
        o.left = (i * 37) % 600;
        o.top = (i * 53) % 420;
        o.width = 60;
        o.height = 40;
        o.caption = QStringLiteral("Objekt %1").arg(i);
        o.answers = {QStringLiteral("a"), QStringLiteral("b")};
        module.objects.append(o);
    }
    const QString path = dir.filePath(QStringLiteral("velky.zmx"));
    ModuleWriter::writeFile(path, module);

    auto* editor = new TEduCreator(ctx);
    area.addSubWindow(editor);
    editor->show();
    editor->FormCreate();
    // Pending events run before timing starts, so setup work is not counted in the open time.
    QApplication::processEvents();

    QElapsedTimer t;
    t.start();
    editor->openModule(path);
    // Processing events inside each timed stage counts the queued repaints and layout work the
    // step caused.
    QApplication::processEvents();
    const double open = ms(t);

    // Clearing the low three bits rounds down to a multiple of 8, so the index lands on a Label
    // when the items keep the written order; with 500 objects, 250 & ~7 = 248.
    const ObjectId id = editor->document().items()[(count / 2) & ~7].id; // a label
    editor->selectObject(id);
    QApplication::processEvents();
    const double select = ms(t);

    ObjectView* view = editor->view(id);
    const QPoint origin = view->mapToGlobal(QPoint(5, 5));
    editor->ObjMouseDown(view, QPoint(5, 5), origin);
    const int moves = 200;
    for (int m = 1; m <= moves; ++m) {
        // Each move shifts by (m % 50, m % 30) from the press point, so the object wanders within
        // a 49 by 29 pixel box.
        editor->ObjMouseMove(origin + QPoint(m % 50, m % 30));
        QApplication::processEvents();
    }
    editor->ObjMouseUp();
    const double drag = ms(t);

    TObjInsp* insp = editor->inspector();
    insp->TabValidate(insp->rowOf(QStringLiteral("Popis")), QStringLiteral("Nový popis"));
    QApplication::processEvents();
    const double edit = ms(t);

    // Undoes until the stack has nothing left; the printed index reports how many steps remain.
    while (editor->document().undoStack().canUndo())
        editor->document().undoStack().undo();
    QApplication::processEvents();
    const double undo = ms(t);

    std::printf("objects %d\nopen into the editor  %8.1f ms\nselect one object     %8.1f ms\n"
                "drag, %d moves       %8.1f ms (%.2f ms per move)\ninspector edit        %8.1f ms\n"
                "undo everything       %8.1f ms (%d steps left)\n",
                count, open, select, moves, drag, drag / moves, edit, undo, editor->document().undoStack().index());
    editor->document().markSaved(editor->document().header());
    return 0;
}
