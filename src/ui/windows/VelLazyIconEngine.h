#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QList>
#include <QSize>
#include <QString>

// An icon made of one image file per size that reads none of them until a
// pixmap is first asked for; then it is exactly the icon QIcon::addFile
// makes of the same files. Qt's own engine decodes every file the moment it
// is added, which puts all sizes of the program icon on the start-up path
// although most platforms never draw most of them.
class VelLazyIconEngine : public QIconEngine {
public:
    struct File {
        QString path;
        QSize size;
    };

    explicit VelLazyIconEngine(QList<File> files);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    // The sizes of the files, known without reading them.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QIconEngine* clone() const override;

private:
    const QIcon& Loaded();

    QList<File> m_files;
    QIcon m_loaded;
};
