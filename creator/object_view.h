#pragma once
// One object of the module page on screen: a frame at the object's bounds holding a Qt widget that
// shows the object's properties. The shown widget never takes the mouse; the frame passes presses,
// moves and releases to the editor, so every kind is picked, dragged and resized the same way.
// Objects nested in a panel are child frames of the panel's frame.

#include "module_document.h"

#include <QPointer>
#include <QWidget>

class QKeyEvent;

#include <functional>
#include <optional>

namespace zorvan::creator {

class ObjectView : public QWidget
{
    Q_OBJECT
public:
    ObjectView(ObjectId id, ObjectClass cls, QWidget* parent);

    ObjectId id() const { return m_id; }
    ObjectClass objectClass() const { return m_class; }
    QWidget* content() const { return m_content; }
    // Shows the object's values (bounds included).
    void apply(const ModuleObject& obj);

    // Double-clicking a memo lets its text be typed on the page; focus leaving ends it.
    void beginTextEditing();
    // The memo's lines as typed on the page.
    QStringList typedLines() const;

    // A table whose options allow editing ("Úprava textu buniek") takes the keyboard and the mouse
    // until the focus leaves it: the cell at pos (in this view) becomes current; a key (F2 or a
    // typed character) is handed to it, a double-click opens the cell's editor. False when the
    // object is no table or its cells may not be edited.
    bool beginCellEditing(QPoint pos = QPoint(-1, -1), QKeyEvent* key = nullptr);
    bool isEditingCells() const { return m_editingCells; }
    // Whether the key starts typing into a cell (F2, or a character without Ctrl or Alt).
    static bool startsCellEditing(const QKeyEvent* key);
    // A video object shows a frame of its clip (the media framework plays it here).
    bool showsVideoFrame() const;
    // Where the last double-click was, in this view.
    QPoint lastDoubleClick() const { return m_doubleClickAt; }

Q_SIGNALS:
    void pressed(zorvan::creator::ObjectView* view, QPoint pos, QPoint global);
    void moved(zorvan::creator::ObjectView* view, QPoint global);
    void released(zorvan::creator::ObjectView* view);
    void doubleClicked(zorvan::creator::ObjectView* view);
    void textEdited(zorvan::creator::ObjectView* view);
    // A table cell was typed: (column, row) of the table and the new text.
    void cellEdited(zorvan::creator::ObjectView* view, int column, int row, const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMouseTransparent(QWidget* widget, bool transparent);
    void endCellEditing();

    ObjectId m_id;
    ObjectClass m_class;
    QWidget* m_content = nullptr;
    bool m_editingText = false;
    bool m_editingCells = false;
    bool m_forwardingKey = false;
    QPoint m_doubleClickAt;
    std::optional<ModuleObject> m_applied; // what the shown widget shows, bounds left out
    // The bevel a memo or text line draws around itself: kind, inner, outer, edges.
    quint8 m_bevelKind = 0;
    quint8 m_bevelInner = 0;
    quint8 m_bevelOuter = 0;
    quint8 m_bevelEdges = 15;
    QMargins bevelMargins() const;
    void placeContent();
};

// Builds the widget that shows an object of the class (exposed for the toolbar's pictures and tests).
QWidget* createObjectContent(ObjectClass cls, QWidget* parent);
void applyObjectContent(QWidget* content, const ModuleObject& obj);

} // namespace zorvan::creator
