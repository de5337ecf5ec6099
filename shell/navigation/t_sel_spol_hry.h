/*
 * Declares TSelSpolHry, a TSelMatb distinguished only by its caption.
 */
#pragma once

#include "t_sel_matb.h"

namespace zorvan {

class TSelSpolHry : public TSelMatb
{
    Q_OBJECT
public:
    explicit TSelSpolHry(QWidget* parent = nullptr);
};

} // namespace zorvan
