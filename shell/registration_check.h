#pragma once
// The registration form's rules, apart from the form.

#include <QString>

namespace zorvan {

struct RegistrationInput
{
    QString login;
    QString nick;
    QString password;
    QString passwordCheck;
};

// The first failing rule's message, or an empty string when the data pass.
QString RegistrationProblem(const RegistrationInput& input);
// Characters a nick may not hold: they separate fields in chat and match captions.
bool NickCharAllowed(QChar ch);
// The digits of a postcode as typed into the "999 99" field.
QString PostcodeDigits(const QString& text);

inline constexpr int kLoginMaxLength = 10;
inline constexpr int kNickMaxLength = 10;
inline constexpr int kPasswordMaxLength = 20;
inline constexpr int kTextFieldMaxLength = 30;

} // namespace zorvan
