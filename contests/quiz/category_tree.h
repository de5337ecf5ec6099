#pragma once
// The quiz's category encyclopaedia without widgets: the tree the server sends in MilionIni, the
// check states, the id paths a request carries, and the names typed into "Rubrika :".

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace zorvan::quiz {

class CategoryTree
{
public:
    enum State { Selected = 1, NotSelected = 2 };
    static constexpr int kRoot = 0;

    struct Node
    {
        int id = 0;
        QString name;
        int state = Selected;
        int parent = -1;
        QList<int> children; // in the order added
    };

    CategoryTree();

    // Frees the tree and keeps the root "Encyklopédia".
    void clear();
    // NacitajRubriky: every string of the payload, each under the root.
    void NacitajRubriky(QByteArrayView payload);
    // Adds one category string under parent; false when it was dropped.
    bool PridajRubriku(QByteArrayView text, int parent = kRoot);

    int size() const { return int(m_nodes.size()); }
    const Node& node(int index) const { return m_nodes.at(index); }
    // Children sorted by name, as the tree view shows them.
    QList<int> sortedChildren(int index) const;
    // Nodes in tree order (root first, then each sorted subtree).
    QList<int> treeOrder() const;

    // Ids from the level below the root down to the node, joined by "."; empty for the root.
    QByteArray CestaRubriky(int index) const;
    // Names from the level below the root, joined by "."; empty for the root.
    QString namePath(int index) const;
    std::optional<int> findByIdPath(QByteArrayView path) const;

    // A click toggles the node and gives its whole subtree the same state.
    void toggle(int index);
    void setState(int index, int state);
    bool allSelected() const;
    // Id paths of the selected nodes in tree order; none when everything is selected.
    QList<QByteArray> requestPaths() const;

    // "Nová rubrika": the MilionIni strings that create the names of path that do not exist.
    QList<QByteArray> newCategoryStrings(const QString& path) const;
    // The id path of a category named in "Rubrika :"; nothing unless every name exists.
    std::optional<QByteArray> resolve(const QString& path) const;

private:
    int childById(int parent, int id) const;
    int childByName(int parent, const QString& name) const;
    void appendOrder(int index, QList<int>& out) const;

    QList<Node> m_nodes;
};

// Names compared as the system does: upper-cased by the Windows-1250 rules.
bool sameName(const QString& a, const QString& b);

} // namespace zorvan::quiz
