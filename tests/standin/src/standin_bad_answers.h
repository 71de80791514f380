#pragma once

#include "standin_server.h"

#include <QByteArray>
#include <QString>

// The answers a misbehaving proxy or server gives, scripted by tests for one request to one path.
// The route still runs (the server did the work; only its answer went wrong), then its answer is
// replaced or spoiled:
enum class BadAnswer {
    Status500,       // 500 with the server's error body
    EmptyStatus500,  // 500 without a body
    Unauthorized,    // 401 with the server's error body
    Forbidden,       // 403 with the server's error body
    Html,            // 200 with an HTML page (a proxy's or portal's)
    UnreadableJson,  // 200 with JSON that breaks off, sent whole
    HalfBody,        // the route's answer cut in half, with the length of the half
    ClosedMidBody,   // the route's head and half its body, then the connection closes
    DroppedKey,      // the route's JSON without the value at `key`
    WrongType,       // the value at `key` as another JSON kind (a number as text, text as a number …)
    HugeNumber,      // the value at `key` as 1e300
    NegativeNumber,  // the value at `key` as -7
    HugeString,      // the value at `key` as a text of one megabyte
    Stalled,         // the route's answer, held until the test releases it
};

struct BadAnswerOptions {
    // Where the value lies in the route's JSON, as names and array positions: "files/0/id",
    // "total_files", "data/0/months". Empty: the first key of the top object.
    QString key;
    QByteArray method; // empty: any method
    QByteArray bodyContains; // empty: any request; else only requests whose body holds these bytes
    int after = 0;     // the next `after` requests to the path are answered soundly first
    bool held = false; // the bad answer waits until released (Stalled always waits)
};

// The next request to `path` (after `options.after` sound ones) gets this bad answer; each call
// scripts one more, taken in order.
void standinAnswerBadlyOnce(StandinServer& server, const QString& path, BadAnswer kind,
                            BadAnswerOptions options = {});
// Answers held for `path` (every path when empty) waiting to be sent.
int standinHeldAnswers(StandinServer& server, const QString& path = {});
// Sends the held answers of `path` (every path when empty) in the order they came, at most `limit`
// of them (-1: all); how many.
int standinReleaseHeldAnswers(StandinServer& server, const QString& path = {}, int limit = -1);
// Forgets the scripts that were not used and drops the held answers unsent.
void standinClearBadAnswers(StandinServer& server);

// The kind's name, for tables of cases.
const char* badAnswerName(BadAnswer kind);
// What a kind makes of an answer (applied by the router; here for the stand-in's own suite).
struct SpoiledAnswer {
    StandinReply reply;
    qint64 cutAfterBytes = -1;
};
SpoiledAnswer spoilAnswer(const StandinReply& reply, BadAnswer kind, const QString& key);
