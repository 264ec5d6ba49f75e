/*
 * Holds an icon engine that reads its PNG files late against a QIcon given the same files with
 * addFile, and asks both for the same sizes, pixmaps and painted pixels. The fixture writes three
 * images into a temporary directory, and Files() and Eager() build the two sides from that one
 * list. Further tests change a file after the engine was made, clone the engine through a copied
 * icon, and check the sizes of the program icon.
 */
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "ui/windows/VelLazyIconEngine.h"
#include "ui/windows/VelProgramIcon.h"

namespace {

// One PNG per size, each a different colour.
class VelLazyIconEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int size : {16, 24, 48})
            Write(size, QColor::fromHsv(size * 5, 200, 200));
    }

    void Write(int size, const QColor& colour)
    {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(colour);
        // The clear corner gives each image some transparency, so a lost alpha channel shows in
        // the comparisons.
        image.setPixelColor(0, 0, Qt::transparent);
        ASSERT_TRUE(image.save(Path(size), "PNG"));
    }

    QString Path(int size) const { return QString::fromStdString(m_dir.File("icon-" + std::to_string(size) + ".png")); }

    QList<VelLazyIconEngine::File> Files() const
    {
        QList<VelLazyIconEngine::File> files;
        for (int size : {16, 24, 48})
            files.append({Path(size), QSize(size, size)});
        return files;
    }

    QIcon Eager() const
    {
        QIcon icon;
        for (const VelLazyIconEngine::File& file : Files())
            icon.addFile(file.path, file.size);
        return icon;
    }

    TempDir m_dir;
};

TEST_F(VelLazyIconEngineTest, GivesThePixmapsOfQtsFileIcon)
{
    const QIcon lazy(new VelLazyIconEngine(Files()));
    const QIcon eager = Eager();
    EXPECT_FALSE(lazy.isNull());
    EXPECT_EQ(lazy.availableSizes(), eager.availableSizes());
    // Edges below, on, between and above the stored 16, 24 and 48, so the choice of file and the
    // scaling are compared too, not just exact hits.
    for (int edge : {8, 16, 20, 24, 32, 48, 64}) {
        const QSize size(edge, edge);
        EXPECT_EQ(lazy.actualSize(size), eager.actualSize(size)) << edge;
        EXPECT_EQ(lazy.pixmap(size).toImage(), eager.pixmap(size).toImage()) << edge;
        EXPECT_EQ(lazy.pixmap(size, QIcon::Disabled).toImage(), eager.pixmap(size, QIcon::Disabled).toImage())
            << edge;
    }
}

TEST_F(VelLazyIconEngineTest, PaintsLikeQtsFileIcon)
{
    const QIcon lazy(new VelLazyIconEngine(Files()));
    const QIcon eager = Eager();
    QImage fromLazy(40, 30, QImage::Format_ARGB32);
    QImage fromEager(40, 30, QImage::Format_ARGB32);
    fromLazy.fill(Qt::white);
    fromEager.fill(Qt::white);
    {
        QPainter painter(&fromLazy);
        lazy.paint(&painter, QRect(2, 3, 30, 20));
    }
    {
        QPainter painter(&fromEager);
        eager.paint(&painter, QRect(2, 3, 30, 20));
    }
    EXPECT_EQ(fromLazy, fromEager);
}

TEST_F(VelLazyIconEngineTest, ReadsTheFilesOnlyWhenAPixmapIsFirstNeeded)
{
    const QIcon lazy(new VelLazyIconEngine(Files()));
    EXPECT_EQ(lazy.availableSizes().size(), 3);
    // Overwrites the file after the engine was made and asked for its sizes; red can then come
    // only from a later read.
    Write(16, Qt::red);
    EXPECT_EQ(lazy.pixmap(QSize(16, 16)).toImage().pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(VelLazyIconEngineTest, ACopyKeepsTheIcon)
{
    QIcon lazy(new VelLazyIconEngine(Files()));
    const QImage before = lazy.pixmap(QSize(24, 24)).toImage();
    QIcon copy = lazy;
    // Copied icons share one engine until detach() clones it, so without this call the clone would
    // go untested.
    copy.detach();
    EXPECT_EQ(copy.pixmap(QSize(24, 24)).toImage(), before);
    EXPECT_EQ(copy.availableSizes(), lazy.availableSizes());
}

TEST(VelProgramIconTest, HasEverySizeOfTheProgramIcon)
{
    const QIcon icon = VelProgramIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> expected = {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    EXPECT_EQ(icon.availableSizes(), expected);
    for (const QSize& size : expected)
        EXPECT_EQ(icon.pixmap(size).size(), size);
}

} // namespace
