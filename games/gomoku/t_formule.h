#pragma once
// "Formule": until its own game exists it is the gomoku window under another name; only its
// waiting caption (given by the board it took) tells it apart.

#include "games/gomoku/t_piskvorky.h"

namespace zorvan {

class TFormule : public TPiskvorky
{
    Q_OBJECT
public:
    using TPiskvorky::TPiskvorky;
};

} // namespace zorvan
