/*
 * Declares TSelBilar, a captioned TSelMatb adding no behaviour of its own.
 */
#pragma once

#include "t_sel_matb.h"

namespace zorvan {

class TSelBilar : public TSelMatb
{
    Q_OBJECT
public:
    explicit TSelBilar(QWidget* parent = nullptr);
};

} // namespace zorvan
