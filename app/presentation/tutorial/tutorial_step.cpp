/*
 * Builds the tour's pages from a language catalogue, first as typed steps and then as the maps QML
 * reads. Nothing is cached: the texts are resolved at the call, so a new language needs a new
 * build.
 */
#include "presentation/tutorial/tutorial_step.h"

#include "l10n/app_localizations.h"

#include <QVariantMap>

QList<TutorialStep> buildTutorialSteps(const AppLocalizations& l) {
    const auto icon = [](const char* name) {
        return QStringLiteral("assets/vectors/") + QLatin1String(name);
    };
    // List order is tour order. Four titles (people, search, map, albums) come from catalogue
    // entries without the tutorial prefix, so rewording those entries also changes the tour.
    return {
        {icon("brand/app_icon.svg"), l.tutorialWelcomeTitle(), l.tutorialWelcomeBody()},
        {icon("icons/calendar.svg"), l.tutorialGalleryTitle(), l.tutorialGalleryBody()},
        {icon("icons/cloud_upload.svg"), l.tutorialUploadTitle(), l.tutorialUploadBody()},
        {icon("icons/face.svg"), l.peopleTitle(), l.tutorialPeopleBody()},
        {icon("icons/search.svg"), l.coachGallerySearchTitle(), l.tutorialSearchBody()},
        {icon("icons/map_pin.svg"), l.coachMapTitle(), l.tutorialMapBody()},
        {icon("icons/folder.svg"), l.albumsTabAlbums(), l.tutorialAlbumsBody()},
        {icon("icons/share.svg"), l.tutorialFamiliesTitle(), l.tutorialFamiliesBody()},
        {icon("icons/play.svg"), l.tutorialMemoriesTitle(), l.tutorialMemoriesBody()},
        {icon("icons/theme_auto.svg"), l.tutorialSettingsTitle(), l.tutorialSettingsBody()},
        {icon("icons/info.svg"), l.tutorialFinishTitle(), l.tutorialFinishBody()},
    };
}

QVariantList TutorialSteps::build(AppLocalizations* catalogue) const {
    QVariantList steps;
    // Without a catalogue the result is an empty list, not an error.
    if (!catalogue)
        return steps;
    // The keys icon, title and body are what QML looks up by name; renaming one here leaves that
    // lookup undefined.
    for (const TutorialStep& step : buildTutorialSteps(*catalogue))
        steps.append(QVariantMap{{QStringLiteral("icon"), step.iconAsset},
                                 {QStringLiteral("title"), step.title},
                                 {QStringLiteral("body"), step.body}});
    return steps;
}
