/*
 * Loads a Qt translation and installs it on the application object, which must already exist and
 * owns the translator.
 */
#include "ui/platform/QtChineseTexts.h"

#include <QCoreApplication>
#include <QTranslator>

bool QtChineseTexts::Install(const QString& directory)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), directory)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
