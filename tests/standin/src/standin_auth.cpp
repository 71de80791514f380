#include "standin_auth.h"
#include "standin_media_store.h"
#include "standin_oauth.h"
#include "standin_people.h"
#include "standin_shares.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QSet>

namespace {
// Gives two hex characters for each random byte, so randomHex(16) yields 32 characters. Being
// plain ASCII, the result can go into JSON and headers as it is.
QByteArray randomHex(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    return raw.toHex();
}

// The salt goes in front as the hex text that setPassword stored, not as the bytes it stands for.
// The digest returned is raw. Both setPassword and checkPassword go through here, so a change to
// the recipe keeps them in step but no longer matches hashes already stored.
QByteArray hashPassword(const QByteArray& salt, const QString& password) {
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

// A missing key, a null and a value of another type all come back as an empty string. Callers
// therefore need just one isEmpty() check: {"email": 5} is refused the same way as a body without
// an email.
QString text(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// The short form that goes with a sign-in answer; profileJson builds the fuller one for
// "/auth/me".
QJsonObject userJson(const StandinAccount& account) {
    return QJsonObject{{QStringLiteral("email"), account.email},
                       {QStringLiteral("username"), account.username}};
}

// The dossier's counts as the server keeps them: the account's personal library (the trash left
// out), its people and the links it made.
QJsonObject countedFigures(StandinServer& server, const StandinAccount& account) {
    // Nothing is cached: each call walks the stores again, so a change to media, people or shares
    // shows in the next profile answer.
    auto& media = server.state<StandinMediaStore>();
    const qint64 space = media.personalSpace(account.id);
    qint64 photos = 0, videos = 0, favourites = 0;
    QSet<int> years;
    // A medium in the trash is skipped before it is counted anywhere, so it adds neither to the
    // favourites nor to the years.
    for (const StandinMediaRecord& r : media.space(space)) {
        if (r.trashed())
            continue;
        (r.video ? videos : photos)++;
        favourites += r.favorite ? 1 : 0;
        // A time of 0 counts as no date; without this check such media would add 1970 to the
        // years. The set keeps each year once, so three photos from 2020 and one from 2021 make
        // total_years 2.
        if (r.shotAtSecs != 0)
            years.insert(r.date().year());
    }
    qint64 people = 0;
    // People belong to a space and not to an account, hence the comparison with the personal
    // space; shares below carry the owner's account id.
    for (const StandinPerson& p : server.state<StandinPeopleStore>().people)
        people += p.space == space ? 1 : 0;
    qint64 shares = 0;
    for (const StandinShare& share : server.state<StandinSharesStore>().shares)
        shares += share.ownerId == account.id ? 1 : 0;
    return QJsonObject{{QStringLiteral("total_files"), photos + videos},
                       {QStringLiteral("total_photos"), photos},
                       {QStringLiteral("total_videos"), videos},
                       {QStringLiteral("total_years"), qint64(years.size())},
                       {QStringLiteral("favorites_count"), favourites},
                       {QStringLiteral("people_count"), people},
                       {QStringLiteral("shares_count"), shares}};
}

// Builds the whole "/auth/me" answer from the account and the counted figures. PATCH answers with
// it too, so a client sees the changed profile without asking again.
QJsonObject profileJson(StandinServer& server, const StandinAccount& account) {
    QJsonObject user{
        {QStringLiteral("id"), account.id},       {QStringLiteral("username"), account.username},
        {QStringLiteral("email"), account.email}, {QStringLiteral("registered_at"), account.registeredAt},
        {QStringLiteral("role"), account.role},   {QStringLiteral("ai_enabled"), account.aiEnabled}};
    // An account without a language gets no "language" key at all, rather than an empty string.
    if (!account.language.isEmpty())
        user.insert(QStringLiteral("language"), account.language);
    const QJsonObject counted = countedFigures(server, account);
    QJsonObject stats;
    // The choice is made key by key: a figure in account.stats wins, even when it is 0, and the
    // counted one fills in where the key is absent. With the figures of standinFillProfileFigures,
    // total_files is the set 12480 while total_years is still counted. A new figure has to be
    // added to this list as well as to countedFigures.
    for (const char* key : {"total_files", "total_photos", "total_videos", "total_years", "favorites_count",
                            "people_count", "shares_count"}) {
        const QString name = QLatin1String(key);
        stats.insert(name, account.stats.contains(name) ? account.stats.value(name).toInteger(0)
                                                        : counted.value(name).toInteger(0));
    }
    return QJsonObject{
        {QStringLiteral("success"), true},
        {QStringLiteral("user"), user},
        {QStringLiteral("stats"), stats},
        {QStringLiteral("storage"), QJsonObject{{QStringLiteral("used_bytes"), account.usedBytes},
                                                {QStringLiteral("quota_bytes"), account.quotaBytes}}}};
}

// A rough check on the first "@": it needs something before and after it, and no space anywhere.
// "a@b" passes (position 1, length 3), while "a@" fails because position 1 is not below 2 - 1, and
// a text without "@" fails with position -1.
bool plausibleEmail(const QString& email) {
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    return at > 0 && at < email.size() - 1 && !email.contains(QLatin1Char(' '));
}

// Counted in QString's UTF-16 units, so a character outside the basic plane counts as two.
// Registration, password change and social registration share this limit.
constexpr int kMinPasswordLength = 6;

// Issues a new token on each call, so signing in again leaves the tokens of earlier sign-ins in
// place.
StandinReply signedIn(StandinAuthStore& store, const StandinAccount& account) {
    return StandinReply::json(QJsonObject{{QStringLiteral("success"), true},
                                          {QStringLiteral("token"), store.issueToken(account.id)},
                                          {QStringLiteral("user"), userJson(account)}});
}
} // namespace

// Does not look for duplicates: callers that need a unique address or name ask byEmail and
// byUsername first. Ids count upwards and removal does not hand one back for reuse.
StandinAccount& StandinAuthStore::addAccount(const QString& username, const QString& email,
                                             const QString& password) {
    StandinAccount account;
    account.id = m_nextId++;
    account.username = username;
    account.email = email;
    account.registeredAt = QDateTime::currentSecsSinceEpoch();
    setPassword(account, password);
    m_accounts.push_back(account);
    // The reference is to the stored account, not to the local one above, so a caller can go on
    // setting fields on it, as the demo seed does.
    return m_accounts.back();
}

StandinAccount* StandinAuthStore::byEmail(const QString& email) {
    for (auto& a : m_accounts)
        if (a.email.compare(email, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

StandinAccount* StandinAuthStore::byUsername(const QString& username) {
    for (auto& a : m_accounts)
        if (a.username.compare(username, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

StandinAccount* StandinAuthStore::byId(qint64 id) {
    for (auto& a : m_accounts)
        if (a.id == id)
            return &a;
    return nullptr;
}

// Takes the account's tokens along, so none is left that points to a missing id. erase() returns
// the next position, which is why the loop header has no step of its own.
void StandinAuthStore::removeAccount(qint64 id) {
    m_accounts.remove_if([id](const StandinAccount& a) { return a.id == id; });
    for (auto it = m_tokens.begin(); it != m_tokens.end();)
        it = it.value() == id ? m_tokens.erase(it) : std::next(it);
}

bool StandinAuthStore::checkPassword(const StandinAccount& account, const QString& password) const {
    return hashPassword(account.salt, password) == account.passwordHash;
}

// Draws a new salt each time, so setting the same password again still gives a different hash. The
// salt must be stored before hashing, as the hash is made from it.
void StandinAuthStore::setPassword(StandinAccount& account, const QString& password) {
    account.salt = randomHex(16);
    account.passwordHash = hashPassword(account.salt, password);
}

QString StandinAuthStore::issueToken(qint64 accountId) {
    const QString token = QString::fromLatin1(randomHex(24));
    m_tokens.insert(token, accountId);
    return token;
}

void StandinAuthStore::revokeToken(const QString& token) {
    m_tokens.remove(token);
}

// The token stays in m_tokens and is only marked. accountForToken then finds no account for it,
// while tokensOf still lists it, and standinAuthed can tell it from an unknown token by answering
// 498 instead of 401.
void StandinAuthStore::expireToken(const QString& token) {
    m_expired.insert(token);
}

// Null for an empty, expired or unknown token, and also when byId no longer finds the account. The
// expired mark is looked at first because such a token may still be in m_tokens.
StandinAccount* StandinAuthStore::accountForToken(const QString& token) {
    if (token.isEmpty() || m_expired.contains(token))
        return nullptr;
    const auto it = m_tokens.constFind(token);
    return it == m_tokens.constEnd() ? nullptr : byId(it.value());
}

QStringList StandinAuthStore::tokensOf(qint64 accountId) const {
    QStringList out;
    for (auto it = m_tokens.begin(); it != m_tokens.end(); ++it)
        if (it.value() == accountId)
            out << it.key();
    return out;
}

// For handlers that work with or without a signed-in user: they get null where standinAuthed would
// refuse, and no token is rotated.
StandinAccount* standinUser(StandinServer& server, const StandinRequest& request) {
    return server.state<StandinAuthStore>().accountForToken(request.bearerToken());
}

// The returned handler keeps a reference to the server, so it must not be called once the server
// is gone. The wrapped handler runs only with an account found, and gets it as a reference into
// the store that it may change.
StandinHandler standinAuthed(StandinServer& server, StandinAuthedHandler handler) {
    return [&server, handler = std::move(handler)](const StandinRequest& request) {
        auto& store = server.state<StandinAuthStore>();
        const QString token = request.bearerToken();
        // Must come before the account lookup: accountForToken returns null for an expired token
        // too, and the client would then get 401 instead of 498.
        if (store.isExpired(token))
            return StandinReply::json(
                QJsonObject{{QStringLiteral("message"), QStringLiteral("Session expired")}}, 498);
        StandinAccount* account = store.accountForToken(token);
        if (!account)
            return StandinReply::error(401, QStringLiteral("UNAUTHORIZED"),
                                       QStringLiteral("Sign-in required"));
        // Copied before the handler runs, because DELETE "/auth/me" removes the account and leaves
        // the pointer dangling. After the call, only this id may be used.
        const qint64 id = account->id;
        StandinReply reply = handler(request, *account);
        // Asks the store again after the handler: an account it deleted or a token it revoked or
        // expired must not earn a successor. Error replies from the handler get a new token as
        // well, since the status plays no part here.
        if (store.rotateTokens && store.byId(id) && store.accountForToken(token)) {
            const QString next = store.issueToken(id);
            // With revokeRotated off, the old token goes on working beside the new one; with it
            // on, the next request has to use the one from the header.
            if (store.revokeRotated)
                store.revokeToken(token);
            reply.withHeader("X-Auth-Token", next.toUtf8());
        }
        return reply;
    };
}

void standinFillAccountStanding(StandinAccount& account) {
    account.role = QStringLiteral("super");
    account.registeredAt = QDateTime(QDate(2019, 3, 14), QTime(9, 30), Qt::UTC).toSecsSinceEpoch();
    // 12.4 GiB, cut to whole bytes: 13314398617. The quota starts from 100LL so that the product
    // is computed in 64 bits; as int it would overflow.
    account.usedBytes = qint64(12.4 * 1024 * 1024 * 1024);
    account.quotaBytes = 100LL * 1024 * 1024 * 1024;
    account.activityYear = 0; // the current year
    // The figures follow today's date, so a test must not expect fixed values. In June the list is
    // 157, 194, 231, 268, 240, 360 and then six zeros. In January there is no earlier month, so it
    // starts with 360 and the rest are zeros.
    const int month = QDate::currentDate().month(); // 1..12
    // Emptied first, so that a second call leaves twelve entries and not twenty-four.
    account.monthlyAdded.clear();
    for (int m = 1; m <= 12; ++m) {
        qint64 count = 0;
        if (m < month - 1)
            count = 120 + 37 * m;
        else if (m == month - 1)
            count = 240;
        else if (m == month)
            count = 360; // +50 % from last month
        account.monthlyAdded.append(count);
    }
}

// Fixed figures that take the place of the counted ones in profileJson. They agree with each
// other: 11230 photos and 1250 videos make 12480 files.
void standinFillProfileFigures(StandinAccount& account) {
    standinFillAccountStanding(account);
    account.stats =
        QJsonObject{{QStringLiteral("total_files"), 12480}, {QStringLiteral("total_photos"), 11230},
                    {QStringLiteral("total_videos"), 1250}, {QStringLiteral("favorites_count"), 1042},
                    {QStringLiteral("people_count"), 86},   {QStringLiteral("shares_count"), 1315}};
}

void registerAuthRoutes(StandinServer& server) {
    // The handlers run long after this function returns, so they copy this pointer and fetch the
    // stores at each request. The server must outlive them.
    StandinServer* s = &server;

    server.route("POST", QStringLiteral("/auth/login"), [s](const StandinRequest& request) {
        auto& store = s->state<StandinAuthStore>();
        const QJsonObject body = request.object();
        const QString email = text(body, QStringLiteral("email"));
        const QString password = text(body, QStringLiteral("password"));
        if (email.isEmpty() || password.isEmpty())
            return StandinReply::error(422, QStringLiteral("VALIDATION_FAILED"),
                                       QStringLiteral("email and password are required"));
        // The same answer for an unknown address and a wrong password.
        StandinAccount* account = store.byEmail(email);
        // The null check has to stand first, as checkPassword needs an account.
        if (!account || !store.checkPassword(*account, password))
            return StandinReply::error(401, QStringLiteral("INVALID_CREDENTIALS"),
                                       QStringLiteral("Incorrect email or password"));
        return signedIn(store, *account);
    });

    server.route("POST", QStringLiteral("/auth/register"), [s](const StandinRequest& request) {
        auto& store = s->state<StandinAuthStore>();
        const QJsonObject body = request.object();
        const QString username = text(body, QStringLiteral("username")).trimmed();
        const QString email = text(body, QStringLiteral("email")).trimmed();
        const QString password = text(body, QStringLiteral("password"));
        // The form of the data is checked before the duplicates, so a short password gives 422
        // even for a taken address. When address and name are both taken, the address is the one
        // reported. The password is not trimmed: spaces are part of it and count towards its
        // length.
        if (username.isEmpty() || !plausibleEmail(email) || password.size() < kMinPasswordLength)
            return StandinReply::error(422, QStringLiteral("VALIDATION_FAILED"),
                                       QStringLiteral("Invalid registration data"));
        if (store.byEmail(email))
            return StandinReply::error(409, QStringLiteral("EMAIL_EXISTS"),
                                       QStringLiteral("Email already registered"));
        if (store.byUsername(username))
            return StandinReply::error(409, QStringLiteral("USERNAME_EXISTS"),
                                       QStringLiteral("Username already taken"));
        StandinAccount& account = store.addAccount(username, email, password);
        return StandinReply::json(QJsonObject{{QStringLiteral("success"), true},
                                              {QStringLiteral("token"), store.issueToken(account.id)}});
    });

    server.route("POST", QStringLiteral("/auth/logout"), [s](const StandinRequest& request) {
        auto& store = s->state<StandinAuthStore>();
        const QString token = request.bearerToken();
        // Not wrapped in standinAuthed, so an expired token gets 401 here and not 498, and no new
        // token is issued. Logging out twice with one token gives 401 the second time.
        if (!store.accountForToken(token))
            return StandinReply::error(401, QStringLiteral("UNAUTHORIZED"),
                                       QStringLiteral("Sign-in required"));
        store.revokeToken(token);
        return StandinReply::json(QJsonObject{{QStringLiteral("success"), true}});
    });

    server.route("GET", QStringLiteral("/auth/me"),
                 standinAuthed(server, [s](const StandinRequest&, StandinAccount& account) {
                     return StandinReply::json(profileJson(*s, account));
                 }));

    server.route(
        "PATCH", QStringLiteral("/auth/me"),
        standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
            auto& store = s->state<StandinAuthStore>();
            const QJsonObject body = request.object();
            // Names the field at fault so that a form can mark it, which the plain error replies
            // of the other routes do not do. The code doubles as the message.
            const auto refuse = [](int status, const QString& code, const QString& field) {
                return StandinReply::json(QJsonObject{{QStringLiteral("error_code"), code},
                                                      {QStringLiteral("message"), code},
                                                      {QStringLiteral("field"), field}},
                                          status);
            };
            // An absent key leaves the field alone, while a key with an empty, blank or non-string
            // value is refused with 400.
            if (body.contains(QStringLiteral("username"))) {
                const QString username = text(body, QStringLiteral("username")).trimmed();
                if (username.isEmpty())
                    return refuse(400, QStringLiteral("VALIDATION_FAILED"), QStringLiteral("username"));
                // Finding oneself is no conflict, so an account can send its name unchanged or
                // change just its case, from "demo" to "Demo".
                if (StandinAccount* other = store.byUsername(username); other && other->id != account.id)
                    return refuse(409, QStringLiteral("USERNAME_EXISTS"), QStringLiteral("username"));
            }
            if (body.contains(QStringLiteral("email"))) {
                const QString email = text(body, QStringLiteral("email")).trimmed();
                if (!plausibleEmail(email))
                    return refuse(400, QStringLiteral("VALIDATION_FAILED"), QStringLiteral("email"));
                if (StandinAccount* other = store.byEmail(email); other && other->id != account.id)
                    return refuse(409, QStringLiteral("EMAIL_EXISTS"), QStringLiteral("email"));
            }
            // Writes begin only after both fields have passed. Stored any earlier, a new username
            // would stay behind when the email in the same request is refused.
            if (body.contains(QStringLiteral("username")))
                account.username = text(body, QStringLiteral("username")).trimmed();
            if (body.contains(QStringLiteral("email")))
                account.email = text(body, QStringLiteral("email")).trimmed();
            return StandinReply::json(profileJson(*s, account));
        }));

    server.route("DELETE", QStringLiteral("/auth/me"),
                 standinAuthed(server, [s](const StandinRequest&, StandinAccount& account) {
                     // The account reference is dead after this line, so the reply must not read
                     // from it. standinAuthed then finds no account for the id and adds no token
                     // header.
                     s->state<StandinAuthStore>().removeAccount(account.id);
                     return StandinReply::json(QJsonObject{{QStringLiteral("success"), true}});
                 }));

    server.route("PATCH", QStringLiteral("/auth/ai"),
                 standinAuthed(server, [](const StandinRequest& request, StandinAccount& account) {
                     const QJsonValue enabled = request.object().value(QStringLiteral("enabled"));
                     // Only JSON true and false are taken; 1, "true" or a missing key get 422
                     // rather than being read as false.
                     if (!enabled.isBool())
                         return StandinReply::error(422, QStringLiteral("VALIDATION_FAILED"),
                                                    QStringLiteral("enabled must be a truth value"));
                     account.aiEnabled = enabled.toBool();
                     return StandinReply::json(
                         QJsonObject{{QStringLiteral("success"), true},
                                     {QStringLiteral("ai_enabled"), account.aiEnabled}});
                 }));

    server.route("PATCH", QStringLiteral("/auth/language"),
                 standinAuthed(server, [](const StandinRequest& request, StandinAccount& account) {
                     const QString language = text(request.object(), QStringLiteral("language")).trimmed();
                     if (language.isEmpty())
                         return StandinReply::error(422, QStringLiteral("LANGUAGE_REQUIRED"),
                                                    QStringLiteral("No language given"));
                     if (!StandinAuthStore::kLanguages.contains(language))
                         return StandinReply::error(422, QStringLiteral("LANGUAGE_UNSUPPORTED"),
                                                    QStringLiteral("Unsupported language"));
                     account.language = language;
                     return StandinReply::json(QJsonObject{{QStringLiteral("success"), true}});
                 }));

    server.route("POST", QStringLiteral("/auth/change-password"),
                 standinAuthed(server, [s](const StandinRequest& request, StandinAccount& account) {
                     const QString password = text(request.object(), QStringLiteral("password"));
                     if (password.size() < kMinPasswordLength)
                         return StandinReply::error(422, QStringLiteral("VALIDATION_FAILED"),
                                                    QStringLiteral("Password too short"));
                     s->state<StandinAuthStore>().setPassword(account, password);
                     return StandinReply::json(QJsonObject{{QStringLiteral("success"), true}});
                 }));

    server.route("GET", QStringLiteral("/profile/activity"),
                 standinAuthed(server, [](const StandinRequest& request, StandinAccount& account) {
                     // An activityYear of 0 means the current year. A "year" in the query replaces
                     // either, and one that is not a number becomes 0. It changes only the year in
                     // the reply: the months are the account's one list in each case.
                     qint64 year =
                         account.activityYear > 0 ? account.activityYear : QDate::currentDate().year();
                     if (request.query.hasQueryItem(QStringLiteral("year")))
                         year = request.query.queryItemValue(QStringLiteral("year")).toLongLong();
                     QJsonArray months;
                     for (qint64 count : account.monthlyAdded)
                         months.append(count);
                     return StandinReply::json(QJsonObject{{QStringLiteral("year"), year},
                                                           {QStringLiteral("monthly_added"), months}});
                 }));

    // Social sign-in. Identity tokens accepted: those the stand-in's provider issued (Google), those
    // of the test Apple kit with the nonce whose hash they carry, and "standin:<e-mail>[:<name>]".
    registerOAuthRoutes(server);
    // Test settings are looked at in order: a forced failure first, then a scripted list, even an
    // empty one, and the built-in pair last.
    server.route("GET", QStringLiteral("/auth/social/providers"), [s](const StandinRequest&) {
        const auto& oauth = s->state<StandinOAuthStore>();
        if (oauth.failProviders)
            return StandinReply::error(500, QStringLiteral("INTERNAL"), QStringLiteral("Providers unavailable"));
        if (oauth.providers)
            return StandinReply::json(QJsonObject{{QStringLiteral("providers"), *oauth.providers}});
        return StandinReply::json(QJsonObject{
            {QStringLiteral("providers"),
             QJsonArray{QJsonObject{{QStringLiteral("code"), QStringLiteral("google")},
                                    {QStringLiteral("name"), QStringLiteral("Google")},
                                    {QStringLiteral("client_id"), StandinOAuthStore::kClientId}},
                        QJsonObject{{QStringLiteral("code"), QStringLiteral("apple")},
                                    {QStringLiteral("name"), QStringLiteral("Apple")}}}}});
    });

    // Each accepted kind of token is brought to the form "standin", address and perhaps name, so
    // one check and one sign-in path serve them all.
    server.route("POST", QStringLiteral("/auth/social/native"), [s](const StandinRequest& request) {
        auto& store = s->state<StandinAuthStore>();
        auto& oauth = s->state<StandinOAuthStore>();
        const QJsonObject body = request.object();
        const QString provider = text(body, QStringLiteral("provider"));
        const QString idToken = text(body, QStringLiteral("id_token"));
        const auto refused = [] {
            return StandinReply::error(401, QStringLiteral("INVALID_CREDENTIALS"),
                                       QStringLiteral("Identity token refused"));
        };
        QStringList parts = idToken.split(QLatin1Char(':'));
        // A token the provider issued is recognised by its whole text, and its claims then replace
        // the split parts. An empty name is left out, so that the name in the request can fill in
        // below.
        if (provider == QLatin1String("google") && oauth.issuedIdTokens.contains(idToken)) {
            const auto claims = standinIdTokenClaims(idToken);
            parts = QStringList{QStringLiteral("standin"), claims->first};
            if (!claims->second.isEmpty())
                parts << claims->second;
        } else if (provider == QLatin1String("apple") && parts.size() == 3 &&
                   parts.first() == QLatin1String("applekit")) {
            // The token reads "applekit:<e-mail>:<hash>", where the hash is the lower-case hex
            // SHA-256 of the nonce sent in the body. A token without its nonce, or with another
            // one, is refused. It carries no name, so just two parts remain.
            const QString nonce = text(body, QStringLiteral("nonce"));
            const QString hash =
                QString::fromLatin1(QCryptographicHash::hash(nonce.toUtf8(), QCryptographicHash::Sha256).toHex());
            if (nonce.isEmpty() || hash != parts.at(2))
                return refused();
            parts = QStringList{QStringLiteral("standin"), parts.at(1)};
        }
        // Catches what no branch above rewrote: another provider, a token of another form or an
        // implausible address. The size test must precede parts.at(1), which needs a second part.
        if ((provider != QLatin1String("google") && provider != QLatin1String("apple")) || parts.size() < 2 ||
            parts.first() != QLatin1String("standin") || !plausibleEmail(parts.at(1)))
            return refused();
        const QString email = parts.at(1);
        // A known address signs in at once, whichever provider vouches for it. The reply is built
        // here and not by signedIn because omitUser lets a test leave out the user.
        if (StandinAccount* account = store.byEmail(email)) {
            QJsonObject reply{{QStringLiteral("success"), true},
                              {QStringLiteral("token"), store.issueToken(account->id)}};
            if (!oauth.omitUser)
                reply.insert(QStringLiteral("user"), userJson(*account));
            return StandinReply::json(reply);
        }
        // No account exists yet: the ticket holds provider, address and name until
        // "/auth/social/register/complete" brings it back with a password. A name in the token
        // goes before the one in the body.
        const QString ticket = QString::fromLatin1(randomHex(16));
        store.tickets.insert(
            ticket, {provider, email, parts.size() > 2 ? parts.at(2) : text(body, QStringLiteral("name"))});
        return StandinReply::json(QJsonObject{{QStringLiteral("success"), true},
                                              {QStringLiteral("registration_required"), true},
                                              {QStringLiteral("ticket"), ticket}});
    });

    server.route(
        "POST", QStringLiteral("/auth/social/register/complete"), [s](const StandinRequest& request) {
            auto& store = s->state<StandinAuthStore>();
            const QJsonObject body = request.object();
            const QString ticket = text(body, QStringLiteral("ticket"));
            const QString password = text(body, QStringLiteral("password"));
            const auto it = store.tickets.constFind(ticket);
            if (it == store.tickets.constEnd())
                return StandinReply::error(404, QStringLiteral("NOT_FOUND"),
                                           QStringLiteral("Unknown ticket"));
            // Checked while the ticket is still stored, so after a short password the client can
            // try again with the same one.
            if (password.size() < kMinPasswordLength)
                return StandinReply::error(422, QStringLiteral("VALIDATION_FAILED"),
                                           QStringLiteral("Password too short"));
            // Copied before the removal, which invalidates the iterator.
            const StandinAuthStore::SocialTicket pending = it.value();
            store.tickets.remove(ticket);
            // The address may have been registered since the ticket was issued. The ticket is used
            // up by then, so the client has to start the social sign-in again.
            if (store.byEmail(pending.email))
                return StandinReply::error(409, QStringLiteral("EMAIL_EXISTS"),
                                           QStringLiteral("Email already registered"));
            QString username =
                pending.name.isEmpty() ? pending.email.section(QLatin1Char('@'), 0, 0) : pending.name;
            // Numbers are added to the base name and not to the last attempt: with "ann" and
            // "ann2" taken, the result is "ann3" and not "ann23".
            for (int n = 2; store.byUsername(username); ++n)
                username =
                    (pending.name.isEmpty() ? pending.email.section(QLatin1Char('@'), 0, 0) : pending.name) +
                    QString::number(n);
            StandinAccount& account = store.addAccount(username, pending.email, password);
            return signedIn(store, account);
        });

    // Demo data for the program's --seed: one account whose password comes from the environment
    // (QUILLANE_STANDIN_PASSWORD) or is made up and printed at start.
    server.addSeed([](StandinServer& seeded) {
        auto& store = seeded.state<StandinAuthStore>();
        // Lets the seed run again on a server that already has the demo account, without a second
        // one and with its password unchanged.
        if (store.byEmail(QStringLiteral("demo@quillane.test")))
            return;
        QString password = qEnvironmentVariable("QUILLANE_STANDIN_PASSWORD");
        // An unset and an empty variable are treated alike. The made-up password has 12 hex
        // characters and is printed because only its hash is kept; one taken from the environment
        // is not printed.
        if (password.isEmpty()) {
            password = QString::fromLatin1(randomHex(6));
            qInfo().noquote() << "stand-in demo account: demo@quillane.test, password" << password;
        }
        StandinAccount& account =
            store.addAccount(QStringLiteral("demo"), QStringLiteral("demo@quillane.test"), password);
        account.language = QStringLiteral("en");
        // Its counts are those of the library the other seeds give it.
        standinFillAccountStanding(account);
    });
}
