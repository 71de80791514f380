/*
 * Keeps a queue of scripted faults per path in the server's state and applies them through one
 * callback set on the server. For a request, that callback takes at most one matching script,
 * spoils the finished reply in memory, and either passes it to the responder at once or parks both
 * until a release. Scripting, counting, releasing and clearing all work on that same state, so
 * they can be called between requests in whatever order a test needs.
 */
#include "standin_bad_answers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <deque>

namespace {
// One queued fault. Its `options.after` is live state, counted down in place while the script
// waits in the queue.
struct Script {
    BadAnswer kind;
    BadAnswerOptions options;
};

// An answer already spoiled, with the responder that can still send it. Nothing reaches the client
// until `respond` is called.
struct HeldAnswer {
    QString path;
    SpoiledAnswer answer;
    StandinResponder respond;
};

// The scripts per path and the answers held back, kept with the server.
struct StandinBadAnswers {
    // Within a path the order of scripting is the order of use; takeScript drops the entry once
    // its queue runs empty.
    QHash<QString, std::deque<Script>> scripts;
    std::deque<HeldAnswer> held;
};

// An empty option matches any request. Only the option is upper-cased, so "post" matches a request
// whose method reads "POST"; the body test is a plain search for bytes.
bool matches(const Script& script, const StandinRequest& request) {
    return (script.options.method.isEmpty() || script.options.method.toUpper() == request.method) &&
           (script.options.bodyContains.isEmpty() || request.body.contains(script.options.bodyContains));
}

// Takes the script that this request uses up, if any; counts down the sound answers before it.
std::optional<Script> takeScript(StandinBadAnswers& bad, const StandinRequest& request) {
    auto found = bad.scripts.find(request.path);
    if (found == bad.scripts.end())
        return std::nullopt;
    std::deque<Script>& queue = found.value();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        // A script that does not fit the request is passed over without counting down its `after`.
        if (!matches(*it, request))
            continue;
        // The first fitting script decides alone, so waits add up. With two scripts of `after` =
        // 1, requests 1 and 3 are answered soundly, request 2 uses the first script and request 4
        // the second.
        if (it->options.after > 0) {
            --it->options.after;
            return std::nullopt;
        }
        // Copied out before the erase, which ends the life of the element. `queue` refers into the
        // hash and must not be used once the path's entry is gone.
        Script script = *it;
        queue.erase(it);
        if (queue.empty())
            bad.scripts.erase(found);
        return script;
    }
    return std::nullopt;
}

// DroppedKey does not come through here, since changedAt removes the value itself.
QJsonValue spoiledValue(const QJsonValue& value, BadAnswer kind) {
    switch (kind) {
    case BadAnswer::HugeNumber:
        return 1e300;
    case BadAnswer::NegativeNumber:
        return -7;
    case BadAnswer::HugeString:
        return QString(1024 * 1024, QLatin1Char('x'));
    case BadAnswer::WrongType:
        // The number is written with QString's default of six significant digits: 42 becomes "42",
        // but 1234567 becomes "1.23457e+06".
        if (value.isDouble())
            return QString::number(value.toDouble());
        if (value.isString())
            return 12345;
        if (value.isBool())
            return value.toBool() ? 1 : 0;
        if (value.isArray())
            return QJsonObject{};
        if (value.isObject())
            return QJsonArray{};
        // What is left is null, which turns into a text so that its kind changes too.
        return QStringLiteral("null");
    default:
        return value;
    }
}

// The value at `path` (names and positions) changed or dropped; anything that does not lead
// anywhere leaves the JSON as it was.
QJsonValue changedAt(const QJsonValue& root, QStringList path, BadAnswer kind, bool* changed) {
    // An empty path changes nothing and leaves `changed` as it was, which spoilAnswer reads as
    // "keep the body".
    if (path.isEmpty())
        return root;
    // `path` is this call's own copy, so taking a step off does not disturb the caller.
    const QString step = path.takeFirst();
    if (root.isObject()) {
        QJsonObject object = root.toObject();
        if (!object.contains(step))
            return root;
        if (path.isEmpty()) {
            *changed = true;
            if (kind == BadAnswer::DroppedKey)
                object.remove(step);
            else
                object.insert(step, spoiledValue(object.value(step), kind));
        } else {
            // Qt's JSON values are copies, so the changed child has to be written back at each
            // level. For "files/0/id" the id is changed first, then entry 0 is replaced, then
            // "files".
            object.insert(step, changedAt(object.value(step), path, kind, changed));
        }
        return object;
    }
    if (root.isArray()) {
        bool ok = false;
        const int index = step.toInt(&ok);
        QJsonArray array = root.toArray();
        // Positions count from 0; text, a negative number or a position past the end leaves the
        // array alone.
        if (!ok || index < 0 || index >= array.size())
            return root;
        if (path.isEmpty()) {
            *changed = true;
            if (kind == BadAnswer::DroppedKey)
                array.removeAt(index);
            else
                array.replace(index, spoiledValue(array.at(index), kind));
        } else {
            array.replace(index, changedAt(array.at(index), path, kind, changed));
        }
        return array;
    }
    // Steps remain but the value is a plain one, so the path leads nowhere.
    return root;
}

// Expects an array or an object; another kind would come out as an empty object. spoilAnswer
// passes only those two.
QByteArray compact(const QJsonValue& value) {
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// Runs on each scripting call. The callback holds no scripts itself, so setting it again loses
// none; it keeps a reference to the server, which must outlive it.
void install(StandinServer& server) {
    server.setAnswerSpoiler([&server](const StandinRequest& request, const StandinReply& reply,
                                      StandinResponder respond) {
        auto& bad = server.state<StandinBadAnswers>();
        const std::optional<Script> script = takeScript(bad, request);
        if (!script) {
            // -1 means the body is not cut.
            respond(reply, -1);
            return;
        }
        // Spoiled now, not at release, so a held answer shows the state at the time of its
        // request.
        SpoiledAnswer answer = spoilAnswer(reply, script->kind, script->options.key);
        if (script->kind == BadAnswer::Stalled || script->options.held) {
            bad.held.push_back(HeldAnswer{request.path, std::move(answer), std::move(respond)});
            return;
        }
        respond(answer.reply, answer.cutAfterBytes);
    });
}
} // namespace

SpoiledAnswer spoilAnswer(const StandinReply& reply, BadAnswer kind, const QString& key) {
    // Starts as a copy of the route's reply, so a kind that finds nothing to spoil returns it
    // unchanged.
    SpoiledAnswer out{reply, -1};
    const auto replaced = [&out](int status, const QByteArray& body, const QByteArray& type) {
        out.reply = StandinReply::bytes(body, type, status);
    };
    switch (kind) {
    case BadAnswer::Status500:
        out.reply = StandinReply::error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("Internal error"));
        return out;
    case BadAnswer::EmptyStatus500:
        out.reply = StandinReply::empty(500);
        return out;
    case BadAnswer::Unauthorized:
        out.reply = StandinReply::error(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Unauthorized"));
        return out;
    case BadAnswer::Forbidden:
        out.reply = StandinReply::error(403, QStringLiteral("FORBIDDEN"), QStringLiteral("Forbidden"));
        return out;
    case BadAnswer::Html:
        replaced(200, QByteArrayLiteral("<!DOCTYPE html><html><head><title>Sign in to the network</title></head>"
                                        "<body><h1>Sign in to the network</h1></body></html>"),
                 QByteArrayLiteral("text/html; charset=utf-8"));
        return out;
    case BadAnswer::UnreadableJson:
        replaced(200, QByteArrayLiteral("{\"data\": [{\"year\": 2024, \"total_files\": "),
                 QByteArrayLiteral("application/json"));
        return out;
    case BadAnswer::HalfBody:
        // The division rounds down, so 9 bytes become 4. The streaming source goes too, leaving
        // the half in memory as the only content.
        out.reply.body = reply.body.left(reply.body.size() / 2);
        out.reply.source.reset();
        out.reply.sourceLength = 0;
        return out;
    case BadAnswer::ClosedMidBody:
        // The reply stays whole here and only the cut position is set, so the announced length can
        // exceed what is sent.
        out.cutAfterBytes = reply.bodySize() / 2;
        return out;
    case BadAnswer::Stalled:
        return out;
    case BadAnswer::DroppedKey:
    case BadAnswer::WrongType:
    case BadAnswer::HugeNumber:
    case BadAnswer::NegativeNumber:
    case BadAnswer::HugeString: {
        // Only a body held in memory is parsed; one that is not JSON is passed on as it is.
        const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
        if (doc.isNull())
            return out;
        const QJsonValue root = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        QStringList path = key.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // QJsonObject sorts its keys, so the default is the first by name, not by position:
        // {"total":1,"files":[]} yields "files". A top-level array has no default.
        if (path.isEmpty() && doc.isObject() && !doc.object().isEmpty())
            path = QStringList{doc.object().keys().constFirst()};
        bool changed = false;
        const QJsonValue spoiled = changedAt(root, path, kind, &changed);
        // Rewriting only after a hit keeps the original bytes, spacing included, when the path
        // leads nowhere.
        if (changed)
            out.reply.body = compact(spoiled);
        return out;
    }
    }
    return out;
}

void standinAnswerBadlyOnce(StandinServer& server, const QString& path, BadAnswer kind, BadAnswerOptions options) {
    install(server);
    server.state<StandinBadAnswers>().scripts[path].push_back(Script{kind, std::move(options)});
}

int standinHeldAnswers(StandinServer& server, const QString& path) {
    int n = 0;
    for (const HeldAnswer& held : server.state<StandinBadAnswers>().held)
        n += path.isEmpty() || held.path == path;
    return n;
}

int standinReleaseHeldAnswers(StandinServer& server, const QString& path, int limit) {
    auto& bad = server.state<StandinBadAnswers>();
    // Matching answers are moved out before any is sent, so a responder that changes `held` cannot
    // upset the walk. With a limit of 2 and three matches, the third stays held; a limit of 0
    // sends none.
    std::deque<HeldAnswer> release;
    for (auto it = bad.held.begin(); it != bad.held.end();) {
        if ((path.isEmpty() || it->path == path) && (limit < 0 || int(release.size()) < limit)) {
            release.push_back(std::move(*it));
            it = bad.held.erase(it);
        } else {
            ++it;
        }
    }
    for (HeldAnswer& held : release)
        held.respond(held.answer.reply, held.answer.cutAfterBytes);
    return int(release.size());
}

void standinClearBadAnswers(StandinServer& server) {
    auto& bad = server.state<StandinBadAnswers>();
    bad.scripts.clear();
    // The responders are destroyed without being called, so those requests get no answer from
    // here.
    bad.held.clear();
}

const char* badAnswerName(BadAnswer kind) {
    switch (kind) {
    case BadAnswer::Status500:
        return "500";
    case BadAnswer::EmptyStatus500:
        return "empty 500";
    case BadAnswer::Unauthorized:
        return "401";
    case BadAnswer::Forbidden:
        return "403";
    case BadAnswer::Html:
        return "HTML with 200";
    case BadAnswer::UnreadableJson:
        return "unreadable JSON";
    case BadAnswer::HalfBody:
        return "half a body";
    case BadAnswer::ClosedMidBody:
        return "closed mid-body";
    case BadAnswer::DroppedKey:
        return "a key dropped";
    case BadAnswer::WrongType:
        return "a value of another kind";
    case BadAnswer::HugeNumber:
        return "a huge number";
    case BadAnswer::NegativeNumber:
        return "a negative number";
    case BadAnswer::HugeString:
        return "a 1 MB text";
    case BadAnswer::Stalled:
        return "stalled";
    }
    return "?";
}
