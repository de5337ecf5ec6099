/*
 * Declares TSelCaroskola, a TSelMatb that changes only the caption.
 */
#pragma once

#include "t_sel_matb.h"

namespace zorvan {

class TSelCaroskola : public TSelMatb
{
    Q_OBJECT
public:
    explicit TSelCaroskola(QWidget* parent = nullptr);
};

} // namespace zorvan
