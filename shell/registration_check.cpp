/*
 * Checks registration input in a fixed order and returns the first failure's message. It also
 * supplies the nick character test and postcode digit extraction.
 */
#include "registration_check.h"

#include "protocol/cp1250.h"

namespace zorvan {

QString RegistrationProblem(const RegistrationInput& input)
{
    if (input.login.isEmpty())
        return QStringLiteral("Prihlasovacie meno musí byť zadané");
    if (input.nick.isEmpty())
        return QStringLiteral("Nick musí byť zadaný");
    // The length counts characters, so "abc" fails and "abcd" passes.
    if (input.password.size() < 4)
        return QStringLiteral("Heslo musí mať aspoň 4 znaky");
    // Both are compared after CP1250 encoding and upper-casing, so passwords differing only in
    // letter case match.
    if (upperCp1250(toCp1250(input.password)) != upperCp1250(toCp1250(input.passwordCheck)))
        return QStringLiteral("Položky \"Heslo\" a \"Kontrola hesla\" sa musia zhodovať");
    return {};
}

bool NickCharAllowed(QChar ch)
{
    return ch != QLatin1Char('"') && ch != QLatin1Char('-') && ch != QLatin1Char(':') && ch != QLatin1Char('>');
}

QString PostcodeDigits(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    return digits.left(5);
}

} // namespace zorvan
