#pragma once

#include "domain/global_gallery/media_file_entity.h"
#include "domain/global_gallery/ordered_id_set.h"

#include <QString>

#include <optional>
#include <variant>

// The states of the search screen. They carry no value equality on purpose: every state the holder
// emits reaches the screen, also one equal to the last.

// Nothing is searched: the query is shorter than three characters.
struct SearchInitial {};
// The first page of a query is loading.
struct SearchInProgress {};
struct SearchFailure {
    QString message;
};
struct SearchSuccess {
    QString query; // of the results shown
    MediaFileList files;
    bool hasReachedMax = false;
    bool isNextPageLoading = false;
    bool isSelectionMode = false;
    OrderedIdSet selectedIds;
    bool isBulkActionInProgress = false;

    struct Changes {
        std::optional<MediaFileList> files;
        std::optional<bool> hasReachedMax;
        std::optional<bool> isNextPageLoading;
        std::optional<bool> isSelectionMode;
        std::optional<OrderedIdSet> selectedIds;
        std::optional<bool> isBulkActionInProgress;
    };
    // Given values replace their fields; the query text stays.
    SearchSuccess copyWith(const Changes& changes) const;

    // The listed files whose id is selected, in list order.
    MediaFileList selectedFiles() const;
    // At least two selected files and no video among them.
    bool canStackSelection() const;
    bool hasVideoSelected() const;
};

using SearchState = std::variant<SearchInitial, SearchInProgress, SearchFailure, SearchSuccess>;
