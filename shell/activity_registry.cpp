#include "activity_registry.h"

#include "basic_child.h"
#include "client_context.h"
#include "prompts.h"

#include <QMdiArea>

namespace zorvan {

ActivityRegistry::ActivityRegistry(ClientContext& context) : m_context(context) {}

QString ActivityRegistry::unfinishedText()
{
    return QStringLiteral("Táto funkcia programu je momentálne rozpracovaná");
}

ActivityRegistry::Slot* ActivityRegistry::slot(int id)
{
    for (Slot& s : m_slots)
        if (s.entry.id == id)
            return &s;
    return nullptr;
}

const ActivityRegistry::Slot* ActivityRegistry::slot(int id) const
{
    return const_cast<ActivityRegistry*>(this)->slot(id);
}

void ActivityRegistry::add(ActivityEntry entry)
{
    if (Slot* s = slot(entry.id)) {
        s->entry = std::move(entry);
        return;
    }
    m_slots.append(Slot{std::move(entry), {}});
}

bool ActivityRegistry::isRegistered(int id) const
{
    const Slot* s = slot(id);
    return s && s->entry.create;
}

const ActivityEntry* ActivityRegistry::entry(int id) const
{
    const Slot* s = slot(id);
    return s ? &s->entry : nullptr;
}

QList<TBasicChild*> ActivityRegistry::windows(int id) const
{
    QList<TBasicChild*> result;
    if (const Slot* s = slot(id))
        for (const QPointer<TBasicChild>& w : s->windows)
            if (w && !w->isClosing())
                result.append(w.data());
    for (const auto& [adoptedId, w] : m_adopted)
        if (adoptedId == id && w && !w->isClosing() && !result.contains(w.data()))
            result.append(w.data());
    return result;
}

TBasicChild* ActivityRegistry::window(int id) const
{
    const QList<TBasicChild*> all = windows(id);
    return all.isEmpty() ? nullptr : all.last();
}

void ActivityRegistry::show(TBasicChild* window)
{
    if (m_area && window->mdiArea() != m_area)
        m_area->addSubWindow(window);
    window->show();
    window->raise();
    if (m_area)
        m_area->setActiveSubWindow(window);
}

TBasicChild* ActivityRegistry::open(int id)
{
    return open(id, true);
}

TBasicChild* ActivityRegistry::openQuietly(int id)
{
    return open(id, false);
}

TBasicChild* ActivityRegistry::open(int id, bool followUp)
{
    Slot* s = slot(id);
    if (!s || !s->entry.create) {
        m_context.prompts().message(unfinishedText());
        return nullptr;
    }
    if (s->entry.needsLogin && !m_context.loggedIn())
        return nullptr;
    const ActivityEntry entry = s->entry; // the hooks may re-enter the registry
    TBasicChild* w = entry.multiInstance ? nullptr : window(id);
    const bool created = !w;
    if (w) {
        BringUp(w);
    } else {
        w = entry.create(m_context);
        if (!w)
            return nullptr;
        w->setActivityId(id);
        if (Slot* again = slot(id)) {
            again->windows.removeIf([](const QPointer<TBasicChild>& p) { return !p || p->isClosing(); });
            again->windows.append(w);
        }
        show(w);
        Q_EMIT windowOpened(id, w);
    }
    QPointer<TBasicChild> guard(w);
    if (followUp && entry.opened)
        entry.opened(w, created);
    return guard && !guard->isClosing() ? guard.data() : nullptr;
}

void ActivityRegistry::adopt(int id, TBasicChild* window)
{
    if (!window)
        return;
    window->setActivityId(id);
    m_adopted.removeIf([](const auto& p) { return !p.second || p.second->isClosing(); });
    m_adopted.append({id, QPointer<TBasicChild>(window)});
    if (!window->isVisible())
        show(window);
}

void ActivityRegistry::close(int id)
{
    if (TBasicChild* w = window(id))
        w->close();
}

void ActivityRegistry::minimise(int id)
{
    if (TBasicChild* w = window(id))
        w->showMinimized();
}

void ActivityRegistry::BringUp(QMdiSubWindow* window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    if (QMdiArea* area = window->mdiArea())
        area->setActiveSubWindow(window);
}

} // namespace zorvan
