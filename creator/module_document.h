#pragma once
// The module being edited: the header, the page and its objects, with the panel each object sits in.
// Every edit goes through the undo stack; the editor and the inspector only read from here and
// listen to the signals. Widget-free, so the editing rules are testable without a window.

#include "module.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <optional>

namespace zorvan::creator {

// Id 0 is the page; objects get ids from 1 up that stay theirs through undo and redo.
using ObjectId = quint32;
inline constexpr ObjectId kPageId = 0;

struct DocumentItem
{
    ObjectId id = 0;
    ObjectId parent = kPageId; // the panel the object sits in, or the page
    ModuleObject object;       // left and top are within the parent

    friend bool operator==(const DocumentItem&, const DocumentItem&) = default;
};

// What the editor's clipboard keeps: an object and everything nested in it.
struct HeldObjects
{
    QList<ModuleObject> objects; // the held object first; left and top within each one's panel
    QList<int> parents;          // for each object the index of its panel in objects; -1 for the first

    friend bool operator==(const HeldObjects&, const HeldObjects&) = default;
};

// The whole editable state, kept by commands that replace much at once (opening a module).
struct DocumentState
{
    ModuleHeader header;
    ModuleObject page;
    QList<DocumentItem> items;
};

class ModuleDocument : public QObject
{
    Q_OBJECT
public:
    explicit ModuleDocument(QObject* parent = nullptr);
    ~ModuleDocument() override;

    QUndoStack& undoStack() { return m_undo; }

    const ModuleHeader& header() const { return m_header; }
    const ModuleObject& page() const { return m_page; }
    // In the order of the object list (creation or reading order), the page not included.
    const QList<DocumentItem>& items() const { return m_items; }
    const DocumentItem* item(ObjectId id) const;
    // The page for kPageId; null for an unknown id.
    const ModuleObject* object(ObjectId id) const;
    ObjectId parentOf(ObjectId id) const;
    // Id of the object (or page) of that name, compared as names on the page are (case-insensitive).
    std::optional<ObjectId> findByName(const QString& name) const;
    // The class's base name followed by the first free number.
    QString newObjectName(ObjectClass cls) const;
    // Left and top of the object measured from the page's corner.
    QPoint pagePosition(ObjectId id) const;
    // Width and height of the object's parent (the page or a panel).
    QSize parentSize(ObjectId id) const;
    // The object and everything nested in it, the object first.
    QList<ObjectId> withDescendants(ObjectId id) const;

    // True while there is something to save (the save button's state).
    bool isModified() const { return !m_undo.isClean() || m_forcedModified; }

    // Edits, each one undoable step. They return the id they worked on (0 when nothing happened).
    // A new object of the class with the editor's defaults, named by the naming rule.
    // prepare fills in what the new object shows before it joins the page (the editor's picture).
    ObjectId dropObject(ObjectClass cls, ObjectId parent, QPoint at,
                        const std::function<void(ModuleObject&)>& prepare = {});
    // Pastes a copy of source (the clipboard's object) into parent, named like a new object.
    ObjectId pasteObject(const ModuleObject& source, ObjectId parent);
    // The object with what is nested in it, as Ctrl+C and Ctrl+X keep it.
    HeldObjects hold(ObjectId id) const;
    // Pastes held objects into parent as one step: the first is placed as pasteObject places it,
    // the nested ones keep their places inside it; every one is named like a new object.
    ObjectId pasteHeld(const HeldObjects& held, ObjectId parent);
    // Removes the object and what is nested in it.
    bool deleteObject(ObjectId id, const QString& text = {});
    // Replaces the object's (or the page's) values. mergeKey > 0 merges consecutive changes with
    // the same key and object into one step (one drag, one resize of the window).
    bool changeObject(ObjectId id, const ModuleObject& after, const QString& text, int mergeKey = 0);
    bool changeHeader(const ModuleHeader& after, const QString& text);

    // A fresh key for changeObject's merging: one per drag.
    int nextMergeKey() { return ++m_mergeSerial; }

    // The copy the clipboard keeps: every property but the name (named like a new object), moved
    // 4 pixels right and down and kept within a parent of size limit (no limit when empty).
    static ModuleObject copyProperties(const ModuleObject& source, const QString& name,
                                       const QSize& limit = {});

    // The module as it is written: the objects in list order, each with its position on the page
    // (a file holds no panels, so the objects keep their place when opened again).
    Module toModule() const;
    // Saving stamps the header and marks the module unchanged.
    void markSaved(const ModuleHeader& stamped);
    // The author part of the module's file name: the author read from the last opened file, empty
    // for a module never opened. Saving (which stamps the saving member as author) keeps it, so
    // one module stays one file until it is renamed.
    const QString& fileAuthor() const { return m_fileAuthor; }
    // Adds the file's objects (opening). Into an empty page it is the start of the work and the
    // module counts as unchanged; into a page with objects it is one undoable step.
    // The reader's result is returned; objects read before a damage stay.
    struct OpenResult
    {
        bool ok = true;
        QString error;
        QStringList warnings;
    };
    OpenResult openFile(const QString& path, const QString& baseDir);
    // Applies a module read elsewhere in the same way.
    void merge(const Module& read);

    // Internal, for the commands.
    void insertItem(qsizetype index, const DocumentItem& item);
    DocumentItem takeItem(ObjectId id, qsizetype* index = nullptr);
    void setObject(ObjectId id, const ModuleObject& obj);
    void setHeader(const ModuleHeader& header);
    DocumentState state() const;
    void setState(const DocumentState& state);
    ObjectId allocateId() { return ++m_lastId; }

Q_SIGNALS:
    void objectAdded(zorvan::creator::ObjectId id);
    void objectRemoved(zorvan::creator::ObjectId id);
    void objectChanged(zorvan::creator::ObjectId id);
    void headerChanged();
    // The whole content changed (opening merged a module, or its undo).
    void reset();
    void modifiedChanged(bool modified);

private:
    void emitModified();

    QUndoStack m_undo;
    ModuleHeader m_header;
    ModuleObject m_page;
    QList<DocumentItem> m_items;
    QString m_fileAuthor;
    ObjectId m_lastId = 0;
    int m_mergeSerial = 0;
    bool m_forcedModified = false;
    bool m_lastModified = false;
};

} // namespace zorvan::creator
