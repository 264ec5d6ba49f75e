#pragma once

#include <QLibraryInfo>
#include <QString>

// Qt's own texts in Chinese: the context menus of the edit fields (撤消,
// 剪切, 复制, 粘贴, 全选 ...) and the standard buttons of message boxes
// (确定), which would otherwise be English in a Chinese window. They come
// from Qt's zh_CN translation, loaded whatever the system locale.
namespace QtChineseTexts {

// Installs Qt's zh_CN translation "qtbase_zh_CN.qm" from directory (by
// default Qt's own translations folder; Debian ships the file in
// qt6-translations-l10n). False when the file is missing or unreadable:
// Qt then keeps its English texts and the program goes on.
bool Install(const QString& directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

} // namespace QtChineseTexts
