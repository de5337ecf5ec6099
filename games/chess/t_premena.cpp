/*
 * Builds the pawn promotion dialog: four columns, each a 32-pixel piece picture above its button,
 * and turns the clicked button into a choice from 0 to 3. ChoosePromotion first loads the side's
 * pictures, then runs the dialog through the given runner or the prompts. Any answer outside
 * kChosen..kChosen+3 becomes 1.
 */
#include "t_premena.h"

#include "shell/prompts.h"

#include "assets/pictures.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvan {

TPremena::TPremena(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TPremena"));
    setWindowTitle(QStringLiteral("Premena pešiaka"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Tvoj pešiak dosiahol koniec šachovnice."), this));
    layout->addWidget(new QLabel(QStringLiteral("Akou figúrkou ho nahradíš ?"), this));
    auto* grid = new QGridLayout;
    const QString captions[4] = {QStringLiteral("Jazdec"), QStringLiteral("Strelec"), QStringLiteral("Veža"),
                                 QStringLiteral("Dáma")};
    for (int i = 0; i < 4; ++i) {
        m_pictures[i] = new QLabel(this);
        m_pictures[i]->setFixedSize(32, 32);
        m_pictures[i]->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        m_buttons[i] = new QPushButton(captions[i], this);
        m_buttons[i]->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        // Turned off so focus does not move the default button; Dáma, made default below, is the
        // one that answers Enter.
        m_buttons[i]->setAutoDefault(false);
        // Ends the dialog with kChosen plus the column, e.g. Veža in column 2 answers 12, which
        // ChoosePromotion turns back into 2.
        connect(m_buttons[i], &QPushButton::clicked, this, [this, i] { done(kChosen + i); });
        grid->addWidget(m_pictures[i], 0, i, Qt::AlignHCenter);
        grid->addWidget(m_buttons[i], 1, i);
    }
    m_buttons[3]->setDefault(true);
    layout->addLayout(grid);
}

QList<int> TPremena::PictureNumbers(int side)
{
    // Side 1 gets the first set and any other side the second, each in the order of the buttons.
    return side == 1 ? QList<int>{133, 136, 137, 132} : QList<int>{139, 142, 143, 138};
}

void TPremena::setSide(int side)
{
    const QList<int> numbers = PictureNumbers(side);
    for (int i = 0; i < 4; ++i) {
        m_pictures[i]->setPixmap(memberPicture(numbers[i], 32));
    }
}

int TPremena::ChoosePromotion(Prompts& prompts, int side, const std::function<int(QDialog&)>& run)
{
    setSide(side);
    m_buttons[3]->setFocus();
    const int result = run ? run(*this) : prompts.exec(*this);
    // Any other result, e.g. Rejected (0) from the close box, falls through to the return below.
    if (result >= kChosen && result < kChosen + 4)
        return result - kChosen;
    return 1; // the close box: Strelec
}

} // namespace zorvan
