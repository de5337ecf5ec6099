#pragma once
// Number and date conventions of the client: "," as decimal separator, dates "dd.MM.yyyy",
// times "HH:mm:ss".

#include "common/date_formats.h"

#include <QString>

namespace zorvan {

// Sets the Slovak locale as the default (decimal comma) and the application font.
void ApplyConventions();

} // namespace zorvan
