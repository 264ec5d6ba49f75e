/*
 * Defers building a file-based QIcon until something has to be drawn or measured. Painting, pixmap
 * and actualSize requests all go through Loaded, which fills m_loaded once, while isNull and
 * availableSizes answer from the file list alone.
 */
#include "ui/windows/VelLazyIconEngine.h"

#include <QGuiApplication>
#include <QPainter>

VelLazyIconEngine::VelLazyIconEngine(QList<File> files) : m_files(std::move(files))
{
}

const QIcon& VelLazyIconEngine::Loaded()
{
    // A null m_loaded doubles as the mark for "not loaded yet".
    if (m_loaded.isNull()) {
        for (const File& file : m_files)
            m_loaded.addFile(file.path, file.size);
    }
    return m_loaded;
}

// As Qt's file icons paint: the pixmap for the rectangle's device pixels,
// drawn into the whole rectangle.
void VelLazyIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    // A 16x16 rectangle on a device with ratio 2 asks for a 32x32 pixmap.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
    painter->drawPixmap(rect, scaledPixmap(rect.size() * dpr, mode, state, dpr));
}

QPixmap VelLazyIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return Loaded().pixmap(size, mode, state);
}

QPixmap VelLazyIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    return Loaded().pixmap(size, scale, mode, state);
}

QSize VelLazyIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return Loaded().actualSize(size, mode, state);
}

QList<QSize> VelLazyIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    QList<QSize> sizes;
    // addFile without a mode or state registers Normal and Off, so other pairs report no sizes of
    // their own.
    if (mode == QIcon::Normal && state == QIcon::Off) {
        for (const File& file : m_files)
            sizes.append(file.size);
    }
    return sizes;
}

bool VelLazyIconEngine::isNull()
{
    return m_files.isEmpty();
}

QIconEngine* VelLazyIconEngine::clone() const
{
    auto* copy = new VelLazyIconEngine(m_files);
    // QIcon shares its data, so a clone made after loading does not read the files again.
    copy->m_loaded = m_loaded;
    return copy;
}
