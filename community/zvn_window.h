#pragma once
// TZVN, "ZeVeeN noviny": the base of the mail window, a child window with the folder tabs
// (Sanon) over a cached stream of lines. It is never opened on its own.

#include "shell/basic_child.h"

class QTabWidget;

namespace zorvan {

class PayloadReader;
class ZvnCache;

class TZVN : public TBasicChild
{
    Q_OBJECT
public:
    explicit TZVN(ClientContext& context, QWidget* parent = nullptr);

    virtual ZvnCache& cache() = 0;
    // A server update of the cached stream.
    virtual void PrijmiZmeny(PayloadReader& reader);

    qint32 sizeWord();
    qint32 checksum();
    QTabWidget* Sanon() const { return m_sanon; }

protected:
    QTabWidget* m_sanon = nullptr;
};

} // namespace zorvan
