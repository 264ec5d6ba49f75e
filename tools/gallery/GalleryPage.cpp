/*
 * Lays out the kit's buttons, check boxes, radio buttons, segment switches and grids on one page,
 * in states that would otherwise need a mouse or live data. Most controls come from a constant
 * dialog template; the constructor runs OnInitDialog, which styles the page, forces the hover,
 * pressed and checked states, fills the grids and then adds the two switches, placed by the
 * geometry of controls that already exist. One button stays live and flips the theme, so the same
 * states can be seen in both.
 */
#include "GalleryPage.h"

#include "ui/kit/KsApplyPageStyle.h"
#include "ui/kit/KsButton.h"
#include "ui/kit/KsGridColumn.h"
#include "ui/kit/KsGridCtrl.h"
#include "ui/kit/KsSegmentSwitch.h"
#include "ui/kit/KsTheme.h"
#include "ui/platform/DialogTemplate.h"
#include "ui/platform/WindowStyles.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace {

// No page template has this id, so the page starts empty and builds the
// gallery template itself.
constexpr int kNoTemplate = 0;

// Ids run in blocks of ten by kind. The primary buttons must stay one unbroken run, as
// OnInitDialog picks them by the range 110 to 113; IDC_THEME, 114, falls just outside and keeps
// the normal style.
enum : int {
    IDC_NORMAL = 100, IDC_NORMAL_HOVER, IDC_NORMAL_PRESSED, IDC_NORMAL_DISABLED, IDC_AMPERSAND,
    IDC_PRIMARY = 110, IDC_PRIMARY_HOVER, IDC_PRIMARY_PRESSED, IDC_PRIMARY_DISABLED, IDC_THEME,
    IDC_CHECK_OFF = 120, IDC_CHECK_ON, IDC_CHECK_MIXED, IDC_CHECK_DISABLED_OFF, IDC_CHECK_DISABLED_ON,
    IDC_RADIO_DARK = 130, IDC_RADIO_LIGHT, IDC_RADIO_DISABLED,
    IDC_GRID = 140, IDC_GRID_EMPTY,
};

constexpr std::uint32_t kLabel = Ws::Child | Ws::Visible | Ss::Left;
constexpr std::uint32_t kPush = Ws::Child | Ws::Visible | Ws::TabStop | Bs::PushButton;
constexpr std::uint32_t kCheck = Ws::Child | Ws::Visible | Ws::TabStop | Bs::AutoCheckBox;
constexpr std::uint32_t kThree = Ws::Child | Ws::Visible | Ws::TabStop | Bs::AutoThreeState;
constexpr std::uint32_t kRadio = Ws::Child | Ws::Visible | Ws::TabStop | Bs::AutoRadioButton;
constexpr std::uint32_t kList = Ws::Child | Ws::Visible | Ws::Border | Ws::TabStop | Lvs::Report | Lvs::SingleSel
    | Lvs::ShowSelAlways;

// Buttons and check boxes sit on a common grid: 60 wide with a gap of 6, so x goes 8, 74, 140,
// 206, 272. The two tables end at 278 + 262 = 540, which leaves the left margin of 8 on the right
// of the 548 wide template too. Labels share the id -1, so AddSwitches reaches one by number
// instead, and the order of the labels matters.
constexpr std::array kControls{
    DialogControl{-1, "Static", "按钮（普通 / 悬停 / 按下 / 禁用）", kLabel, 8, 6, 300, 10},
    DialogControl{IDC_NORMAL, "Button", "查询", kPush, 8, 18, 60, 16},
    DialogControl{IDC_NORMAL_HOVER, "Button", "加自选", kPush, 74, 18, 60, 16},
    DialogControl{IDC_NORMAL_PRESSED, "Button", "刷新", kPush, 140, 18, 60, 16},
    DialogControl{IDC_NORMAL_DISABLED, "Button", "清空", kPush | Ws::Disabled, 206, 18, 60, 16},
    DialogControl{IDC_AMPERSAND, "Button", "买&卖", kPush, 272, 18, 60, 16},
    DialogControl{IDC_PRIMARY, "Button", "提交委托", kPush, 8, 40, 60, 16},
    DialogControl{IDC_PRIMARY_HOVER, "Button", "保存设置", kPush, 74, 40, 60, 16},
    DialogControl{IDC_PRIMARY_PRESSED, "Button", "刷新资金", kPush, 140, 40, 60, 16},
    DialogControl{IDC_PRIMARY_DISABLED, "Button", "刷新记录", kPush | Ws::Disabled, 206, 40, 60, 16},
    DialogControl{IDC_THEME, "Button", "切换主题", kPush, 272, 40, 60, 16},
    DialogControl{-1, "Static", "分段开关（选中左 / 选中右，悬停于左）", kLabel, 344, 6, 196, 10},
    DialogControl{-1, "Static", "复选框与单选按钮", kLabel, 8, 64, 300, 10},
    DialogControl{IDC_CHECK_OFF, "Button", "未选中", kCheck, 8, 76, 60, 10},
    DialogControl{IDC_CHECK_ON, "Button", "自动刷新", kCheck, 74, 76, 60, 10},
    DialogControl{IDC_CHECK_MIXED, "Button", "不确定", kThree, 140, 76, 60, 10},
    DialogControl{IDC_CHECK_DISABLED_OFF, "Button", "禁用未选", kCheck | Ws::Disabled, 206, 76, 60, 10},
    DialogControl{IDC_CHECK_DISABLED_ON, "Button", "禁用已选", kCheck | Ws::Disabled, 272, 76, 60, 10},
    DialogControl{IDC_RADIO_DARK, "Button", "深色主题", kRadio | Ws::Group, 8, 90, 60, 10},
    DialogControl{IDC_RADIO_LIGHT, "Button", "浅色主题", kRadio, 74, 90, 60, 10},
    DialogControl{IDC_RADIO_DISABLED, "Button", "禁用已选", kRadio | Ws::Disabled, 140, 90, 60, 10},
    DialogControl{-1, "Static", "表格（有数据 / 空表提示）", kLabel, 8, 106, 300, 10},
    DialogControl{IDC_GRID, "SysListView32", "", kList, 8, 118, 262, 120},
    DialogControl{IDC_GRID_EMPTY, "SysListView32", "", kList, 278, 118, 262, 120},
};

const DialogTemplate kGallery{kNoTemplate, Ws::Child | Ds::Control | Ds::SetFont, 548, 250, "", "Microsoft YaHei UI",
                              9, kControls};

// Delivers a made-up mouse move at (4, 4) of the widget, with no button held; the real pointer
// stays where it is. sendEvent returns after the widget has handled it, so the event can live on
// the stack.
void Hover(QWidget* widget)
{
    const QPointF at(4, 4);
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// A row of the gallery's grids is its texts; column i shows text i.
template <int column>
QString Cell(const QStringList& row)
{
    // value() gives an empty text for a row with too few entries, where at() would not allow it.
    return row.value(column);
}

template <int column>
KsGridSortKey Key(const QStringList& row)
{
    return KsGridSortKey::Text(row.value(column));
}

// The index given to Cell and Key ties a column to its place in the records of FillGrids: the
// third column reads text 2, "10.32" in the first record.
constexpr KsGridColumn<QStringList> kQuoteColumns[] = {
    {"代码", Qt::AlignLeft, 90, Cell<0>, nullptr, Key<0>},
    {"名称", Qt::AlignLeft, 110, Cell<1>, nullptr, Key<1>},
    {"现价", Qt::AlignRight, 110, Cell<2>, nullptr, Key<2>},
    {"涨跌幅", Qt::AlignRight, 110, Cell<3>, nullptr, Key<3>},
};

constexpr KsGridColumn<QStringList> kOrderColumns[] = {
    {"时间", Qt::AlignLeft, 120, Cell<0>, nullptr, Key<0>},
    {"状态", Qt::AlignLeft, 120, Cell<1>, nullptr, Key<1>},
};

}

GalleryPage::GalleryPage(QWidget* parent)
    : KsPageBase(parent, &kGallery), m_quotes(kQuoteColumns), m_orders(kOrderColumns)
{
    // Runs after m_quotes and m_orders are built, which FillGrids needs. Called from the
    // constructor, it is this class's version that runs, even for a class derived from it.
    OnInitDialog();
}

bool GalleryPage::OnInitDialog()
{
    KsPageBase::OnInitDialog();
    KsApplyPageStyle(this, m_buttons, IDC_PRIMARY);
    // The page styling makes one primary button per page; the gallery
    // shows the primary style in all its states.
    for (KsButton* button : m_buttons) {
        const int id = DialogItem::Id(button->Button());
        // Sets the style both ways, so it also takes it from a button outside the range.
        button->SetPrimary(id >= IDC_PRIMARY && id <= IDC_PRIMARY_DISABLED);
    }
    SetStates();
    FillGrids();
    AddSwitches();
    // `this` as the context ends the connection with the page. window() is asked at the click, so
    // the redraw covers the top-level window the page is in by then.
    connect(Item<QPushButton>(IDC_THEME), &QPushButton::clicked, this, [this] {
        KsTheme::SetDark(!KsTheme::IsDark());
        KsTheme::RedrawTree(window());
    });
    return true;
}

void GalleryPage::SetStates()
{
    Hover(Item(IDC_NORMAL_HOVER));
    Hover(Item(IDC_PRIMARY_HOVER));
    // setDown() changes only the look: it emits neither pressed() nor clicked(), so no handler
    // runs.
    Item<QPushButton>(IDC_NORMAL_PRESSED)->setDown(true);
    Item<QPushButton>(IDC_PRIMARY_PRESSED)->setDown(true);

    Item<QCheckBox>(IDC_CHECK_ON)->setChecked(true);
    Item<QCheckBox>(IDC_CHECK_MIXED)->setCheckState(Qt::PartiallyChecked);
    // Being disabled blocks the user's input only; the state can still be set from code.
    Item<QCheckBox>(IDC_CHECK_DISABLED_ON)->setChecked(true);
    Item<QRadioButton>(IDC_RADIO_DARK)->setChecked(true);
    // A group of its own, so that it can be checked beside the first.
    auto* disabledRadio = Item<QRadioButton>(IDC_RADIO_DISABLED);
    // Has to come before setChecked(): Qt lets only one of the auto-exclusive buttons under a
    // parent be checked.
    disabledRadio->setAutoExclusive(false);
    disabledRadio->setChecked(true);
}

void GalleryPage::AddSwitches()
{
    // Beside the button rows, as tall as the buttons.
    const QStringList texts{QStringLiteral("图表"), QStringLiteral("列表")};
    // Reads the finished geometry of the first button of each row, so top and height follow the
    // template's scaling; only the width of 110 is fixed in pixels.
    const QRect left = Item(IDC_NORMAL)->geometry();
    const QRect right = Item(IDC_PRIMARY)->geometry();
    // The label above the switches gives their left edge.
    const int x = DialogItem::Label(this, 1)->x();
    auto* first = new KsSegmentSwitch(texts, this);
    first->setGeometry(x, left.top(), 110, left.height());
    auto* second = new KsSegmentSwitch(texts, this);
    second->setGeometry(x, right.top(), 110, right.height());
    second->SetSelected(1);
    // The hover point (4, 4) lies at the left end while the right segment is selected, so hover
    // and selection show on different segments.
    Hover(second);
}

void GalleryPage::FillGrids()
{
    KsGridCtrl* grid = KsGridCtrl::FromWindow(Item(IDC_GRID));
    // Each record has one text per entry of kQuoteColumns, in that order. Rises, falls and an
    // unchanged "+0.00%" are all among them.
    m_quotes.Records() = {
        {QStringLiteral("600000"), QStringLiteral("浦发银行"), QStringLiteral("10.32"), QStringLiteral("+1.28%")},
        {QStringLiteral("300905"), QStringLiteral("宝丽迪"), QStringLiteral("27.15"), QStringLiteral("-0.84%")},
        {QStringLiteral("sh688981"), QStringLiteral("中芯国际"), QStringLiteral("88.60"), QStringLiteral("+3.02%")},
        {QStringLiteral("000001"), QStringLiteral("平安银行"), QStringLiteral("11.05"), QStringLiteral("+0.00%")},
        {QStringLiteral("601318"), QStringLiteral("中国平安"), QStringLiteral("45.70"), QStringLiteral("-1.15%")},
        {QStringLiteral("002594"), QStringLiteral("比亚迪"), QStringLiteral("251.30"), QStringLiteral("+2.47%")},
    };
    grid->SetRecords(m_quotes);
    // Comes after SetRecords, once there are rows to select.
    grid->SelectRow(2);

    KsGridCtrl* empty = KsGridCtrl::FromWindow(Item(IDC_GRID_EMPTY));
    // m_orders gets no records, so this grid stays empty and has only its hint to show.
    empty->SetRecords(m_orders);
    empty->Setup(QStringLiteral("暂无委托记录：登录柜台后点“刷新记录”"));
}
