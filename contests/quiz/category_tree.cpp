/*
 * Keeps the quiz category encyclopaedia as a flat list of nodes: a node's index is its handle, the
 * root sits at index 0, and each node holds its parent index and its children's indices.
 * NacitajRubriky rebuilds the list through PridajRubriku, which walks a dotted id path down from
 * the parent with childById. Typed paths go down by name through childByName. sortedChildren
 * orders siblings for display, for tree order and for request paths. Check states live on each
 * node, and setState pushes one state down a whole subtree.
 */
#include "category_tree.h"

#include "protocol/cp1250.h"
#include "protocol/payload.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace zorvan::quiz {

bool sameName(const QString& a, const QString& b)
{
    return upperCp1250(toCp1250(a)) == upperCp1250(toCp1250(b));
}

namespace {

// Accepts only a decimal number from 0 to 65535; "70000", "-1" or an empty part give nothing, so
// the caller drops the string or path.
std::optional<int> categoryId(QByteArrayView text)
{
    bool ok = false;
    const int id = QByteArray(text.data(), text.size()).toInt(&ok);
    if (!ok || id < 0 || id > 0xFFFF)
        return std::nullopt;
    return id;
}

} // namespace

CategoryTree::CategoryTree()
{
    clear();
}

// Every index handed out before becomes invalid; the root is put back so that kRoot always names a
// node, even after an empty payload.
void CategoryTree::clear()
{
    m_nodes.clear();
    Node root;
    root.name = QStringLiteral("Encyklopédia");
    m_nodes.append(root);
}

// Reading stops at the end or at the first string that cannot be read; a string PridajRubriku
// drops is skipped and the next one is read.
void CategoryTree::NacitajRubriky(QByteArrayView payload)
{
    clear();
    PayloadReader r(payload);
    QByteArray text;
    while (!r.atEnd() && r.ReadStr(text))
        PridajRubriku(text, kRoot);
}

// Example: "3.7.12 Savce" goes from parent to its child with id 3, then to that node's child with
// id 7, and appends node 12 named "Savce" there. A missing id on the way drops the string, so a
// parent must arrive before its children. Duplicate ids are not checked; childById finds the
// first.
bool CategoryTree::PridajRubriku(QByteArrayView text, int parent)
{
    while (true) {
        // The first dot anywhere is taken, so in "5 Dr. X" the id part becomes "5 Dr" and the
        // string is dropped.
        const qsizetype dot = text.indexOf('.');
        if (dot < 0)
            break;
        const auto id = categoryId(text.first(dot));
        if (!id)
            return false;
        const int child = childById(parent, *id);
        if (child < 0)
            return false;
        parent = child;
        text = text.sliced(dot + 1);
    }
    const qsizetype blank = text.indexOf(' ');
    // Without a blank there is no name; an id that is no number could never be addressed again.
    if (blank <= 0)
        return false;
    const auto id = categoryId(text.first(blank));
    if (!id)
        return false;
    Node node;
    node.id = *id;
    node.name = fromCp1250(text.sliced(blank + 1));
    node.parent = parent;
    m_nodes.append(node);
    m_nodes[parent].children.append(int(m_nodes.size()) - 1);
    return true;
}

int CategoryTree::childById(int parent, int id) const
{
    for (int c : m_nodes.at(parent).children)
        if (m_nodes.at(c).id == id)
            return c;
    return -1;
}

int CategoryTree::childByName(int parent, const QString& name) const
{
    for (int c : m_nodes.at(parent).children)
        if (sameName(m_nodes.at(c).name, name))
            return c;
    return -1;
}

QList<int> CategoryTree::sortedChildren(int index) const
{
    // Slovak order whatever the machine's locale: "Ľudské telo" before "Zvieratá".
    static const QCollator collator{QLocale(QLocale::Slovak, QLocale::Slovakia)};
    QList<int> out = m_nodes.at(index).children;
    std::stable_sort(out.begin(), out.end(), [this](int a, int b) {
        return collator.compare(m_nodes.at(a).name, m_nodes.at(b).name) < 0;
    });
    return out;
}

void CategoryTree::appendOrder(int index, QList<int>& out) const
{
    out.append(index);
    for (int c : sortedChildren(index))
        appendOrder(c, out);
}

QList<int> CategoryTree::treeOrder() const
{
    QList<int> out;
    appendOrder(kRoot, out);
    return out;
}

// Walks parent links up to the root, prepending each id: the node reached by "3.7.12" gives that
// string back.
QByteArray CategoryTree::CestaRubriky(int index) const
{
    QByteArrayList ids;
    for (int n = index; n > kRoot; n = m_nodes.at(n).parent)
        ids.prepend(QByteArray::number(m_nodes.at(n).id));
    return ids.join('.');
}

QString CategoryTree::namePath(int index) const
{
    QStringList names;
    for (int n = index; n > kRoot; n = m_nodes.at(n).parent)
        names.prepend(m_nodes.at(n).name);
    return names.join(QLatin1Char('.'));
}

// Reverse of CestaRubriky: empty gives the root; a part that is no id, as in "3..7", or an id with
// no such child gives nothing.
std::optional<int> CategoryTree::findByIdPath(QByteArrayView path) const
{
    int n = kRoot;
    if (path.isEmpty())
        return n;
    for (const QByteArray& part : QByteArray(path.data(), path.size()).split('.')) {
        const auto id = categoryId(part);
        if (!id || (n = childById(n, *id)) < 0)
            return std::nullopt;
    }
    return n;
}

void CategoryTree::setState(int index, int state)
{
    m_nodes[index].state = state;
    for (int c : m_nodes.at(index).children)
        setState(c, state);
}

void CategoryTree::toggle(int index)
{
    setState(index, m_nodes.at(index).state == Selected ? NotSelected : Selected);
}

bool CategoryTree::allSelected() const
{
    return std::all_of(m_nodes.begin(), m_nodes.end(), [](const Node& n) { return n.state == Selected; });
}

QList<QByteArray> CategoryTree::requestPaths() const
{
    QList<QByteArray> out;
    if (allSelected())
        return out;
    for (int n : treeOrder())
        if (m_nodes.at(n).state == Selected)
            out.append(CestaRubriky(n));
    return out;
}

QList<QByteArray> CategoryTree::newCategoryStrings(const QString& path) const
{
    QList<QByteArray> out;
    QByteArray idPath;
    int node = kRoot;
    bool below = true; // still inside the existing tree
    const QStringList names = path.split(QLatin1Char('.'));
    // Ids given to new names at this level, so that two new names on the way get different ids.
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names.at(i).trimmed();
        if (name.isEmpty())
            return out;
        const int child = below ? childByName(node, name) : -1;
        if (child >= 0) {
            idPath += QByteArray::number(m_nodes.at(child).id);
            node = child;
        } else {
            int id = 1;
            if (below)
                for (int c : m_nodes.at(node).children)
                    id = qMax(id, m_nodes.at(c).id + 1);
            out.append(idPath + QByteArray::number(id) + ' ' + toCp1250(name));
            idPath += QByteArray::number(id);
            below = false;
        }
        if (i + 1 < names.size())
            idPath += '.';
    }
    return out;
}

std::optional<QByteArray> CategoryTree::resolve(const QString& path) const
{
    if (path.trimmed().isEmpty())
        return QByteArray();
    int node = kRoot;
    for (const QString& part : path.split(QLatin1Char('.'))) {
        node = childByName(node, part.trimmed());
        if (node < 0)
            return std::nullopt;
    }
    return CestaRubriky(node);
}

} // namespace zorvan::quiz
