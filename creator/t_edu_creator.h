#pragma once
// "Zorvan Creator": the module page laid out with the mouse. The window is the page; a toolbar picks
// the tool, a click drops an object, the pointer selects, drags and resizes with eight handles, keys
// copy, cut, paste, delete, undo and redo. Every edit is a step of the document's undo stack.

#include "module_document.h"
#include "shell/basic_child.h"

#include <QPointer>

#include <array>
#include <optional>

class QButtonGroup;
class QToolButton;

namespace zorvan::creator {

class ObjectView;
class TObjInsp;

// The page surface the objects live on.
class PageArea : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

Q_SIGNALS:
    void pressed(QPoint pos);
    void moved(QPoint global);
    void released();
    void keyPressed(QKeyEvent* event);
    void resized();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// One of the eight small black squares that resize the selected object.
class ResizeHandle : public QWidget
{
    Q_OBJECT
public:
    ResizeHandle(int index, const char* name, Qt::CursorShape cursor, QWidget* parent);
    int index() const { return m_index; }

Q_SIGNALS:
    void pressed(zorvan::creator::ResizeHandle* handle, QPoint global);
    void moved(QPoint global);
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_index;
};

class TEduCreator : public TBasicChild
{
    Q_OBJECT
public:
    enum Handle
    {
        HandleLU,
        HandleU,
        HandleRU,
        HandleL,
        HandleR,
        HandleLD,
        HandleD,
        HandleRD
    };
    static constexpr int kPointer = -1;

    explicit TEduCreator(ClientContext& context, QWidget* parent = nullptr);
    ~TEduCreator() override;

    // Creates the inspector beside the editor (once the editor sits in its frame).
    void FormCreate();
    // Brings the inspector up and shows the page in it (opening the creator again does this).
    void showPageInInspector();

    ModuleDocument& document() { return m_doc; }
    TObjInsp* inspector() const;
    PageArea* page() const { return m_page; }
    ObjectView* view(ObjectId id) const;
    ObjectId selected() const { return m_selected; }
    int tool() const { return m_tool; }
    // SpeedButton1Click: the tool of the button with that tag.
    void setTool(int tag);
    ResizeHandle* handle(Handle which) const { return m_handles[size_t(which)]; }

    QWidget* Panel3 = nullptr;
    QToolButton* SpeedOpen = nullptr;
    QToolButton* SpeedSave = nullptr;
    // SpeedButton0 .. SpeedButton13, by their position in the toolbar.
    QList<QToolButton*> SpeedButtons;

    // A click on the page itself, at pos in page coordinates.
    void FormMouseDown(QPoint pos);
    void ObjMouseDown(ObjectView* view, QPoint pos, QPoint global);
    void ObjMouseMove(QPoint global);
    void ObjMouseUp();
    void ObjDblClick(ObjectView* view);
    void LUMouseDown(ResizeHandle* handle, QPoint global);
    // Delete, Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z, Ctrl+Y; true when the key was one of them.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

    void selectObject(ObjectId id);
    void selectPage();

    // Saves into "Moduly"; true when the module was written.
    bool SpeedSaveClick();
    void SpeedOpenClick();
    // Opens (merges) the module file at path, reporting failures as the open button does.
    void openModule(const QString& path);

    // The object kept by Ctrl+C and Ctrl+X, shared by every editor of the program.
    static std::optional<HeldObjects>& clipboard();
    static QString captionFor(const QString& moduleName);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    void placeHandles();
    void hideHandles();
    void dropAt(ObjectId parent, QPoint pos);
    void addView(ObjectId id);
    void removeView(ObjectId id);
    void rebuildViews();
    void applyPage();
    void updateCaption();
    void copySelected();
    void cutSelected();
    void paste();

    ModuleDocument m_doc;
    // The file this module was last saved to or opened from; saving there asks nothing.
    QString m_filePath;
    QString m_fileModuleName; // the module's name when m_filePath was set
    QPointer<TObjInsp> m_inspector;
    PageArea* m_page = nullptr;
    QButtonGroup* m_tools = nullptr;
    std::array<ResizeHandle*, 8> m_handles{};
    QHash<ObjectId, QPointer<ObjectView>> m_views;

    int m_tool = kPointer;
    ObjectId m_selected = kPageId;
    bool m_dragging = false;
    int m_handle = -1;
    QPoint m_dragStart;
    ModuleObject m_dragOrigin;
    int m_mergeKey = 0;
    int m_pageResizeKey = 0;
    bool m_syncing = false;
};

} // namespace zorvan::creator
