/*
 * Keeps the edited module as a header, a page and a flat list of items linked to their panels by
 * parent id. Every public edit builds a QUndoCommand and pushes it. QUndoStack runs redo at once,
 * and the commands call back into insertItem, takeItem, setObject, setHeader and setState, which
 * change the data and emit signals. Ids only grow through allocateId and survive undo and redo, so
 * commands refer to objects by id. The modified state combines the stack's clean flag with a
 * forced flag and is signalled only when it changes.
 */
#include "module_document.h"

#include "module_reader.h"

#include <QFileInfo>
#include <QUndoCommand>

#include <algorithm>

namespace zorvan::creator {

namespace {

// Adds one object (dropping, pasting); undo takes it away again.
class AddObjectCommand : public QUndoCommand
{
public:
    // The index is taken when the command is built, which is the end of the list; insertItem
    // clamps it if the list has changed since.
    AddObjectCommand(ModuleDocument& doc, DocumentItem item, const QString& text)
        : QUndoCommand(text), m_doc(doc), m_item(std::move(item)), m_index(doc.items().size())
    {
    }
    void redo() override { m_doc.insertItem(m_index, m_item); }
    // Undo removes by id, so the object's position at that moment does not matter.
    void undo() override { m_doc.takeItem(m_item.id); }

private:
    ModuleDocument& m_doc;
    DocumentItem m_item;
    qsizetype m_index;
};

// Removes an object with everything nested in it; undo puts each back at its place in the list.
class RemoveObjectCommand : public QUndoCommand
{
public:
    RemoveObjectCommand(ModuleDocument& doc, const QList<ObjectId>& ids, const QString& text)
        : QUndoCommand(text), m_doc(doc), m_ids(ids)
    {
    }
    // m_ids comes from withDescendants, parents before children.
    void redo() override
    {
        m_removed.clear();
        // Children first, so that a panel never leaves orphans behind, even for a moment.
        for (auto it = m_ids.crbegin(); it != m_ids.crend(); ++it) {
            qsizetype index = -1;
            // Each index is recorded as the list stood at that moment. Removing A (index 0) with
            // its child C (index 2) from [A, B, C] takes C at 2 and then A at 0.
            DocumentItem item = m_doc.takeItem(*it, &index);
            if (index >= 0)
                m_removed.append({index, item});
        }
    }
    void undo() override
    {
        // Reinserting in reverse order makes every recorded index valid again: A goes back at 0,
        // giving [A, B], then C at 2, giving [A, B, C].
        for (auto it = m_removed.crbegin(); it != m_removed.crend(); ++it)
            m_doc.insertItem(it->first, it->second);
    }

private:
    ModuleDocument& m_doc;
    QList<ObjectId> m_ids;
    QList<std::pair<qsizetype, DocumentItem>> m_removed;
};

// Any change of one object's values: a property typed in the inspector, a move, a resize.
class ChangeObjectCommand : public QUndoCommand
{
public:
    ChangeObjectCommand(ModuleDocument& doc, ObjectId id, ModuleObject before, ModuleObject after,
                        const QString& text, int mergeKey)
        : QUndoCommand(text), m_doc(doc), m_id(id), m_before(std::move(before)), m_after(std::move(after)),
          m_mergeKey(mergeKey)
    {
    }
    // QUndoStack tries mergeWith only between commands with the same id other than -1. Only this
    // class returns 1, so the static_cast below always meets a ChangeObjectCommand.
    int id() const override { return m_mergeKey > 0 ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const ChangeObjectCommand*>(other);
        if (next->m_mergeKey != m_mergeKey || next->m_id != m_id)
            return false;
        // The merged step keeps its own before and takes the newer after: a drag with key 3 moving
        // left from 10 to 11 and then to 12 becomes one step from 10 to 12.
        m_after = next->m_after;
        return true;
    }
    void redo() override { m_doc.setObject(m_id, m_after); }
    void undo() override { m_doc.setObject(m_id, m_before); }

private:
    ModuleDocument& m_doc;
    ObjectId m_id;
    ModuleObject m_before;
    ModuleObject m_after;
    int m_mergeKey;
};

class ChangeHeaderCommand : public QUndoCommand
{
public:
    ChangeHeaderCommand(ModuleDocument& doc, ModuleHeader before, ModuleHeader after, const QString& text)
        : QUndoCommand(text), m_doc(doc), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void redo() override { m_doc.setHeader(m_after); }
    void undo() override { m_doc.setHeader(m_before); }

private:
    ModuleDocument& m_doc;
    ModuleHeader m_before;
    ModuleHeader m_after;
};

// Opening into a page that holds objects: the whole state before and after.
class MergeCommand : public QUndoCommand
{
public:
    MergeCommand(ModuleDocument& doc, DocumentState before, DocumentState after)
        : QUndoCommand(QStringLiteral("Otvorenie modulu")), m_doc(doc), m_before(std::move(before)),
          m_after(std::move(after))
    {
    }
    void redo() override { m_doc.setState(m_after); }
    void undo() override { m_doc.setState(m_before); }

private:
    ModuleDocument& m_doc;
    DocumentState m_before;
    DocumentState m_after;
};

} // namespace

ModuleDocument::ModuleDocument(QObject* parent) : QObject(parent)
{
    // The empty module starts with a page named "EduCreator".
    m_page = ModuleObject::create(ObjectClass::Page, QStringLiteral("EduCreator"));
    // Both signals are routed through emitModified, which emits only when the value really
    // changes.
    connect(&m_undo, &QUndoStack::cleanChanged, this, [this] { emitModified(); });
    connect(&m_undo, &QUndoStack::indexChanged, this, [this] { emitModified(); });
}

ModuleDocument::~ModuleDocument()
{
    // Commands refer to the document; they go before its members.
    m_undo.blockSignals(true);
    // With signals blocked, clearing fires no indexChanged into emitModified while the document is
    // being torn down.
    m_undo.clear();
}

void ModuleDocument::emitModified()
{
    // m_lastModified starts false, so the first emission can only report true.
    const bool now = isModified();
    if (now != m_lastModified) {
        m_lastModified = now;
        Q_EMIT modifiedChanged(now);
    }
}

const DocumentItem* ModuleDocument::item(ObjectId id) const
{
    // A linear search over the list; unknown ids give null.
    for (const DocumentItem& it : m_items)
        if (it.id == id)
            return &it;
    return nullptr;
}

const ModuleObject* ModuleDocument::object(ObjectId id) const
{
    if (id == kPageId)
        return &m_page;
    const DocumentItem* it = item(id);
    return it ? &it->object : nullptr;
}

ObjectId ModuleDocument::parentOf(ObjectId id) const
{
    const DocumentItem* it = item(id);
    // An unknown id counts as sitting on the page.
    return it ? it->parent : kPageId;
}

std::optional<ObjectId> ModuleDocument::findByName(const QString& name) const
{
    // The page's name takes part too, so no object can be named like the page.
    if (m_page.name.compare(name, Qt::CaseInsensitive) == 0)
        return kPageId;
    for (const DocumentItem& it : m_items)
        if (it.object.name.compare(name, Qt::CaseInsensitive) == 0)
            return it.id;
    return std::nullopt;
}

QString ModuleDocument::newObjectName(ObjectClass cls) const
{
    const QString base = baseName(cls);
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (!findByName(candidate))
            return candidate;
    }
}

QPoint ModuleDocument::pagePosition(ObjectId id) const
{
    QPoint at;
    // Bounded by the number of objects, so a damaged parent chain cannot loop.
    for (qsizetype guard = 0; id != kPageId && guard <= m_items.size(); ++guard) {
        const DocumentItem* it = item(id);
        if (!it)
            break;
        at += QPoint(it->object.left, it->object.top);
        id = it->parent;
    }
    return at;
}

QSize ModuleDocument::parentSize(ObjectId id) const
{
    const ModuleObject* parent = object(parentOf(id));
    // If the parent id is dangling, the page's size is used.
    return parent ? QSize(parent->width, parent->height) : QSize(m_page.width, m_page.height);
}

QList<ObjectId> ModuleDocument::withDescendants(ObjectId id) const
{
    QList<ObjectId> out{id};
    // out grows while it is walked, so each level of nesting is reached in turn; the contains
    // check stops duplicates and cycles.
    for (qsizetype i = 0; i < out.size(); ++i)
        for (const DocumentItem& it : m_items)
            if (it.parent == out[i] && !out.contains(it.id))
                out.append(it.id);
    return out;
}

ObjectId ModuleDocument::dropObject(ObjectClass cls, ObjectId parent, QPoint at,
                                    const std::function<void(ModuleObject&)>& prepare)
{
    // Returns 0 for the page class or an unknown parent, and nothing is pushed.
    if (cls == ObjectClass::Page || (parent != kPageId && !item(parent)))
        return 0;
    DocumentItem it;
    it.id = allocateId();
    it.parent = parent;
    it.object = ModuleObject::create(cls, newObjectName(cls));
    it.object.left = at.x();
    it.object.top = at.y();
    it.object.width = 100;
    it.object.height = 200;
    switch (cls) {
    case ObjectClass::Label:
        it.object.caption = QStringLiteral("Riadkový popis");
        break;
    case ObjectClass::TextLine:
        it.object.caption = QStringLiteral("Textový riadok");
        it.object.border = 2;
        break;
    case ObjectClass::Picture:
        it.object.stretch = true;
        break;
    case ObjectClass::Video:
        it.object.active = true;
        break;
    case ObjectClass::Button:
    case ObjectClass::TestQuestion:
        // Seen at once on the page: a fresh button or question shows its name until it gets a text.
        it.object.caption = it.object.name;
        break;
    default:
        break;
    }
    // prepare runs after the defaults, so it can override any of them.
    if (prepare)
        prepare(it.object);
    // The id is read before the item is moved into the command; push then runs redo, which inserts
    // the object.
    const ObjectId id = it.id;
    m_undo.push(new AddObjectCommand(*this, std::move(it), QStringLiteral("Nový objekt")));
    return id;
}

ModuleObject ModuleDocument::copyProperties(const ModuleObject& source, const QString& name, const QSize& limit)
{
    ModuleObject out = source;
    out.name = name;
    out.left = source.left + 4;
    out.top = source.top + 4;
    // An invalid size, such as the default QSize, means no limit. With a limit of width 300, a
    // source at left 290 moves to 294 and is then held at 280.
    if (limit.isValid()) {
        out.left = qMin(out.left, limit.width() - 20);
        out.top = qMin(out.top, limit.height() - 20);
    }
    return out;
}

ObjectId ModuleDocument::pasteObject(const ModuleObject& source, ObjectId parent)
{
    if (source.objectClass == ObjectClass::Page || (parent != kPageId && !item(parent)))
        return 0;
    // Cannot be null: the parent was checked above, and kPageId yields the page.
    const ModuleObject* p = object(parent);
    DocumentItem it;
    it.id = allocateId();
    it.parent = parent;
    it.object = copyProperties(source, newObjectName(source.objectClass), QSize(p->width, p->height));
    const ObjectId id = it.id;
    m_undo.push(new AddObjectCommand(*this, std::move(it), QStringLiteral("Vloženie")));
    return id;
}

HeldObjects ModuleDocument::hold(ObjectId id) const
{
    HeldObjects held;
    if (id == kPageId || !item(id))
        return held;
    const QList<ObjectId> ids = withDescendants(id);
    for (const ObjectId one : ids) {
        const DocumentItem* it = item(one);
        held.objects.append(it->object);
        // withDescendants lists each panel before its children, so each index points to an earlier
        // entry: panel P holding B gives parents [-1, 0].
        held.parents.append(one == id ? -1 : int(ids.indexOf(it->parent)));
    }
    return held;
}

ObjectId ModuleDocument::pasteHeld(const HeldObjects& held, ObjectId parent)
{
    if (held.objects.isEmpty() || held.objects.size() != held.parents.size() ||
        held.objects.first().objectClass == ObjectClass::Page || (parent != kPageId && !item(parent)))
        return 0;
    // Names are given one after the other, each seeing the ones given before.
    ModuleDocument names;
    names.m_page = m_page;
    names.m_items = m_items;
    QList<ObjectId> ids;
    QList<DocumentItem> added;
    for (qsizetype i = 0; i < held.objects.size(); ++i) {
        const ModuleObject& source = held.objects[i];
        const int up = held.parents[i];
        // Rejects a bad entry, and any panel index that does not point to an object created
        // earlier, before anything is pushed.
        if (source.objectClass == ObjectClass::Page || (i > 0 && (up < 0 || up >= i)))
            return 0;
        DocumentItem it;
        it.id = allocateId();
        const QString name = names.newObjectName(source.objectClass);
        if (i == 0) {
            const ModuleObject* p = object(parent);
            it.parent = parent;
            it.object = copyProperties(source, name, QSize(p->width, p->height));
        } else {
            it.parent = ids[up];
            // Nested objects keep every property and their place inside the copied panel; only the
            // name changes.
            it.object = source;
            it.object.name = name;
        }
        ids.append(it.id);
        names.m_items.append(it);
        added.append(std::move(it));
    }
    // The macro makes the whole pasted tree one undo step.
    m_undo.beginMacro(QStringLiteral("Vloženie"));
    for (DocumentItem& it : added)
        m_undo.push(new AddObjectCommand(*this, std::move(it), QStringLiteral("Vloženie")));
    m_undo.endMacro();
    return ids.first();
}

bool ModuleDocument::deleteObject(ObjectId id, const QString& text)
{
    if (id == kPageId || !item(id))
        return false;
    m_undo.push(new RemoveObjectCommand(*this, withDescendants(id),
                                        text.isEmpty() ? QStringLiteral("Odstránenie") : text));
    return true;
}

bool ModuleDocument::changeObject(ObjectId id, const ModuleObject& after, const QString& text, int mergeKey)
{
    const ModuleObject* before = object(id);
    // An unknown id or an unchanged value pushes nothing and returns false.
    if (!before || *before == after)
        return false;
    m_undo.push(new ChangeObjectCommand(*this, id, *before, after, text, mergeKey));
    return true;
}

bool ModuleDocument::changeHeader(const ModuleHeader& after, const QString& text)
{
    if (after == m_header)
        return false;
    m_undo.push(new ChangeHeaderCommand(*this, m_header, after, text));
    return true;
}

Module ModuleDocument::toModule() const
{
    Module module;
    module.header = m_header;
    module.page = m_page;
    module.objects.reserve(m_items.size());
    for (const DocumentItem& it : m_items) {
        ModuleObject obj = it.object;
        // Positions are converted to page coordinates, because the file holds no panel links.
        const QPoint at = pagePosition(it.id);
        obj.left = at.x();
        obj.top = at.y();
        module.objects.append(std::move(obj));
    }
    return module;
}

void ModuleDocument::markSaved(const ModuleHeader& stamped)
{
    // Stamping goes past the undo stack, so saving is not an undoable step.
    setHeader(stamped);
    m_forcedModified = false;
    // setClean alone may not emit cleanChanged, for example when the stack is already clean but
    // the forced flag is set, so the state is emitted explicitly.
    m_undo.setClean();
    emitModified();
}

void ModuleDocument::merge(const Module& read)
{
    const bool hadObjects = !m_items.isEmpty();
    // Both states are built in full first, so the undoable and the direct path apply the same
    // result.
    DocumentState before = state();
    DocumentState after = before;
    after.header = read.header;
    after.page = read.page;
    // Names stay unique on the page: a merged object whose name is taken gets a new one.
    ModuleDocument names;
    names.m_page = after.page;
    names.m_items = after.items;
    for (const ModuleObject& obj : read.objects) {
        DocumentItem it;
        it.id = allocateId();
        it.object = obj;
        // Read objects keep their file positions on the page, because the default parent is
        // kPageId. An empty or taken name gets the next free name for its class.
        if (it.object.name.trimmed().isEmpty() || names.findByName(it.object.name))
            it.object.name = names.newObjectName(obj.objectClass);
        names.m_items.append(it);
        after.items.append(std::move(it));
    }
    if (hadObjects) {
        m_undo.push(new MergeCommand(*this, std::move(before), std::move(after)));
    } else {
        // Into an empty page the merge is not undoable; clearing the stack makes the module count
        // as unchanged.
        setState(after);
        m_undo.clear();
        m_forcedModified = false;
        emitModified();
    }
}

ModuleDocument::OpenResult ModuleDocument::openFile(const QString& path, const QString& baseDir)
{
    Module read;
    // The read starts from the current header and page, so parts the reader never reaches keep
    // their present values.
    read.header = m_header;
    read.page = m_page;
    ModuleReadOptions options;
    options.baseDir = baseDir;
    const ModuleReadResult r = ModuleReader::readFile(path, read, options);
    OpenResult result{r.ok, r.error, r.warnings};
    // Only when the read failed and left the header, page and objects untouched is nothing merged.
    if (!r.ok && r.objectsRead == 0 && read.objects.isEmpty() && read.page == m_page)
        return result; // nothing of the file was taken
    m_fileAuthor = read.header.author;
    merge(read);
    return result;
}

void ModuleDocument::insertItem(qsizetype index, const DocumentItem& item)
{
    // An index past the end appends, and a negative one inserts at the front.
    m_items.insert(qBound<qsizetype>(0, index, m_items.size()), item);
    // Keeps m_lastId at or above every id present, so allocateId never hands out an id that is in
    // use.
    m_lastId = qMax(m_lastId, item.id);
    Q_EMIT objectAdded(item.id);
}

DocumentItem ModuleDocument::takeItem(ObjectId id, qsizetype* index)
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].id == id) {
            DocumentItem out = m_items.takeAt(i);
            if (index)
                *index = i;
            Q_EMIT objectRemoved(id);
            return out;
        }
    if (index)
        *index = -1;
    return {};
}

void ModuleDocument::setObject(ObjectId id, const ModuleObject& obj)
{
    if (id == kPageId)
        m_page = obj;
    else {
        auto it = std::find_if(m_items.begin(), m_items.end(), [&](const DocumentItem& i) { return i.id == id; });
        // An unknown id is ignored without a signal.
        if (it == m_items.end())
            return;
        it->object = obj;
    }
    Q_EMIT objectChanged(id);
}

void ModuleDocument::setHeader(const ModuleHeader& header)
{
    m_header = header;
    Q_EMIT headerChanged();
}

DocumentState ModuleDocument::state() const
{
    return {m_header, m_page, m_items};
}

void ModuleDocument::setState(const DocumentState& state)
{
    m_header = state.header;
    m_page = state.page;
    m_items = state.items;
    for (const DocumentItem& it : m_items)
        m_lastId = qMax(m_lastId, it.id);
    // reset is emitted first, so views rebuild before reacting to the header.
    Q_EMIT reset();
    Q_EMIT headerChanged();
}

} // namespace zorvan::creator
