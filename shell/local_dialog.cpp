/*
 * Runs a modal dialog for a widget and reports whether its enclosing TBasicChild closed in the
 * meantime. WindowHold holds that child's deletion for its own lifetime and records whether the
 * child was already closing.
 */
#include "local_dialog.h"

#include "basic_child.h"
#include "prompts.h"

namespace zorvan {

TBasicChild* enclosingChild(QWidget* owner)
{
    for (QWidget* w = owner; w; w = w->parentWidget())
        if (auto* child = qobject_cast<TBasicChild*>(w))
            return child;
    return nullptr;
}

QWidget* localDialogParent(QWidget& owner)
{
    return owner.window();
}

WindowHold::WindowHold(QWidget& owner) : m_owner(&owner), m_child(enclosingChild(&owner))
{
    // Remembers that a child existed, so a child destroyed later reads as closed, while a widget
    // outside any child does not.
    m_hadChild = m_child;
    if (m_child) {
        m_wasClosing = m_child->isClosing();
        m_child->holdDeletion();
    }
}

WindowHold::~WindowHold()
{
    if (m_child)
        m_child->releaseDeletion();
}

bool WindowHold::closed() const
{
    return m_wasClosing || !m_owner || (m_hadChild && (!m_child || m_child->isClosing()));
}

TBasicChild* WindowHold::child() const
{
    return m_child.data();
}

int runLocalDialog(QWidget& owner, QDialog& dialog, Prompts& prompts, bool* closed)
{
    const WindowHold hold(owner);
    QPointer<QDialog> guard(&dialog);
    if (hold.closed()) {
        if (closed)
            *closed = true;
        return QDialog::Rejected;
    }
    const auto reject = [guard] {
        if (guard)
            guard->reject();
    };
    QMetaObject::Connection onClose;
    if (TBasicChild* child = hold.child())
        onClose = QObject::connect(child, &TBasicChild::closed, &dialog, reject);
    const QMetaObject::Connection onDestroy = QObject::connect(&owner, &QObject::destroyed, &dialog, reject);
    const int result = prompts.exec(dialog);
    QObject::disconnect(onClose);
    QObject::disconnect(onDestroy);
    const bool gone = hold.closed() || !guard;
    if (closed)
        *closed = gone;
    // A dialog outlived by a closed window reports Rejected whatever the member chose.
    return gone ? int(QDialog::Rejected) : result;
}

} // namespace zorvan
