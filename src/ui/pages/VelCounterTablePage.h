#pragma once

#include <QList>
#include <QString>

#include <string>

#include "api/CounterApi.h"
#include "ui/kit/KsPageBase.h"

class KsButton;
class KsGridCtrl;
class KsGridRecords;
class QLabel;
class QPushButton;
class SessionRecord;

// A page that shows one table the counter keeps for the account: a refresh
// button, a summary line and a grid. It reloads on every activation and on
// its refresh button, never on the tick. Failures show only in the summary
// line; the grid then keeps the rows of the last answer, unless they are of
// another account than the one logged in (or of one before guest mode).
//
// A refresh is a request the user started: while it runs the page ignores
// input under a busy cursor, and the reply is applied when it arrives, even
// when the page is no longer the current section.
//
// A page built on it passes its controls, texts and records (with their
// column table), and answers the request and the showing of an accepted
// reply. This base is not final and
// does not call OnInitDialog itself: like every page, the final page calls
// it as the last statement of its own constructor.
class VelCounterTablePage : public KsPageBase {
    Q_OBJECT
public:
    // What the counter-table pages do differently. Texts are UTF-8.
    struct Description {
        int templateId;
        int refreshId; // the primary button
        int summaryId;
        int gridId;
        CounterApi::Request request; // how the reply of Query is read
        const char* emptyHint;       // the grid's empty text until an answer says otherwise
        const char* guestText;       // the summary without a counter login
        const char* progressText;    // the summary while the counter is asked
        const char* unreachableText; // the summary when no answer came
    };

    // Runs the base initialisation, styles the page with the refresh button
    // as the primary one, sets up the grid over the page's records and lays
    // the controls out.
    bool OnInitDialog() override;
    // Refreshes.
    void OnPageActivated() override;

    // Asks the counter; does nothing while a request of this page is still
    // under way or without a counter login.
    void Refresh();
    // Whether a request this page started has not been answered yet.
    bool Busy() const;

protected:
    // records is the page's own, shown by the grid; it is not used before
    // OnInitDialog.
    VelCounterTablePage(QWidget* parent, const Description& description, const KsGridRecords& records);

    // The page's request, sent by Refresh.
    virtual NetRequest Query(const SessionRecord& session) const = 0;
    // Shows an accepted reply's body in the summary line and the grid.
    virtual void ShowAnswer(const std::string& body, const SessionRecord& session) = 0;
    // Empties the page's records: they are another account's, or the
    // session went to guest mode.
    virtual void ForgetAnswer() = 0;

    void SetSummary(const QString& text);
    // Null when the template has no list view.
    KsGridCtrl* Grid() const { return m_grid; }

private:
    void ShowReply(const CounterApi::CounterReply& reply);

    // The account the shown records are of; empty before any answer and
    // after they were forgotten.
    static std::string AccountOf(const SessionRecord& session);

    const Description m_description;
    const KsGridRecords& m_records;
    std::string m_answerFor;
    // The controls, looked up once after the template is built; each is null
    // when the template lacks it.
    QPushButton* m_refresh = nullptr;
    QLabel* m_summary = nullptr;
    QWidget* m_gridWindow = nullptr;
    KsGridCtrl* m_grid = nullptr;
    QList<KsButton*> m_buttons;
};
