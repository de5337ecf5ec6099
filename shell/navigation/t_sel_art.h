/*
 * Declares TSelArt, a TSelMatb with its own caption and nothing more.
 */
#pragma once

#include "t_sel_matb.h"

namespace zorvan {

class TSelArt : public TSelMatb
{
    Q_OBJECT
public:
    explicit TSelArt(QWidget* parent = nullptr);
};

} // namespace zorvan
