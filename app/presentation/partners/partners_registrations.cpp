/*
 * Puts the partner state holders and their pages into the service locator in one call. Each holder
 * is described by a lambda that builds a new object whenever it runs. PartnersBloc,
 * PartnerGalleryBloc and PartnerShareEditorCubit collect their dependencies through a fromLocator
 * function, while AddPartnerCubit takes its usecase from the locator passed to the lambda.
 */
#include "presentation/partners/partners_registrations.h"

#include "core/di/service_locator.h"
#include "presentation/navigation/navigation_registrations.h"
#include "presentation/partner_gallery/partner_gallery_bloc.h"
#include "presentation/partner_share_editor/partner_share_editor_cubit.h"
#include "presentation/partners/add_partner_cubit.h"
#include "presentation/partners/partners_bloc.h"

using L = ServiceLocator;

void registerPartnersBlocs(ServiceLocator& locator) {
    locator.registerFactory<PartnersBloc>([](L&) { return std::make_shared<PartnersBloc>(PartnersBlocDeps::fromLocator()); });
    locator.registerFactory<AddPartnerCubit>(
        [](L& s) { return std::make_shared<AddPartnerCubit>(s.get<AddPartnerUsecase>()); });
    locator.registerFactory<PartnerGalleryBloc>(
        [](L&) { return std::make_shared<PartnerGalleryBloc>(PartnerGalleryBlocDeps::fromLocator()); });
    // The partner id is known only when the editor is opened, so it comes in as a factory argument
    // beside the dependencies.
    locator.registerFactoryParam<PartnerShareEditorCubit, PartnerShareEditorArgs>(
        [](L&, const PartnerShareEditorArgs& args) {
            return std::make_shared<PartnerShareEditorCubit>(args.partnerId, PartnerShareEditorDeps::fromLocator());
        });
    registerRoute(locator, {QStringLiteral("/partners"), appPage("partners/PartnersPage.qml")});
    // The argument: the partner's row as the partners screen lists it.
    registerRoute(locator, {QStringLiteral("/partner-share-editor"),
                            appPage("partner_share_editor/PartnerShareEditorPage.qml"), AppRoute::Argument::Required,
                            "QVariantMap"});
    // Takes a required map like the share editor, whereas "/partners" is registered without an
    // argument.
    registerRoute(locator, {QStringLiteral("/partner-gallery"), appPage("partner_gallery/PartnerGalleryPage.qml"),
                            AppRoute::Argument::Required, "QVariantMap"});
}
