/*
 * Declares two exports use cases through the shared macro, each taking one argument and yielding
 * an ExportPackage.
 */
#pragma once

#include "core/di/repository_usecase.h"
#include "domain/exports/exports_repository.h"

QUILLANE_REPOSITORY_USECASE(GetExportUsecase, IExportsRepository, ExportPackage, ExportScope)
QUILLANE_REPOSITORY_USECASE(RequestExportUsecase, IExportsRepository, ExportPackage, RequestExportParams)
