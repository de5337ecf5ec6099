#pragma once
// Pictures of windows for a person to look at. They are written only when ZORVAN_SCREENSHOTS
// names a folder; without it a test writes no picture anywhere.
//
// A test program whose class has functions that only take pictures (named screenshot...) uses
// ZORVAN_TEST_MAIN instead of QTEST_MAIN: without a folder those functions are left out of the
// run altogether, so they neither run nor count as skipped tests. scripts/screenshots runs them,
// and only them, with a folder.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMetaMethod>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace zorvan::test {

inline QString screenshotFolder()
{
    return qEnvironmentVariable("ZORVAN_SCREENSHOTS");
}

// True when the switch is off or the picture was saved as name inside the folder.
inline bool saveScreenshot(const QImage& picture, const QString& name)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        return true;
    QDir().mkpath(folder);
    return picture.save(QDir(folder).filePath(name));
}

inline bool saveScreenshot(const QPixmap& picture, const QString& name)
{
    return saveScreenshot(picture.toImage(), name);
}

inline bool saveScreenshot(QWidget* window, const QString& name)
{
    return screenshotFolder().isEmpty() || saveScreenshot(window->grab(), name);
}

// Runs test as QTest::qExec does. Without a folder and without functions named on the command
// line, every test function but the picture ones is named for it.
inline int runTests(QObject& test, int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (screenshotFolder().isEmpty() && argc == 1) {
        const QMetaObject* meta = test.metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            const QByteArray name = m.name();
            if (m.methodType() != QMetaMethod::Slot || m.access() != QMetaMethod::Private || m.parameterCount() != 0 ||
                name.startsWith("screenshot") || name.endsWith("_data") || name == "init" || name == "cleanup" ||
                name == "initTestCase" || name == "cleanupTestCase")
                continue;
            args << QString::fromLatin1(name);
        }
    }
    return QTest::qExec(&test, args);
}

} // namespace zorvan::test

// QTEST_MAIN for a test class with picture functions (see above).
#define ZORVAN_TEST_MAIN(TestObject)                                                                     \
    int main(int argc, char* argv[])                                                                     \
    {                                                                                                    \
        QApplication app(argc, argv);                                                                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                         \
        TestObject tc;                                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                                       \
        return zorvan::test::runTests(tc, argc, argv);                                                   \
    }
