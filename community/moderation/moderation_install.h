#pragma once
// Plugs the moderated rounds (Moderator, 57) and the moderator console (menu "Moderátor", the
// Deraviraz selector, remote command 57) into the shell.

#include <QString>

namespace zorvan {
class TMainForm;
class TModer;
} // namespace zorvan

namespace zorvan::moderation {

void install(TMainForm& form);
// The round's dialog installed on form (it lives as long as the form), or null.
TModer* roundDialog(const TMainForm& form);
// Shown when a member without the moderator right picks the console in a selector.
QString notModeratorText();

} // namespace zorvan::moderation
