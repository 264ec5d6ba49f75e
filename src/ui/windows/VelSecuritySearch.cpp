/*
 * A frameless tool window with a text field and the securities that match it. Each change of text
 * runs Rematch, which refills m_matches and m_selected; painting, keys and mouse all work on that
 * pair. The field keeps the focus, so its keys are caught by an event filter. A choice closes the
 * window first and then emits a signal with the code, leaving the action to the receiver.
 */
#include "ui/windows/VelSecuritySearch.h"

#include "ui/kit/KsTheme.h"
#include "ui/windows/VelSearchRowsPainter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kWidth = 340;
constexpr int kFieldHeight = 30;
constexpr int kMargin = 6;
// Clear of the main window's status bar and frame.
constexpr int kBottomGap = 30;
constexpr int kRightGap = 4;

// Keep this list in step with the key switch in eventFilter: a key handled there but missing here
// can be taken by a main window shortcut before it arrives.
bool IsOwnKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F12:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

} // namespace

// The directory is held by reference and must outlive this window.
CVelSecuritySearch::CVelSecuritySearch(const SecurityDirectory& directory, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint), m_directory(directory), m_mainWindow(mainWindow)
{
    setAttribute(Qt::WA_InputMethodEnabled);
    // The three margins lie above the field, between field and rows, and below the rows. What
    // RowsArea leaves is then exactly kMostMatches rows high.
    setFixedSize(kWidth, kMargin * 3 + kFieldHeight
                             + static_cast<int>(SecurityDirectory::kMostMatches) * VelSearchRowsPainter::kRowHeight);
    m_field = new QLineEdit(this);
    m_field->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, kFieldHeight);
    m_field->setFont(KsTheme::Font(14, false));
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &CVelSecuritySearch::Rematch);
}

void CVelSecuritySearch::Open(const QString& typed)
{
    const QRect main = m_mainWindow->geometry();
    move(main.right() - width() - kRightGap, main.bottom() - height() - kBottomGap);
    m_field->setText(typed);
    // setText emits textChanged only when the text differs. Opening again with the same text needs
    // this call to pick up a directory that has changed since.
    Rematch();
    show();
    raise();
    activateWindow();
    m_field->setFocus(Qt::OtherFocusReason);
}

void CVelSecuritySearch::Rematch()
{
    m_matches = m_directory.Match(m_field->text().toStdString());
    // The selection is -1 without matches and otherwise a valid index; SelectedCode relies on
    // this. New text puts it back on the first row.
    m_selected = m_matches.empty() ? -1 : 0;
    update();
}

void CVelSecuritySearch::Move(int by)
{
    if (m_matches.empty())
        return;
    // The selection stops at both ends and does not wrap: with five matches, Down on index 4 gives
    // 5, clamped back to 4.
    m_selected = std::clamp(m_selected + by, 0, static_cast<int>(m_matches.size()) - 1);
    update();
}

QString CVelSecuritySearch::SelectedCode() const
{
    return m_selected < 0 ? QString() : QString::fromStdString(m_matches[m_selected].code);
}

void CVelSecuritySearch::Dismiss()
{
    close();
    // The keys go back to the main window, where the trader goes on. When
    // the focus went elsewhere it stays there.
    m_mainWindow->activateWindow();
}

// Takes the signal to emit as a member pointer, so chart and watch list share one path. The code
// is copied before the window closes; without a match the window just closes and nothing is
// emitted.
void CVelSecuritySearch::Choose(void (CVelSecuritySearch::*request)(const QString&))
{
    const QString code = SelectedCode();
    Dismiss();
    if (!code.isEmpty())
        emit(this->*request)(code);
}

void CVelSecuritySearch::ChooseOrder(bool sell)
{
    const QString code = SelectedCode();
    Dismiss();
    if (!code.isEmpty())
        emit OrderRequested(code, sell);
}

bool CVelSecuritySearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field)
        return QWidget::eventFilter(watched, event);
    // The main window's shortcuts work in its tool windows too; the keys
    // of the search are claimed here first, so F12 orders the selection,
    // not the code the main window shows.
    if (event->type() == QEvent::ShortcutOverride && IsOwnKey(static_cast<QKeyEvent*>(event)->key())) {
        // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which comes
        // through this filter again and is acted on below.
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Up:
        Move(-1);
        return true;
    case Qt::Key_Down:
        Move(1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter asks for the chart, Ctrl+Enter for the watch list.
        Choose(key->modifiers() & Qt::ControlModifier ? &CVelSecuritySearch::WatchRequested
                                                      : &CVelSecuritySearch::ChartRequested);
        return true;
    case Qt::Key_F12:
        // Shift+F12 asks for a sell order, F12 alone for a buy.
        ChooseOrder(key->modifiers() & Qt::ShiftModifier);
        return true;
    case Qt::Key_Escape:
        Dismiss();
        return true;
    default:
        // Other keys go on to the field, where typing leads to Rematch.
        return false;
    }
}

void CVelSecuritySearch::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Closes when the user turns to another window, without calling the main window forward as
    // Dismiss does. The visibility check skips the change of activation that closing itself
    // brings.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        close();
}

// Shared by painting and hit testing, so a click lands on the row that is drawn there.
QRect CVelSecuritySearch::RowsArea() const
{
    const int top = kMargin * 2 + kFieldHeight;
    return QRect(kMargin, top, width() - 2 * kMargin, height() - top - kMargin);
}

int CVelSecuritySearch::RowAt(const QPoint& point) const
{
    const QRect rows = RowsArea();
    if (!rows.contains(point))
        return -1;
    // The rows start at 6 * 2 + 30 = 42, so y = 100 gives 58 / 24 = 2, the third row. The blank
    // space below the last match counts as no row.
    const int row = (point.y() - rows.top()) / VelSearchRowsPainter::kRowHeight;
    return row < static_cast<int>(m_matches.size()) ? row : -1;
}

void CVelSecuritySearch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const KsPalette& palette = KsTheme::Palette();
    painter.fillRect(rect(), palette.CardBackground);
    VelSearchRowsPainter::Paint(painter, RowsArea(), m_matches, m_selected);
    painter.setPen(palette.Border);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is drawn
    // one smaller to stay inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CVelSecuritySearch::mousePressEvent(QMouseEvent* event)
{
    const int row = RowAt(event->position().toPoint());
    // A click beside the rows keeps the selection as it was.
    if (row >= 0) {
        m_selected = row;
        update();
    }
}

void CVelSecuritySearch::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of the double click has already selected the row; this only checks that the
    // pointer is on one.
    if (RowAt(event->position().toPoint()) >= 0)
        Choose(&CVelSecuritySearch::ChartRequested);
}
