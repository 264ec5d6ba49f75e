// Entry point of the benchmarks that create widgets: one QApplication in
// the application style, on the offscreen platform unless one is chosen.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "ui/kit/KsControlStyle.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KsControlStyle::ApplyToApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
