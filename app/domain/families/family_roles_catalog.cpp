/*
 * Answers which roles exist and what each may do, and supplies a built-in catalog for when none
 * has been loaded. Lookups walk the role list and take the first match; an unknown role gives
 * nullopt, or false for a permission. A capability is turned into its wire code by codeOf, so the
 * function codes written here must match those in family_codes exactly.
 */
#include "domain/families/family_roles_catalog.h"

#include <algorithm>

// Returns a copy, so the result stays valid after the catalog is replaced.
std::optional<FamilyRoleDefEntity> FamilyRolesCatalogEntity::roleByCode(const QString& roleCode) const {
    for (const auto& role : roles)
        if (role.code == roleCode)
            return role;
    return std::nullopt;
}

// Searches directly instead of through roleByCode, which would copy the role. The first role with
// this code decides, and later ones are not consulted.
bool FamilyRolesCatalogEntity::hasFunction(const QString& roleCode, const QString& functionCode) const {
    for (const auto& role : roles)
        if (role.code == roleCode)
            return role.hasFunction(functionCode);
    return false;
}

QList<FamilyRoleDefEntity> FamilyRolesCatalogEntity::selectableRoles() const {
    QList<FamilyRoleDefEntity> list;
    for (const auto& role : roles)
        if (!role.isOwner)
            list.append(role);
    // The stable sort keeps roles with equal sort values in catalog order. The default catalog
    // yields 20, 30, 40, 50: admin, member_full, editor, member_view.
    std::stable_sort(
        list.begin(), list.end(),
        [](const FamilyRoleDefEntity& a, const FamilyRoleDefEntity& b) { return a.sort < b.sort; });
    return list;
}

std::optional<FamilyRoleDefEntity> FamilyRolesCatalogEntity::roleById(qint64 id) const {
    for (const auto& role : roles)
        if (role.id == id)
            return role;
    return std::nullopt;
}

// For addMember the text looked up is "add_member"; among the default roles owner and admin list
// it, the other three do not.
bool FamilyRolesCatalogPermissions::can(const FamilyRolesCatalogEntity& catalog, const QString& roleCode,
                                        FamilyCapability capability) {
    return catalog.hasFunction(roleCode, codeOf(capability));
}

namespace {

FamilyRolesCatalogEntity buildDefaultCatalog() {
    FamilyRolesCatalogEntity catalog;
    const struct {
        const char* code;
        const char* name;
        int sort;
    } functions[] = {
        {"create_album", "Создать альбом", 10},
        {"upload_photo", "Загрузить фото", 20},
        {"upload_video", "Загрузить видео", 30},
        {"view_media", "Просмотр медиа", 40},
        {"delete_media_self", "Скрыть/удалить лично у себя", 50},
        {"delete_media_clan", "Удалить файл из общего альбома клана", 60},
        {"add_member", "Добавить членов семьи", 70},
        {"remove_member", "Удалять членов семьи", 80},
        {"manage_roles", "Менять роли участников", 90},
        {"move_clan_to_personal", "Вернуть файл из семейного хранилища в личное", 100},
        {"move_media_between_albums", "Перемещать медиа между альбомами (личное ↔ семья)", 105},
        {"receive_ownership", "Может стать Создателем", 110},
        {"edit_media", "Изменение медиа (метаданные и сам файл)", 120},
        {"stack_media", "Группировка/разгруппировка медиа", 130},
        {"archive_media", "Вынос медиа в архив / восстановление", 140},
        {"hide_media", "Скрытие/раскрытие семейного медиа", 150},
        {"favorite_media", "Избранное семейного медиа", 160},
        {"download_media", "Скачивание оригинала", 170},
        {"share_media", "Создание внешних ссылок (шеринг)", 180},
        {"edit_people", "Изменять людей (переименование, обложка, объединение, скрытие, удаление)", 200},
        {"manage_memories", "Создавать и редактировать воспоминания", 210},
        {"cleanup_media", "Разбор галереи (свайпы мусорных фото в корзину)", 220},
    };
    QSet<QString> all;
    for (const auto& f : functions) {
        // fromUtf8 is required because the names contain Cyrillic letters, which a Latin-1
        // conversion would garble.
        catalog.functions.append({QString::fromUtf8(f.code), QString::fromUtf8(f.name), f.sort});
        all.insert(QString::fromUtf8(f.code));
    }

    // Removing from the copy leaves all untouched. Of the 22 functions six go, so member_full and
    // editor have 16 each.
    QSet<QString> full = all;
    for (const char* code : {"delete_media_clan", "add_member", "remove_member", "manage_roles",
                             "move_clan_to_personal", "receive_ownership"})
        full.remove(QString::fromUtf8(code));
    // Listed rather than subtracted, so a function added to the table above reaches the other
    // roles but not member_view until it is named here.
    const QSet<QString> view{QStringLiteral("view_media"), QStringLiteral("delete_media_self"),
                             QStringLiteral("favorite_media"), QStringLiteral("download_media")};

    auto role = [](qint64 id, const char* code, const char* name, bool owner, qint64 sort,
                   QSet<QString> fns) {
        FamilyRoleDefEntity r;
        r.id = id;
        r.code = QString::fromUtf8(code);
        r.name = QString::fromUtf8(name);
        r.isOwner = owner;
        r.isSystem = true;
        r.sort = sort;
        r.functions = std::move(fns);
        return r;
    };
    // owner and admin hold the same functions and differ in isOwner, which keeps owner out of
    // selectableRoles.
    catalog.roles = {
        role(1, "owner", "Создатель", true, 10, all),
        role(2, "admin", "Администратор", false, 20, all),
        role(3, "member_full", "Член (полный)", false, 30, full),
        role(4, "editor", "Редактор", false, 40, full),
        role(5, "member_view", "Член (просмотр)", false, 50, view),
    };
    return catalog;
}

} // namespace

// Built on first use; the static local then lives for the rest of the run, so effectiveCatalog can
// hand out this reference.
const FamilyRolesCatalogEntity& defaultFamilyRolesCatalog() {
    static const FamilyRolesCatalogEntity catalog = buildDefaultCatalog();
    return catalog;
}
