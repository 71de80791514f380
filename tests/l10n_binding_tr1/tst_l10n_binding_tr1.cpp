// The German, Spanish, French and Italian catalogues: the texts, units, argument orders and
// shared labels that are given for these languages rather than left to the translator.
#include "l10n/app_localizations.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <vector>

namespace {

using Call = std::function<QString(const AppLocalizations&)>;

// One expectation: call, run on the catalogue of language, must return exactly expected. The name
// serves only to label the test row.
struct Row {
    QString name;
    QString language;
    Call call;
    QString expected;
};

// Texts given word for word.
std::vector<Row> exactRows() {
    std::vector<Row> rows;
    const auto add = [&](const char* name, const char* lang, Call call, const QString& expected) {
        rows.push_back({QString::fromLatin1(name), QString::fromLatin1(lang), std::move(call), expected});
    };
    // Adds four rows from one call. The texts are matched by position, in the order de, es, fr,
    // it, so a list must have four entries in that order; a shorter one would be read past its
    // end. The call is copied, not moved, because all four rows need it.
    const auto forAll = [&](const char* name, Call call, const QStringList& texts) {
        const QStringList langs = {"de", "es", "fr", "it"};
        for (int i = 0; i < langs.size(); ++i)
            rows.push_back({QString::fromLatin1(name), langs[i], call, texts[i]});
    };
    using L = const AppLocalizations&;

    // Fixed in every language.
    forAll("appTitle", [](L c) { return c.appTitle(); }, {"Quillane", "Quillane", "Quillane", "Quillane"});
    forAll("appVersion", [](L c) { return c.appVersion(QStringLiteral("2.1.0")); },
           {"v 2.1.0", "v 2.1.0", "v 2.1.0", "v 2.1.0"});
    forAll("premiumBadge", [](L c) { return c.premiumBadge(); },
           {"Premium", "Premium", "Premium", "Premium"});
    forAll("profileStorageUnlimited", [](L c) { return c.profileStorageUnlimited(); },
           {QStringLiteral("\u221e"), QStringLiteral("\u221e"), QStringLiteral("\u221e"),
            QStringLiteral("\u221e")});
    forAll("publicShareBrand", [](L c) { return c.publicShareBrand(); },
           {"QUILLANE", "QUILLANE", "QUILLANE", "QUILLANE"});
    // The dates are ready-made strings and pass through untouched. Only the dash with its spaces
    // comes from the catalogue, which is why the result is the same in all four languages.
    forAll("albumDateRange",
           [](L c) { return c.albumDateRange(QStringLiteral("1 mai"), QStringLiteral("9 mai")); },
           {QStringLiteral("1 mai \u2014 9 mai"), QStringLiteral("1 mai \u2014 9 mai"),
            QStringLiteral("1 mai \u2014 9 mai"), QStringLiteral("1 mai \u2014 9 mai")});
    forAll("photoEditorEmoji", [](L c) { return c.photoEditorEmoji(); },
           {"Emoji", "Emoji", "Emoji", "Emoji"});

    // Units and the confirmation word.
    forAll("profileGigabytes", [](L c) { return c.profileGigabytes(); }, {"GB", "GB", "Go", "GB"});
    // French counts in octets, so its unit letters differ from the other three: To here, and
    // likewise Go, Mo and Ko below.
    forAll("profileTerabytes", [](L c) { return c.profileTerabytes(); }, {"TB", "TB", "To", "TB"});
    forAll("profileDeleteConfirmWord", [](L c) { return c.profileDeleteConfirmWord(); },
           {QStringLiteral("L\u00d6SCHEN"), "ELIMINAR", "SUPPRIMER", "ELIMINA"});
    // The plus sign and the percent sign belong to the text, as only "12" is passed in. Spanish
    // and French put a space before the percent sign, German and Italian do not.
    forAll("profileActivityDelta", [](L c) { return c.profileActivityDelta(QStringLiteral("12")); },
           {"+12%", "+12 %", "+12 %", "+12%"});
    forAll("storageQuotaPercent", [](L c) { return c.storageQuotaPercent(45); },
           {"45%", "45 %", "45 %", "45%"});
    // The size arrives as a string and keeps its decimal point. "2.5" does not turn into "2,5",
    // even in languages that write a comma.
    forAll("archiveExportChunkOption", [](L c) { return c.archiveExportChunkOption(QStringLiteral("2.5")); },
           {"2.5 GB", "2.5 GB", "2.5 Go", "2.5 GB"});
    forAll("cleanupQuotaLine",
           [](L c) { return c.cleanupQuotaLine(QStringLiteral("12"), QStringLiteral("100")); },
           {"12 / 100 GB", "12 / 100 GB", "12 / 100 Go", "12 / 100 GB"});
    forAll("editVersionsSizeKb", [](L c) { return c.editVersionsSizeKb(QStringLiteral("2")); },
           {"2 KB", "2 KB", "2 Ko", "2 KB"});
    forAll("editVersionsSizeMb", [](L c) { return c.editVersionsSizeMb(QStringLiteral("5.2")); },
           {"5.2 MB", "5.2 MB", "5.2 Mo", "5.2 MB"});
    forAll("familySwitcherArchiveSubtitle", [](L c) { return c.familySwitcherArchiveSubtitle(12); },
           {QStringLiteral("Pers\u00f6nlich \u00b7 12 GB"), QStringLiteral("Personal \u00b7 12 GB"),
            QStringLiteral("Personnel \u00b7 12 Go"), QStringLiteral("Personale \u00b7 12 GB")});
    forAll("familySwitcherFamilySubtitle", [](L c) { return c.familySwitcherFamilySubtitle(40); },
           {QStringLiteral("Familie \u00b7 40 GB"), QStringLiteral("Familia \u00b7 40 GB"),
            QStringLiteral("Famille \u00b7 40 Go"), QStringLiteral("Famiglia \u00b7 40 GB")});
    // Both numbers get the unit from the text, so callers pass bare figures. The linking word
    // varies by language: von, de, sur, di.
    forAll("storageQuotaUsage",
           [](L c) { return c.storageQuotaUsage(QStringLiteral("3"), QStringLiteral("10")); },
           {"3 GB von 10 GB", "3 GB de 10 GB", "3 Go sur 10 Go", "3 GB di 10 GB"});

    // Word order and structure given per language.
    add(
        "profileItemsAdded", "de", [](L c) { return c.profileItemsAdded(QString()); },
        QStringLiteral(" Objekte hinzugef\u00fcgt"));
    // The count is a string that was grouped beforehand; "1.200" must come out as it went in.
    add(
        "profileDeleteWarning", "es", [](L c) { return c.profileDeleteWarning(QStringLiteral("1.200")); },
        QStringLiteral("Permanente \u00b7 se borrar\u00e1n 1.200 elementos"));
    add(
        "familyMemberActionsRemoveConfirmTitle", "de",
        [](L c) { return c.familyMemberActionsRemoveConfirmTitle(QStringLiteral("Anna")); },
        "Anna entfernen?");
    add(
        "evacuationMoveConfirm", "de", [](L c) { return c.evacuationMoveConfirm(5); }, "5 verschieben");
    add(
        "evacuationMoveSuccess", "de", [](L c) { return c.evacuationMoveSuccess(5); },
        "5 in dein Archiv verschoben");
    // The current part is the first argument and the total the second: (2, 7) reads as part 2 of
    // 7.
    add(
        "evacuationExportProgress", "de", [](L c) { return c.evacuationExportProgress(2, 7); },
        "Teil 2 von 7 wird heruntergeladen");
    add(
        "evacuationCountdownElapsed", "fr", [](L c) { return c.evacuationCountdownElapsed(3, 30); },
        QStringLiteral("\u00c9coul\u00e9 : 3 jours sur 30"));
    // Quotation marks follow the language: low and high quotes in German, guillemets in Spanish
    // and Italian, and guillemets with inner spaces in French.
    forAll("ownershipAcceptBody", [](L c) { return c.ownershipAcceptBody(QStringLiteral("Nord")); },
           {QStringLiteral("Der Clan \u201eNord\u201c bietet dir an, sein Oberhaupt zu werden."),
            QStringLiteral("El clan \u00abNord\u00bb te propone ser su jefe."),
            QStringLiteral("Le clan \u00ab Nord \u00bb vous propose de devenir son chef."),
            QStringLiteral("Il clan \u00abNord\u00bb ti propone di diventarne il capo.")});
    forAll("inviteResultShare", [](L c) { return c.inviteResultShare(); },
           {"Teilen", "Compartir", "Partager", "Condividi"});
    forAll("mediaViewerCopyTooltip", [](L c) { return c.mediaViewerCopyTooltip(); },
           {"Kopieren", "Copiar", "Copier", "Copia"});
    // The second argument is what is still left, not the total: (3, 7) means 3 uploaded and 7 to
    // go.
    add(
        "syncUploadProgress", "es", [](L c) { return c.syncUploadProgress(3, 7); },
        QStringLiteral("3 subidos \u00b7 quedan 7"));
    // The text supplies the units and the percent sign around the three arguments, so "8", "10"
    // and 80 become "8 Go sur 10 Go (80 %)". French also has a space before the colon, which the
    // Spanish row below lacks.
    add(
        "uploadProjectedUsage", "fr",
        [](L c) { return c.uploadProjectedUsage(QStringLiteral("8"), QStringLiteral("10"), 80); },
        QStringLiteral("Apr\u00e8s l'import : 8 Go sur 10 Go (80 %)"));
    add(
        "uploadProjectedUsage", "es",
        [](L c) { return c.uploadProjectedUsage(QStringLiteral("8"), QStringLiteral("10"), 80); },
        "Tras la subida: 8 GB de 10 GB (80 %)");
    add(
        "archiveExportDownloadsLeft", "de", [](L c) { return c.archiveExportDownloadsLeft(2, 5); },
        "noch 2 von 5 Downloads");
    // Here the arguments already carry their unit, unlike those of uploadProjectedUsage. A unit
    // added by the text would show up twice. The space needed comes first, the free space second.
    add(
        "trashRestoreQuotaError", "es",
        [](L c) { return c.trashRestoreQuotaError(QStringLiteral("2 GB"), QStringLiteral("1 GB")); },
        "No hay espacio suficiente para restaurar: se necesitan 2 GB, libres 1 GB");
    add(
        "moveMediaSuccess", "de", [](L c) { return c.moveMediaSuccess(3, QStringLiteral("Urlaub")); },
        QStringLiteral("3 Objekte verschoben \u2192 Urlaub"));
    // Spanish opens with the verb here, so the count is not at the start. countPlacement leaves
    // Spanish out of its check of this text for that reason.
    add(
        "copyMediaSuccess", "es", [](L c) { return c.copyMediaSuccess(3, QStringLiteral("Viaje")); },
        QStringLiteral("Copiados 3 elementos \u2192 Viaje"));
    add(
        "albumsMoveSuccess", "de", [](L c) { return c.albumsMoveSuccess(4); }, "4 Alben verschoben");
    // A count of exactly 1 is spelled out in words with no digit. The rows for 3 below cover the
    // general form with the number.
    forAll("memoriesYearsAgo one", [](L c) { return c.memoriesYearsAgo(1); },
           {"vor einem Jahr", QStringLiteral("hace un a\u00f1o"), "il y a un an", "un anno fa"});
    forAll("memoriesYearsAgo other", [](L c) { return c.memoriesYearsAgo(3); },
           {"vor 3 Jahren", QStringLiteral("hace 3 a\u00f1os"), "il y a 3 ans", "3 anni fa"});
    // French puts 0 in the same plural class as 1, hence the singular "an". The spelled-out "il y
    // a un an" must stay bound to exactly 1, or 0 would read as one year ago.
    add(
        "memoriesYearsAgo zero", "fr", [](L c) { return c.memoriesYearsAgo(0); }, "il y a 0 an");
    // The German people titles take guillemets without inner spaces, unlike the low and high
    // quotes of ownershipAcceptBody. The quote style is therefore fixed per text and not per
    // language.
    add(
        "peopleHideTitle", "de", [](L c) { return c.peopleHideTitle(QStringLiteral("Anna")); },
        QStringLiteral("\u00abAnna\u00bb ausblenden?"));
    add(
        "peopleDeleteTitle", "de", [](L c) { return c.peopleDeleteTitle(QStringLiteral("Anna")); },
        QStringLiteral("\u00abAnna\u00bb l\u00f6schen?"));
    add(
        "peopleHideTitle", "fr", [](L c) { return c.peopleHideTitle(QStringLiteral("Anna")); },
        QStringLiteral("Masquer \u00ab Anna \u00bb ?"));
    add(
        "peopleDeleteTitle", "fr", [](L c) { return c.peopleDeleteTitle(QStringLiteral("Anna")); },
        QStringLiteral("Supprimer \u00ab Anna \u00bb ?"));
    add(
        "peopleHideTitle", "es", [](L c) { return c.peopleHideTitle(QStringLiteral("Anna")); },
        QStringLiteral("\u00bfOcultar a \u00abAnna\u00bb?"));
    add(
        "peopleDeleteTitle", "es", [](L c) { return c.peopleDeleteTitle(QStringLiteral("Anna")); },
        QStringLiteral("\u00bfEliminar a \u00abAnna\u00bb?"));
    // The first argument is used twice and the second once, in the order sources, target, sources.
    // "Ana, Bo" is a single argument that was joined beforehand, so both names sit inside one pair
    // of quotes.
    add(
        "peopleMergeConfirmBody", "fr",
        [](L c) { return c.peopleMergeConfirmBody(QStringLiteral("Ana, Bo"), QStringLiteral("Cy")); },
        QStringLiteral("Tous les visages de \u00ab Ana, Bo \u00bb passent \u00e0 \u00ab Cy \u00bb. \u00ab "
                       "Ana, Bo \u00bb dispara\u00eet ensuite."));
    add(
        "editVersionsVersionLabel", "de", [](L c) { return c.editVersionsVersionLabel(3); }, "Version 3");
    add(
        "editVersionsVersionLabel", "fr", [](L c) { return c.editVersionsVersionLabel(3); }, "Version 3");

    // Month and weekday names, the language names.
    add(
        "getMonthName", "de", [](L c) { return c.getMonthName(QStringLiteral("3")); },
        QStringLiteral("M\u00e4rz"));
    add(
        "getShortMonthName", "fr", [](L c) { return c.getShortMonthName(QStringLiteral("2")); },
        QStringLiteral("f\u00e9vr."));
    // A month outside 1 to 12 falls back to January: "13" gives "janv.", whereas "2" above gives
    // "févr.".
    add(
        "getShortMonthName", "fr", [](L c) { return c.getShortMonthName(QStringLiteral("13")); }, "janv.");
    // A value that is no known weekday falls back to Sunday, as "x" does here.
    forAll("getDayOfWeekName other", [](L c) { return c.getDayOfWeekName(QStringLiteral("x")); },
           {"Sonntag", "Domingo", "Dimanche", "Domenica"});
    forAll("languageName other", [](L c) { return c.languageName(QStringLiteral("uk")); }, {"", "", "", ""});
    // The name is written in the catalogue's own language, so German is "Alemán" in Spanish and
    // "Deutsch" only in the German catalogue.
    forAll("languageName de", [](L c) { return c.languageName(QStringLiteral("de")); },
           {"Deutsch", QStringLiteral("Alem\u00e1n"), "Allemand", "Tedesco"});

    // The image editor's own labels.
    forAll("photoEditorDone", [](L c) { return c.photoEditorDone(); },
           {"Fertig", "Listo", QStringLiteral("Termin\u00e9"), "Fatto"});
    forAll("photoEditorCancel", [](L c) { return c.photoEditorCancel(); },
           {"Abbrechen", "Cancelar", "Annuler", "Annulla"});
    // French uses "Supprimer" both here and for peopleActionDelete. The other three languages keep
    // two words apart, such as "Entfernen" and "Löschen" in German.
    forAll("photoEditorRemove", [](L c) { return c.photoEditorRemove(); },
           {"Entfernen", "Quitar", "Supprimer", "Rimuovi"});
    forAll("photoEditorFilter", [](L c) { return c.photoEditorFilter(); },
           {"Filter", "Filtro", "Filtre", "Filtro"});

    // Shared labels.
    forAll("createFamilyCancel", [](L c) { return c.createFamilyCancel(); },
           {"Abbrechen", "Cancelar", "Annuler", "Annulla"});
    // samePairs compares further delete labels with this key, so the words given here hold for
    // those too. The same goes for createFamilyCancel, peopleActionHide and shareSheetTitle.
    forAll("peopleActionDelete", [](L c) { return c.peopleActionDelete(); },
           {QStringLiteral("L\u00f6schen"), "Eliminar", "Supprimer", "Elimina"});
    forAll("peopleActionHide", [](L c) { return c.peopleActionHide(); },
           {"Ausblenden", "Ocultar", "Masquer", "Nascondi"});
    forAll("shareSheetTitle", [](L c) { return c.shareSheetTitle(); },
           {"Teilen", "Compartir", "Partager", "Condividi"});
    forAll("memoriesPlayerShare", [](L c) { return c.memoriesPlayerShare(); },
           {"Teilen", "Compartir", "Partager", "Condividi"});
    forAll("peopleRenameSave", [](L c) { return c.peopleRenameSave(); },
           {"Speichern", "Guardar", "Enregistrer", "Salva"});
    // Spanish is the one language of the four that does not keep "OK".
    forAll("memoryVideoStaleOk", [](L c) { return c.memoryVideoStaleOk(); }, {"OK", "Aceptar", "OK", "OK"});
    forAll("mediaViewerMoreLabel", [](L c) { return c.mediaViewerMoreLabel(); },
           {"Mehr", QStringLiteral("M\u00e1s"), "Plus", "Altro"});
    return rows;
}

// Keys that carry another key's text in a language (the second call gives the text expected).
struct Pair {
    QString name;
    QString language;
    Call call;
    // Runs on the same catalogue as call, so the expected text is looked up and not written down
    // here.
    Call same;
};

// Lists the keys that must agree with each other without saying what the text is. A reworded label
// still passes if both keys change together, unless exactRows fixes one of them.
std::vector<Pair> samePairs() {
    std::vector<Pair> rows;
    using L = const AppLocalizations&;
    const QStringList all = {"de", "es", "fr", "it"};
    // Adds one row per listed language, so {"de"} gives a single row and the full list gives four.
    // Both calls are copied into each row.
    const auto add = [&](const char* name, const QStringList& langs, Call call, Call same) {
        for (const QString& lang : langs)
            rows.push_back({QString::fromLatin1(name), lang, call, same});
    };
    add(
        "commonRetry", {"de"}, [](L c) { return c.commonRetry(); }, [](L c) { return c.familiesRetry(); });
    // The two German retry labels follow different keys: commonRetry goes with familiesRetry, and
    // memoryRetry with the editor's redo label. In Spanish, French and Italian both follow
    // appUpdateRetry, which is why each key is listed twice.
    add(
        "memoryRetry", {"de"}, [](L c) { return c.memoryRetry(); }, [](L c) { return c.photoEditorRedo(); });
    add(
        "commonRetry", {"es", "fr", "it"}, [](L c) { return c.commonRetry(); },
        [](L c) { return c.appUpdateRetry(); });
    add(
        "memoryRetry", {"es", "fr", "it"}, [](L c) { return c.memoryRetry(); },
        [](L c) { return c.appUpdateRetry(); });
    // Only German is held to this; the other languages are free to word the hint and the
    // confirmation differently.
    add(
        "familyMemberActionsRemoveHint", {"de"}, [](L c) { return c.familyMemberActionsRemoveHint(); },
        [](L c) { return c.familyMemberActionsRemoveConfirmBody(); });
    // The reference key has its words fixed in exactRows, so this label is in effect fixed too:
    // "Kopieren" in German, "Copier" in French.
    add(
        "inviteResultCopy", all, [](L c) { return c.inviteResultCopy(); },
        [](L c) { return c.mediaViewerCopyTooltip(); });
    add(
        "inviteCreateLink", all, [](L c) { return c.inviteCreateLink(); },
        [](L c) { return c.shareCreateButton(); });
    // With a count of 1200 the two texts must also agree on how a four-digit number is written;
    // countPlacement checks that it has no grouping.
    add(
        "localSelectedCount", all, [](L c) { return c.localSelectedCount(1200); },
        [](L c) { return c.selectionSelectedCount(1200); });
    add(
        "tutorialBack", all, [](L c) { return c.tutorialBack(); }, [](L c) { return c.photoEditorBack(); });
    add(
        "tutorialNext", all, [](L c) { return c.tutorialNext(); }, [](L c) { return c.peopleMergeNext(); });
    add(
        "tutorialPeopleTitle", all, [](L c) { return c.tutorialPeopleTitle(); },
        [](L c) { return c.peopleTitle(); });
    add(
        "coachSearchFieldTitle", all, [](L c) { return c.coachSearchFieldTitle(); },
        [](L c) { return c.coachGallerySearchTitle(); });
    add(
        "tutorialMapTitle", all, [](L c) { return c.tutorialMapTitle(); },
        [](L c) { return c.coachMapTitle(); });
    add(
        "tutorialAlbumsTitle", all, [](L c) { return c.tutorialAlbumsTitle(); },
        [](L c) { return c.albumsTabAlbums(); });
    add(
        "coachGalleryFilterTitle", all, [](L c) { return c.coachGalleryFilterTitle(); },
        [](L c) { return c.filterTitle(); });
    add(
        "uploadStorageFamily", all, [](L c) { return c.uploadStorageFamily(); },
        [](L c) { return c.moveMediaContextFamily(); });
    add(
        "cancel", all, [](L c) { return c.cancel(); }, [](L c) { return c.createFamilyCancel(); });
    // The method is called delete_ because delete is a C++ keyword; the row keeps the plain key
    // name.
    add(
        "delete", all, [](L c) { return c.delete_(); }, [](L c) { return c.peopleActionDelete(); });
    add(
        "hide", all, [](L c) { return c.hide(); }, [](L c) { return c.peopleActionHide(); });
    add(
        "albumDeleteConfirmAction", all, [](L c) { return c.albumDeleteConfirmAction(); },
        [](L c) { return c.peopleActionDelete(); });
    add(
        "albumsNewAlbumTile", all, [](L c) { return c.albumsNewAlbumTile(); },
        [](L c) { return c.createAlbumTitle(); });
    add(
        "editVersionsClose", all, [](L c) { return c.editVersionsClose(); },
        [](L c) { return c.familyMemberActionsClose(); });
    // Unlike commonRetry and memoryRetry, this one follows appUpdateRetry in German as well.
    add(
        "cleanupRetry", all, [](L c) { return c.cleanupRetry(); }, [](L c) { return c.appUpdateRetry(); });
    // 7 takes the general plural form in all four languages, so that is the form compared here.
    add(
        "sharePhotosCount", all, [](L c) { return c.sharePhotosCount(7); },
        [](L c) { return c.peoplePhotosCount(7); });
    add(
        "albumMenuShare", all, [](L c) { return c.albumMenuShare(); },
        [](L c) { return c.shareSheetTitle(); });
    add(
        "mediaViewerShareTooltip", all, [](L c) { return c.mediaViewerShareTooltip(); },
        [](L c) { return c.shareSheetTitle(); });
    return rows;
}

// The pattern is compiled on first use and then shared, so the returned reference stays valid for
// the whole run. Without the Unicode option, \d matches the ASCII digits 0 to 9.
const QRegularExpression& digits() {
    static const QRegularExpression re(QStringLiteral("\\d"));
    return re;
}

} // namespace

// Runs the two tables row by row and adds rules that hold across texts, such as where a count
// stands or how a verb agrees with it. The slots share no state: each takes its catalogue from
// AppLocalizations::forLanguageCode, so they can run in any order.
class TstL10nBindingTr1 : public QObject {
    Q_OBJECT

private slots:
    // Only the index travels through the test data, and givenTexts builds the list again to find
    // its row. This relies on exactRows returning the same rows in the same order on each call.
    // The index is part of the tag because a language and name can occur twice, as "fr
    // getShortMonthName" does.
    void givenTexts_data() {
        QTest::addColumn<int>("index");
        const auto rows = exactRows();
        for (int i = 0; i < int(rows.size()); ++i)
            QTest::addRow("%s %s #%d", qPrintable(rows[i].language), qPrintable(rows[i].name), i) << i;
    }
    void givenTexts() {
        QFETCH(int, index);
        // Copied by value, because the list is a temporary that is gone at the end of this
        // statement; a reference into it would dangle.
        const Row row = exactRows()[index];
        const auto catalogue = AppLocalizations::forLanguageCode(row.language);
        // Makes sure the lookup gave the language asked for. Otherwise a text that reads alike in
        // several languages, such as "Premium", could pass with the wrong catalogue.
        QCOMPARE(catalogue->localeName(), row.language);
        QCOMPARE(row.call(*catalogue), row.expected);
    }

    void sameTextAsOtherKey_data() {
        QTest::addColumn<int>("index");
        const auto rows = samePairs();
        for (int i = 0; i < int(rows.size()); ++i)
            QTest::addRow("%s %s", qPrintable(rows[i].language), qPrintable(rows[i].name)) << i;
    }
    void sameTextAsOtherKey() {
        QFETCH(int, index);
        const Pair row = samePairs()[index];
        const auto catalogue = AppLocalizations::forLanguageCode(row.language);
        // Two empty texts would compare equal, so emptiness is ruled out before the comparison.
        QVERIFY(!row.call(*catalogue).isEmpty());
        QCOMPARE(row.call(*catalogue), row.same(*catalogue));
    }

    void languagesTranslated_data() {
        QTest::addColumn<QString>("language");
        for (const char* lang : {"de", "es", "fr", "it"})
            QTest::newRow(lang) << QString::fromLatin1(lang);
    }
    // Spot checks that a language is more than a copy of the English catalogue.
    void languagesTranslated() {
        QFETCH(QString, language);
        const auto c = AppLocalizations::forLanguageCode(language);
        const AppLocalizationsEn en;
        QVERIFY(c->settings() != en.settings());
        QVERIFY(c->errorGeneric() != en.errorGeneric());
        QVERIFY(c->trashTitle() != en.trashTitle());
        QVERIFY(c->peopleTitle() != en.peopleTitle());
    }

    // Reuses the four language rows, so a language added there is checked here as well.
    void countPlacement_data() { languagesTranslated_data(); }
    void countPlacement() {
        QFETCH(QString, language);
        const auto c = AppLocalizations::forLanguageCode(language);
        // Counts first in these success notices.
        QVERIFY(c->evacuationMoveSuccess(5).startsWith(u"5 "));
        // The space after the digit is part of the check: it makes 4 the whole number and the
        // first word of the notice.
        QVERIFY(c->albumsMoveSuccess(4).startsWith(u"4 "));
        QVERIFY(c->albumsCopySuccess(4).startsWith(u"4 "));
        QVERIFY(c->albumsDeleteSuccess(4).startsWith(u"4 "));
        QVERIFY(c->moveMediaSuccess(3, QStringLiteral("X")).startsWith(u"3 "));
        if (language != u"es")
            QVERIFY(c->copyMediaSuccess(3, QStringLiteral("X")).startsWith(u"3 "));
        // This text begins with a space even when "9" is passed, so the number must not be at its
        // front. The German row in exactRows shows the same leading space.
        QVERIFY(c->profileItemsAdded(QStringLiteral("9")).startsWith(u' '));
        // Arguments keep their order.
        const QString left = c->archiveExportDownloadsLeft(2, 5);
        // Compares positions in the text. In German, "noch 2 von 5 Downloads" has the 2 at
        // position 5 and the 5 at position 11.
        QVERIFY(left.indexOf(u'2') < left.indexOf(u'5'));
        const QString album = c->partnerShareRemoveAlbumBody(QStringLiteral("AAA"), QStringLiteral("PPP"));
        QVERIFY(album.indexOf(QStringLiteral("AAA")) < album.indexOf(QStringLiteral("PPP")));
        // A count of 1200 is written without grouping.
        QVERIFY(c->localSelectedCount(1200).contains(QStringLiteral("1200")));
        // A grouped number such as "1.000" would fail, since the four digits have to stand side by
        // side.
        QVERIFY(c->peoplePhotosCount(1000).contains(QStringLiteral("1000")));
        // One form for every count where the text has no plural mark.
        QCOMPARE(c->filterFavouritesOnlySubtitle(0), c->filterFavouritesOnlySubtitle(7));
        // French treats 0 as singular and 7 as plural, so a wording that depended on the count
        // would show up between these two.
        QCOMPARE(c->filterIncludeHiddenSubtitle(0), c->filterIncludeHiddenSubtitle(7));
        // Minutes and hours read alike in every form.
        QCOMPARE(c->familiesTimeAgoMinutes(1).replace(u'1', u'N'),
                 c->familiesTimeAgoMinutes(2).replace(u'2', u'N'));
        // Swapping the number for N leaves just the wording, so the texts for 1 and 2 hours must
        // match in everything else.
        QCOMPARE(c->familiesTimeAgoHours(1).replace(u'1', u'N'),
                 c->familiesTimeAgoHours(2).replace(u'2', u'N'));
        // Zero forms, and the exact cases of the copy notice.
        QVERIFY(!c->memoryEditorFramesCount(0).contains(digits()));
        // Zero must be said in words, with no digit at all; for the frames text above, French says
        // "Aucune image".
        QVERIFY(!c->memoryEditorAlbumCount(0).contains(digits()));
        QVERIFY(c->albumsCopyExistsBody(0) != c->albumsCopyExistsBody(1));
        // 21 must read like 2 and not like 1. In Russian, by contrast, 21 takes the singular form,
        // so a plural rule carried over from there would fail here. The two digits are replaced as
        // one string so that a single N remains.
        QCOMPARE(c->albumsCopyExistsBody(21).replace(QStringLiteral("21"), QStringLiteral("N")),
                 c->albumsCopyExistsBody(2).replace(u'2', u'N'));
        QVERIFY(c->albumsCopyExistsBody(1).contains(u'1'));
        // The unit of the years label is in capitals.
        const QString years = c->inYears(QStringLiteral("5"));
        // The text must end in 5, a space and at least three capital letters. \p{Lu} also accepts
        // accented capitals, and the end anchor rules out anything after the unit.
        QVERIFY(years.contains(QRegularExpression(QStringLiteral("5 \\p{Lu}{3,}$"))));
    }

    // Covers the two languages whose text opens with a verb that agrees with the count: Queda and
    // Quedan, Resta and Restano. The space at the end of each prefix keeps "Queda 1 " from
    // matching a count such as 10.
    void verbChangesWithCount_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("other");
        QTest::newRow("es") << "es"
                            << "Queda 1 "
                            << "Quedan 3 ";
        QTest::newRow("it") << "it"
                            << "Resta 1 "
                            << "Restano 3 ";
    }
    void verbChangesWithCount() {
        QFETCH(QString, language);
        QFETCH(QString, one);
        QFETCH(QString, other);
        const auto c = AppLocalizations::forLanguageCode(language);
        // All three countdown texts share the same opening, so one pair of prefixes per language
        // serves them all.
        QVERIFY(c->ownershipPendingDaysLeft(1).startsWith(one));
        QVERIFY(c->ownershipPendingDaysLeft(3).startsWith(other));
        QVERIFY(c->ownershipAcceptDeadline(1).startsWith(one));
        QVERIFY(c->ownershipAcceptDeadline(3).startsWith(other));
        QVERIFY(c->familyDetailLiquidationCountdown(1).startsWith(one));
        QVERIFY(c->familyDetailLiquidationCountdown(3).startsWith(other));
    }

    // In French the one form also serves 0, so it shows the count.
    void frenchOneFormShowsCount() {
        const auto fr = AppLocalizations::forLanguageCode(QStringLiteral("fr"));
        QCOMPARE(fr->shareViewsCount(0), QStringLiteral("0 vue"));
        QCOMPARE(fr->shareViewsCount(1), QStringLiteral("1 vue"));
        QCOMPARE(fr->shareViewsCount(2), QStringLiteral("2 vues"));
        QCOMPARE(fr->peoplePhotosCount(0), QStringLiteral("0 photo"));
        // An exact zero text comes before the one form, so this is not "0 image".
        // peoplePhotosCount has no such text in French and gives "0 photo".
        QCOMPARE(fr->memoryEditorFramesCount(0), QStringLiteral("Aucune image"));
        QCOMPARE(fr->memoryEditorFramesCount(1), QStringLiteral("1 image"));
        const auto it = AppLocalizations::forLanguageCode(QStringLiteral("it"));
        QCOMPARE(it->publicSharePhotosCount(1), QStringLiteral("1 foto"));
        // "Foto" and "video" do not change in the Italian plural, so 1 and 4 differ in the number
        // alone. A regular plural ending would be wrong here.
        QCOMPARE(it->publicSharePhotosCount(4), QStringLiteral("4 foto"));
        QCOMPARE(it->publicShareVideosCount(1), QStringLiteral("1 video"));
        QCOMPARE(it->publicShareVideosCount(4), QStringLiteral("4 video"));
        QVERIFY(it->selectionDeleteConfirmBody(3).startsWith(QStringLiteral("3 file ")));
    }

    void storeWordTranslated() {
        QCOMPARE(AppLocalizations::forLanguageCode(QStringLiteral("de"))->profileStatStowen(),
                 QStringLiteral("Tresor"));
        // The word sits inside a longer sentence, so only its presence is checked, while the
        // German label is compared whole.
        QVERIFY(AppLocalizations::forLanguageCode(QStringLiteral("fr"))
                    ->profileSignOutConfirmBody()
                    .contains(QStringLiteral("coffre")));
        for (const char* lang : {"de", "es", "fr", "it"}) {
            const auto c = AppLocalizations::forLanguageCode(QString::fromLatin1(lang));
            // Case is ignored so that a capitalised use is found too. The loop runs within one
            // test function without data rows, so the language code is passed as the message to
            // show which catalogue failed.
            QVERIFY2(!c->localSendToStowen().contains(QStringLiteral("stowen"), Qt::CaseInsensitive), lang);
        }
    }
};

// Looking up texts needs no window system, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TstL10nBindingTr1)
#include "tst_l10n_binding_tr1.moc"
