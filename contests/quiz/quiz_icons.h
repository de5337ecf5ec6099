#pragma once
// The pictures of the telephone and audience helps, drawn rather than shipped as files.

#include <QIcon>

namespace zorvan::quiz {

QIcon telephoneIcon(int size = 40);
QIcon audienceIcon(int size = 40);

} // namespace zorvan::quiz
