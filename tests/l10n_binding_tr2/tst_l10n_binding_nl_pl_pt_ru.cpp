// The Dutch, Polish, Portuguese and Russian catalogues: the texts whose wording, argument order,
// units and plural forms are fixed for these languages, the keys that must share another key's text,
// and the plural categories of the Slavic languages.
#include "l10n/app_localizations.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Call = std::function<QString(const AppLocalizations&)>;

// One exact expectation: call runs on the catalogue of lang and its result must equal expected
// character by character. The name only labels the test row, so it may carry a suffix, as in
// "getDayOfWeekName 7".
struct Row {
    QString name;
    QString lang;
    // Holding a call instead of a key lets one table cover plain texts and methods with different
    // argument lists; the arguments are fixed inside the lambda.
    Call call;
    QString expected;
};

// Callers must hold the returned pointer for as long as they use the catalogue behind it:
// exactTexts() keeps it in a local, pluralForms() uses it up within a single expression.
std::shared_ptr<AppLocalizations> catalogue(const QString& lang) {
    return AppLocalizations::forLanguageCode(lang);
}

// The order is part of the contract: the label arrays in exactRows() are read by position in this
// list, so index 1 is "pl" and picks "Anuluj". A language added or moved here needs the same
// change in each of those arrays.
const QStringList kLanguages = {QStringLiteral("nl"), QStringLiteral("pl"), QStringLiteral("pt"),
                                QStringLiteral("ru")};

// Exact texts, one row per language and call.
std::vector<Row> exactRows() {
    // The position of a row in this vector is its identity for exactTexts(), which rebuilds the
    // table and picks a row by index. The order must therefore come out the same on each call.
    std::vector<Row> rows;
    // Copies name and lang into QStrings, so callers may pass pointers to short-lived buffers. The
    // name is read as UTF-8, while the language codes are plain ASCII.
    auto add = [&](const char* name, const char* lang, Call call, const QString& expected) {
        rows.push_back({QString::fromUtf8(name), QString::fromLatin1(lang), std::move(call), expected});
    };
    // Makes a Call that looks up one key. The lambda keeps only the pointer, not the characters,
    // and runs long after this function has returned, so k must be a string literal.
    auto key = [](const char* k) {
        return [k](const AppLocalizations& l) { return l.text(QString::fromLatin1(k)); };
    };

    // Shared labels.
    const char* cancel[] = {"Annuleren", "Anuluj", "Cancelar", "Отмена"};
    const char* del[] = {"Verwijderen", "Usuń", "Eliminar", "Удалить"};
    const char* hide[] = {"Verbergen", "Ukryj", "Ocultar", "Скрыть"};
    // The same words as in del, in capitals. The Polish and Russian profileDeleteConfirmHint rows
    // below pass these words in as the text to type, so a change here belongs there too.
    const char* confirmWord[] = {"VERWIJDEREN", "USUŃ", "ELIMINAR", "УДАЛИТЬ"};
    const char* share[] = {"Delen", "Udostępnij", "Partilhar", "Поделиться"};
    // All five arrays are indexed with i, so each needs one entry for every language in
    // kLanguages. For i = 3 the rows expect "Отмена", "Удалить", "Скрыть", "УДАЛИТЬ" and
    // "Поделиться".
    for (int i = 0; i < kLanguages.size(); ++i) {
        // The byte array has to stay a named local: l points into it and is used until the end of
        // this loop pass.
        const QByteArray lang = kLanguages[i].toLatin1();
        const char* l = lang.constData();
        rows.push_back({QStringLiteral("commonCancel"), kLanguages[i], key("commonCancel"),
                        QString::fromUtf8(cancel[i])});
        // cancel and commonCancel are separate keys that must read the same, so both take their
        // expectation from one array; commonDelete and peopleActionDelete are tied together in the
        // same way.
        rows.push_back(
            {QStringLiteral("cancel"), kLanguages[i], key("cancel"), QString::fromUtf8(cancel[i])});
        rows.push_back(
            {QStringLiteral("commonDelete"), kLanguages[i], key("commonDelete"), QString::fromUtf8(del[i])});
        rows.push_back({QStringLiteral("peopleActionDelete"), kLanguages[i], key("peopleActionDelete"),
                        QString::fromUtf8(del[i])});
        rows.push_back(
            {QStringLiteral("commonHide"), kLanguages[i], key("commonHide"), QString::fromUtf8(hide[i])});
        rows.push_back({QStringLiteral("profileDeleteConfirmWord"), kLanguages[i],
                        key("profileDeleteConfirmWord"), QString::fromUtf8(confirmWord[i])});
        rows.push_back({QStringLiteral("inviteResultShare"), kLanguages[i], key("inviteResultShare"),
                        QString::fromUtf8(share[i])});
        // Texts that are the same in every language.
        add("appTitle", l, key("appTitle"), QStringLiteral("Quillane"));
        add("premiumBadge", l, key("premiumBadge"), QStringLiteral("Premium"));
        add("profileStorageUnlimited", l, key("profileStorageUnlimited"), QStringLiteral("∞"));
        add("publicShareBrand", l, key("publicShareBrand"), QStringLiteral("QUILLANE"));
        add(
            "appVersion", l, [](const AppLocalizations& c) { return c.appVersion(QStringLiteral("2.4.1")); },
            QStringLiteral("v 2.4.1"));
        // The dates arrive as finished text and are put in untouched, so Dutch month names serve
        // for all four languages; what is checked is the long dash with a blank on either side.
        add(
            "albumDateRange", l,
            [](const AppLocalizations& c) {
                return c.albumDateRange(QStringLiteral("1 mei"), QStringLiteral("3 mei"));
            },
            QStringLiteral("1 mei — 3 mei"));
        // The plus and the percent sign come from the catalogue, so the caller passes the bare
        // number: "12" becomes "+12%".
        add(
            "profileActivityDelta", l,
            [](const AppLocalizations& c) { return c.profileActivityDelta(QStringLiteral("12")); },
            QStringLiteral("+12%"));
        // No blank stands before the percent sign in any of the four languages.
        add(
            "storageQuotaPercent", l, [](const AppLocalizations& c) { return c.storageQuotaPercent(40); },
            QStringLiteral("40%"));
    }

    // Units.
    for (const char* l : {"nl", "pl", "pt"}) {
        // Dutch, Polish and Portuguese share the Latin unit signs. Russian writes its own, so its
        // unit rows follow separately below.
        add("profileGigabytes", l, key("profileGigabytes"), QStringLiteral("GB"));
        add("profileTerabytes", l, key("profileTerabytes"), QStringLiteral("TB"));
        // The size is passed as text and must come through unchanged: "2.5" keeps its point
        // instead of becoming "2,5" in languages that write a decimal comma.
        add(
            "archiveExportChunkOption", l,
            [](const AppLocalizations& c) { return c.archiveExportChunkOption(QStringLiteral("2.5")); },
            QStringLiteral("2.5 GB"));
        // Only the total carries the unit here: "12" and "100" give "12 / 100 GB", not "12 GB /
        // 100 GB".
        add(
            "cleanupQuotaLine", l,
            [](const AppLocalizations& c) {
                return c.cleanupQuotaLine(QStringLiteral("12"), QStringLiteral("100"));
            },
            QStringLiteral("12 / 100 GB"));
        add(
            "editVersionsSizeKb", l,
            [](const AppLocalizations& c) { return c.editVersionsSizeKb(QStringLiteral("2")); },
            QStringLiteral("2 KB"));
        add(
            "editVersionsSizeMb", l,
            [](const AppLocalizations& c) { return c.editVersionsSizeMb(QStringLiteral("5.2")); },
            QStringLiteral("5.2 MB"));
        add("photoEditorEmoji", l, key("photoEditorEmoji"), QStringLiteral("Emoji"));
    }
    add("profileGigabytes", "ru", key("profileGigabytes"), QStringLiteral("ГБ"));
    add("profileTerabytes", "ru", key("profileTerabytes"), QStringLiteral("ТБ"));
    add(
        "archiveExportChunkOption", "ru",
        [](const AppLocalizations& c) { return c.archiveExportChunkOption(QStringLiteral("2.5")); },
        QStringLiteral("2.5 ГБ"));
    add(
        "cleanupQuotaLine", "ru",
        [](const AppLocalizations& c) {
            return c.cleanupQuotaLine(QStringLiteral("12"), QStringLiteral("100"));
        },
        QStringLiteral("12 / 100 ГБ"));
    // Unlike cleanupQuotaLine, this text gives the unit to both amounts, so "3.1" and "100" yield
    // "ГБ" twice.
    add(
        "storageQuotaUsage", "ru",
        [](const AppLocalizations& c) {
            return c.storageQuotaUsage(QStringLiteral("3.1"), QStringLiteral("100"));
        },
        QStringLiteral("3.1 ГБ из 100 ГБ"));
    add(
        "editVersionsSizeKb", "ru",
        [](const AppLocalizations& c) { return c.editVersionsSizeKb(QStringLiteral("2")); },
        QStringLiteral("2 КБ"));
    add(
        "editVersionsSizeMb", "ru",
        [](const AppLocalizations& c) { return c.editVersionsSizeMb(QStringLiteral("5.2")); },
        QStringLiteral("5.2 МБ"));
    add("photoEditorEmoji", "ru", key("photoEditorEmoji"), QStringLiteral("Эмодзи"));

    // Account and settings.
    add(
        "profileItemsAdded", "pl",
        [](const AppLocalizations& c) { return c.profileItemsAdded(QStringLiteral("9")); },
        QStringLiteral("Dodano  elementów"));
    // The text ends in a colon and a blank that must not be trimmed. The argument leaves no trace
    // in this message: the Polish row above passes "9" and still expects "Dodano  elementów", with
    // two blanks where a number would stand. structure() checks the same for all four languages.
    add(
        "profileItemsAdded", "ru", [](const AppLocalizations& c) { return c.profileItemsAdded(QString()); },
        QStringLiteral("добавлено объектов: "));
    // Putting the count after "объектов:" keeps the sentence correct for any number without plural
    // forms. The count is a string here, so the blank in "1 250" comes from the caller and must
    // survive.
    add(
        "profileDeleteWarning", "ru",
        [](const AppLocalizations& c) { return c.profileDeleteWarning(QStringLiteral("1 250")); },
        QStringLiteral("Безвозвратно · будет стёрто объектов: 1 250"));
    // The word to type is an argument and not part of the message, so the hint can repeat the word
    // that profileDeleteConfirmWord gives.
    add(
        "profileDeleteConfirmHint", "pl",
        [](const AppLocalizations& c) { return c.profileDeleteConfirmHint(QStringLiteral("USUŃ")); },
        QStringLiteral("Wpisz USUŃ, aby potwierdzić"));
    add(
        "profileDeleteConfirmHint", "ru",
        [](const AppLocalizations& c) { return c.profileDeleteConfirmHint(QStringLiteral("УДАЛИТЬ")); },
        QStringLiteral("Введите УДАЛИТЬ, чтобы подтвердить"));
    add("profileStatStowen", "nl", key("profileStatStowen"), QStringLiteral("Kluis"));
    // Days are numbered as text from "1" for Monday to "7" for Sunday.
    add(
        "getDayOfWeekName 1", "ru",
        [](const AppLocalizations& c) { return c.getDayOfWeekName(QStringLiteral("1")); },
        QStringLiteral("Понедельник"));
    add(
        "getDayOfWeekName 7", "ru",
        [](const AppLocalizations& c) { return c.getDayOfWeekName(QStringLiteral("7")); },
        QStringLiteral("Воскресенье"));
    // An empty day number is not an error and does not give an empty text: it ends at Sunday, the
    // same as "7".
    add(
        "getDayOfWeekName empty", "ru",
        [](const AppLocalizations& c) { return c.getDayOfWeekName(QString()); },
        QStringLiteral("Воскресенье"));
    // A code without a name of its own gives an empty text and not the code itself. QString
    // compares null and empty as equal, so QString() matches either result.
    for (const char* l : {"nl", "pl", "pt", "ru"})
        add(
            "languageName uk", l,
            [](const AppLocalizations& c) { return c.languageName(QStringLiteral("uk")); }, QString());

    // Family spaces.
    add(
        "familyMemberActionsRemoveConfirmTitle", "nl",
        [](const AppLocalizations& c) {
            return c.familyMemberActionsRemoveConfirmTitle(QStringLiteral("Anna"));
        },
        QStringLiteral("Anna verwijderen?"));
    // Dutch puts the count before the verb, while the Russian row below has it at the very end,
    // after a colon.
    add(
        "evacuationMoveConfirm", "nl", [](const AppLocalizations& c) { return c.evacuationMoveConfirm(3); },
        QStringLiteral("3 verplaatsen"));
    add(
        "evacuationMoveSuccess", "ru", [](const AppLocalizations& c) { return c.evacuationMoveSuccess(3); },
        QStringLiteral("Перенесено в ваш архив: 3"));
    // The name goes in as it is given, so the caller supplies the case the sentence needs: "У"
    // takes the genitive, hence "Анны" and not "Анна".
    add(
        "ownershipTransferConfirmBody", "ru",
        [](const AppLocalizations& c) { return c.ownershipTransferConfirmBody(QStringLiteral("Анны")); },
        QStringLiteral("У Анны будет 30 дней принять. Иначе — ликвидация."));
    // The part number comes first and the number of parts second; swapped arguments would read
    // "Deel 3 van 1".
    add(
        "evacuationExportProgress", "nl",
        [](const AppLocalizations& c) { return c.evacuationExportProgress(1, 3); },
        QStringLiteral("Deel 1 van 3 wordt gedownload"));
    // Dutch "uur" stays the same after a number, so 1, 4 and 5 must share one wording. The label
    // is a temporary string that lasts until add() returns, which is enough because add() copies
    // it.
    for (int n : {1, 4, 5})
        add(
            qPrintable(QStringLiteral("inviteResultValidity %1").arg(n)), "nl",
            [n](const AppLocalizations& c) { return c.inviteResultValidity(n); },
            QStringLiteral("%1 uur geldig").arg(n));
    // The counts cover different plural categories, 21 being "one" in Russian but "many" in
    // Polish, to show that this text does not vary with them. The lower-case Polish word and the
    // missing Russian colon set it apart from selectionSelectedCount further down.
    for (int n : {1, 3, 5, 21}) {
        add(
            qPrintable(QStringLiteral("evacuationMoveSelectedCount %1").arg(n)), "pl",
            [n](const AppLocalizations& c) { return c.evacuationMoveSelectedCount(n); },
            QStringLiteral("wybrano %1").arg(n));
        add(
            qPrintable(QStringLiteral("evacuationMoveSelectedCount %1").arg(n)), "ru",
            [n](const AppLocalizations& c) { return c.evacuationMoveSelectedCount(n); },
            QStringLiteral("Выбрано %1").arg(n));
    }
    // Each language has its own quotation marks around the clan name: straight single ones in
    // Dutch, „ ” in Polish and « » in Portuguese and Russian. They belong to the catalogue, so the
    // caller passes the bare name.
    add(
        "ownershipAcceptBody quotes", "nl",
        [](const AppLocalizations& c) { return c.ownershipAcceptBody(QStringLiteral("X")); },
        QStringLiteral("De clan 'X' vraagt je om het hoofd te worden."));
    add(
        "ownershipAcceptBody quotes", "pl",
        [](const AppLocalizations& c) { return c.ownershipAcceptBody(QStringLiteral("X")); },
        QStringLiteral("Klan „X” proponuje ci objęcie roli głowy."));
    add(
        "ownershipAcceptBody quotes", "pt",
        [](const AppLocalizations& c) { return c.ownershipAcceptBody(QStringLiteral("X")); },
        QStringLiteral("O clã «X» propõe que seja o seu chefe."));
    add(
        "ownershipAcceptBody quotes", "ru",
        [](const AppLocalizations& c) { return c.ownershipAcceptBody(QStringLiteral("X")); },
        QStringLiteral("Клан «X» предлагает вам стать его главой."));
    add("inviteResultCopy", "ru", key("inviteResultCopy"), QStringLiteral("Копировать"));
    // The size is a plain number and the text adds the unit: 20 becomes "20 ГБ".
    add(
        "familySwitcherArchiveSubtitle", "ru",
        [](const AppLocalizations& c) { return c.familySwitcherArchiveSubtitle(20); },
        QStringLiteral("Личный · 20 ГБ"));
    // The count is an integer and must be printed without a thousands separator, as 1250. The size
    // is text and keeps its point.
    add(
        "evacuationMoveAvailable", "ru",
        [](const AppLocalizations& c) { return c.evacuationMoveAvailable(1250, QStringLiteral("3.4")); },
        QStringLiteral("Можно перенести: 1250 фото · ≈ 3.4 ГБ"));
    add(
        "evacuationMoveAvailable", "nl",
        [](const AppLocalizations& c) { return c.evacuationMoveAvailable(1250, QStringLiteral("3.4")); },
        QStringLiteral("Beschikbaar om te verplaatsen: 1250 foto's · ≈ 3.4 GB"));

    // Device gallery, uploads, selection.
    add(
        "selectionDeleteConfirmBody", "pl",
        [](const AppLocalizations& c) { return c.selectionDeleteConfirmBody(5); },
        QStringLiteral("5 plików zostanie przeniesionych do kosza."));
    // One wording serves every count, with the ending in brackets, so 1 also gives "1 файл(ов)
    // будут". structure() relies on this when it compares the texts for 1 and 5.
    add(
        "selectionDeleteConfirmBody", "ru",
        [](const AppLocalizations& c) { return c.selectionDeleteConfirmBody(1); },
        QStringLiteral("1 файл(ов) будут перемещены в корзину. Это действие необратимо из ленты."));
    // The first argument is the number already sent, the second the number still to go.
    add(
        "syncUploadProgress", "pl", [](const AppLocalizations& c) { return c.syncUploadProgress(3, 7); },
        QStringLiteral("Wysłano 3 · pozostało 7"));
    add(
        "syncUploadProgress", "ru", [](const AppLocalizations& c) { return c.syncUploadProgress(3, 7); },
        QStringLiteral("Загружено 3 · осталось 7"));
    add(
        "selectionSelectedCount", "pl", [](const AppLocalizations& c) { return c.selectionSelectedCount(4); },
        QStringLiteral("Wybrano 4"));
    // Russian has a colon here and Polish has none. The similar localSelectedCount puts the count
    // first in Russian, so the two keys cannot share a text.
    add(
        "selectionSelectedCount", "ru", [](const AppLocalizations& c) { return c.selectionSelectedCount(4); },
        QStringLiteral("Выбрано: 4"));
    add(
        "localSelectedCount", "ru", [](const AppLocalizations& c) { return c.localSelectedCount(1200); },
        QStringLiteral("1200 выбрано"));
    // The colon lets the archive name stand in its basic form. Without it Polish would need the
    // genitive, "Rodziny", which a text filled in at run time cannot produce.
    add(
        "uploadContinueTo", "pl",
        [](const AppLocalizations& c) { return c.uploadContinueTo(QStringLiteral("Rodzina")); },
        QStringLiteral("Wyślij do: Rodzina"));
    add(
        "inYears", "ru", [](const AppLocalizations& c) { return c.inYears(QStringLiteral("5")); },
        QStringLiteral("за 5 лет"));
    // Two sizes as text and the percentage as a number: the catalogue adds the unit to both sizes
    // and sets the percentage in brackets.
    add(
        "uploadProjectedUsage", "ru",
        [](const AppLocalizations& c) {
            return c.uploadProjectedUsage(QStringLiteral("12"), QStringLiteral("100"), 12);
        },
        QStringLiteral("После загрузки: 12 ГБ из 100 ГБ (12%)"));

    // Sharing, partners, archive export.
    add(
        "archiveExportDownloadsLeft", "ru",
        [](const AppLocalizations& c) { return c.archiveExportDownloadsLeft(2, 5); },
        QStringLiteral("осталось 2 из 5 скачиваний"));
    // The arguments are the album and then the person. The person's name comes already in the
    // dative, "Анне", because the message cannot decline it.
    add(
        "partnerShareRemoveAlbumBody", "ru",
        [](const AppLocalizations& c) {
            return c.partnerShareRemoveAlbumBody(QStringLiteral("Лето"), QStringLiteral("Анне"));
        },
        QStringLiteral(
            "Альбом «Лето» перестанет показываться Анне в ленте. Поштучно открытые фото останутся."));

    // Trash, clean-up, albums.
    add(
        "trashEmptyConfirmBody", "pl", [](const AppLocalizations& c) { return c.trashEmptyConfirmBody(12); },
        QStringLiteral("Wszystkie pliki w koszu (12) zostaną trwale usunięte z serwera. Nie będzie można ich "
                       "przywrócić."));
    // The count comes first and the target album second. The target follows an arrow, so its name
    // needs no case ending in any language that uses this pattern.
    add(
        "moveMediaSuccess", "ru",
        [](const AppLocalizations& c) { return c.moveMediaSuccess(3, QStringLiteral("Лето")); },
        QStringLiteral("Перемещено файлов: 3 → Лето"));
    add(
        "copyMediaSuccess", "ru",
        [](const AppLocalizations& c) { return c.copyMediaSuccess(3, QStringLiteral("Лето")); },
        QStringLiteral("Скопировано файлов: 3 → Лето"));
    // The abbreviation "elem." has no visible ending, so one Polish text fits every count.
    add(
        "copyMediaSuccess", "pl",
        [](const AppLocalizations& c) { return c.copyMediaSuccess(3, QStringLiteral("Lato")); },
        QStringLiteral("Skopiowano 3 elem. → Lato"));
    // In the three album messages the count follows a colon, which lets "альбомов" stay in one
    // form whatever the number.
    add(
        "albumsMoveSuccess", "ru", [](const AppLocalizations& c) { return c.albumsMoveSuccess(3); },
        QStringLiteral("Перемещено альбомов: 3"));
    add(
        "albumsCopySuccess", "ru", [](const AppLocalizations& c) { return c.albumsCopySuccess(3); },
        QStringLiteral("Скопировано альбомов: 3"));
    add(
        "albumsDeleteSuccess", "ru", [](const AppLocalizations& c) { return c.albumsDeleteSuccess(3); },
        QStringLiteral("Удалено альбомов: 3"));

    // Editing, people, memories.
    add(
        "peopleHideTitle", "nl",
        [](const AppLocalizations& c) { return c.peopleHideTitle(QStringLiteral("Anna")); },
        QStringLiteral("'Anna' verbergen?"));
    add(
        "peopleDeleteTitle", "nl",
        [](const AppLocalizations& c) { return c.peopleDeleteTitle(QStringLiteral("Anna")); },
        QStringLiteral("'Anna' verwijderen?"));
    // The first argument is filled in at two places: "A, B" appears as the source of the faces and
    // again as the entry that disappears. "C" is the person that remains.
    add(
        "peopleMergeConfirmBody", "nl",
        [](const AppLocalizations& c) {
            return c.peopleMergeConfirmBody(QStringLiteral("A, B"), QStringLiteral("C"));
        },
        QStringLiteral("Alle gezichten van 'A, B' gaan naar 'C'. Daarna verdwijnt 'A, B'."));
    // The number stands in brackets beside "twarze", so the noun does not have to agree with it.
    add(
        "peopleDeleteBody", "pl", [](const AppLocalizations& c) { return c.peopleDeleteBody(7); },
        QStringLiteral("Osoba zostanie usunięta, a jej twarze (7) odłączone. Mogą później zostać zgrupowane "
                       "w nową osobę."));
    // For exactly one year the number is written as a word, "um ano"; from two on the digits and
    // the plural are used.
    add(
        "memoriesYearsAgo 1", "pt", [](const AppLocalizations& c) { return c.memoriesYearsAgo(1); },
        QStringLiteral("há um ano"));
    add(
        "memoriesYearsAgo 3", "pt", [](const AppLocalizations& c) { return c.memoriesYearsAgo(3); },
        QStringLiteral("há 3 anos"));
    // "one" also serves 0 in Portuguese: the count stays visible.
    add(
        "memoriesYearsAgo 0", "pt", [](const AppLocalizations& c) { return c.memoriesYearsAgo(0); },
        QStringLiteral("há 0 anos"));
    return rows;
}

// The language and key are kept as bare pointers, so rows must be built from string literals. The
// key is not looked up in the catalogue: pluralText() turns it into a method call.
struct PluralRow {
    const char* lang;
    const char* key;
    int n;
    QString expected;
};

// Plural texts are reached through one method per key, while a test row can only carry the key as
// text, so this chain links the two. A key newly used in pluralRows() needs a branch here as well.
QString pluralText(const AppLocalizations& c, const QString& key, int n) {
    if (key == QLatin1String("familySwitcherMemberCount"))
        return c.familySwitcherMemberCount(n);
    if (key == QLatin1String("shareViewsCount"))
        return c.shareViewsCount(n);
    if (key == QLatin1String("cleanupJunkFilesCount"))
        return c.cleanupJunkFilesCount(n);
    if (key == QLatin1String("memoryEditorFramesCount"))
        return c.memoryEditorFramesCount(n);
    if (key == QLatin1String("ownershipPendingDaysLeft"))
        return c.ownershipPendingDaysLeft(n);
    if (key == QLatin1String("familyDetailLiquidationCountdown"))
        return c.familyDetailLiquidationCountdown(n);
    if (key == QLatin1String("ownershipAcceptDeadline"))
        return c.ownershipAcceptDeadline(n);
    if (key == QLatin1String("publicSharePhotosCount"))
        return c.publicSharePhotosCount(n);
    if (key == QLatin1String("publicShareVideosCount"))
        return c.publicShareVideosCount(n);
    if (key == QLatin1String("albumsCopyExistsBody"))
        return c.albumsCopyExistsBody(n);
    if (key == QLatin1String("familiesTimeAgoMinutes"))
        return c.familiesTimeAgoMinutes(n);
    if (key == QLatin1String("familiesTimeAgoHours"))
        return c.familiesTimeAgoHours(n);
    if (key == QLatin1String("peoplePhotosCount"))
        return c.peoplePhotosCount(n);
    if (key == QLatin1String("trashRetentionNotice"))
        return c.trashRetentionNotice(n);
    // A key without a branch gives a text that no expectation contains, so its row fails and shows
    // the key, instead of passing on an empty string.
    return QStringLiteral("<unknown key %1>").arg(key);
}

std::vector<PluralRow> pluralRows() {
    std::vector<PluralRow> rows;
    // Adds one row per count and writes the count into the pattern. With {1, 21} and "%1 файл" it
    // yields "1 файл" and "21 файл". The pattern must contain %1, so texts without a number are
    // pushed as complete rows instead.
    auto forms = [&](const char* lang, const char* key, std::initializer_list<int> counts,
                     const QString& pattern) {
        for (int n : counts)
            rows.push_back({lang, key, n, pattern.arg(n)});
    };
    // 22 and 102 show that the last digit decides beyond the first ten, as they take the same form
    // as 2.
    const auto plFew = {2, 3, 4, 22, 102};
    // 12, 13, 14 and 112 end in 2 to 4 but belong to "many" because of their last two digits. 21
    // is here too, since in Polish only the number 1 itself is singular, unlike in Russian.
    const auto plMany = {0, 5, 12, 13, 14, 21, 112};

    // Polish: few for 2-4 (not 12-14), many for the rest but 1.
    forms("pl", "familySwitcherMemberCount", {1}, QStringLiteral("%1 członek"));
    // For this noun the few and many texts are the same; shareViewsCount below has three different
    // forms and tells the categories apart.
    forms("pl", "familySwitcherMemberCount", plFew, QStringLiteral("%1 członków"));
    forms("pl", "familySwitcherMemberCount", plMany, QStringLiteral("%1 członków"));
    rows.push_back({"pl", "shareViewsCount", 1, QStringLiteral("1 wyświetlenie")});
    forms("pl", "shareViewsCount", plFew, QStringLiteral("%1 wyświetlenia"));
    forms("pl", "shareViewsCount", plMany, QStringLiteral("%1 wyświetleń"));
    forms("pl", "cleanupJunkFilesCount", {1}, QStringLiteral("%1 plik"));
    forms("pl", "cleanupJunkFilesCount", plFew, QStringLiteral("%1 pliki"));
    forms("pl", "cleanupJunkFilesCount", plMany, QStringLiteral("%1 plików"));
    // Zero has a sentence of its own without a number, which takes precedence over the many form.
    rows.push_back({"pl", "memoryEditorFramesCount", 0, QStringLiteral("Brak zdjęć")});
    forms("pl", "memoryEditorFramesCount", {1}, QStringLiteral("%1 zdjęcie"));
    forms("pl", "memoryEditorFramesCount", plFew, QStringLiteral("%1 zdjęcia"));
    // The many list is written out here because plMany contains 0, and 0 has its own text for this
    // key.
    forms("pl", "memoryEditorFramesCount", {5, 12, 13, 14, 21, 112}, QStringLiteral("%1 zdjęć"));
    // Verb and noun both change: "został 1 dzień", "zostały 2 dni", "zostało 5 dni". Few and many
    // differ only in the verb, so the noun alone would not show a wrong category.
    forms("pl", "ownershipPendingDaysLeft", {1}, QStringLiteral("został %1 dzień na akceptację"));
    forms("pl", "ownershipPendingDaysLeft", plFew, QStringLiteral("zostały %1 dni na akceptację"));
    forms("pl", "ownershipPendingDaysLeft", plMany, QStringLiteral("zostało %1 dni na akceptację"));
    forms("pl", "peoplePhotosCount", plFew, QStringLiteral("%1 zdjęcia"));
    forms("pl", "peoplePhotosCount", plMany, QStringLiteral("%1 zdjęć"));

    // Russian: one for 1, 21 (not 11), few for 2-4 (not 12-14), many for the rest.
    forms("ru", "familySwitcherMemberCount", {1, 21}, QStringLiteral("%1 участник"));
    // 22 follows 2 in Russian, so its last digit picks the few form.
    forms("ru", "familySwitcherMemberCount", {2, 3, 4, 22}, QStringLiteral("%1 участника"));
    // 11 is the case to watch: it ends in 1 but takes the many form, while 21 above takes the
    // singular.
    forms("ru", "familySwitcherMemberCount", {0, 5, 11, 20}, QStringLiteral("%1 участников"));
    forms("ru", "shareViewsCount", {1, 21}, QStringLiteral("%1 просмотр"));
    forms("ru", "shareViewsCount", {3, 22}, QStringLiteral("%1 просмотра"));
    forms("ru", "shareViewsCount", {0, 11, 25}, QStringLiteral("%1 просмотров"));
    forms("ru", "cleanupJunkFilesCount", {1, 21}, QStringLiteral("%1 файл"));
    forms("ru", "cleanupJunkFilesCount", {3}, QStringLiteral("%1 файла"));
    forms("ru", "cleanupJunkFilesCount", {0, 11, 25}, QStringLiteral("%1 файлов"));
    // As in Polish, an exact zero replaces the counted text, so 0 is left out of the many row for
    // this key.
    rows.push_back({"ru", "memoryEditorFramesCount", 0, QStringLiteral("Нет кадров")});
    forms("ru", "memoryEditorFramesCount", {1, 21}, QStringLiteral("%1 кадр"));
    forms("ru", "memoryEditorFramesCount", {2, 3}, QStringLiteral("%1 кадра"));
    forms("ru", "memoryEditorFramesCount", {5, 11}, QStringLiteral("%1 кадров"));
    // The wording around the number is fixed and only the noun follows the count: 21 день, 3 дня,
    // 11 дней.
    forms("ru", "familyDetailLiquidationCountdown", {1, 21}, QStringLiteral("до конца эвакуации: %1 день"));
    forms("ru", "familyDetailLiquidationCountdown", {3}, QStringLiteral("до конца эвакуации: %1 дня"));
    forms("ru", "familyDetailLiquidationCountdown", {0, 11}, QStringLiteral("до конца эвакуации: %1 дней"));
    // "фото" and "видео" do not decline, so counts from all three categories must give the same
    // word.
    forms("ru", "publicSharePhotosCount", {0, 1, 3, 11, 21}, QStringLiteral("%1 фото"));
    forms("ru", "publicShareVideosCount", {0, 1, 3, 11, 21}, QStringLiteral("%1 видео"));
    // 21 falls into the singular category, hence "через 21 день" and not "дней".
    forms("ru", "trashRetentionNotice", {21},
          QStringLiteral("После удаления из корзины файлы стираются через %1 день."));
    // Chosen by the exact count: 21 is not the Russian one form here.
    forms("ru", "albumsCopyExistsBody", {21},
          QStringLiteral("Этот альбом уже есть в целевом архиве — будут добавлены только новые файлы: %1."));

    // Portuguese: resta/restam between one and other.
    forms("pt", "ownershipPendingDaysLeft", {1}, QStringLiteral("resta %1 dia para aceitar"));
    // Verb and noun change together: 1 gives "resta 1 dia", 2 and 30 give "restam 2 dias" and
    // "restam 30 dias".
    forms("pt", "ownershipPendingDaysLeft", {2, 30}, QStringLiteral("restam %1 dias para aceitar"));
    forms("pt", "ownershipAcceptDeadline", {1}, QStringLiteral("resta %1 dia"));
    forms("pt", "ownershipAcceptDeadline", {5}, QStringLiteral("restam %1 dias"));
    forms("pt", "familyDetailLiquidationCountdown", {1}, QStringLiteral("resta %1 dia para evacuar"));
    forms("pt", "familyDetailLiquidationCountdown", {7}, QStringLiteral("restam %1 dias para evacuar"));
    // "one" serves 0 as well, so it must carry the count.
    forms("pt", "peoplePhotosCount", {0, 1}, QStringLiteral("%1 foto"));

    // Minute and hour forms read the same for every count.
    forms("nl", "familiesTimeAgoMinutes", {1, 5}, QStringLiteral("%1 min geleden"));
    // The Slavic lists include 3 besides 1 and 5, so that the few category is covered as well; the
    // abbreviated unit must not change between them.
    forms("pl", "familiesTimeAgoMinutes", {1, 3, 5}, QStringLiteral("%1 min temu"));
    forms("pt", "familiesTimeAgoMinutes", {1, 5}, QStringLiteral("há %1 min"));
    forms("ru", "familiesTimeAgoMinutes", {1, 3, 5}, QStringLiteral("%1 мин назад"));
    forms("nl", "familiesTimeAgoHours", {1, 5}, QStringLiteral("%1 u geleden"));
    forms("pl", "familiesTimeAgoHours", {1, 3, 5}, QStringLiteral("%1 godz. temu"));
    forms("pt", "familiesTimeAgoHours", {1, 5}, QStringLiteral("há %1 h"));
    forms("ru", "familiesTimeAgoHours", {1, 3, 5}, QStringLiteral("%1 ч назад"));
    return rows;
}

// Keys that carry another key's text in the given languages.
struct SameText {
    // The text under key must equal the text under other in each language of langs. Both pointers
    // must refer to string literals.
    const char* key;
    const char* other;
    QStringList langs;
};

std::vector<SameText> sameTextRows() {
    const QStringList all = kLanguages;
    // Some entries lean on texts that exactRows() fixes: albumMenuShare must equal
    // inviteResultShare, which is "Delen" in Dutch, so the menu entry is fixed as well. Rewording
    // such a key in the catalogue means rewording every key tied to it here. Pairs that hold only
    // in some languages name those languages, so the others remain free to differ.
    return {
        {"commonRetry", "familiesRetry", {QStringLiteral("nl")}},
        {"commonRetry", "photoEditorRedo", {QStringLiteral("pl"), QStringLiteral("ru")}},
        {"commonRetry", "appUpdateRetry", {QStringLiteral("pt")}},
        {"memoryRetry",
         "photoEditorRedo",
         {QStringLiteral("nl"), QStringLiteral("pl"), QStringLiteral("ru")}},
        {"memoryRetry", "appUpdateRetry", {QStringLiteral("pt")}},
        {"peopleRenameSave", "editProfileSave", {QStringLiteral("ru")}},
        {"partnerShareSave", "editProfileSave", {QStringLiteral("ru")}},
        {"memoryEditorSave", "editProfileSave", {QStringLiteral("ru")}},
        {"inviteResultCopy",
         "mediaViewerCopyTooltip",
         {QStringLiteral("nl"), QStringLiteral("pl"), QStringLiteral("pt")}},
        {"familyMemberActionsRemoveHint",
         "familyMemberActionsRemoveConfirmBody",
         {QStringLiteral("nl"), QStringLiteral("ru")}},
        {"albumMenuShare", "inviteResultShare", all},
        {"shareSheetTitle", "inviteResultShare", all},
        {"memoriesPlayerShare", "inviteResultShare", all},
        {"delete", "peopleActionDelete", all},
        {"hide", "peopleActionHide", all},
        {"coachGalleryFilterTitle", "filterTitle", all},
        {"tutorialBack", "photoEditorBack", all},
        {"tutorialNext", "peopleMergeNext", all},
        {"tutorialPeopleTitle", "peopleTitle", all},
        {"tutorialSearchTitle", "coachGallerySearchTitle", all},
        {"coachSearchFieldTitle", "coachGallerySearchTitle", all},
        {"tutorialMapTitle", "coachMapTitle", all},
        {"tutorialAlbumsTitle", "albumsTabAlbums", all},
        {"homeFamiliesLabel", "moveMediaContextFamily", all},
        {"uploadStorageFamily", "moveMediaContextFamily", all},
        {"ownershipTransferCtaEmpty", "familyDetailTransferCrown", all},
        {"inviteCreateLink", "shareCreateButton", all},
        {"inviteResultEyebrow", "inviteAcceptTitle", all},
        {"inviteErrorBack", "photoEditorBack", all},
        {"familyMemberActionsRoleViewerDesc", "publicShareViewOnly", all},
        {"albumDeleteConfirmAction", "peopleActionDelete", all},
        {"albumsHeaderTitle", "albumsTabAlbums", all},
        {"albumsNewAlbumTile", "createAlbumTitle", all},
        {"albumsSelectionCopy", "mediaViewerCopyTooltip", all},
        {"albumsSelectionMove", "mediaViewerMoveTooltip", all},
        {"shareDoneButton", "changePasswordDone", all},
        {"sharePasswordChip", "password", all},
        {"memoriesStripTitle", "tutorialMemoriesTitle", all},
        {"partnersTitle", "profilePartners", all},
        {"peopleHideConfirmCta", "peopleActionHide", all},
        {"memoryEditorCoverBadge", "peopleCoverTitle", all},
    };
}

} // namespace

// Each test is driven by a table: the _data slot turns the rows built above into named test rows,
// and the slot of the same name checks one of them. A failure therefore names the language and
// key, and the remaining rows still run.
class TstL10nBindingNlPlPtRu : public QObject {
    Q_OBJECT

private slots:
    // Only the index travels through the test table, because a Row holds a std::function, which is
    // not declared as a type the table can store.
    void exactTexts_data() {
        QTest::addColumn<int>("index");
        const auto rows = exactRows();
        // The index in the label keeps row names distinct even if two rows share language and
        // name.
        for (int i = 0; i < int(rows.size()); ++i)
            QTest::addRow("%s %s #%d", qPrintable(rows[i].lang), qPrintable(rows[i].name), i) << i;
    }
    void exactTexts() {
        QFETCH(int, index);
        // The row is copied, not referenced, because the vector it comes from is destroyed at the
        // end of this statement.
        const Row row = exactRows().at(index);
        const auto c = catalogue(row.lang);
        // Checked first because some texts are the same in every language: "Quillane" would match
        // even if the catalogue of another language had answered.
        QCOMPARE(c->localeName(), row.lang);
        QCOMPARE(row.call(*c), row.expected);
    }

    void pluralForms_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        // The count is part of the row name, so a failure such as "ru shareViewsCount 11" shows
        // directly which plural category went wrong.
        for (const PluralRow& r : pluralRows())
            QTest::addRow("%s %s %d", r.lang, r.key, r.n)
                << QString::fromLatin1(r.lang) << QString::fromLatin1(r.key) << r.n << r.expected;
    }
    void pluralForms() {
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(int, count);
        QFETCH(QString, expected);
        // The catalogue pointer is a temporary that lasts for the whole comparison, and
        // pluralText() returns its string by value.
        QCOMPARE(pluralText(*catalogue(lang), key, count), expected);
    }

    void sameTexts_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("other");
        // One row per pair and language: an entry tied to all of kLanguages becomes four rows, one
        // tied to Russian alone becomes one.
        for (const SameText& s : sameTextRows())
            for (const QString& lang : s.langs)
                QTest::addRow("%s %s=%s", qPrintable(lang), s.key, s.other)
                    << lang << QString::fromLatin1(s.key) << QString::fromLatin1(s.other);
    }
    void sameTexts() {
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(QString, other);
        const auto c = catalogue(lang);
        // The presence and content of the key are checked before the comparison, since two empty
        // texts would be equal and hide a gap.
        QVERIFY2(c->hasText(key), qPrintable(key));
        QVERIFY(!c->text(key).isEmpty());
        QCOMPARE(c->text(key), c->text(other));
    }

    // Word order and units that are fixed without a full sentence being given.
    void structure_data() {
        QTest::addColumn<QString>("lang");
        for (const QString& lang : kLanguages)
            QTest::newRow(qPrintable(lang)) << lang;
    }
    // Holds the rules that can be checked without the full wording. Rules for all four languages
    // come first, followed by those for single languages, so a language with its own word order is
    // exempted by the conditions below.
    void structure() {
        QFETCH(QString, lang);
        const auto c = catalogue(lang);
        const bool ru = lang == QLatin1String("ru");
        // The blank belongs to the unit, so the checks below also demand a space between number
        // and unit: "7" + gb is "7 GB", and "7GB" would fail.
        const QString gb = ru ? QStringLiteral(" ГБ") : QStringLiteral(" GB");

        // Texts with a fixed unit.
        QVERIFY(c->familySwitcherFamilySubtitle(7).endsWith(QStringLiteral("7") + gb));
        QVERIFY(c->evacuationExportDesc(QStringLiteral("4")).contains(QStringLiteral("4") + gb));
        // Both sizes must bring their own unit, so the unit is counted instead of searched for
        // once.
        QCOMPARE(c->evacuationExportAction(QStringLiteral("3"), QStringLiteral("4")).count(gb), 2);
        // Only the total is checked for its unit here, since the wording of the used amount is
        // left open; the Russian row in exactRows() fixes the whole sentence.
        QVERIFY(c->storageQuotaUsage(QStringLiteral("3"), QStringLiteral("9"))
                    .contains(QStringLiteral("9") + gb));
        QVERIFY(c->uploadProjectedUsage(QStringLiteral("3"), QStringLiteral("9"), 33)
                    .contains(QStringLiteral("(33%)")));

        // Texts fixed whatever the count.
        QCOMPARE(c->filterFavouritesOnlySubtitle(5), c->filterFavouritesOnlySubtitle(0));
        QCOMPARE(c->filterIncludeHiddenSubtitle(5), c->filterIncludeHiddenSubtitle(0));
        QCOMPARE(c->profileItemsAdded(QStringLiteral("5")), c->profileItemsAdded(QString()));
        // Dropping the first character removes the count, and what is left must be identical. This
        // needs one-digit counts and a text that begins with the number: with 10 a zero would
        // remain, and a number further inside would differ.
        QCOMPARE(c->selectionDeleteConfirmBody(1).mid(1), c->selectionDeleteConfirmBody(5).mid(1));

        // The count stands where the language puts it.
        const QString downloads = c->archiveExportDownloadsLeft(2, 5);
        // The text must open with a word, as in "осталось 2 из 5 скачиваний".
        QVERIFY2(!downloads.at(0).isDigit(), qPrintable(downloads));
        // The downloads left stand before the total.
        QVERIFY(downloads.indexOf(QLatin1Char('2')) < downloads.indexOf(QLatin1Char('5')));
        // Dutch and Portuguese open these success messages with the number. Russian and Polish do
        // not, as in "Перемещено файлов: 3 → Лето" and "Skopiowano 3 elem. → Lato", so they are
        // left out.
        if (lang == QLatin1String("nl") || lang == QLatin1String("pt")) {
            QVERIFY(c->evacuationMoveSuccess(3).startsWith(QLatin1Char('3')));
            QVERIFY(c->moveMediaSuccess(3, QStringLiteral("A")).startsWith(QLatin1Char('3')));
            QVERIFY(c->copyMediaSuccess(3, QStringLiteral("A")).startsWith(QLatin1Char('3')));
            QVERIFY(c->albumsMoveSuccess(3).startsWith(QLatin1Char('3')));
            QVERIFY(c->albumsCopySuccess(3).startsWith(QLatin1Char('3')));
            QVERIFY(c->albumsDeleteSuccess(3).startsWith(QLatin1Char('3')));
            // Leading blank: the count is put in front by the screen.
            QVERIFY(c->profileItemsAdded(QString()).startsWith(QLatin1Char(' ')));
        }
        if (lang == QLatin1String("pt")) {
            const QString progress = c->syncUploadProgress(3, 7);
            // The number still to go closes the Portuguese text; 3 and 7 are different digits so
            // that swapped arguments would show.
            QVERIFY2(progress.endsWith(QLatin1Char('7')), qPrintable(progress));
        }
        if (lang == QLatin1String("pl") || lang == QLatin1String("ru")) {
            // Both sizes arrive with their unit, so the Latin "GB" is expected even in the Russian
            // text; the catalogue must neither translate it nor add a second one.
            const QString quota = c->trashRestoreQuotaError(QStringLiteral("5 GB"), QStringLiteral("2 GB"));
            // The blank before the 2 makes sure that the whole second argument ends the sentence.
            QVERIFY2(quota.endsWith(QStringLiteral(" 2 GB")), qPrintable(quota));
            QVERIFY(quota.indexOf(QStringLiteral("5 GB")) < quota.indexOf(QStringLiteral("2 GB")));
            // The count follows other words in both languages, as in the Russian "Безвозвратно ·
            // будет стёрто объектов: 1 250".
            const QString warning = c->profileDeleteWarning(QStringLiteral("99"));
            QVERIFY(!warning.startsWith(QStringLiteral("99")));
        }
        if (lang == QLatin1String("pl"))
            QVERIFY(c->profileDeleteWarning(QStringLiteral("99"))
                        .contains(QStringLiteral("zostanie usuniętych 99")));
        if (!ru) {
            // Units in capitals.
            const QString years = c->inYears(QStringLiteral("4"));
            // Field -1 is the last part after splitting at blanks, so this takes the final word.
            // Russian is left out because its text ends in a lower-case word, "за 5 лет".
            const QString unit = years.section(QLatin1Char(' '), -1);
            QCOMPARE(unit, unit.toUpper());
        }
        // localSelectedCount reads like selectionSelectedCount but in Russian.
        if (!ru)
            QCOMPARE(c->localSelectedCount(8), c->selectionSelectedCount(8));
    }

    // Every language file is complete: no untranslated-copy mark is left.
    void sourcesAreComplete_data() {
        QTest::addColumn<QString>("lang");
        for (const QString& lang : kLanguages)
            QTest::newRow(qPrintable(lang)) << lang;
    }
    // Reads the JSON source itself and not the loaded catalogue, because the mark looked for here
    // is an entry of the file.
    void sourcesAreComplete() {
        QFETCH(QString, lang);
        // QUILLANE_L10N_SOURCE_DIR must be a string literal, as it is joined to the pattern before
        // arg() runs; "nl" then gives a path ending in "/nl.json".
        QFile file(QStringLiteral(QUILLANE_L10N_SOURCE_DIR "/%1.json").arg(lang));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        // Also catches a file that does not parse: it gives an empty object whose locale is an
        // empty string. Without this check such a file would pass the next one, as an empty object
        // contains no mark.
        QCOMPARE(object.value(QStringLiteral("@@locale")).toString(), lang);
        QVERIFY(!object.contains(QStringLiteral("@@placeholder")));
    }
};

// The catalogues need no window, so the test runs on a core application and does not require a
// display.
QTEST_GUILESS_MAIN(TstL10nBindingNlPlPtRu)
#include "tst_l10n_binding_nl_pl_pt_ru.moc"
