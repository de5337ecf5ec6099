/*
 * TZVN forwards server updates, the size word and the checksum to the cache() its subclass
 * supplies, and PrijmiZmeny's result is not passed on.
 */
#include "zvn_window.h"

#include "zvn_cache.h"

#include <QTabWidget>

namespace zorvan {

TZVN::TZVN(ClientContext& context, QWidget* parent) : TBasicChild(context, parent)
{
    setWindowTitle(QStringLiteral("ZeVeeN noviny"));
    m_sanon = new QTabWidget;
    m_sanon->setObjectName(QStringLiteral("Sanon"));
}

void TZVN::PrijmiZmeny(PayloadReader& reader)
{
    cache().PrijmiZmeny(reader);
}

qint32 TZVN::sizeWord()
{
    return cache().sizeWord();
}

qint32 TZVN::checksum()
{
    return cache().checksum();
}

} // namespace zorvan
