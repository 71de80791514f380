/*
 * Gives callers one awaitable object for each album action, personal or family. A caller builds it
 * with a shared repository, passes the matching parameter struct by value and awaits a Result. The
 * family classes work on IFamilyAlbumsRepository and the others on IAlbumsRepository, so the
 * constructor decides which store a class can reach. One macro, undefined again at the end of the
 * header, writes the constructor, destructor and repository field; a class adds just its operator,
 * which is virtual and can be overridden.
 */
#pragma once

#include "domain/albums/albums_repository.h"

#include <memory>

// One use case per album operation; each forwards its parameters unchanged and checks nothing.

struct FetchAlbumMediaParams {
    qint64 albumId = 0;
    // A caller that sets the album id alone asks for page 1 with 60 entries per page.
    qint64 page = 1;
    qint64 perPage = 60;
};
struct DeleteAlbumMediaParams {
    qint64 albumId = 0;
    QList<qint64> mediaIds;
};
struct DeleteAlbumParams {
    qint64 albumId = 0;
};
struct CreateAlbumParams {
    QString name;
};
struct UpdateAlbumParams {
    qint64 albumId = 0;
    QString name;
};
struct SetAlbumLocationParams {
    qint64 albumId = 0;
    // The three values are independent optionals, and the struct does not tie lat to lon. Absent
    // differs from 0.0, which is a valid coordinate, so test for presence and not for zero.
    std::optional<double> lat;
    std::optional<double> lon;
    std::optional<qint64> geoPlaceId;
};
struct AlbumTransferParams {
    qint64 albumId = 0;
    std::optional<qint64> targetFamilyId; // absent: the personal space
};
struct CreateFamilyAlbumParams {
    qint64 familyId = 0;
    QString name;
};
struct FetchFamilyAlbumMediaParams {
    qint64 familyId = 0;
    qint64 albumId = 0;
    qint64 page = 1;
    // The default is 200 here against 60 in FetchAlbumMediaParams, so the same page number covers
    // a different stretch of media in the two listings unless perPage is set.
    qint64 perPage = 200;
};

// Name must be spelled exactly as the enclosing class, because it becomes the constructor and
// destructor. The closing public label matters: without it the operator declared after the macro
// would fall under private and could not be called. The shared pointer makes the use case a
// co-owner of the repository.
#define QUILLANE_ALBUMS_USECASE(Name, Repo)                                                                  \
public:                                                                                                      \
    explicit Name(std::shared_ptr<Repo> repository)                                                          \
        : m_repository(std::move(repository)) {}                                                             \
    virtual ~Name() = default;                                                                               \
                                                                                                             \
private:                                                                                                     \
    std::shared_ptr<Repo> m_repository;                                                                      \
                                                                                                             \
public:

class FetchAlbumsUsecase {
    QUILLANE_ALBUMS_USECASE(FetchAlbumsUsecase, IAlbumsRepository)
    virtual QCoro::Task<Result<QList<AlbumEntity>>> operator()();
};

class FetchAlbumMediaUsecase {
    QUILLANE_ALBUMS_USECASE(FetchAlbumMediaUsecase, IAlbumsRepository)
    virtual QCoro::Task<Result<AlbumMediaEntity>> operator()(FetchAlbumMediaParams params);
};

class CreateAlbumUsecase {
    QUILLANE_ALBUMS_USECASE(CreateAlbumUsecase, IAlbumsRepository)
    virtual QCoro::Task<Result<AlbumEntity>> operator()(CreateAlbumParams params);
};

class UpdateAlbumUsecase {
    QUILLANE_ALBUMS_USECASE(UpdateAlbumUsecase, IAlbumsRepository)
    virtual QCoro::Task<Result<AlbumEntity>> operator()(UpdateAlbumParams params);
};

class DeleteAlbumUsecase {
    QUILLANE_ALBUMS_USECASE(DeleteAlbumUsecase, IAlbumsRepository)
    virtual QCoro::Task<Result<void>> operator()(DeleteAlbumParams params);
};

class DeleteAlbumMediaUsecase {
    QUILLANE_ALBUMS_USECASE(DeleteAlbumMediaUsecase, IAlbumsRepository)
    virtual QCoro::Task<Result<AlbumMediaDeleteResultEntity>> operator()(DeleteAlbumMediaParams params);
};

// A successful Result may still hold no location, so callers check the Result first and the
// optional inside it second.
class SetAlbumLocationUsecase {
    QUILLANE_ALBUMS_USECASE(SetAlbumLocationUsecase, IAlbumsRepository)
    virtual QCoro::Task<Result<std::optional<MediaLocationEntity>>> operator()(SetAlbumLocationParams params);
};

// Takes the same parameters as the move and the copy, so one value can ask for the plan and then
// start the transfer. The types do not enforce that order.
class GetAlbumCopyPlanUsecase {
    QUILLANE_ALBUMS_USECASE(GetAlbumCopyPlanUsecase, IAlbumsRepository)
    virtual QCoro::Task<Result<AlbumCopyPlanEntity>> operator()(AlbumTransferParams params);
};

// Parameters and result type match CopyAlbumUsecase, so the compiler cannot catch one being used
// in place of the other.
class MoveAlbumUsecase {
    QUILLANE_ALBUMS_USECASE(MoveAlbumUsecase, IAlbumsRepository)
    virtual QCoro::Task<Result<AlbumTransferResultEntity>> operator()(AlbumTransferParams params);
};

class CopyAlbumUsecase {
    QUILLANE_ALBUMS_USECASE(CopyAlbumUsecase, IAlbumsRepository)
    virtual QCoro::Task<Result<AlbumTransferResultEntity>> operator()(AlbumTransferParams params);
};

// The albums of one family; an absent family id fails with "Invalid params" and sends nothing.
class FetchFamilyAlbumsUsecase {
    QUILLANE_ALBUMS_USECASE(FetchFamilyAlbumsUsecase, IFamilyAlbumsRepository)
    virtual QCoro::Task<Result<QList<AlbumEntity>>> operator()(std::optional<qint64> familyId);
};

// Answers with the same AlbumMediaEntity as the personal listing, so code that reads a page can
// serve both.
class FetchFamilyAlbumMediaUsecase {
    QUILLANE_ALBUMS_USECASE(FetchFamilyAlbumMediaUsecase, IFamilyAlbumsRepository)
    virtual QCoro::Task<Result<AlbumMediaEntity>> operator()(FetchFamilyAlbumMediaParams params);
};

class CreateFamilyAlbumUsecase {
    QUILLANE_ALBUMS_USECASE(CreateFamilyAlbumUsecase, IFamilyAlbumsRepository)
    virtual QCoro::Task<Result<AlbumEntity>> operator()(CreateFamilyAlbumParams params);
};

#undef QUILLANE_ALBUMS_USECASE
