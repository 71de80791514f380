// The small rules of the invitation screens: reading a pasted link, the refusal kinds, the contact,
// the short token, the validity and the role label.
#include "presentation/family_invite/invite_format.h"

#include <QtTest>

// QTest carries table cells as QVariant values, so the enum is declared to Qt's meta-type system
// before a column of that type is added and fetched.
Q_DECLARE_METATYPE(InviteErrorKind)

namespace {
// Fixed epoch seconds keep the difference between two times exact, whatever the clock or time zone
// of the machine.
QDateTime at(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds);
}
} // namespace

class TestInviteFormat : public QObject {
    Q_OBJECT
private slots:
    // The rows pin the order of the rule: trim the text, then take the decoded and trimmed token
    // parameter, then the last path segment, and otherwise give back the whole trimmed text.
    void normalizeToken_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("token");
        QTest::newRow("bare token with blanks") << "  abc123 \n" << "abc123";
        QTest::newRow("query token wins over the path")
            << "https://q.test/join/seg?token=%20tok42%20" << "tok42";
        // %20%20 decodes to two blanks and trims to nothing, so the parameter counts as absent and
        // seg9 is taken from the path.
        QTest::newRow("blank query token: last segment") << "https://q.test/invite/seg9?token=%20%20" << "seg9";
        QTest::newRow("path only") << "https://q.test/invite/abc" << "abc";
        // The part after the last slash is empty, and the search does not step back to abc; the
        // user's text is kept whole.
        QTest::newRow("trailing slash: whole text") << "https://q.test/invite/abc/" << "https://q.test/invite/abc/";
        QTest::newRow("invite path ending in a slash: whole text") << "https://q.test/invite/" << "https://q.test/invite/";
        QTest::newRow("root path: whole text") << "https://q.test/" << "https://q.test/";
        QTest::newRow("scheme and host only: whole text") << " https://q.test " << "https://q.test";
        // Without a scheme the text is not read as a link at all, so even the token parameter zz
        // is left alone.
        QTest::newRow("no scheme: whole text") << "q.test/invite?token=zz" << "q.test/invite?token=zz";
        // Here invite is the host and /tok7 the path, so the last segment is still the token.
        QTest::newRow("custom scheme") << "quillane://invite/tok7" << "tok7";
        QTest::newRow("empty") << "   " << "";
    }
    void normalizeToken() {
        QFETCH(QString, text);
        QFETCH(QString, token);
        QCOMPARE(InviteFormat::normalizeToken(text), token);
    }

    void errorKind_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("given");
        QTest::addColumn<InviteErrorKind>("kind");
        QTest::newRow("expired, any case") << "Invitation EXPIRED" << true << InviteErrorKind::expired;
        QTest::newRow("revoked") << "invite was Revoked" << true << InviteErrorKind::revoked;
        // This text matches both the revoked and the limit words; the row fixes that the revoked
        // check comes first.
        QTest::newRow("revok before limit") << "revoked: limit" << true << InviteErrorKind::revoked;
        QTest::newRow("limit") << "Member LIMIT reached" << true << InviteErrorKind::limitReached;
        QTest::newRow("full") << "The clan is full" << true << InviteErrorKind::limitReached;
        QTest::newRow("already a member") << "You are already a member" << true << InviteErrorKind::limitReached;
        QTest::newRow("other text") << "Invitation not found" << true << InviteErrorKind::generic;
        QTest::newRow("no reason") << "" << false << InviteErrorKind::generic;
    }
    void errorKind() {
        QFETCH(QString, reason);
        QFETCH(bool, given);
        QFETCH(InviteErrorKind, kind);
        // A false given turns the reason into nullopt, so the blank text of the last row never
        // reaches the function.
        QCOMPARE(InviteFormat::errorKindFromReason(given ? std::optional<QString>(reason) : std::nullopt), kind);
    }

    // An at sign anywhere makes the input an e-mail, anything else that is not blank a phone; only
    // the outer blanks are cut.
    void contact_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("phone");
        QTest::newRow("e-mail trimmed") << "  a@b.c " << "a@b.c" << "";
        QTest::newRow("phone keeps inner blanks") << " +49 30 123 " << "" << "+49 30 123";
        QTest::newRow("lone at sign") << "@" << "@" << "";
        QTest::newRow("blanks: neither") << "   " << "" << "";
    }
    void contact() {
        QFETCH(QString, typed);
        QFETCH(QString, email);
        QFETCH(QString, phone);
        const InviteFormat::Contact split = InviteFormat::splitContact(typed);
        // An empty cell stands for nullopt, so a side that came back as an empty string instead of
        // unset would fail.
        QCOMPARE(split.email, email.isEmpty() ? std::nullopt : std::optional<QString>(email));
        QCOMPARE(split.phone, phone.isEmpty() ? std::nullopt : std::optional<QString>(phone));
    }

    void shortToken_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("shown");
        QTest::newRow("12 characters whole") << "abcdefghijkl" << "abcdefghijkl";
        // Beyond 12 characters the first six and the last four stay around an ellipsis: of 13
        // letters, g, h and i drop out.
        QTest::newRow("13 characters cut") << "abcdefghijklm" << QString::fromUtf8("abcdef…jklm");
    }
    void shortToken() {
        QFETCH(QString, token);
        QFETCH(QString, shown);
        QCOMPARE(InviteFormat::shortToken(token), shown);
    }

    // Hours are rounded down, and a result below one becomes 72. 47 h 59 min gives 47, while 59
    // minutes round to 0 and so show 72, as does an expiry 4000 seconds before creation.
    void validityHours_data() {
        QTest::addColumn<qint64>("created");
        QTest::addColumn<qint64>("expires");
        QTest::addColumn<qint64>("hours");
        QTest::newRow("72 h") << qint64(1000) << qint64(1000 + 72 * 3600) << qint64(72);
        QTest::newRow("47 h 59 min") << qint64(1000) << qint64(1000 + 47 * 3600 + 59 * 60) << qint64(47);
        QTest::newRow("expiry at creation") << qint64(5000) << qint64(5000) << qint64(72);
        QTest::newRow("expiry before creation") << qint64(5000) << qint64(1000) << qint64(72);
        QTest::newRow("under an hour") << qint64(1000) << qint64(1000 + 59 * 60) << qint64(72);
    }
    void validityHours() {
        QFETCH(qint64, created);
        QFETCH(qint64, expires);
        QFETCH(qint64, hours);
        FamilyInviteEntity invite;
        invite.createdAt = at(created);
        invite.expiresAt = at(expires);
        QCOMPARE(InviteFormat::validityHours(invite), hours);
    }

    void roleName() {
        const FamilyRolesCatalogEntity& catalog = defaultFamilyRolesCatalog();
        // Role id 3 has to lead to the same entry as the code member_full; an id outside the
        // catalog gives nullopt rather than a substitute name.
        QCOMPARE(InviteFormat::roleName(catalog, 3), catalog.roleByCode("member_full")->name);
        QCOMPARE(InviteFormat::roleName(catalog, 99), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestInviteFormat)
#include "tst_invite_format.moc"
