#include "ui/windows/VelKeyTableDlg.h"

#include "ui/windows/VelKeyTablePainter.h"

#include <QKeyEvent>
#include <QPainter>

CVelKeyTableDlg::CVelKeyTableDlg(const std::vector<VelKeyText>& table, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_table(table)
{
    setWindowTitle(QStringLiteral("快捷键"));
    setFixedSize(VelKeyTablePainter::SizeFor(m_table));
}

void CVelKeyTableDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    VelKeyTablePainter::Paint(painter, size(), m_table);
}

void CVelKeyTableDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
