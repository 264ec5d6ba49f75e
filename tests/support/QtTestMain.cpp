// Entry point of the test programs that create widgets: one QApplication
// for the whole program, on the offscreen platform unless the caller chose
// one, in the style the terminal gives itself at start-up.
#include <QApplication>
#include <gtest/gtest.h>

#include "ui/kit/KsControlStyle.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    KsControlStyle::ApplyToApplication();
    return RUN_ALL_TESTS();
}
