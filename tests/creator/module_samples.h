#pragma once
// Modules for the tests and the fuzz seeds: every class with every stored property set to a value
// other than its default, so a property the writer or reader drops shows up as a difference.

#include "module.h"

#include <QString>

namespace zorvan::creator::test {

QImage sampleImage(int width, int height);
// videoDir receives the sample's video file (videoBytes long).
Module sampleModule(const QString& videoDir, qint64 videoBytes = 150000);
ModuleObject sampleObject(ObjectClass cls, const QString& videoDir, qint64 videoBytes = 150000);
QList<ObjectClass> allClasses();

} // namespace zorvan::creator::test
