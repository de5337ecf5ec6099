/*
 * Implements the module editor window: a toolbar row above a page area in which one ObjectView
 * shows each object of the ModuleDocument. Mouse and key signals from the page, the views and
 * eight resize handles go into the drop, move, resize, clipboard and undo code. That code only
 * changes the document; the document's signals then add, remove or update the views, the page
 * window and the handles. The selection lives in m_selected, where kPageId stands for the page
 * itself, and m_dragging and m_handle tell whether a move or a resize is running. FormCreate makes
 * the inspector lazily, and the editor closes it.
 */
#include "t_edu_creator.h"

#include "module_format.h"
#include "module_writer.h"
#include "object_view.h"
#include "t_obj_insp.h"
#include "protocol/cp1250.h"
#include "shell/client_context.h"
#include "shell/local_dialog.h"
#include "shell/prompts.h"
#include "shell/shell_pictures.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

// The default clip lives in the creator's static library; its resources are pulled in by name.
static void initCreatorMedia()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this free function outside
    // the namespace.
    Q_INIT_RESOURCE(creator_media);
}

namespace zorvan::creator {

namespace {

// The toolbar's pictures, drawn so that each shows the kind of object its tool drops.
QIcon toolIcon(int tag)
{
    // Every icon is drawn on a transparent 24x24 pixmap, the icon size buildToolbar sets. Tags -3,
    // -2 and -1 are the open, save and pointer buttons, 0 upward are the object tools, and any
    // other tag gives an empty icon.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 60);
    p.setPen(QPen(ink, 1.4));
    QFont f = QApplication::font();
    switch (tag) {
    case -3: { // open: a folder
        p.setBrush(QColor(240, 200, 90));
        QPainterPath folder;
        folder.moveTo(2, 7);
        folder.lineTo(9, 7);
        folder.lineTo(11, 9);
        folder.lineTo(21, 9);
        folder.lineTo(21, 20);
        folder.lineTo(2, 20);
        folder.closeSubpath();
        p.drawPath(folder);
        p.setBrush(QColor(250, 225, 130));
        p.drawPolygon(QPolygonF({QPointF(4, 12), QPointF(23, 12), QPointF(21, 20), QPointF(2, 20)}));
        break;
    }
    case -2: // save: a disk
        p.setBrush(QColor(60, 90, 170));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(6, 13, 12, 8));
        break;
    case -1: { // pointer: an arrow
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(7, 3), QPointF(7, 19), QPointF(11, 15), QPointF(14, 21), QPointF(16, 20),
                                 QPointF(13, 14), QPointF(18, 14)}));
        break;
    }
    case 0: // label
        f.setBold(true);
        f.setPixelSize(16);
        p.setFont(f);
        p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("A"));
        break;
    case 1: // chart
        p.setBrush(QColor(90, 150, 220));
        p.drawRect(QRectF(4, 12, 4, 8));
        p.drawRect(QRectF(10, 6, 4, 14));
        p.drawRect(QRectF(16, 9, 4, 11));
        break;
    case 2: // memo
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 3, 18, 18));
        for (int y = 7; y <= 17; y += 3)
            p.drawLine(QPointF(6, y), QPointF(y == 17 ? 13 : 18, y));
        break;
    case 3: // sound
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(4, 9), QPointF(8, 9), QPointF(13, 4), QPointF(13, 20), QPointF(8, 15),
                                 QPointF(4, 15)}));
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree: a 120 degree sweep that starts at -60 degrees
        // draws the wave on the speaker's right.
        p.drawArc(QRectF(12, 7, 8, 10), -60 * 16, 120 * 16);
        break;
    case 4: { // picture
        p.setBrush(QColor(150, 200, 250));
        p.drawRect(QRectF(3, 4, 18, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 150, 70));
        p.drawPolygon(QPolygonF({QPointF(4, 19), QPointF(10, 11), QPointF(14, 16), QPointF(17, 13), QPointF(20, 19)}));
        p.setBrush(QColor(250, 210, 60));
        p.drawEllipse(QPointF(16, 8), 2, 2);
        break;
    }
    case 5: // moving object
        p.setBrush(QColor(240, 140, 60));
        p.drawEllipse(QPointF(15, 12), 5, 5);
        p.drawLine(QPointF(3, 9), QPointF(8, 9));
        p.drawLine(QPointF(2, 12), QPointF(8, 12));
        p.drawLine(QPointF(3, 15), QPointF(8, 15));
        break;
    case 6: // video
        p.setBrush(QColor(40, 40, 50));
        p.drawRect(QRectF(3, 5, 18, 14));
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        // y takes the values 7, 11 and 15, giving three film holes down each side.
        for (int y = 7; y < 18; y += 4) {
            p.drawRect(QRectF(4.5, y, 2, 2));
            p.drawRect(QRectF(17.5, y, 2, 2));
        }
        p.drawPolygon(QPolygonF({QPointF(10, 9), QPointF(10, 15), QPointF(15, 12)}));
        break;
    case 7: // table
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 4, 18, 16));
        // The grey header band is inset by 0.7 so that it stays inside the pen outline of the
        // table.
        p.fillRect(QRectF(3.7, 4.7, 16.6, 3.6), QColor(200, 200, 200));
        p.drawLine(QPointF(3, 8.5), QPointF(21, 8.5));
        p.drawLine(QPointF(3, 12.5), QPointF(21, 12.5));
        p.drawLine(QPointF(3, 16.5), QPointF(21, 16.5));
        p.drawLine(QPointF(9, 4), QPointF(9, 20));
        p.drawLine(QPointF(15, 4), QPointF(15, 20));
        break;
    case 8: // button
        p.setBrush(QColor(220, 220, 215));
        p.drawRoundedRect(QRectF(2, 7, 20, 11), 2, 2);
        f.setPixelSize(8);
        p.setFont(f);
        p.drawText(QRectF(2, 7, 20, 11), Qt::AlignCenter, QStringLiteral("OK"));
        break;
    case 9: // test question
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(6, 7), 2.5, 2.5);
        p.drawEllipse(QPointF(6, 17), 2.5, 2.5);
        p.setBrush(ink);
        p.drawEllipse(QPointF(6, 12), 2.5, 2.5);
        p.drawLine(QPointF(11, 7), QPointF(20, 7));
        p.drawLine(QPointF(11, 12), QPointF(18, 12));
        p.drawLine(QPointF(11, 17), QPointF(20, 17));
        break;
    case 10: // panel
        p.setBrush(QColor(212, 208, 200));
        p.drawRect(QRectF(3, 4, 18, 16));
        p.setPen(Qt::white);
        p.drawLine(QPointF(4, 5), QPointF(20, 5));
        p.drawLine(QPointF(4, 5), QPointF(4, 19));
        break;
    case 11: // text line
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2, 8, 20, 9));
        f.setPixelSize(8);
        p.setFont(f);
        p.drawText(QRectF(3, 8, 19, 9), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("ab"));
        break;
    case 12: // shape
        p.setBrush(QColor(120, 200, 120));
        p.drawRect(QRectF(3, 9, 11, 11));
        p.setBrush(QColor(230, 120, 120));
        p.drawEllipse(QRectF(10, 3, 11, 11));
        break;
    default:
        break;
    }
    return QIcon(pm);
}

// The picture a new picture object shows: the land, stored once as JPEG.
const ModuleImage& landPicture()
{
    // The function-local static is built on the first call and then shared by every picture drop,
    // so the land is converted only once.
    static const ModuleImage image = ModuleImage::fromImage(LandPicture().toImage(), ModuleImage::Jpeg);
    return image;
}

// The clip a new video object plays: "Papkacik.AVI" in the program's directory, put there from the
// program's own copy when it is missing.
QString defaultClip(const QString& programDir)
{
    const QString path = QDir(programDir).filePath(QStringLiteral("Papkacik.AVI"));
    initCreatorMedia();
    // The copy is tried only when the file is missing and its directory exists or can be made.
    // Because && short-circuits, the permissions are set only after a successful copy, and they
    // make the copy writable by its owner. The path is returned even when the copy fails.
    if (!QFile::exists(path) && QDir().mkpath(programDir))
        QFile::copy(QStringLiteral(":/creator/Papkacik.avi"), path) &&
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return path;
}

} // namespace

void PageArea::mousePressEvent(QMouseEvent* event)
{
    // Clicking the page takes keyboard focus so that Delete and the Ctrl shortcuts reach
    // keyPressEvent. Only the left button is reported, in page coordinates, which dropAt uses as
    // the drop point.
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        Q_EMIT pressed(event->position().toPoint());
}

void PageArea::mouseMoveEvent(QMouseEvent* event)
{
    // Moves are reported in global coordinates because ObjMouseMove measures the drag from the
    // global press point.
    Q_EMIT moved(event->globalPosition().toPoint());
}

void PageArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT released();
}

void PageArea::keyPressEvent(QKeyEvent* event)
{
    // The event is passed on as it is; the editor's handler calls ignore() when no shortcut
    // matches, so the key can go on to the parent.
    Q_EMIT keyPressed(event);
}

void PageArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The base handler runs first, then the signal; the editor's handler decides whether the user
    // made the resize.
    Q_EMIT resized();
}

ResizeHandle::ResizeHandle(int index, const char* name, Qt::CursorShape cursor, QWidget* parent)
    : QWidget(parent), m_index(index)
{
    setObjectName(QString::fromLatin1(name));
    setCursor(cursor);
    // The 6x6 size matches the w and h that placeHandles lays out. Handles stay hidden until an
    // object is selected.
    resize(6, 6);
    hide();
}

void ResizeHandle::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::black);
}

void ResizeHandle::mousePressEvent(QMouseEvent* event)
{
    // The handle sends itself so that LUMouseDown can read its index.
    if (event->button() == Qt::LeftButton)
        Q_EMIT pressed(this, event->globalPosition().toPoint());
}

void ResizeHandle::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT moved(event->globalPosition().toPoint());
}

void ResizeHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT released();
}

// A function-local static, so every editor window in the process shares one clipboard and an
// object copied in one module can be pasted into another.
std::optional<HeldObjects>& TEduCreator::clipboard()
{
    static std::optional<HeldObjects> held;
    return held;
}

QString TEduCreator::captionFor(const QString& moduleName)
{
    const QString prefix = QString::fromLatin1(kCaptionPrefix);
    // A module named "M" gives the prefix, " - " and "M"; an empty name gives the prefix alone.
    return moduleName.isEmpty() ? prefix : prefix + QStringLiteral(" - ") + moduleName;
}

TEduCreator::TEduCreator(ClientContext& context, QWidget* parent) : TBasicChild(context, parent)
{
    setObjectName(QStringLiteral("TEduCreator"));
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Panel3 holds the toolbar. The page gets stretch factor 1, so it takes all the remaining
    // height.
    Panel3 = new QWidget(body);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAutoFillBackground(true);
    layout->addWidget(Panel3);
    m_page = new PageArea(body);
    m_page->setObjectName(QStringLiteral("Page"));
    m_page->setFocusPolicy(Qt::StrongFocus);
    m_page->setAutoFillBackground(true);
    layout->addWidget(m_page, 1);
    setWidget(body);
    // This must run before the document signals are connected, because modifiedChanged is wired to
    // SpeedSave, which buildToolbar creates.
    buildToolbar();

    // The order of names and cursors must match the eight points in placeHandles and the handle
    // tests in ObjMouseMove: corners get diagonal cursors and edges get straight ones.
    static const char* names[] = {"LU", "U", "RU", "L", "R", "LD", "D", "RD"};
    static const Qt::CursorShape cursors[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                              Qt::SizeHorCursor,   Qt::SizeHorCursor, Qt::SizeBDiagCursor,
                                              Qt::SizeVerCursor,   Qt::SizeFDiagCursor};
    for (int i = 0; i < 8; ++i) {
        auto* h = new ResizeHandle(i, names[i], cursors[i], m_page);
        // Handles drive the same move and release code as the page and the object views; only the
        // press differs.
        connect(h, &ResizeHandle::pressed, this, &TEduCreator::LUMouseDown);
        connect(h, &ResizeHandle::moved, this, &TEduCreator::ObjMouseMove);
        connect(h, &ResizeHandle::released, this, &TEduCreator::ObjMouseUp);
        m_handles[size_t(i)] = h;
    }

    connect(m_page, &PageArea::pressed, this, &TEduCreator::FormMouseDown);
    connect(m_page, &PageArea::moved, this, &TEduCreator::ObjMouseMove);
    connect(m_page, &PageArea::released, this, &TEduCreator::ObjMouseUp);
    // The table check runs first so that typing into a selected table is not taken as a shortcut.
    connect(m_page, &PageArea::keyPressed, this, [this](QKeyEvent* e) {
        // F2 or a typed character on a selected table whose cells may be edited types into it.
        if (m_selected != kPageId && m_tool == kPointer && ObjectView::startsCellEditing(e))
            if (ObjectView* v = view(m_selected); v && v->objectClass() == ObjectClass::Table && v->beginCellEditing({-1, -1}, e))
                return;
        // Ignoring an unused key lets it propagate to the parent widgets.
        if (!FormKeyDown(e->key(), e->modifiers()))
            e->ignore();
    });
    // Every drag-resize of the page passes this same key to changeObject.
    m_pageResizeKey = m_doc.nextMergeKey();
    // m_syncing also keeps applyPage's own resize of the window from being written back into the
    // document.
    connect(m_page, &PageArea::resized, this, [this] {
        // Only the member dragging the window's edge resizes the page; layouts and the frame do not.
        if (m_syncing || !isVisible() || QApplication::mouseButtons() == Qt::NoButton)
            return;
        ModuleObject page = m_doc.page();
        page.width = m_page->width();
        page.height = m_page->height();
        m_doc.changeObject(kPageId, page, QStringLiteral("Zmena veľkosti"), m_pageResizeKey);
    });

    connect(&m_doc, &ModuleDocument::objectAdded, this, &TEduCreator::addView);
    connect(&m_doc, &ModuleDocument::objectRemoved, this, &TEduCreator::removeView);
    connect(&m_doc, &ModuleDocument::reset, this, &TEduCreator::rebuildViews);
    // A page change reapplies the window settings. Any other change updates its view, and the
    // handles follow when the selected object moves or resizes.
    connect(&m_doc, &ModuleDocument::objectChanged, this, [this](ObjectId id) {
        if (id == kPageId) {
            applyPage();
            return;
        }
        // The view is updated only while the object still exists in the document.
        if (ObjectView* v = view(id); v && m_doc.object(id))
            v->apply(*m_doc.object(id));
        if (id == m_selected)
            placeHandles();
    });
    connect(&m_doc, &ModuleDocument::headerChanged, this, &TEduCreator::updateCaption);
    // The save button is enabled exactly while the document reports itself modified.
    connect(&m_doc, &ModuleDocument::modifiedChanged, SpeedSave, &QWidget::setEnabled);

    // The form's own place in the frame, right of the inspector.
    ModuleObject page = m_doc.page();
    // Left 310 leaves room for the 300-wide inspector, which FormCreate places at x() - 300: an
    // editor at 310 puts the inspector at 10, and its right edge at 310.
    page.left = 310;
    page.top = 0;
    m_doc.setObject(kPageId, page);
    // The button starts disabled; only the modifiedChanged connection enables it later.
    SpeedSave->setEnabled(false);
    updateCaption();
    applyPage();
}

TEduCreator::~TEduCreator()
{
    // allowClose is called before close, as in closeEvent, so the inspector window goes with the
    // editor.
    if (m_inspector) {
        m_inspector->allowClose();
        m_inspector->close();
    }
}

void TEduCreator::buildToolbar()
{
    auto* row = new QHBoxLayout(Panel3);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    const auto button = [&](const QString& name, const QString& tip, int picture) {
        auto* b = new QToolButton(Panel3);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setIcon(toolIcon(picture));
        b->setIconSize(QSize(24, 24));
        b->setAutoRaise(true);
        // NoFocus keeps keyboard focus on the page, so the shortcuts still work after a click on
        // the toolbar.
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        return b;
    };
    SpeedOpen = button(QStringLiteral("SpeedOpen"), QStringLiteral("Otvoriť modul"), -3);
    SpeedSave = button(QStringLiteral("SpeedSave"), QStringLiteral("Uložiť modul"), -2);
    connect(SpeedOpen, &QToolButton::clicked, this, &TEduCreator::SpeedOpenClick);
    connect(SpeedSave, &QToolButton::clicked, this, [this] { SpeedSaveClick(); });
    row->addSpacing(8);
    m_tools = new QButtonGroup(this);
    m_tools->setExclusive(true);
    static const char* tips[] = {"Ukazovateľ",     "Riadkový popis", "Graf",    "Textový blok",   "Zvuk",
                                 "Obrázok",        "Pohyblivý objekt", "Video", "Tabuľka",        "Tlačidlo",
                                 "Test",           "Panel",          "Textový riadok", "Obrazec"};
    for (int i = 0; i < 14; ++i) {
        // Tag -1 is the pointer and tags 0 to 12 are object kinds; dropAt casts the tag straight
        // to an ObjectClass.
        const int tag = i - 1;
        QToolButton* b = button(QStringLiteral("SpeedButton%1").arg(i), QString::fromUtf8(tips[i]), tag);
        // Tags 1, 3 and 5 (chart, sound, moving object) are disabled below.
        b->setCheckable(true);
        // Chart, sound and moving object have no object kind.
        b->setEnabled(tag != 1 && tag != 3 && tag != 5);
        // QButtonGroup numbers a button itself when it is added with id -1, so every button gets
        // id i and idClicked subtracts one to get the tag back.
        m_tools->addButton(b, i); // ids from 0: the group gives -1 a number of its own
        SpeedButtons.append(b);
    }
    SpeedButtons[0]->setChecked(true);
    connect(m_tools, &QButtonGroup::idClicked, this, [this](int id) { setTool(id - 1); });
    row->addStretch(1);
}

void TEduCreator::setTool(int tag)
{
    // When the tool changes from code, such as the return to the pointer after a drop, the
    // matching button is checked, and the exclusive group then unchecks the others.
    m_tool = tag;
    if (QAbstractButton* b = m_tools->button(tag + 1); b && !b->isChecked())
        b->setChecked(true);
}

void TEduCreator::FormCreate()
{
    // The inspector is made only once; later calls return here.
    if (m_inspector)
        return;
    applyPage(); // now that the editor sits in its frame
    m_inspector = new TObjInsp(context(), m_doc);
    // The inspector's picks are routed back through the editor, so the handles and m_selected stay
    // in step with it.
    m_inspector->selectObject = [this](ObjectId id) {
        if (id == kPageId)
            selectPage();
        else
            selectObject(id);
    };
    if (QMdiArea* area = mdiArea()) {
        area->addSubWindow(m_inspector);
        // The inspector is 300 wide and at least 300 tall. qMax keeps it at x 0 or further right
        // when the editor is less than 300 from the left edge.
        m_inspector->setGeometry(qMax(0, x() - 300), y(), 300, qMax(300, height()));
        m_inspector->show();
        // This makes the editor, not the newly shown inspector, the active subwindow.
        area->setActiveSubWindow(this);
    } else {
        // Without an MDI area the inspector only gets a geometry and is not shown.
        m_inspector->setGeometry(0, 0, 300, 500);
    }
}

void TEduCreator::showPageInInspector()
{
    FormCreate();
    if (m_inspector) {
        if (m_inspector->isMinimized())
            m_inspector->showNormal();
        m_inspector->raise();
    }
    selectPage();
}

TObjInsp* TEduCreator::inspector() const
{
    return m_inspector.data();
}

ObjectView* TEduCreator::view(ObjectId id) const
{
    // value() gives a null QPointer for an unknown id, and a deleted view also reads as null.
    return m_views.value(id).data();
}

void TEduCreator::addView(ObjectId id)
{
    const DocumentItem* it = m_doc.item(id);
    if (!it)
        return;
    // Removing any old view first keeps one view per id.
    removeView(id);
    QWidget* parent = m_page;
    // A nested object's view is a child of its panel's view, so its left and top are relative to
    // the panel. When the panel has no view yet, the object goes on the page, and rebuildViews
    // moves it later.
    if (ObjectView* p = view(it->parent))
        parent = p;
    auto* v = new ObjectView(id, it->object.objectClass, parent);
    connect(v, &ObjectView::pressed, this, &TEduCreator::ObjMouseDown);
    connect(v, &ObjectView::moved, this, [this](ObjectView*, QPoint global) { ObjMouseMove(global); });
    connect(v, &ObjectView::released, this, [this](ObjectView*) { ObjMouseUp(); });
    connect(v, &ObjectView::doubleClicked, this, &TEduCreator::ObjDblClick);
    connect(v, &ObjectView::textEdited, this, [this](ObjectView* view) {
        const ModuleObject* obj = m_doc.object(view->id());
        if (!obj)
            return;
        ModuleObject changed = *obj;
        // The memo's typed lines replace the object's lines as one change named "Text".
        changed.lines = view->typedLines();
        m_doc.changeObject(view->id(), changed, QStringLiteral("Text"));
    });
    connect(v, &ObjectView::cellEdited, this, [this](ObjectView* view, int column, int row, const QString& text) {
        const ModuleObject* obj = m_doc.object(view->id());
        // An edit at a column or row beyond the current grid is dropped, and the text is cut to
        // kMaxTextLength.
        if (!obj || column >= obj->colCount || row >= obj->rowCount)
            return;
        ModuleObject changed = *obj;
        changed.setCell(column, row, text.left(kMaxTextLength));
        m_doc.changeObject(view->id(), changed, QStringLiteral("Bunka"));
    });
    v->apply(it->object);
    v->show();
    m_views.insert(id, v);
    // The handles stay on top of everything in their parent.
    for (ResizeHandle* h : m_handles)
        if (h->parentWidget() == parent)
            h->raise();
}

void TEduCreator::removeView(ObjectId id)
{
    // The entry leaves m_views before the widget is deleted.
    QPointer<ObjectView> v = m_views.take(id);
    if (!v)
        return;
    // The handles may sit inside a panel that goes.
    for (ResizeHandle* h : m_handles)
        if (v->isAncestorOf(h)) {
            // Moving the handles to the page before the delete keeps them from being destroyed
            // with v, since Qt deletes child widgets along with their parent.
            h->hide();
            h->setParent(m_page);
        }
    // The selection falls back to the page when the selected object or anything inside a removed
    // panel goes.
    if (id == m_selected || (m_selected != kPageId && v->isAncestorOf(view(m_selected)))) {
        m_selected = kPageId;
        hideHandles();
        m_dragging = false;
        m_handle = -1;
    }
    // Child views of nested objects are deleted with v. Their QPointers in m_views turn null, and
    // the loop below erases them.
    delete v.data();
    for (auto it = m_views.begin(); it != m_views.end();)
        it = it.value().isNull() ? m_views.erase(it) : std::next(it);
}

void TEduCreator::rebuildViews()
{
    // The handles are taken back to the page first, so deleting the views cannot destroy them.
    for (ResizeHandle* h : m_handles) {
        h->hide();
        h->setParent(m_page);
    }
    // Only top-level views are deleted; the nested ones go with their panels.
    for (const QPointer<ObjectView>& v : std::as_const(m_views))
        if (v && v->parentWidget() == m_page)
            delete v.data();
    m_views.clear();
    m_selected = kPageId;
    m_dragging = false;
    m_handle = -1;
    // Views are added in list order, so a panel listed after its contents is not yet there when
    // they are added.
    for (const DocumentItem& it : m_doc.items())
        addView(it.id);
    // A panel listed after what it holds: put the nested objects in it now.
    for (const DocumentItem& it : m_doc.items())
        if (ObjectView* v = view(it.id); v && it.parent != kPageId && view(it.parent) &&
                                         v->parentWidget() != view(it.parent)) {
            // The nested object is moved into its panel's view and shown, since a widget hidden by
            // setParent stays hidden.
            v->setParent(view(it.parent));
            v->show();
        }
    // The page settings are reapplied and the inspector is shown the page, because the document
    // was replaced as a whole.
    applyPage();
    if (m_inspector)
        m_inspector->showObject(kPageId);
}

// Copies the page's colours, font, icon and hint to the window and sizes and places the window so
// that the page area gets the stored size.
void TEduCreator::applyPage()
{
    const ModuleObject& page = m_doc.page();
    QPalette pal = m_page->palette();
    pal.setColor(QPalette::Window, page.color.toQColor());
    pal.setColor(QPalette::WindowText, page.font.color.toQColor());
    m_page->setPalette(pal);
    m_page->setFont(page.font.toQFont());
    const QImage icon = page.icon.toImage();
    setWindowIcon(icon.isNull() ? ClientIcon() : QIcon(QPixmap::fromImage(icon)));
    setToolTip(page.showHint ? page.hint : QString());
    // While m_syncing is set, the resized handler does not write this resize back to the document.
    m_syncing = true;
    // Activating the layout first makes m_page's size current, so the chrome computed below is
    // correct.
    if (QLayout* l = widget()->layout())
        l->activate();
    // Each side is clamped to 50..5000: a stored width of 20 gives 50, and 9000 gives 5000.
    const QSize wanted(qBound(50, page.width, 5000), qBound(50, page.height, 5000));
    // If the window is 640x500 and the page area 630x460, the chrome is 10x40, so a page of
    // 800x600 resizes the window to 810x640.
    const QSize chrome = size() - m_page->size();
    if (m_page->size() != wanted)
        resize(wanted + chrome);
    // The window is moved only inside an MDI area, where left and top are positions within the
    // area.
    if (mdiArea() && pos() != QPoint(page.left, page.top))
        move(page.left, page.top);
    m_syncing = false;
}

void TEduCreator::updateCaption()
{
    setWindowTitle(captionFor(m_doc.header().name));
}

void TEduCreator::hideHandles()
{
    for (ResizeHandle* h : m_handles)
        h->hide();
}

// The handles go into the selected view's parent, so they share the object's left and top
// coordinates.
void TEduCreator::placeHandles()
{
    ObjectView* v = view(m_selected);
    const ModuleObject* obj = m_doc.object(m_selected);
    if (!v || !obj || m_selected == kPageId) {
        hideHandles();
        return;
    }
    QWidget* parent = v->parentWidget();
    const int L = obj->left, T = obj->top, W = obj->width, H = obj->height;
    const int w = 6, h = 6;
    // For L 10, T 20, W 100, H 50, the top-middle handle sits at (57, 20) and the bottom-right one
    // at (104, 64), so handles lie inside the object's edges.
    const QPoint at[8] = {{L, T},
                          {L + (W - w) / 2, T},
                          {L + W - w, T},
                          {L, T + (H - h) / 2},
                          {L + W - w, T + (H - h) / 2},
                          {L, T + H - h},
                          {L + (W - w) / 2, T + H - h},
                          {L + W - w, T + H - h}};
    for (int i = 0; i < 8; ++i) {
        ResizeHandle* handle = m_handles[size_t(i)];
        if (handle->parentWidget() != parent)
            handle->setParent(parent);
        handle->setGeometry(QRect(at[i], QSize(w, h)));
        handle->show();
        // Raising keeps the handles above the sibling views.
        handle->raise();
    }
}

void TEduCreator::selectObject(ObjectId id)
{
    // An id with no view selects the page instead.
    ObjectView* v = view(id);
    if (!v) {
        selectPage();
        return;
    }
    m_selected = id;
    // The selected view is raised over overlapping siblings so it can be clicked and dragged.
    v->raise();
    placeHandles();
    if (m_inspector)
        m_inspector->showObject(id);
}

void TEduCreator::selectPage()
{
    m_selected = kPageId;
    m_dragging = false;
    m_handle = -1;
    hideHandles();
    if (m_inspector)
        m_inspector->showObject(kPageId);
}

void TEduCreator::dropAt(ObjectId parent, QPoint pos)
{
    // This cast requires the tool tags 0 to 12 to be the ObjectClass values.
    const ObjectClass cls = ObjectClass(quint8(m_tool));
    // The clip path is resolved, and the file copied if needed, before dropObject runs the
    // callback.
    const QString videoPath = cls == ObjectClass::Video ? defaultClip(context().ProgramDir()) : QString();
    const ObjectId id = m_doc.dropObject(cls, parent, pos, [&](ModuleObject& obj) {
        if (cls == ObjectClass::Picture)
            obj.picture = landPicture();
        else if (cls == ObjectClass::Video)
            obj.video.fileName = videoPath;
    });
    // A tool drops one object, then the editor goes back to the pointer.
    setTool(kPointer);
    // A zero id means nothing was dropped, and the selection stays as it is.
    if (id)
        selectObject(id);
}

void TEduCreator::FormMouseDown(QPoint pos)
{
    m_page->setFocus(Qt::MouseFocusReason);
    // A press that reaches the page during a move or resize is ignored.
    if (m_dragging || m_handle >= 0)
        return;
    if (m_tool != kPointer) {
        dropAt(kPageId, pos);
        return;
    }
    selectPage();
}

void TEduCreator::ObjMouseDown(ObjectView* v, QPoint pos, QPoint global)
{
    m_page->setFocus(Qt::MouseFocusReason);
    if (m_tool != kPointer) {
        // A drop goes into a panel only when that panel is already selected. Otherwise the point
        // becomes a page point: an object at page position (40, 30) clicked at (5, 6) drops at
        // (45, 36).
        if (v->id() == m_selected && v->objectClass() == ObjectClass::Panel)
            dropAt(v->id(), pos);
        else
            dropAt(kPageId, m_doc.pagePosition(v->id()) + pos);
        return;
    }
    // Pressing the selected object starts a move, while a first press only selects it. The start
    // point, a copy of the object and a fresh merge key are recorded so that every step of the
    // drag passes the same key.
    if (v->id() == m_selected) {
        m_dragging = true;
        m_handle = -1;
        m_dragStart = global;
        m_dragOrigin = *m_doc.object(v->id());
        m_mergeKey = m_doc.nextMergeKey();
        return;
    }
    selectObject(v->id());
}

// Starts a resize from a handle, recording the same start state that a move records, with m_handle
// holding the handle's index.
void TEduCreator::LUMouseDown(ResizeHandle* handle, QPoint global)
{
    const ModuleObject* obj = m_doc.object(m_selected);
    if (!obj || m_selected == kPageId)
        return;
    m_handle = handle->index();
    m_dragging = false;
    m_dragStart = global;
    m_dragOrigin = *obj;
    m_mergeKey = m_doc.nextMergeKey();
}

void TEduCreator::ObjMouseMove(QPoint global)
{
    if ((!m_dragging && m_handle < 0) || m_selected == kPageId || !m_doc.object(m_selected))
        return;
    // Deltas are measured from the press point, not the last move, so each step is absolute: an
    // origin left of 100 with the mouse 15 to the right gives 115.
    const int dx = global.x() - m_dragStart.x();
    const int dy = global.y() - m_dragStart.y();
    ModuleObject obj = *m_doc.object(m_selected);
    const ModuleObject& o = m_dragOrigin;
    if (m_dragging) {
        obj.left = o.left + dx;
        obj.top = o.top + dy;
        m_doc.changeObject(m_selected, obj, QStringLiteral("Presun"), m_mergeKey);
        return;
    }
    // A resize also starts from the origin on every move, so the result does not build up rounding
    // from earlier steps.
    obj.left = o.left;
    obj.top = o.top;
    obj.width = o.width;
    obj.height = o.height;
    const bool left = m_handle == HandleLU || m_handle == HandleL || m_handle == HandleLD;
    const bool right = m_handle == HandleRU || m_handle == HandleR || m_handle == HandleRD;
    const bool up = m_handle == HandleLU || m_handle == HandleU || m_handle == HandleRU;
    const bool down = m_handle == HandleLD || m_handle == HandleD || m_handle == HandleRD;
    // Left-side handles move the left edge and shrink the width by the same delta: with dx 10,
    // left 50 and width 100 become 60 and 90, and the right edge stays at 150.
    if (right)
        obj.width = o.width + dx;
    if (left) {
        obj.width = o.width - dx;
        obj.left = o.left + dx;
    }
    if (down)
        obj.height = o.height + dy;
    if (up) {
        obj.height = o.height - dy;
        obj.top = o.top + dy;
    }
    // The sizes are clamped at zero, so dragging past the opposite edge never stores a negative
    // width or height.
    obj.width = qMax(0, obj.width);
    obj.height = qMax(0, obj.height);
    m_doc.changeObject(m_selected, obj, QStringLiteral("Zmena veľkosti"), m_mergeKey);
}

void TEduCreator::ObjMouseUp()
{
    if (!m_dragging && m_handle < 0)
        return;
    m_dragging = false;
    m_handle = -1;
    // When a move or resize ends, the inspector is shown the selected object again.
    if (m_inspector && m_selected != kPageId)
        m_inspector->showObject(m_selected);
}

void TEduCreator::ObjDblClick(ObjectView* v)
{
    if (m_tool != kPointer)
        return;
    // Double-click edits only memos and tables, and only with the pointer tool.
    if (v->objectClass() == ObjectClass::Memo)
        v->beginTextEditing();
    else if (v->objectClass() == ObjectClass::Table) {
        // The drag state is cleared so that the press which began the double-click does not move
        // the table while its cell is edited.
        m_dragging = false;
        m_handle = -1;
        v->beginCellEditing(v->lastDoubleClick());
    }
}

// Returns true when the key was used; the caller ignores the event otherwise.
bool TEduCreator::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Delete without Ctrl removes the selected object. On the page it is used up with no effect.
    if (key == Qt::Key_Delete && !ctrl) {
        if (m_selected != kPageId) {
            m_doc.deleteObject(m_selected);
            selectPage();
        }
        return true;
    }
    if (!ctrl)
        return false;
    switch (key) {
    case Qt::Key_C:
        copySelected();
        return true;
    case Qt::Key_X:
        cutSelected();
        return true;
    case Qt::Key_V:
        paste();
        return true;
    case Qt::Key_Z:
        // Ctrl+Shift+Z and Ctrl+Y both redo.
        if (modifiers & Qt::ShiftModifier)
            m_doc.undoStack().redo();
        else
            m_doc.undoStack().undo();
        return true;
    case Qt::Key_Y:
        m_doc.undoStack().redo();
        return true;
    default:
        return false;
    }
}

void TEduCreator::copySelected()
{
    const ModuleObject* obj = m_doc.object(m_selected);
    if (!obj || m_selected == kPageId)
        return;
    // The clipboard is emptied before the checks, so a refused copy leaves nothing to paste, and
    // cutSelected then sees an empty clipboard and deletes nothing.
    clipboard().reset();
    if (obj->objectClass == ObjectClass::Page || baseName(obj->objectClass).isEmpty()) {
        context().prompts().message(QStringLiteral("Schránka pre tento objekt nie je definovaná"));
        return;
    }
    // A memo or a video is held with the page as its parent, so it stays within the page. A panel
    // is held with everything inside it.
    const bool onPage = obj->objectClass == ObjectClass::Memo || obj->objectClass == ObjectClass::Video;
    HeldObjects held = m_doc.hold(m_selected);
    // The first held object is replaced by a copy with a fresh object name. Memos and videos also
    // get the page size.
    held.objects.first() = ModuleDocument::copyProperties(
        *obj, m_doc.newObjectName(obj->objectClass),
        onPage ? QSize(m_doc.page().width, m_doc.page().height) : QSize());
    clipboard() = held;
}

void TEduCreator::cutSelected()
{
    if (m_selected == kPageId)
        return;
    copySelected();
    if (!clipboard())
        return;
    // The object leaves the page and the object list with what it holds: a cut object is not
    // saved with the module, and a paste brings all of it back.
    clipboard()->objects.first().left -= 4;
    // A pasted cut object comes back 4 left and 4 up of where it was held.
    clipboard()->objects.first().top -= 4;
    m_doc.deleteObject(m_selected, QStringLiteral("Vystrihnutie"));
    selectPage();
}

void TEduCreator::paste()
{
    if (!clipboard())
        return;
    const ModuleObject* sel = m_doc.object(m_selected);
    // A paste goes into the selected panel; otherwise it goes onto the page.
    const ObjectId parent = sel && m_selected != kPageId && sel->objectClass == ObjectClass::Panel ? m_selected : kPageId;
    const ObjectId id = m_doc.pasteHeld(*clipboard(), parent);
    if (id)
        selectObject(id);
}

// Returns true only when the file was written, which closeEvent relies on to decide whether the
// close goes ahead.
bool TEduCreator::SpeedSaveClick()
{
    ClientContext& ctx = context();
    // A message or a question below may run while the server closes the editor: it is freed
    // only after this returns.
    const WindowHold hold(*this);
    if (m_doc.header().name.trimmed().isEmpty()) {
        // Without a name the file would be a hidden "Moduly/.zmx" that the next nameless module
        // overwrites: the module gets its name first.
        QString name;
        if (!ctx.prompts().textInput(QStringLiteral("Uložiť modul"), QStringLiteral("Názov modulu"), name) ||
            hold.closed())
            return false;
        // A name that is blank once trimmed is refused. Otherwise the name is cut to
        // kMaxTextLength and set through changeHeader.
        name = name.trimmed().left(kMaxTextLength);
        if (name.isEmpty()) {
            ctx.prompts().error(QStringLiteral("Modul bez názvu nie je možné uložiť"));
            return false;
        }
        ModuleHeader named = m_doc.header();
        named.name = name;
        m_doc.changeHeader(named, QStringLiteral("Názov modulu"));
    }
    // A module opened or saved as "A" keeps writing to that file. After a rename to "B", the path
    // is built again from the author and the new name.
    const ModuleHeader& header = m_doc.header();
    // One module, one file: the file it was saved to or opened from, until it is renamed.
    const QString path = !m_filePath.isEmpty() && header.name == m_fileModuleName
                             ? m_filePath
                             : moduleFilePath(ctx.ProgramDir(), m_doc.fileAuthor(), header.name);
    // The module's own file is replaced without asking; any other file only on Yes.
    if (path != m_filePath && QFile::exists(path) &&
        (!ctx.prompts().question(QStringLiteral("Súbor ") + QDir::toNativeSeparators(path) +
                                 QStringLiteral(" už existuje. Prepísať ho ?")) ||
         hold.closed()))
        return false;
    // The copy that is written gets format 0 and a stamp with the member's nick, decoded from
    // CP1250, the member number and the current time.
    ModuleHeader stamped = header;
    stamped.format = 0;
    stamped.stampForSave(fromCp1250(ctx.nick()), ctx.MemberNumber, QDateTime::currentDateTime());
    Module module = m_doc.toModule();
    module.header = stamped;
    const ModuleWriteResult result = ModuleWriter::writeFile(path, module);
    if (!result.ok) {
        ctx.prompts().error(result.error);
        return false;
    }
    // The file and name are bound only after a successful write, so a failed save keeps the old
    // target.
    m_filePath = path;
    m_fileModuleName = header.name;
    m_doc.markSaved(stamped);
    // Warnings come after a successful write and do not change the result.
    for (const QString& warning : result.warnings) {
        ctx.prompts().error(warning);
        if (hold.closed())
            break;
    }
    return true;
}

void TEduCreator::SpeedOpenClick()
{
    const QString folder = modulesDir(context().ProgramDir());
    // The dialog opens in the modules folder when it exists, otherwise in the program directory.
    LocalDialog<QFileDialog> dialog(*this, nullptr, QString(), QDir(folder).exists() ? folder : context().ProgramDir(),
                                    QStringLiteral("Zorvanské moduly (*.zmx)"));
    dialog->setObjectName(QStringLiteral("OpenDlg"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Nothing is opened when the dialog is cancelled or the editor was closed while it ran.
    if (dialog.exec(context().prompts()) != QDialog::Accepted || dialog.ownerClosed())
        return;
    const QString path = dialog->selectedFiles().value(0);
    if (!path.isEmpty())
        openModule(path);
}

void TEduCreator::openModule(const QString& path)
{
    const WindowHold hold(*this);
    // Emptiness is checked before the open, because openFile fills the document.
    const bool empty = m_doc.items().isEmpty();
    const ModuleDocument::OpenResult result = m_doc.openFile(path, context().ProgramDir());
    // A module opened into an empty page is saved back to its own file.
    if (empty && (result.ok || !m_doc.items().isEmpty())) {
        // An open that fails but still loaded objects also binds the file.
        m_filePath = QFileInfo(path).absoluteFilePath();
        m_fileModuleName = m_doc.header().name;
    }
    for (const QString& warning : result.warnings) {
        context().prompts().error(warning);
        if (hold.closed())
            return;
    }
    if (!result.ok)
        context().prompts().error(result.error);
    if (hold.closed())
        return;
    selectPage();
}

void TEduCreator::closeEvent(QCloseEvent* event)
{
    ClientContext& ctx = context();
    if (m_doc.isModified()) {
        LocalDialog<QMessageBox> box(
            *this, QMessageBox::Warning, QApplication::applicationName(),
            QStringLiteral("Modul \"") + m_doc.header().name + QStringLiteral("\" bol zmenený. Uložiť ?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box->setObjectName(QStringLiteral("SaveQuestion"));
        const int answer = box.exec(ctx.prompts());
        // Cancel, a Yes whose save fails, or any answer other than Yes or No keeps the editor open
        // and clears ctx.ClosingAll.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !SpeedSaveClick()) ||
            (answer != QMessageBox::Yes && answer != QMessageBox::No)) {
            ctx.ClosingAll = false;
            event->ignore();
            return;
        }
    }
    TBasicChild::closeEvent(event);
    // The inspector is closed only once the editor's close goes ahead.
    if (m_inspector) {
        m_inspector->allowClose();
        m_inspector->close();
    }
}

} // namespace zorvan::creator
