// Every static text of every page and dialog, laid out as the user sees it,
// in both themes: a text meant for one line fits its rectangle on one line,
// and a text that wraps fits its rectangle in all its lines. ctest runs the
// program at scale 1 and again at 1.5 (QT_SCALE_FACTOR), where the fonts'
// pixel sizes round differently.
#include "VelWindowsTestEnv.h"
#include "ui/kit/KsTheme.h"
#include "ui/pages/VelCancelConfirm.h"
#include "ui/pages/VelAlertDlg.h"
#include "ui/pages/VelAlertListDlg.h"
#include "ui/pages/VelOrderConfirmDlg.h"
#include "ui/windows/VelDlg.h"
#include "ui/windows/VelLoginDlg.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

double ExpectedScale()
{
    bool ok = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? factor : 1.0;
}

// The visible labels of window with a text that does not fit their
// rectangle, each named by its text, one per line.
std::string Misfits(const QWidget& window)
{
    QStringList misfits;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        const QRect box = label->contentsRect();
        const QFontMetrics metrics = label->fontMetrics();
        const bool oneLine = !label->wordWrap() || box.height() < 2 * metrics.lineSpacing();
        const QRect needed =
            oneLine ? metrics.boundingRect(label->text()) : metrics.boundingRect(box, Qt::TextWordWrap, label->text());
        const bool fits = oneLine ? metrics.horizontalAdvance(label->text()) <= box.width()
                                        && metrics.height() <= box.height() && !label->text().contains(u'\n')
                                  : needed.height() <= box.height();
        if (!fits)
            misfits << QStringLiteral("\"%1\" needs %2x%3 in %4x%5")
                           .arg(label->text())
                           .arg(oneLine ? metrics.horizontalAdvance(label->text()) : needed.width())
                           .arg(oneLine ? metrics.height() : needed.height())
                           .arg(box.width())
                           .arg(box.height());
    }
    return misfits.join(u'\n').toStdString();
}

class StaticTextsFit : public VelWindowsTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        VelWindowsTest::SetUp();
        KsTheme::SetDark(GetParam());
    }

    // Shows window, checks that the scale asked for is in force, and
    // returns its misfits.
    static std::string Shown(QWidget& window)
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(window.devicePixelRatioF(), ExpectedScale());
        return Misfits(window);
    }
};

TEST_P(StaticTextsFit, OnEveryPageOfTheMainWindow)
{
    CVelDlg dlg;
    for (int section = 0; section < dlg.PageCount(); ++section) {
        SCOPED_TRACE(section);
        dlg.SelectSection(section);
        ASSERT_NE(dlg.Page(section), nullptr);
        EXPECT_EQ(Shown(dlg), "");
    }
}

TEST_P(StaticTextsFit, InEveryDialog)
{
    CVelLoginDlg login;
    EXPECT_EQ(Shown(login), "");

    VelOrderConfirmDlg confirm(nullptr, QStringLiteral("股票代码：sh600000\n股票名称：浦发银行\n买卖方向：买入\n"
                                                       "价格类型：限价委托\n委托价格：10.00\n委托数量：100 股\n"
                                                       "委托金额：1000.00 元"),
                               false);
    EXPECT_EQ(Shown(confirm), "");

    VelCancelConfirm cancel(nullptr, QStringLiteral("sh600000"), QStringLiteral("买入"), QStringLiteral("100"), false);
    EXPECT_EQ(Shown(cancel), "");

    // A fund's price has the most digits, a long name the most width.
    CVelAlertDlg alert(nullptr, "sz159915", QStringLiteral("易方达创业板交易型开放式指数基金"), 1234.567);
    EXPECT_EQ(Shown(alert), "");
    CVelAlertListDlg list(nullptr);
    EXPECT_EQ(Shown(list), "");
}

INSTANTIATE_TEST_SUITE_P(BothThemes, StaticTextsFit, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

} // namespace
