#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

// The strip along the bottom of the main window: a message at the left and
// a right-hand text (the clock), and between them room for one child of
// the bar's owner (the index strip). The most recently created bar is the
// current one, which anyone can write to through the static setters without
// holding it; when it is destroyed there is none, and the static setters
// then do nothing. Texts are QString.
class KsStatusBar : public QWidget {
    Q_OBJECT
public:
    KsStatusBar();
    ~KsStatusBar() override;

    // Makes the bar a visible child of parent at rect, carrying control id
    // id, and the current status bar. False when parent is null.
    bool Create(QWidget* parent, const QRect& rect, int id);

    // Stores and repaints only when the text differs.
    void SetMessage(const QString& text);
    void SetRightText(const QString& text);
    const QString& Message() const;
    const QString& RightText() const;

    // Places `child` (a child of this bar) just left of the right text, as
    // wide as its size hint; the message is cut short of it. The child is
    // hidden, and the message has its width back, whenever the bar is too
    // narrow for both: when the message would keep less than 480 pixels,
    // some forty characters.
    void SetMiddle(QWidget* child);
    // Where the middle child lies; empty while there is none or it is hidden.
    QRect MiddleRect() const;

    static KsStatusBar* Current();
    static void SetCurrentMessage(const QString& text);
    static void SetCurrentRightText(const QString& text);

    // Paints a bar of rect's size: the message left in
    // (12, 0, W - 150 - middleWidth, H), cut with an ellipsis; the right text
    // right-aligned in (W - 150, 0, W - 12, H), never cut with an ellipsis.
    static void Paint(QPainter& painter, const QRect& rect, const QString& message, const QString& rightText,
                      const QFont& messageFont, const QFont& rightFont, int middleWidth = 0);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceMiddle();

    QWidget* m_middle = nullptr;
    QRect m_middleRect;
    QString m_message;
    QString m_rightText;
    QFont m_messageFont;
    QFont m_rightFont;
};
