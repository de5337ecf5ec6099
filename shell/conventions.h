#pragma once
// Number and date conventions of the client: "," as decimal separator, dates "dd.MM.yyyy",
// times "HH:mm:ss".

#include <QString>

namespace zorvan {

inline constexpr char kDateFormat[] = "dd.MM.yyyy";
inline constexpr char kTimeFormat[] = "HH:mm:ss";

// Sets the Slovak locale as the default (decimal comma) and the application font.
void ApplyConventions();

} // namespace zorvan
