#pragma once
// A readable JSON picture of a module: the header and every object with its stored properties in
// file order. Used by zmxtool to check files by eye and in scripts.

#include "module.h"

#include <QJsonObject>

namespace zorvan::creator {

QJsonObject dumpModule(const Module& module);
QJsonObject dumpObject(const ModuleObject& obj);

} // namespace zorvan::creator
