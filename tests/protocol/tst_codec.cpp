/*
 * Checks the wire protocol helpers one at a time: the packet header's check byte and its packed
 * little-endian layout, and the bounded PayloadReader against PayloadWriter. It also covers day
 * counts turned into date text, the wrapping sequence counter and the reversible text scrambling.
 * The remaining cases test the parsing and padding helpers, file checksums, path containment,
 * CP1250 conversion, the message catalogue and the fixed MemberRecord layout. Each case feeds
 * known bytes or values and compares exact results, so any change to a helper's format shows up
 * here.
 */
#include "protocol/cp1250.h"
#include "protocol/member_record.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/send_queue.h"
#include "protocol/text_helpers.h"
#include "protocol/wire.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace zorvan;

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that suffix.
class TestCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void checkByte_data();
    void checkByte();
    void headerLayoutIsLittleEndianWithoutGaps();
    void readerNeverPassesPayload_data();
    void readerNeverPassesPayload();
    void stringsAndIntegersRoundTrip();
    void dateTimeText_data();
    void dateTimeText();
    void nextSequenceWraps();
    void scrambleIsAnInvolutionAndKeepsControls();
    void nextToken_data();
    void nextToken();
    void readNumberWalksDelimitedNumbers();
    void padNumber_data();
    void padNumber();
    void hexDigits();
    void fileChecksum();
    void safePathInside_data();
    void safePathInside();
    void cp1250RoundTripAndUpperCase();
    void catalogue();
    void memberRecordFields();
};

void TestCodec::checkByte_data()
{
    QTest::addColumn<quint8>("key");
    QTest::addColumn<qint16>("type");
    QTest::addColumn<qint32>("member");
    QTest::addColumn<qint32>("length");
    QTest::addColumn<qint16>("sequence");
    QTest::addColumn<int>("expected");
    QTest::newRow("key 0 gives 0 whatever else") << quint8(0) << qint16(2) << 300 << 498 << qint16(5) << 0;
    // 2 + 7 + 44 (300 & 0xFF) + 242 (498 & 0xFF) + 5 = 300 -> 44, then the mask
    QTest::newRow("key 7 example") << quint8(7) << qint16(2) << 300 << 498 << qint16(5) << (44 ^ kWireMask);
    // Only the low byte of each field counts: 2 from the type, 1 from the key, 4 from the member,
    // 0 from the length and 0xFF from sequence -1. That makes 262, or 6 mod 256. Since % binds
    // before ^, the mask applies to that 6.
    QTest::newRow("only low bytes count") << quint8(1) << qint16(0x0102) << 0x01020304 << 0 << qint16(-1)
                                          << ((2 + 1 + 4 + 0 + 0xFF) % 256 ^ kWireMask);
}

void TestCodec::checkByte()
{
    QFETCH(quint8, key);
    QFETCH(qint16, type);
    QFETCH(qint32, member);
    QFETCH(qint32, length);
    QFETCH(qint16, sequence);
    QFETCH(int, expected);
    PacketHeader h;
    h.MessageType = type;
    h.KeyByte = key;
    h.MemberField = member;
    h.PayloadLength = length;
    h.Sequence = sequence;
    // The header is filled field by field with no payload, so the check byte depends only on these
    // five inputs.
    QCOMPARE(int(h.computeCheckByte()), expected);
}

void TestCodec::headerLayoutIsLittleEndianWithoutGaps()
{
    const QByteArray bytes = makePacket(Msg::Prihlas, -1, 2, QByteArray("abc")).toBytes();
    // The header is fourteen bytes with no padding. Type 1 is 0100, then two single bytes, member
    // -1 as ffffffff, payload length 3 as 03000000 and the 2 given to makePacket as 0200. The
    // payload follows.
    const QByteArray expected = QByteArray::fromHex("0100" "00" "00" "ffffffff" "03000000" "0200") + "abc";
    QCOMPARE(bytes, expected);
    Packet back;
    QVERIFY(Packet::fromBytes(bytes, back));
    QCOMPARE(back.type(), qint16(Msg::Prihlas));
    QCOMPARE(back.member(), -1);
    QCOMPARE(back.payload, QByteArray("abc"));
    // Sixteen bytes hold the 14-byte header but only two of the three payload bytes, so decoding
    // fails.
    QVERIFY(!Packet::fromBytes(bytes.left(16), back));
}

void TestCodec::readerNeverPassesPayload_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("ok");
    // A zero length byte is a valid empty string. Each failing row lacks bytes: a length of 5 with
    // two characters, no length byte, one int16 byte, three int32 bytes, seven of the eight date
    // bytes, or three bytes for a 10-character fixed field.
    QTest::newRow("empty string") << QByteArray("\x00", 1) << "str" << true;
    QTest::newRow("length byte past end") << QByteArray("\x05" "ab") << "str" << false;
    QTest::newRow("missing length byte") << QByteArray() << "str" << false;
    QTest::newRow("int16 short") << QByteArray("\x01") << "int16" << false;
    QTest::newRow("int32 short") << QByteArray("\x01\x02\x03") << "int32" << false;
    QTest::newRow("date short") << QByteArray(7, '\0') << "date" << false;
    QTest::newRow("fixed string room missing") << QByteArray("\x02" "ab") << "fixed10" << false;
}

void TestCodec::readerNeverPassesPayload()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, field);
    QFETCH(bool, ok);
    PayloadReader r(payload);
    QByteArray s;
    QString t;
    qint16 a;
    qint32 b;
    bool got = false;
    if (field == "str")
        got = r.ReadStr(s);
    else if (field == "int16")
        got = r.ReadInt16(a);
    else if (field == "int32")
        got = r.ReadInt32(b);
    else if (field == "date")
        got = r.ReadDateTime(t);
    else if (field == "fixed10")
        got = r.ReadFixedStr(10, s);
    QCOMPARE(got, ok);
    QCOMPARE(r.ok(), ok);
    // A failed read consumes nothing, so the cursor stays at 0. The empty string consumed only its
    // length byte.
    if (!ok) {
        QCOMPARE(r.cursor(), 0);
        qint32 more;
        QVERIFY(!r.ReadInt32(more)); // a failed reader stays failed
    } else {
        QCOMPARE(r.cursor(), 1);
        QVERIFY(s.isEmpty());
    }
}

void TestCodec::stringsAndIntegersRoundTrip()
{
    PayloadWriter w;
    w.WriteStr("Jano").WriteInt32(-123456).WriteInt16(-2).WriteByte(200).WriteFixedStr("ab", 5);
    w.WriteStr(QByteArray(300, 'x')); // a length byte holds at most 255
    PayloadReader r(w.bytes());
    QByteArray s, f, longStr;
    qint32 i;
    qint16 h;
    quint8 b;
    QVERIFY(r.ReadStr(s) && r.ReadInt32(i) && r.ReadInt16(h) && r.ReadByte(b) && r.ReadFixedStr(5, f));
    QVERIFY(r.ReadStr(longStr));
    QCOMPARE(s, QByteArray("Jano"));
    QCOMPARE(i, -123456);
    QCOMPARE(h, qint16(-2));
    QCOMPARE(b, quint8(200));
    // The fixed field reads back without the bytes that filled it out to five.
    QCOMPARE(f, QByteArray("ab"));
    // Only 255 of the 300 characters were written, and atEnd shows nothing else follows them.
    QCOMPARE(longStr.size(), 255);
    QVERIFY(r.atEnd());
}

void TestCodec::dateTimeText_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("text");
    // The double counts days, and its fraction is the time of day. So .5 prints 12:00:00 and
    // 25509/86400 prints 07:05:09. A whole number prints the date alone, and a value too large for
    // a date gives empty text.
    QTest::newRow("midnight has no time") << 45000.0 << "15.03.2023";
    QTest::newRow("noon") << 45000.5 << "15.03.2023 12:00:00";
    QTest::newRow("day zero") << 0.0 << "30.12.1899";
    QTest::newRow("seconds") << 45000.0 + (3600.0 * 7 + 60 * 5 + 9) / 86400.0 << "15.03.2023 07:05:09";
    QTest::newRow("nonsense is empty, not a crash") << 1e300 << "";
}

void TestCodec::dateTimeText()
{
    QFETCH(double, days);
    QFETCH(QString, text);
    PayloadWriter w;
    w.WriteDouble(days);
    PayloadReader r(w.bytes());
    QString got;
    QVERIFY(r.ReadDateTime(got));
    QCOMPARE(got, text);
    // Eight bytes are consumed in every row, including the one that gives empty text.
    QCOMPARE(r.cursor(), 8);
}

void TestCodec::nextSequenceWraps()
{
    SequenceCounter c;
    QCOMPARE(c.NextSequence(), qint16(2)); // the counter starts at 1, so the first packet carries 2
    // From 32766 the counter still hands out 32767, then wraps to 1 rather than to 0 or a negative
    // value.
    c.reset(32766);
    QCOMPARE(c.NextSequence(), qint16(32767));
    QCOMPARE(c.NextSequence(), qint16(1));
}

void TestCodec::scrambleIsAnInvolutionAndKeepsControls()
{
    QByteArray all;
    for (int c = 0; c < 256; ++c)
        all.append(char(c));
    // Scrambling twice restores all 256 byte values, while one pass changes at least one. Codes
    // below 32 stay put, and no other code becomes one below 32.
    const QByteArray once = ScrambleText(all);
    QCOMPARE(ScrambleText(once), all);
    QVERIFY(once != all);
    for (int c = 0; c < 256; ++c) {
        if (c < 32)
            QCOMPARE(int(quint8(once[c])), c);
        // scrambling never creates a control character
        QVERIFY((quint8(once[c]) >= 32) == (c >= 32));
    }
}

void TestCodec::nextToken_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("dest");
    QTest::addColumn<QByteArray>("rest");
    // NextToken moves the text before the first 0x05 into dest and leaves what follows the
    // separator in source. Without a separator it takes everything, and a leading separator gives
    // an empty field.
    QTest::newRow("no separator") << QByteArray("abc") << QByteArray("abc") << QByteArray();
    QTest::newRow("trailing separator") << QByteArray("ab\x05") << QByteArray("ab") << QByteArray();
    QTest::newRow("two fields") << QByteArray("ab\x05" "cd\x05" "e") << QByteArray("ab") << QByteArray("cd\x05" "e");
    QTest::newRow("empty first") << QByteArray("\x05" "x") << QByteArray() << QByteArray("x");
}

void TestCodec::nextToken()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, dest);
    QFETCH(QByteArray, rest);
    QByteArray d;
    NextToken(source, d);
    QCOMPARE(d, dest);
    QCOMPARE(source, rest);
}

void TestCodec::readNumberWalksDelimitedNumbers()
{
    // Positions count from 1. Reading 12 from position 1 leaves pos at 4, past the comma, and the
    // next read ends at 7, beyond the five-character text. A non-digit at pos yields 0 and steps
    // over it.
    int pos = 1;
    QCOMPARE(ReadNumber("12,34", pos), 12);
    QCOMPARE(pos, 4);
    QCOMPARE(ReadNumber("12,34", pos), 34);
    QCOMPARE(pos, 7);
    pos = 1;
    QCOMPARE(ReadNumber("x1", pos), 0);
    QCOMPARE(pos, 2);
    pos = 10; // beyond the text: nothing read, no crash
    QCOMPARE(ReadNumber("12", pos), 0);
}

void TestCodec::padNumber_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("padded") << 7 << 4 << QByteArray("0007");
    QTest::newRow("already wide") << 12345 << 3 << QByteArray("12345");
    // Zeros pad up to the width but never more than nine: width 15 for 1 gives nine zeros and the
    // digit.
    QTest::newRow("at most nine zeros") << 1 << 15 << QByteArray("0000000001");
}

void TestCodec::padNumber()
{
    QFETCH(int, n);
    QFETCH(int, width);
    QFETCH(QByteArray, text);
    QCOMPARE(PadNumber(n, width), text);
}

void TestCodec::hexDigits()
{
    // Digit values accept either letter case, while HexDigitChar writes capitals.
    QCOMPARE(HexDigitValue('7'), 7);
    QCOMPARE(HexDigitValue('b'), 11);
    QCOMPARE(HexDigitValue('F'), 15);
    QCOMPARE(HexDigitChar(10), 'A');
    QCOMPARE(HexDigitChar(3), '3');
    QCOMPARE(RemoveSpaces(" a b  c "), QByteArray("abc"));
}

void TestCodec::fileChecksum()
{
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty");
    const QString data = dir.filePath("data");
    QFile(empty).open(QIODevice::WriteOnly);
    QFile f(data);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray bytes(70000, '\xff'); // spans two 65000-byte blocks
    f.write(bytes);
    f.close();
    // An empty file sums to 0 and a missing file reports -1. AddTextBytes counts bytes as
    // unsigned, so 0xff adds 255, not -1.
    QCOMPARE(FileChecksum(empty), 0);
    QCOMPARE(FileChecksum(dir.filePath("missing")), -1);
    QCOMPARE(FileChecksum(data), qint32(70000 * 256));
    qint32 sum = 10;
    AddTextBytes("\x01\xff", sum);
    QCOMPARE(sum, 10 + 1 + 255);
}

void TestCodec::safePathInside_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inside");
    // SafePathInside returns an empty string for a refused name: parent steps even behind a
    // subfolder, absolute paths, drive letters and empty names. Backslashes count as separators,
    // and an accepted path lies under the folder followed by '/'.
    QTest::newRow("plain") << "sound.wav" << true;
    QTest::newRow("subfolder with backslash") << "obr\\a.gif" << true;
    QTest::newRow("parent step") << "../evil" << false;
    QTest::newRow("hidden parent step") << "a\\..\\..\\evil" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("drive") << "C:\\evil.exe" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCodec::safePathInside()
{
    QFETCH(QString, name);
    QFETCH(bool, inside);
    QTemporaryDir dir;
    const QString path = SafePathInside(dir.path(), name);
    QCOMPARE(!path.isEmpty(), inside);
    if (inside)
        QVERIFY(path.startsWith(dir.path() + '/'));
}

void TestCodec::cp1250RoundTripAndUpperCase()
{
    const QString text = QStringLiteral("Ďatľotest šťastný žiak ôsmy");
    const QByteArray bytes = toCp1250(text);
    QCOMPARE(bytes.size(), text.size()); // one byte a character
    QCOMPARE(quint8(bytes[0]), quint8(0xCF)); // Ď
    QCOMPARE(fromCp1250(bytes), text);
    QCOMPARE(fromCp1250(upperCp1250(bytes)), text.toUpper());
    // The euro sign maps to 0x80, and a character missing from the code page becomes '?', one byte
    // each.
    QCOMPARE(toCp1250(QStringLiteral("a€\u4e2d")), QByteArray("a\x80?"));
    // Upper-casing keeps one byte per character: ß stays, ä/ô/ľ get their capitals.
    QCOMPARE(upperCp1250(toCp1250(QStringLiteral("ßäôľx"))), toCp1250(QStringLiteral("ßÄÔĽX")));
}

void TestCodec::catalogue()
{
    QCOMPARE(MessageName(0), QByteArray("Regist"));
    QCOMPARE(MessageName(26), QByteArray("Ack"));
    QCOMPARE(MessageName(76), QByteArray("HexamIni"));
    // Types 77 and -1 have no name, while each type below Msg::Count has one of at most 14
    // characters.
    QVERIFY(MessageName(77).isEmpty());
    QVERIFY(MessageName(-1).isEmpty());
    for (int t = 0; t < Msg::Count; ++t)
        QVERIFY2(!MessageName(t).isEmpty() && MessageName(t).size() <= 14, qPrintable(QString::number(t)));
    // Sel and Ini messages map to game kinds and back, and a message of neither family gives -1.
    QCOMPARE(gameKindOfSel(Msg::SachSel), 2);
    QCOMPARE(gameIniMessage(7), qint16(Msg::HexamIni));
    QCOMPARE(gameKindOfIni(Msg::KlobasIni), 6);
    QCOMPARE(gameKindOfSel(Msg::Chat), -1);
}

void TestCodec::memberRecordFields()
{
    MemberRecord r = MemberRecord::newRegistration();
    QCOMPARE(r.bytes().size(), 498);
    QCOMPARE(r.schoolYear(), qint8(-1));
    QCOMPARE(r.picture(), qint16(-1));
    QCOMPARE(quint8(r.bytes()[202]), quint8(255));
    QCOMPARE(quint8(r.bytes()[465]), quint8(255));
    QCOMPARE(quint8(r.bytes()[466]), quint8(255));
    // The login name is a length byte at offset 0 followed by at most 10 characters. A
    // 12-character name is cut to 10, and the next field starts untouched at 11.
    r.setText(MemberRecord::LoginName, "ABCDEFGHIJKL");
    QCOMPARE(r.text(MemberRecord::LoginName), QByteArray("ABCDEFGHIJ"));
    QCOMPARE(int(r.bytes()[0]), 10);
    QCOMPARE(r.bytes()[11], '\0'); // the password field starts untouched
    r.setText(MemberRecord::Nick, "Jano");
    QCOMPARE(r.bytes().mid(184, 5), QByteArray("\x04Jano"));
    QCOMPARE(r.loginPayload().size(), 53);
    // A short record from the wire never reads past its bytes.
    const MemberRecord shortOne = MemberRecord::fromBytes(QByteArray("\x0aXY"));
    // The length byte claims 10 but only XY follows, so the eight missing characters read as zero
    // bytes.
    QCOMPARE(shortOne.text(MemberRecord::LoginName), QByteArray("XY").append(QByteArray(8, '\0')));
}

QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
