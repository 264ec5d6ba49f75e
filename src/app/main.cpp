#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QString::fromUtf8("Velmora股票交易终端"));
    window.setWindowTitle(QString::fromUtf8("Velmora股票交易终端"));
    window.show();
    return app.exec();
}
