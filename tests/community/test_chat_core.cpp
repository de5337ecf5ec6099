// Chat line order, outgoing lines and the group-name rule, without a window.

#include "community/chat_input.h"
#include "community/chat_model.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <optional>

using namespace zorvan;

namespace {

// Builds chat time text in the "dd.MM.yyyy HH:mm:ss" form for a fixed day at 09:00 plus the
// offset, so 75 gives 09:01:15 on that day; small offsets make many lines share a time.
QString timeText(int secondsAfterNine)
{
    return QDateTime(QDate(2024, 3, 5), QTime(9, 0))
        .addSecs(secondsAfterNine)
        .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// Reads lines from row 0 downward through lineCount and line, so each check sees the shown order
// rather than arrival order.
QStringList rows(const ChatModel& m)
{
    QStringList out;
    for (int i = 0; i < m.lineCount(); ++i)
        out << m.line(i).text;
    return out;
}

} // namespace

class TestChatCore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Column 0 sorts by text and column 1 by time; scrollBackKeepsNewest reuses these four rows.
    void insertMatchesFullSort_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        QTest::newRow("time ascending") << 1 << false;
        QTest::newRow("time descending") << 1 << true;
        QTest::newRow("text ascending") << 0 << false;
        QTest::newRow("text descending") << 0 << true;
    }
    // Each line is placed where a full stable re-sort of all lines in arrival order puts it.
    void insertMatchesFullSort()
    {
        QFETCH(int, column);
        QFETCH(bool, descending);
        ChatOrder order;
        ChatModel m(order);
        // The model starts ordered by time, so only the text column needs a click; clicking the
        // time column here would toggle the direction instead, as orderRules shows.
        if (column == 0)
            m.ChatikColumnClick(0);
        // The direction is set through the shared ChatOrder, which the model consults when it
        // places each new line.
        order.descending = descending;
        // The fixed seed makes the 400 lines repeatable; five nicks (two differ only in case),
        // three bodies and 30 seconds of times give many ties on both keys.
        QRandomGenerator rng(42);
        QList<ChatLine> arrived;
        const QStringList nicks = {QStringLiteral("jano"), QStringLiteral("Jano"), QStringLiteral("Ábel"),
                                   QStringLiteral("zuzka"), QStringLiteral("Peter")};
        for (int i = 0; i < 400; ++i) {
            const QString text =
                nicks.at(rng.bounded(int(nicks.size()))) + QStringLiteral(": %1").arg(rng.bounded(3));
            const QString time = timeText(rng.bounded(30));
            // The " #i" suffix makes every text distinct, so rows that tie on the sort key can
            // still be told apart in the final comparison.
            m.addLine(text + QStringLiteral(" #%1").arg(i), time, 0, false);
            ChatLine l;
            l.text = text + QStringLiteral(" #%1").arg(i);
            // The reference lines get their keys from the model's own key functions and
            // comparator, so the test checks placement, not the comparison rule itself.
            l.textKey = ChatModel::textKey(l.text);
            l.timeKey = ChatModel::timeKey(time);
            l.serial = i;
            arrived << l;
        }
        const auto type = column == 0 ? ChatModel::SortType::Text : ChatModel::SortType::Data;
        // stable_sort keeps arrival order among lines the comparator calls equal; descending only
        // flips which sign counts as less, so ties stay in arrival order in both directions.
        std::stable_sort(arrived.begin(), arrived.end(), [&](const ChatLine& a, const ChatLine& b) {
            const int c = ChatModel::ChatikCompare(a, b, type);
            return descending ? c > 0 : c < 0;
        });
        QStringList expected;
        for (const ChatLine& l : arrived)
            expected << l.text;
        QCOMPARE(rows(m), expected);
    }

    void scrollBackKeepsNewest_data() { insertMatchesFullSort_data(); }
    // A list past its scroll-back drops the line that arrived first, whatever row it sits on, and
    // keeps rows, selection and the returned row pointing at the right lines.
    void scrollBackKeepsNewest()
    {
        QFETCH(int, column);
        QFETCH(bool, descending);
        ChatOrder order;
        ChatModel m(order);
        // Watches the rows' signals once the list is about full (it is slow with thousands of rows).
        std::optional<QAbstractItemModelTester> tester;
        if (column == 0)
            m.ChatikColumnClick(0);
        order.descending = descending;
        // Sixty lines past capacity, so the first sixty arrivals must be dropped.
        const int total = ChatModel::kScrollBack + 60;
        QRandomGenerator rng(7);
        QList<ChatLine> arrived;
        QPersistentModelIndex kept, dropped;
        for (int i = 0; i < total; ++i) {
            const QString text = QStringLiteral("clen%1: %2 #%3").arg(rng.bounded(5)).arg(rng.bounded(3)).arg(i);
            const QString time = timeText(rng.bounded(600));
            // Attached three lines before the list fills, the tester sees every removal made by a
            // drop.
            if (i == ChatModel::kScrollBack - 3)
                tester.emplace(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
            // addLine returns the new line's row; it is checked at once, before later inserts move
            // it.
            const int row = m.addLine(text, time, 0, false);
            QCOMPARE(m.line(row).text, text);
            // Arrival 10 is among the sixty dropped, so its persistent index must become invalid;
            // arrival 100 survives, and its index must follow every row move.
            if (i == 10)
                dropped = m.index(row, 0);
            if (i == 100)
                kept = m.index(row, 1);
            ChatLine l;
            l.text = text;
            l.textKey = ChatModel::textKey(text);
            l.timeKey = ChatModel::timeKey(time);
            arrived << l;
        }
        QCOMPARE(m.lineCount(), ChatModel::kScrollBack);
        QVERIFY(!dropped.isValid());
        QVERIFY(kept.isValid());
        QCOMPARE(m.line(kept.row()).text, arrived.at(100).text);
        // Only the last kScrollBack arrivals remain; with total = kScrollBack + 60, the kept slice
        // starts at arrival 60.
        arrived = arrived.mid(total - ChatModel::kScrollBack);
        const auto type = column == 0 ? ChatModel::SortType::Text : ChatModel::SortType::Data;
        std::stable_sort(arrived.begin(), arrived.end(), [&](const ChatLine& a, const ChatLine& b) {
            const int c = ChatModel::ChatikCompare(a, b, type);
            return descending ? c > 0 : c < 0;
        });
        QStringList expected;
        for (const ChatLine& l : std::as_const(arrived))
            expected << l.text;
        QCOMPARE(rows(m), expected);
        // Ties still go by arrival after lines were dropped: a re-sort changes nothing.
        m.resort();
        QCOMPARE(rows(m), expected);
    }

    void orderRules()
    {
        ChatOrder order;
        ChatModel m(order);
        // The default order is time ascending: "a" at +5 s goes above "b" at +10 s, and "c" ties
        // with "b" and follows it.
        m.addLine(QStringLiteral("b: druhý"), timeText(10), 1, false);
        m.addLine(QStringLiteral("a: prvý"), timeText(5), 1, false);
        m.addLine(QStringLiteral("c: rovnaký čas"), timeText(10), 1, false);
        // Equal times keep the order they arrived in.
        QCOMPARE(rows(m), QStringList({"a: prvý", "b: druhý", "c: rovnaký čas"}));
        // Clicking "Time" again toggles the window's flag: newest first, a new line on top.
        m.ChatikColumnClick(1);
        QVERIFY(order.descending);
        m.addLine(QStringLiteral("d: najnovší"), timeText(20), 1, false);
        QCOMPARE(m.line(0).text, QStringLiteral("d: najnovší"));
        // Text order lifts only a-z: "é" stays a byte above "Z".
        ChatOrder textOrder;
        ChatModel t(textOrder);
        t.ChatikColumnClick(0);
        QCOMPARE(t.sortType(), ChatModel::SortType::Text);
        QVERIFY(!textOrder.descending);
        t.addLine(QStringLiteral("éva"), timeText(0), 0, false);
        t.addLine(QStringLiteral("Zuzka"), timeText(0), 0, false);
        t.addLine(QStringLiteral("adam"), timeText(0), 0, false);
        // "adam" lands above "Zuzka" because lower-case a-z are compared as upper case.
        QCOMPARE(rows(t), QStringList({"adam", "Zuzka", "éva"}));
    }

    // A time that cannot be read compares equal to every time; lists holding such lines keep
    // every line through inserts and re-sorts.
    void unreadableTimesCompareEqual()
    {
        // Only timeKey is set; Data sorting compares just these keys.
        ChatLine bad, good, other;
        bad.timeKey = ChatModel::timeKey(QStringLiteral("zlý čas"));
        good.timeKey = ChatModel::timeKey(timeText(5));
        other.timeKey = ChatModel::timeKey(timeText(1));
        QCOMPARE(ChatModel::ChatikCompare(bad, good, ChatModel::SortType::Data), 0);
        QCOMPARE(ChatModel::ChatikCompare(good, bad, ChatModel::SortType::Data), 0);
        QCOMPARE(ChatModel::ChatikCompare(bad, bad, ChatModel::SortType::Data), 0);
        // Readable times still order normally, and the result is exactly -1 rather than any
        // negative number.
        QCOMPARE(ChatModel::ChatikCompare(other, good, ChatModel::SortType::Data), -1);

        ChatOrder order;
        ChatModel m(order);
        QRandomGenerator rng(7);
        QStringList sent;
        for (int i = 0; i < 300; ++i) {
            const QString text = QStringLiteral("riadok %1").arg(i);
            // About one line in three gets an unreadable time; because such lines tie with every
            // line, no single order is expected, so only loss or duplication fails the sorted
            // comparison below.
            m.addLine(text, rng.bounded(3) == 0 ? QStringLiteral("??") : timeText(rng.bounded(50)), 0, false);
            sent << text;
            // The time column is clicked at i = 0, 97, 194 and 291, flipping the direction four
            // times while lines keep arriving.
            if (i % 97 == 0)
                m.ChatikColumnClick(1);
        }
        QStringList shown = rows(m);
        QCOMPARE(shown.size(), sent.size());
        shown.sort();
        sent.sort();
        QCOMPARE(shown, sent);
    }

    // Private-talk partners in the order a Slovak reader expects.
    void nicksInSlovakOrder()
    {
        // Accents only break ties (ábel before Adam), č is a letter after c, ch comes after h, and
        // case is ignored (peter before Zuzka).
        QStringList nicks = {"Zuzka", "čaba", "Cyril", "ábel", "Adam", "peter", "Hana", "Chlapec", "Ivan"};
        ChatInput::sortNicks(nicks);
        QCOMPARE(nicks, QStringList({"ábel", "Adam", "Cyril", "čaba", "Hana", "Chlapec", "Ivan", "peter", "Zuzka"}));
    }

    // The flag belongs to the window: a list ordered before the toggle follows it with its next line.
    void flagSharedBetweenTabs()
    {
        ChatOrder order;
        // Both models share one ChatOrder, as the tabs of one window do.
        ChatModel room(order), group(order);
        group.addLine(QStringLiteral("x"), timeText(1), 0, false);
        group.addLine(QStringLiteral("y"), timeText(2), 0, false);
        room.ChatikColumnClick(1); // already by time: toggles
        QVERIFY(order.descending);
        group.addLine(QStringLiteral("z"), timeText(3), 0, false);
        // Both x and y now sit below z, so the insert after the toggle re-orders the whole list,
        // not just the new line.
        QCOMPARE(rows(group), QStringList({"z", "y", "x"}));
    }

    void enter_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("sent");
        // A quoted nick on tab 0 becomes an ICQ message; the two spaces come from the blank kept
        // after the closing quote.
        QTest::newRow("private") << "\"Peter\" ahoj" << 0 << int(Msg::ICQ)
                                 << QByteArray("Jano->Peter:  ahoj");
        QTest::newRow("one quote is an ordinary line")
            << "\"Peter ahoj" << 0 << int(Msg::Chat) << QByteArray("Jano: \"Peter ahoj");
        // On a group tab, quotes are not parsed: the bytes are the group name, a \x05 separator,
        // then "nick: text".
        QTest::newRow("private on a group goes to the group")
            << "\"Peter\" ahoj" << 1 << int(Msg::Chat) << QByteArray("Kamoši\x05Jano: \"Peter\" ahoj");
        // The plain row is built through toCp1250 because the line holds non-ASCII letters.
        QTest::newRow("plain") << "dobrý deň" << 0 << int(Msg::Chat) << toCp1250(u"Jano: dobrý deň");
    }
    void enter()
    {
        QFETCH(QString, input);
        QFETCH(int, tab);
        QFETCH(int, type);
        QFETCH(QByteArray, sent);
        const auto out =
            ChatInput::Enter(input, tab, tab ? QStringLiteral("Kamoši") : QStringLiteral("Verejné"), "Jano");
        QVERIFY(out);
        QCOMPARE(int(out->type), type);
        // For a group tab, the expected bytes are the tab name in CP1250 plus everything from \x05
        // on, because the data row's literal cannot carry "š" in that encoding.
        QCOMPARE(out->text, tab ? toCp1250(u"Kamoši") + sent.mid(sent.indexOf('\x05')) : sent);
    }

    void enterEdges()
    {
        // Empty input yields no message at all.
        QVERIFY(!ChatInput::Enter(QString(), 0, QStringLiteral("Verejné"), "Jano"));
        const auto longLine = ChatInput::Enter(QString(300, QLatin1Char('x')), 0, {}, "Jano");
        // "Jano: " plus 300 x's is cut to 255 bytes, and the prefix is kept.
        QCOMPARE(longLine->text.size(), 255);
        QVERIFY(longLine->text.startsWith("Jano: xxx"));
        const auto longPrivate =
            ChatInput::Enter(QStringLiteral("\"Peter\"") + QString(300, QLatin1Char('y')), 0, {}, "Jano");
        // A long private line stays ICQ and is capped the same way.
        QCOMPARE(longPrivate->type, qint16(Msg::ICQ));
        QCOMPARE(longPrivate->text.size(), 255);
    }

    void groupNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("result");
        // Against tabs "Verejné", "MojaSkupina" and "ŠACHISTI": blanks and case are ignored,
        // accented letters are case-folded too, but an accent-less spelling is a different name.
        QTest::newRow("blanks and case") << "moja skupina" << int(ChatInput::GroupCheck::Clash);
        QTest::newRow("accents count") << "verejne" << int(ChatInput::GroupCheck::Ok);
        QTest::newRow("accented upper case") << "VEREJNÉ" << int(ChatInput::GroupCheck::Clash);
        QTest::newRow("accented lower case of a group") << "šachisti" << int(ChatInput::GroupCheck::Clash);
        QTest::newRow("empty") << "" << int(ChatInput::GroupCheck::Empty);
        QTest::newRow("new") << "Rybári" << int(ChatInput::GroupCheck::Ok);
    }
    void groupNames()
    {
        QFETCH(QString, name);
        QFETCH(int, result);
        const QList<QString> tabs = {QStringLiteral("Verejné"), QStringLiteral("MojaSkupina"),
                                     QStringLiteral("ŠACHISTI")};
        QCOMPARE(int(ChatInput::VytvorSkupinu(name, tabs)), result);
    }

    void smileys()
    {
        QString text = QStringLiteral("ahoj svet");
        int caret = 0;
        // The arguments are selection start 5 and length 4; F5's ":-)))" replaces "svet", and the
        // caret ends at 5 + 5 = 10.
        ChatInput::insertSmiley(text, caret, 5, 4, ChatInput::smiley(Qt::Key_F5)); // "svet" selected
        QCOMPARE(text, QStringLiteral("ahoj :-)))"));
        QCOMPARE(caret, 10);
        QString longText(300, QLatin1Char('a'));
        ChatInput::insertSmiley(longText, caret, 0, 0, ChatInput::smiley(Qt::Key_F9));
        // The insert goes at selection start 0 despite the caret; 3 + 300 characters are cut from
        // the end to "8-)" plus 254 letters.
        QCOMPARE(longText, QStringLiteral("8-)") + QString(254, QLatin1Char('a')));
        // F10 has no smiley, so an empty string comes back.
        QCOMPARE(ChatInput::smiley(Qt::Key_F10), QString());
    }
};

// Runs without a GUI application, since the models and input rules need no window.
QTEST_GUILESS_MAIN(TestChatCore)
#include "test_chat_core.moc"
