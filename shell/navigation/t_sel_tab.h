/*
 * Declares TSelTab, a TSelMatb that supplies only its own caption.
 */
#pragma once

#include "t_sel_matb.h"

namespace zorvan {

class TSelTab : public TSelMatb
{
    Q_OBJECT
public:
    explicit TSelTab(QWidget* parent = nullptr);
};

} // namespace zorvan
