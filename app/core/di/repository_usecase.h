#pragma once

#include "core/error/result.h"

#include <QCoroTask>

#include <memory>

// One use case: one operation of a repository behind one call operator, defined in the feature's
// source file. Virtual so tests can stand in for it.
#define QUILLANE_REPOSITORY_USECASE(Name, Repository, Value, Params)                                         \
    class Name {                                                                                             \
    public:                                                                                                  \
        explicit Name(std::shared_ptr<Repository> repository)                                                \
            : m_repository(std::move(repository)) {}                                                         \
        virtual ~Name() = default;                                                                           \
        virtual QCoro::Task<Result<Value>> operator()(Params params);                                        \
                                                                                                             \
    private:                                                                                                 \
        std::shared_ptr<Repository> m_repository;                                                            \
    };
