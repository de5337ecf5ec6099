// Moderated rounds and the moderator console without a window: the round's messages, the
// ordering buttons, the credit words, and what the console sends for each choice.

#include "community/moderation/moder_round.h"
#include "community/moderation/moderator_sending.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"

#include <QtTest>

using namespace zorvan;
using namespace zorvan::moderation;

namespace {

// Turns a UTF-8 source literal into CP1250 bytes, so expected values carry Slovak letters the way
// the payloads do and not as the UTF-8 bytes of this source file.
QByteArray cp(const char* utf8)
{
    return toCp1250(QString::fromUtf8(utf8));
}

// Builds a new-task payload in the order parseModerator reads it: sub-type byte 0, the title, the
// kind byte, a count of 2 and two lines, the option block, then the minutes byte (2 unless given)
// and the help path.
QByteArray taskBytes(int kind, const QList<QByteArray>& options, int minutes = 2)
{
    PayloadWriter w;
    w.WriteByte(0)
        .WriteStr(cp("Hádanka"))
        .WriteByte(quint8(kind))
        .WriteByte(2)
        .WriteStr("prvy")
        .WriteStr("druhy");
    // The option count and strings are written only for kinds where hasOptions holds;
    // parseMessages relies on this when it parses kind 3 and expects no options.
    if (hasOptions(kind)) {
        w.WriteByte(quint8(options.size()));
        for (const QByteArray& o : options)
            w.WriteStr(o);
    }
    w.WriteByte(quint8(minutes)).WriteStr("caroskola/");
    return w.take();
}

} // namespace

using Packets = QList<QPair<int, QByteArray>>;
// Registering the pair list as a metatype lets sendingTable_data declare a Packets column and lets
// QFETCH read it back.
Q_DECLARE_METATYPE(Packets)

class TestModerationCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a panel size and an option count, with the rows, columns and button width
    // orderLayout must return. Columns follow options / rows + 0.5, rounded half to even.
    void orderLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("buttonWidth");
        QTest::newRow("seven options") << 368 << 171 << 7 << 5 << 2 << 85;
        QTest::newRow("one option") << 368 << 171 << 1 << 5 << 1 << 85;
        // Here 0 / 5 + 0.5 = 0.5 would round to 0, but at least one column is expected.
        QTest::newRow("none") << 368 << 171 << 0 << 5 << 1 << 85;
        // 5 / 5 + 0.5 = 1.5 and 10 / 5 + 0.5 = 2.5 go to the even neighbour.
        QTest::newRow("half to even, up") << 368 << 171 << 5 << 5 << 2 << 85;
        QTest::newRow("half to even, down") << 368 << 171 << 10 << 5 << 2 << 85;
        // Here 24 / 5 + 0.5 = 5.3 gives 5 columns, and 5 columns fit only at a button width of 65
        // instead of 85.
        QTest::newRow("many narrow the buttons") << 368 << 171 << 24 << 5 << 5 << 65;
        // A panel 10 pixels high still gets one row. So 3 / 1 + 0.5 = 3.5 rounds to the even 4
        // columns, and the buttons shrink to 17 pixels.
        QTest::newRow("panel lower than a row") << 100 << 10 << 3 << 1 << 4 << 17;
    }
    // Buttons are numbered from 1, so the loop asks for geometry(1) through geometry(options) and
    // none at 0.
    void orderLayout()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, options);
        const OrderLayout l = moderation::orderLayout(width, height, options);
        QTEST(l.rows, "rows");
        QTEST(l.columns, "columns");
        QTEST(l.buttonWidth, "buttonWidth");
        // Every button starts inside the panel's width, rows of 32 pixels from 4 down.
        for (int i = 1; i <= options; ++i) {
            const QRect r = l.geometry(i);
            QVERIFY2(r.left() >= 4 && r.right() < width, qPrintable(QString::number(i)));
            QCOMPARE(r.top() % 32, 4);
        }
        // With seven options the first line holds 3 buttons. Button 4 opens the second row at y 36
        // = 4 + 32. Button 5 at x 97 shows a step of 93 pixels from the left edge at 4.
        if (options == 7) {
            QCOMPARE(l.perLine, 3);
            QCOMPARE(l.geometry(4).topLeft(), QPoint(4, 36));
            QCOMPARE(l.geometry(5).topLeft(), QPoint(97, 36));
        }
    }

    // reset(5) gives five unpressed buttons. Each press takes the next position from a running
    // counter, and release drops the released button and every button pressed after it.
    void orderingPressAndRelease()
    {
        OrderState s;
        s.reset(5);
        for (int b : {3, 0, 4, 1})
            s.press(b);
        // Positions follow the press order: button 3 pressed first is 1, button 1 pressed fourth
        // is 4. Button 0 was second, so its caption gets the prefix "2»", which stripOrderPrefix
        // removes again.
        QCOMPARE(s.position(3), 1);
        QCOMPARE(s.position(1), 4);
        QCOMPARE(s.caption(0, QStringLiteral("Zem")), QString::fromUtf8("2»Zem"));
        QCOMPARE(stripOrderPrefix(QString::fromUtf8("2»Zem")), QStringLiteral("Zem"));
        // Releasing the button numbered 2 releases 2, 3 and 4 and leaves 1.
        const QList<int> released = s.release(0);
        // Released buttons come back in ascending index order, not in press order. The counter
        // falls back to 1, so only button 3 keeps its position.
        QCOMPARE(released, (QList<int>{0, 1, 4}));
        QCOMPARE(s.counter(), 1);
        QCOMPARE(s.position(3), 1);
        QVERIFY(!s.pressed(0) && !s.pressed(1) && !s.pressed(4));
        QCOMPARE(s.caption(4, QStringLiteral("Mars")), QStringLiteral("Mars"));
        // The next press goes on from there.
        s.press(2);
        QCOMPARE(s.position(2), 2);
        QCOMPARE(s.answerBytes(), QByteArray("\x03\x02\x04\x01", 4));
        // Releasing a button that is not pressed changes nothing.
        QVERIFY(s.release(0).isEmpty());
        QCOMPARE(s.counter(), 2);
    }

    // The unit word depends on the number itself, not its last digit. 1 and -1 take "bod", 2 to 4
    // and -4 take "body", and 0, 5, -5, 12 and 22 take "bodov".
    void slovoBody_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << QStringLiteral("1 bod");
        QTest::newRow("3") << 3 << QStringLiteral("3 body");
        QTest::newRow("5") << 5 << QStringLiteral("5 bodov");
        QTest::newRow("0") << 0 << QStringLiteral("0 bodov");
        QTest::newRow("2") << 2 << QStringLiteral("2 body");
        QTest::newRow("4") << 4 << QStringLiteral("4 body");
        QTest::newRow("-1") << -1 << QStringLiteral("-1 bod");
        QTest::newRow("-4") << -4 << QStringLiteral("-4 body");
        QTest::newRow("-5") << -5 << QStringLiteral("-5 bodov");
        QTest::newRow("12") << 12 << QStringLiteral("12 bodov");
        QTest::newRow("22") << 22 << QStringLiteral("22 bodov");
    }
    void slovoBody()
    {
        QFETCH(int, number);
        QTEST(SlovoBody(number), "text");
    }

    // creditMessage and creditLine choose the unit word the way SlovoBody does, for the task's
    // points and the total alike. secondsFrom reads back what secondsText writes and gives 0 for
    // text it cannot read. Picture 6 has a jingle name and picture 3 has none.
    void creditTexts()
    {
        QCOMPARE(creditMessage(QStringLiteral("Výborne!"), 3),
                 QString::fromUtf8("Výborne!\nModerátor ti udeľuje kredit 3 body"));
        QCOMPARE(creditLine(QStringLiteral("Planéty"), 1, 6),
                 QString::fromUtf8("Za úlohu \"Planéty\" máš 1 bod. Celkom za workshop máš 6 bodov."));
        QCOMPARE(secondsText(2 * 60), QStringLiteral("120 s"));
        QCOMPARE(secondsFrom(QStringLiteral("120 s")), 120);
        QCOMPARE(secondsFrom(QStringLiteral("0 s")), 0);
        QCOMPARE(secondsFrom(QStringLiteral("x")), 0);
        QCOMPARE(jingleName(6), QStringLiteral("Vitazi"));
        QVERIFY(jingleName(3).isEmpty());
    }

    // Task kinds 0 to 8 map to answer controls in the order of the want list. hasSendButton is
    // false for kind 4 and for the unknown kind 200, but true for kind 7.
    void answerControls()
    {
        const QList<AnswerControls> want{
            AnswerControls::Single, AnswerControls::Multiple, AnswerControls::Ordering,
            AnswerControls::Text,   AnswerControls::None,     AnswerControls::Text,
            AnswerControls::Text,   AnswerControls::Text,     AnswerControls::None};
        for (int kind = 0; kind < want.size(); ++kind)
            QCOMPARE(controlsFor(kind), want.at(kind));
        QVERIFY(!hasSendButton(4) && !hasSendButton(200) && hasSendButton(7));
    }

    // The first byte picks the sub-type. 0 is a new task, 1 carries points and a text, 2 a picture
    // number, and 4 needs no body at all.
    void parseMessages()
    {
        ModerMessage m;
        QVERIFY(parseModerator(taskBytes(2, {"A", "B", "C"}), m));
        QCOMPARE(m.subType, int(ModerMessage::NewTask));
        QCOMPARE(m.task.title, cp("Hádanka"));
        QCOMPARE(m.task.kind, 2);
        QCOMPARE(m.task.lines, (QList<QByteArray>{"prvy", "druhy"}));
        QCOMPARE(m.task.options.size(), 3);
        QCOMPARE(m.task.minutes, 2);
        QCOMPARE(m.task.help, QByteArray("caroskola/"));
        // A text task carries no options.
        QVERIFY(parseModerator(taskBytes(3, {}), m));
        QVERIFY(m.task.options.isEmpty());
        QCOMPARE(m.task.help, QByteArray("caroskola/"));

        // One parse is reused for every message, so each check reads only the fields that sub-type
        // fills.
        QVERIFY(parseModerator(PayloadWriter().WriteByte(1).WriteByte(5).WriteStr("Super").take(), m));
        QCOMPARE(m.points, 5);
        QCOMPARE(m.text, QByteArray("Super"));
        QVERIFY(parseModerator(PayloadWriter().WriteByte(2).WriteByte(6).WriteStr("Víťazi").take(), m));
        QCOMPARE(m.picture, 6);
        QVERIFY(parseModerator(QByteArray("\x04", 1), m));

        // Cut short, empty, or a sub-type nobody knows: refused.
        const QByteArray whole = taskBytes(0, {"A", "B"});
        // Every proper prefix of a valid task, including the empty one, must be refused, so
        // parseModerator has to check that each field is complete before it accepts.
        for (int cut = 0; cut < whole.size(); ++cut)
            QVERIFY2(!parseModerator(whole.left(cut), m), qPrintable(QString::number(cut)));
        QVERIFY(!parseModerator(QByteArray("\x09", 1), m));
    }

    // parseRightAnswer takes the task kind and its option count. Kind 0 reads one index byte, kind
    // 1 a 32-bit bit mask, kind 2 a block sized by the option count, and kind 5 a CP1250 string.
    // Kind 4 has no right answer and is refused.
    void rightAnswers()
    {
        RightAnswer a;
        PayloadReader r0(QByteArray("\x02", 1));
        QVERIFY(parseRightAnswer(0, 0, r0, a));
        QCOMPARE(a.index, 2);
        PayloadReader r1(PayloadWriter().WriteInt32(0x15).take());
        QVERIFY(parseRightAnswer(1, 0, r1, a));
        QCOMPARE(a.bits, 0x15u);
        PayloadReader r2(QByteArray("\x01\x03\x02\x00\x03\x01", 6));
        QVERIFY(parseRightAnswer(2, 3, r2, a));
        QCOMPARE(a.positions, (QList<int>{3, 0, 1}));
        // For the same three options, two bytes are too short and the parse must fail instead of
        // filling partial positions.
        PayloadReader short2(QByteArray("\x01\x03", 2));
        QVERIFY(!parseRightAnswer(2, 3, short2, a));
        PayloadReader r5(PayloadWriter().WriteStr(cp("hrebeň")).take());
        QVERIFY(parseRightAnswer(5, 0, r5, a));
        QCOMPARE(a.text, cp("hrebeň"));
        PayloadReader r4(QByteArray("\x01", 1));
        QVERIFY(!parseRightAnswer(4, 0, r4, a));
    }

    // These compare whole byte strings for a choice answer, an ordering answer and a text answer.
    // The ordering answer is read from an OrderState of three buttons with 2 and then 0 pressed.
    void answerPayloads()
    {
        QCOMPARE(answerPayload("T", 0, 95, 2), QByteArray("\x01T\x00\x5f\x00\x00\x00\x02\x00\x00\x00", 11));
        OrderState s;
        s.reset(3);
        s.press(2);
        s.press(0);
        QCOMPARE(orderAnswerPayload("T", 1, s), QByteArray("\x01T\x02\x01\x00\x00\x00\x01\x02\x03\x01", 11));
        QCOMPARE(textAnswerPayload("T", 6, 0, "ab"), QByteArray("\x01T\x06\x00\x00\x00\x00\x02"
                                                                "ab",
                                                                10));
    }

    // fileTexts splits the text into lines, numbers them from 1 anew on each call and appends them
    // after the existing entries. A trailing newline adds no empty entry, and empty text leaves
    // the list unchanged.
    void filingTexts()
    {
        // Two lines filed twice: four entries numbered 1, 2, 1, 2.
        QStringList entries = fileTexts({}, QStringLiteral("Ahojte!\nZačíname."));
        entries = fileTexts(entries, QStringLiteral("Prvá úloha\nDruhá úloha\n"));
        QCOMPARE(entries, (QStringList{QStringLiteral("1 Ahojte!"), QStringLiteral("2 Začíname."),
                                       QStringLiteral("1 Prvá úloha"), QStringLiteral("2 Druhá úloha")}));
        QCOMPARE(fileTexts(entries, QString()), entries);
        // TextBezCisla removes only the leading number and the one space after it, so a later
        // number such as "3" in "/uloha 3" stays. An empty string stays empty.
        QCOMPARE(TextBezCisla(entries.at(2)), QStringLiteral("Prvá úloha"));
        QCOMPARE(TextBezCisla(QStringLiteral("12 /uloha 3")), QStringLiteral("/uloha 3"));
        QCOMPARE(TextBezCisla(QString()), QString());
        // editTexts adds the chosen entries to the draft without their numbers, one per line below
        // the draft.
        QCOMPARE(editTexts(QStringLiteral("rozpísané"), entries.mid(0, 2)),
                 QStringLiteral("rozpísané\nAhojte!\nZačíname."));
    }

    // Names in edit3 are separated by character 5. The last name need not be closed by one, and
    // empty pieces produce no names.
    void selectedNames_data()
    {
        QTest::addColumn<QString>("edit3");
        QTest::addColumn<QStringList>("names");
        const QChar f(5);
        QTest::newRow("two") << QStringLiteral("Jano") + f + QStringLiteral("Peter") + f
                             << QStringList{QStringLiteral("Jano"), QStringLiteral("Peter")};
        QTest::newRow("last not delimited") << QStringLiteral("Jano") + f + QStringLiteral("Eva")
                                            << QStringList{QStringLiteral("Jano"), QStringLiteral("Eva")};
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("only separators") << QString(f) + f << QStringList{};
    }
    void selectedNames()
    {
        QFETCH(QString, edit3);
        QTEST(moderation::selectedNames(edit3), "names");
    }

    // A private channel and a group lock the recipient choice, forcing selected members or
    // everyone. The jingle and public chat leave it free.
    void komuRules()
    {
        QCOMPARE(komuRule(Kam::SukromnyKanal).enabled, false);
        QCOMPARE(komuRule(Kam::SukromnyKanal).forced, Komu::Vybranym);
        QCOMPARE(komuRule(Kam::Skupina).enabled, false);
        QCOMPARE(komuRule(Kam::Skupina).forced, Komu::Vsetkym);
        QVERIFY(komuRule(Kam::Jingl).enabled && komuRule(Kam::VerejneKlabosy).enabled);
    }

    // A default choice previews as everyone and jingle. With selected recipients, the raw edit3
    // text, separators included, stands in place of "Všetkým".
    void previewLine()
    {
        ConsoleChoice c;
        c.text = QStringLiteral("Dobrý deň");
        c.jingle = QStringLiteral("Vrana");
        QCOMPARE(preview(c), QStringLiteral("Všetkým Jingl Vrana Dobrý deň"));
        c.kam = Kam::Skupina;
        c.group = QStringLiteral("Sovy");
        QCOMPARE(preview(c), QStringLiteral("Všetkým Skupina:Sovy Dobrý deň"));
        c.kam = Kam::DolezitaSprava;
        c.komu = Komu::Vybranym;
        c.edit3 = QStringLiteral("Jano") + QChar(5);
        QCOMPARE(preview(c),
                 QStringLiteral("Jano") + QChar(5) + QStringLiteral(" Dôležitá správa Dobrý deň"));
    }

    // komu is 0 for everyone and 1 for selected members. Public chat to selected members sends one
    // ICQ line per name in edit3, but no names means no packets.
    void sendingTable_data()
    {
        QTest::addColumn<int>("kam");
        QTest::addColumn<int>("komu");
        QTest::addColumn<QString>("edit3");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Packets>("packets");
        const QString f(QChar(5));
        const QString two = QStringLiteral("Jano") + f + QStringLiteral("Peter") + f;
        const QString t = QStringLiteral("Ahoj");
        QTest::newRow("public to all") << int(Kam::VerejneKlabosy) << 0 << QString() << QString() << t
                                       << Packets{{Msg::Chat, "Mod: Ahoj"}};
        QTest::newRow("public, no text selected") << int(Kam::VerejneKlabosy) << 0 << QString() << QString()
                                                  << QString() << Packets{{Msg::Chat, "Mod: "}};
        QTest::newRow("public to Jano and Peter")
            << int(Kam::VerejneKlabosy) << 1 << two << QString() << t
            << Packets{{Msg::ICQ, "Mod->Jano: Ahoj"}, {Msg::ICQ, "Mod->Peter: Ahoj"}};
        QTest::newRow("public to nobody selected")
            << int(Kam::VerejneKlabosy) << 1 << QString() << QString() << t << Packets{};
        // A private talk uses the member field, not edit3, and writes the line into both
        // directions of the channel. Without a member, or when addressed to everyone, nothing is
        // sent.
        QTest::newRow("private talk")
            << int(Kam::SukromnyKanal) << 1 << QString() << QStringLiteral("Jano") << t
            << Packets{{Msg::Chat, "Mod\x06Jano\x05Mod: Ahoj"}, {Msg::Chat, "Jano\x06Mod\x05Mod: Ahoj"}};
        QTest::newRow("private talk to all")
            << int(Kam::SukromnyKanal) << 0 << QString() << QStringLiteral("Jano") << t << Packets{};
        QTest::newRow("private talk, nobody chosen")
            << int(Kam::SukromnyKanal) << 1 << QString() << QString() << t << Packets{};
        QTest::newRow("group") << int(Kam::Skupina) << 0 << QString() << QString() << t
                               << Packets{{Msg::Chat, "Sovy\x05Mod: Ahoj"}};
        QTest::newRow("important to all") << int(Kam::DolezitaSprava) << 0 << QString() << QString() << t
                                          << Packets{{Msg::Message, "\x05"
                                                                    "Ahoj"}};
        QTest::newRow("important to one")
            << int(Kam::DolezitaSprava) << 1 << QString() << QStringLiteral("Jano") << t
            << Packets{{Msg::Message, "Jano\x05"
                                      "Ahoj"}};
        // An important message to one recipient also reads member. Names in edit3 do not count, so
        // this row sends nothing.
        QTest::newRow("important, nobody chosen")
            << int(Kam::DolezitaSprava) << 1 << two << QString() << t << Packets{};
        QTest::newRow("jingle to all") << int(Kam::Jingl) << 0 << QString() << QString() << t
                                       << Packets{{Msg::Moderator, "\x05"
                                                                   "Ahoj\x05Vrana"}};
        QTest::newRow("jingle to one") << int(Kam::Jingl) << 1 << QString() << QStringLiteral("Jano") << t
                                       << Packets{{Msg::Moderator, "Jano\x05"
                                                                   "Ahoj\x05Vrana"}};
    }
    // Group, jingle and nick are the same in every row, so only the route, recipients and text
    // vary. The packets are compared in order by type and line.
    void sendingTable()
    {
        QFETCH(int, kam);
        QFETCH(int, komu);
        QFETCH(Packets, packets);
        ConsoleChoice c;
        c.kam = Kam(kam);
        c.komu = Komu(komu);
        QFETCH(QString, edit3);
        QFETCH(QString, member);
        QFETCH(QString, text);
        c.edit3 = edit3;
        c.member = member;
        c.text = text;
        c.group = QStringLiteral("Sovy");
        c.jingle = QStringLiteral("Vrana");
        c.nick = "Mod";
        const QList<Outgoing> out = sending(c);
        QCOMPARE(out.size(), packets.size());
        for (int i = 0; i < out.size(); ++i) {
            QCOMPARE(int(out.at(i).type), packets.at(i).first);
            QCOMPARE(out.at(i).line, packets.at(i).second);
        }
    }

    // The text and jingle name start as QString and must arrive in CP1250. The nick is given as
    // CP1250 bytes already. With no recipient, the line opens with the separator.
    void slovakTextsTravelInCp1250()
    {
        ConsoleChoice c;
        c.kam = Kam::Jingl;
        c.text = QStringLiteral("Víťazi kola");
        c.jingle = QStringLiteral("Stupeň víťazov");
        c.nick = cp("Učiteľka");
        const QList<Outgoing> out = sending(c);
        QCOMPARE(out.size(), 1);
        QCOMPARE(out.at(0).line, QByteArray("\x05") + cp("Víťazi kola") + '\x05' + cp("Stupeň víťazov"));
    }
};

// Runs without a widget application, since nothing here creates a window.
QTEST_GUILESS_MAIN(TestModerationCore)
#include "test_moderation_core.moc"
